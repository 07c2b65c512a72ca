/*
 * Tests the components and controls of report dialog pages: how properties reach the Qt widget
 * behind a control, who owns that widget, and how Qt events become calls of script procedures. The
 * fixture builds a test report with a dialog page, which owns the objects made on it, and the
 * report records the script calls. Event tests send Qt events straight to a widget and compare the
 * recorded calls. Where a script can change its arguments, the report's Answer function plays the
 * script, and the editor's log shows which key came through.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <utility>

#include "model/data/kboDataSet.h"
#include "model/data/kboDialogComponent.h"
#include "model/data/kboParentForm.h"
#include "model/report/kboDialogForm.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"
#include "script/core/zq_iobjects.h"
#include "tests/model/test_doubles.h"

namespace {

// Concrete controls as a dialog unit would make them.
template <class W>
class TkboTestControl : public TkboDialogControl {
 public:
  // The control takes over the new widget and frees it along with itself, so a test must not
  // delete it except to check that very case.
  explicit TkboTestControl(TComponent* owner) : TkboDialogControl(owner) { InitControl(new W()); }
  // The cast holds because the constructor put a W there. Once the widget has been deleted from
  // outside, this returns null.
  W* Widget() const { return static_cast<W*>(Control()); }
};

// An editor that logs the keys it gets, after the control's router.
class TKeyLogEdit : public QLineEdit {
 public:
  // Shows keys as the script left them. A key that the script dropped never gets here, so an empty
  // log means it was swallowed.
  QStringList Log;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // A key without text leaves a blank at the end of the entry, which expected values have to
    // include.
    Log << QStringLiteral("press %1 %2").arg(e->key()).arg(e->text());
    // Passing the event on is what makes the typed character appear in the editor's text.
    QLineEdit::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    Log << QStringLiteral("release %1").arg(e->key());
    QLineEdit::keyReleaseEvent(e);
  }
};

// BaseName is derived from this class name, so renaming the class changes what that test expects.
class TkboTestButtonControl : public TkboTestControl<QPushButton> {
  KBO_CLASS(TkboTestButtonControl, TkboTestControl<QPushButton>)
 public:
  using TkboTestControl::TkboTestControl;
};
class TkboTestEditControl : public TkboTestControl<TKeyLogEdit> {
  KBO_CLASS(TkboTestEditControl, TkboTestControl<TKeyLogEdit>)
 public:
  using TkboTestControl::TkboTestControl;
};
class TkboTestLabelControl : public TkboTestControl<QLabel> {
  KBO_CLASS(TkboTestLabelControl, TkboTestControl<QLabel>)
 public:
  using TkboTestControl::TkboTestControl;
};

}  // namespace

// The serializer round trip below relies on Caption and OnClick being in this list; Enabled, Hint
// and ShowHint travel without being named here. The caller supplies the closing semicolon.
#define PUBLISH_CONTROL_EVENTS(c)                                                                         \
  for (const char* e : {"Caption", "Color", "TabStop", "OnClick", "OnDblClick", "OnEnter", "OnExit",      \
                        "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"}) \
  c.publish(e)
KBO_CLASS_INFO(TkboTestButtonControl, c) { PUBLISH_CONTROL_EVENTS(c); }
KBO_CLASS_INFO(TkboTestEditControl, c) { PUBLISH_CONTROL_EVENTS(c); }
KBO_CLASS_INFO(TkboTestLabelControl, c) { PUBLISH_CONTROL_EVENTS(c); }

namespace {

class DialogControls : public ::testing::Test {
 protected:
  void SetUp() override {
    // The report comes first because it owns the page. Freeing it at the end takes the page and
    // the objects on it along, so tests free only what they made without an owner.
    report = kbo::Create<TTestReport>(nullptr);
    page = kbo::Create<TkboDialogPage>(report);
  }
  void TearDown() override { TObject::Free(report); }

  // Without a parent the object goes onto the page, which also puts a control's widget into the
  // page's form.
  template <class T>
  T* Make(TkboComponent* parent = nullptr) {
    return kbo::Create<T>(parent ? parent : page);
  }
  // The recorded events as "Name(arg,arg...)" texts; the object argument as "Self".
  QStringList Events(TkboComponent* self) const {
    QStringList out;
    for (const TTestReport::Event& e : report->Events) {
      QStringList args;
      // The sender can arrive as the event's object or as its first parameter, and both are
      // written as Self. An object other than the expected one becomes a question mark and fails
      // the comparison.
      if (e.Obj) args << (e.Obj == self ? "Self" : "?");
      for (size_t i = 0; i < e.Params.size(); ++i)
        args << (i == 0 && e.Params[0].SameAs(zqObjectToVariant(self)) ? QStringLiteral("Self")
                                                                       : VarToStr(e.Params[i]));
      // An exclamation mark is added when RunAlways is false, so expected texts without one also
      // check that flag.
      out << e.Name + "(" + args.join(',') + ")" + (e.RunAlways ? "" : "!");
    }
    return out;
  }

  TTestReport* report = nullptr;
  TkboDialogPage* page = nullptr;
};

// ---- Components ---------------------------------------------------------

TEST_F(DialogControls, ComponentsAreSmallAndStayOutOfPreparedPages) {
  auto* ds = Make<TkboUserDataSet>();
  EXPECT_EQ(ds->Width(), 28);
  EXPECT_EQ(ds->Height(), 28);
  EXPECT_FALSE(ds->ComponentStyle().Contains(csPreviewVisible));
}

TEST_F(DialogControls, DesignPositionTravelsAsPLeftAndPTop) {
  struct Case {
    double left, top;
    int storedLeft, storedTop;
  };
  TkboXMLSerializer serializer(nullptr);
  // The position is written only for an object inside a report, so the serializer is given the
  // report as its owner.
  serializer.SetOwner(report);
  // Halves go to the even neighbour: 10.5 becomes 10, 3.5 becomes 4 and -2.5 becomes -2, while
  // 7.49 is simply rounded down to 7.
  for (const Case c : {Case{10.5, 3.5, 10, 4}, Case{-2.5, 7.49, -2, 7}, Case{0, 1e4, 0, 10000}}) {
    auto* ds = Make<TkboUserDataSet>();
    ds->SetLeft(c.left);
    ds->SetTop(c.top);
    const QByteArray text = serializer.ObjToXML(ds);
    EXPECT_TRUE(text.contains("PropData=")) << text.constData();
    // This text would also match PLeft=, so the position is not in the XML as a readable attribute
    // under either name.
    EXPECT_FALSE(text.contains("Left=")) << "no published bounds";
    auto* copy = Make<TkboUserDataSet>();
    serializer.XMLToObj(text, copy);
    EXPECT_EQ(copy->Left(), c.storedLeft);
    EXPECT_EQ(copy->Top(), c.storedTop);
  }
  // Outside a report nothing is written.
  auto* loose = kbo::Create<TkboUserDataSet>(nullptr);
  loose->SetLeft(5);
  EXPECT_FALSE(serializer.ObjToXML(loose).contains("PropData"));
  // It has no owner, so the report's cleanup would not reach it.
  TObject::Free(loose);
}

TEST_F(DialogControls, ComponentIconIsARaisedSquareWithTheName) {
  auto* ds = Make<TkboUserDataSet>();
  ds->SetName(QStringLiteral("Customers"));
  // The size of 50 is asked for on purpose: a component keeps its 28 by 28 and takes only the
  // position.
  ds->SetBounds(20, 10, 50, 50);
  QImage image(100, 80, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The block ends the canvas before the image's pixels are read, so that the drawing is
    // complete.
    TCanvas canvas(&image);
    ds->Draw(&canvas, 2, 2, 100, 100);  // scale and offset don't matter
  }
  EXPECT_EQ(ds->Width(), 28);
  // The square (20, 10)-(48, 38), its class's glyph at (26, 16)-(42, 32).
  EXPECT_EQ(image.pixelColor(24, 24), ToQColor(clBtnFace));
  // One pixel left of the square's edge at 20 must still be the white background.
  EXPECT_EQ(image.pixelColor(19, 24), QColor(Qt::white));
  // Any pixel that differs from the button face counts, so the test does not depend on what the
  // glyph looks like.
  bool glyph = false;
  for (int y = 16; y < 32 && !glyph; ++y)
    for (int x = 26; x < 42 && !glyph; ++x) glyph = image.pixelColor(x, y) != ToQColor(clBtnFace);
  EXPECT_TRUE(glyph);
  bool text = false;  // some dark pixel below the icon
  // The rows start at 42, below the square's bottom edge at 38, and the full width is searched
  // because the name can be wider than the icon.
  for (int y = 42; y < 60 && !text; ++y)
    for (int x = 0; x < 100 && !text; ++x) text = image.pixelColor(x, y).lightness() < 100;
  EXPECT_TRUE(text);
}

TEST(ShiftToByte, EachMemberHasItsBit) {
  struct Case {
    TShiftState shift;
    int byte;
  };
  // Values of several members add up: ssCtrl is 4 and ssLeft is 8, which makes 12. The last case
  // builds its set from Qt flags, with the double click given as the third argument.
  for (const Case c : {Case{{}, 0}, Case{{ssShift}, 1}, Case{{ssAlt}, 2}, Case{{ssCtrl, ssLeft}, 12},
                       Case{{ssRight}, 16}, Case{{ssMiddle}, 32}, Case{{ssDouble}, 64}, Case{{ssMeta}, 128},
                       Case{kboShiftState(Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier,
                                          Qt::LeftButton | Qt::MiddleButton, true),
                            1 + 4 + 8 + 32 + 64 + 128}})
    EXPECT_EQ(kboShiftToByte(c.shift), c.byte);
}

// ---- Controls: properties -------------------------------------------------

TEST_F(DialogControls, BaseNameDropsTheLibraryPrefixAndControl) {
  // Tkbo at the front and Control at the end are cut from TkboTestButtonControl.
  EXPECT_EQ(Make<TkboTestButtonControl>()->BaseName(), "TestButton");
}

TEST_F(DialogControls, BoundsAreRoundedHalfToEven) {
  auto* c = Make<TkboTestButtonControl>();
  c->SetBounds(10.5, 11.5, 75.5, 24.4);
  // Only the widget's geometry is rounded. The object keeps 10.5, so repeated reading and writing
  // does not make it drift.
  EXPECT_EQ(c->Left(), 10.5);
  EXPECT_EQ(c->Widget()->geometry(), QRect(10, 12, 76, 24));
}

TEST_F(DialogControls, StateIsForwardedToTheWidget) {
  auto* c = Make<TkboTestButtonControl>();
  QPushButton* w = c->Widget();
  c->SetVisible(false);
  // isHidden tells the widget's own state, whereas isVisible would also depend on the form being
  // on screen.
  EXPECT_TRUE(w->isHidden());
  c->SetVisible(true);
  EXPECT_FALSE(w->isHidden());
  c->SetEnabled(false);
  EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(w->isEnabled());
  c->SetEnabled(true);
  EXPECT_TRUE(w->isEnabled());
  // The tooltip gets the whole hint with its bar; the short part is picked out only for the
  // message on a mouse move.
  c->SetHint(QStringLiteral("Short|Long"));
  EXPECT_EQ(w->toolTip(), "Short|Long");
  EXPECT_EQ(c->Hint(), "Short|Long");
  c->SetCaption(QStringLiteral("&Run"));
  EXPECT_EQ(w->text(), "&Run");
  EXPECT_EQ(c->Caption(), "&Run");
  c->SetColor(clRed);
  EXPECT_EQ(c->Color(), clRed);
  EXPECT_EQ(w->palette().color(QPalette::Button), QColor(Qt::red));
  c->SetColor(clBtnFace);  // system colours stay as such
  EXPECT_EQ(c->Color(), clBtnFace);
}

TEST_F(DialogControls, FontFollowsTheObjectUnlessItFollowsTheParent) {
  page->Form()->setFont(QFont(QStringLiteral("DejaVu Sans"), 17));
  auto* c = Make<TkboTestButtonControl>();
  EXPECT_TRUE(c->ParentFont());
  // Qt sets this attribute when a widget has a font of its own. While it is clear, the widget
  // follows the form's 17 points.
  EXPECT_FALSE(c->Widget()->testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(c->Widget()->font().pointSize(), 17);

  // Changing the font object is enough to end ParentFont; no separate call is needed.
  c->Font()->SetName(QStringLiteral("Liberation Serif"));
  // A negative height is a size in pixels, so -20 becomes a pixel size of 20.
  c->Font()->SetHeight(-20);
  c->Font()->SetColor(clBlue);
  EXPECT_FALSE(c->ParentFont());
  EXPECT_EQ(c->Widget()->font().family(), "Liberation Serif");
  EXPECT_EQ(c->Widget()->font().pixelSize(), 20);
  EXPECT_EQ(c->Widget()->palette().color(QPalette::ButtonText), QColor(Qt::blue));

  // Going back has to remove the widget's own font, not just copy the parent's, or later changes
  // to the form would not reach it.
  c->SetParentFont(true);
  EXPECT_FALSE(c->Widget()->testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(c->Widget()->font().pointSize(), 17);
}

TEST_F(DialogControls, OnlyFocusableWidgetsHaveTabStops) {
  auto* button = Make<TkboTestButtonControl>();
  EXPECT_TRUE(button->TabStop());
  button->SetTabStop(false);
  EXPECT_FALSE(button->TabStop());
  // Only the Tab part of the focus policy goes; the control can still be focused by a click.
  EXPECT_EQ(button->Widget()->focusPolicy() & Qt::TabFocus, 0);
  EXPECT_NE(button->Widget()->focusPolicy() & Qt::ClickFocus, 0);
  button->SetTabStop(true);
  EXPECT_EQ(button->Widget()->focusPolicy(), Qt::StrongFocus);

  auto* label = Make<TkboTestLabelControl>();
  // A widget that takes no focus ignores the setting: TabStop stays true, and the policy must not
  // become one that accepts focus.
  label->SetTabStop(false);
  EXPECT_TRUE(label->TabStop());
  EXPECT_EQ(label->Widget()->focusPolicy(), Qt::NoFocus);
}

TEST_F(DialogControls, WindowParentFollowsTheReportParent) {
  auto* panel = Make<TkboTestButtonControl>();
  auto* c = Make<TkboTestEditControl>();
  EXPECT_EQ(c->Widget()->parentWidget(), page->Form());
  // Another control can be the parent, and its widget then becomes the parent widget.
  c->SetParent(panel);
  EXPECT_EQ(c->Widget()->parentWidget(), panel->Widget());
  c->SetParent(nullptr);
  // Without a parent the widget moves to the shared hidden form, since Qt would make a widget
  // without a parent a window of its own.
  EXPECT_EQ(c->Widget()->parentWidget(), kboParentForm());
  EXPECT_FALSE(c->Widget()->isHidden());  // shown again after the move
  // Qt hides a widget when its parent changes, so the control shows it again after a move, but
  // only if it was visible before.
  c->SetVisible(false);
  c->SetParent(page);
  EXPECT_TRUE(c->Widget()->isHidden());
  c->SetParent(report);  // a parent that is no window
  EXPECT_EQ(c->Widget()->parentWidget(), kboParentForm());
}

TEST_F(DialogControls, DetachingTheHiddenFormLeavesTheWidgetsToTheirControls) {
  auto* c = kbo::Create<TkboTestEditControl>(nullptr);
  ASSERT_EQ(c->Widget()->parentWidget(), kboParentForm());
  kboDetachParentFormControls();
  EXPECT_EQ(c->Widget()->parentWidget(), nullptr);
  // Qt treats a widget without a parent as a window, so simply showing it here would open one on
  // the screen.
  c->SetVisible(true);  // no window of its own
  EXPECT_FALSE(c->Widget()->isWindow() && c->Widget()->isVisible());
  // Becomes null when the widget is destroyed, which makes it possible to ask about it after the
  // control is gone.
  QPointer<QWidget> widget = c->Widget();
  // With the hidden form no longer its parent, the widget can be freed only by its control.
  TObject::Free(c);
  EXPECT_TRUE(widget.isNull());
}

TEST_F(DialogControls, ParentsFreeChildWidgetsBeforeTheirOwn) {
  auto* panel = Make<TkboTestButtonControl>();
  auto* child = Make<TkboTestEditControl>(panel);
  QPointer<QWidget> panelWidget = panel->Widget(), childWidget = child->Widget();
  ASSERT_EQ(childWidget->parentWidget(), panelWidget);
  // Not moved to the hidden form on the way out, where it would live on.
  const QObject* lastParent = panelWidget.data();
  // The signal comes from the QObject destructor, when the widget parts are already gone, so only
  // the plain parent pointer is read.
  QObject::connect(childWidget, &QObject::destroyed, [&](QObject* w) { lastParent = w->parent(); });
  TObject::Free(panel);
  EXPECT_TRUE(panelWidget.isNull());
  EXPECT_TRUE(childWidget.isNull());
  EXPECT_NE(lastParent, kboParentForm());
  // A widget that its window took along leaves no dangling control behind.
  auto* c = Make<TkboTestEditControl>();
  delete c->Widget();
  EXPECT_EQ(c->Control(), nullptr);
  // The setters have to bear a missing widget. Nothing is left to hold the caption, so it reads as
  // empty.
  c->SetLeft(4);
  c->SetCaption(QStringLiteral("x"));
  EXPECT_EQ(c->Caption(), "");
}

TEST_F(DialogControls, ARenameUpdatesACaptionThatShowedTheName) {
  auto* shown = Make<TkboTestButtonControl>();
  shown->SetName(QStringLiteral("Button1"));
  EXPECT_EQ(shown->Caption(), "Button1");
  // The caption still equals the old name Button1, so it follows. Cancel below differs from
  // Button2 and is kept as the user's text.
  shown->SetName(QStringLiteral("OkButton"));
  EXPECT_EQ(shown->Caption(), "OkButton");

  auto* edited = Make<TkboTestButtonControl>();
  edited->SetName(QStringLiteral("Button2"));
  edited->SetCaption(QStringLiteral("Cancel"));
  edited->SetName(QStringLiteral("CancelButton"));
  EXPECT_EQ(edited->Caption(), "Cancel");

  auto* loading = Make<TkboTestLabelControl>();
  // While loading, a name must not be put into the caption, or it would stand in for the caption
  // that the file gives or leaves out.
  loading->SetIsLoading(true);
  loading->SetName(QStringLiteral("Label1"));
  EXPECT_EQ(loading->Caption(), "");

  auto* editor = Make<TkboTestEditControl>();  // editors never show their name
  editor->SetName(QStringLiteral("Edit1"));
  EXPECT_EQ(editor->Caption(), "");
}

TEST_F(DialogControls, ControlPropertiesSurviveTheSerializer) {
  auto* c = Make<TkboTestButtonControl>();
  c->SetBounds(8, 16, 80, 24);
  c->SetCaption(QStringLiteral("Go"));
  c->SetEnabled(false);
  c->SetShowHint(true);
  c->SetHint(QStringLiteral("Run it"));
  // An event holds the name of a script procedure, so it is stored as plain text.
  c->OnClick = QStringLiteral("GoClick");
  TkboXMLSerializer serializer(nullptr);
  const QByteArray text = serializer.ObjToXML(c);
  auto* copy = Make<TkboTestButtonControl>();
  serializer.XMLToObj(text, copy);
  // Reading the widget instead of the control shows that loaded bounds were also applied to the
  // window.
  EXPECT_EQ(copy->Widget()->geometry(), QRect(8, 16, 80, 24));
  EXPECT_EQ(copy->Caption(), "Go");
  EXPECT_FALSE(copy->Enabled());
  EXPECT_TRUE(copy->ShowHint());
  EXPECT_EQ(copy->Hint(), "Run it");
  EXPECT_EQ(copy->OnClick, "GoClick");
}

TEST_F(DialogControls, DrawingRendersTheWidgetAtItsPlace) {
  auto* c = Make<TkboTestButtonControl>();
  c->SetBounds(10, 20, 30, 12);
  // A flat colour without a border makes the pixels independent of the platform's button style.
  c->Widget()->setStyleSheet(QStringLiteral("background: rgb(0, 200, 0); border: none"));
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TCanvas canvas(&image);
    c->Draw(&canvas, 1, 1, 0, 0);
  }
  // The control covers columns 10 to 39, so 25 lies inside while 9 and 40 are the first columns
  // outside.
  EXPECT_EQ(image.pixelColor(25, 26), QColor(0, 200, 0));
  EXPECT_EQ(image.pixelColor(9, 26), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(40, 26), QColor(Qt::white));
}

// ---- Controls: events -------------------------------------------------------

class ControlEvents : public DialogControls {
 protected:
  void SetUp() override {
    // Has to run first, as Make puts the editor on the page that it creates.
    DialogControls::SetUp();
    edit = Make<TkboTestEditControl>();
    edit->SetBounds(0, 0, 100, 20);
    // One shared name catches each kind of event. Tests give their own names to the events they
    // need to tell apart, because these would otherwise differ only in their arguments.
    for (QString* name :
         {&edit->OnClick, &edit->OnDblClick, &edit->OnEnter, &edit->OnExit, &edit->OnKeyDown,
          &edit->OnKeyPress, &edit->OnKeyUp, &edit->OnMouseDown, &edit->OnMouseMove, &edit->OnMouseUp})
      *name = QStringLiteral("Proc");
  }
  void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods,
             QPointF pos = QPointF(5.5, 6.5)) {
    // The global position is computed from the local one so that both describe the same point.
    QMouseEvent e(type, pos, edit->Widget()->mapToGlobal(pos), button, buttons, mods);
    // sendEvent delivers at once, so the calls are recorded when this returns and the event can
    // live on the stack.
    QCoreApplication::sendEvent(edit->Widget(), &e);
  }
  void Key(QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(type, key, mods, text);
    QCoreApplication::sendEvent(edit->Widget(), &e);
  }
  // Every event goes to the procedure Proc; the names are in the arguments.
  QStringList Names() const {
    QStringList out;
    for (const TTestReport::Event& e : report->Events) out << e.Name;
    return out;
  }
  TkboTestEditControl* edit = nullptr;
};

TEST_F(ControlEvents, MouseEventsReachTheScriptWithTheirArguments) {
  edit->OnClick = QStringLiteral("Click");
  edit->OnDblClick = QStringLiteral("DblClick");
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier, QPointF(2.5, 3.5));
  Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::NoModifier, QPointF(200, 3));
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, Qt::AltModifier);
  // The numbers after Self are the button, the shift byte and the position. Control 4 and left 8
  // make 12, shift 1 and right 16 make 17, alt 2 and middle 32 make 34. A release has 0, as its
  // button is no longer held. The click runs before the release handler, and the double click
  // before its own press.
  EXPECT_EQ(Events(edit), QStringList({
                              "Proc(Self,0,12,6,6)",  // 5.5 and 6.5 to even
                              "Click(Self)",
                              "Proc(Self,0,0,6,6)",
                              "DblClick(Self)",
                              "Proc(Self,0,72,6,6)",  // left + double
                              "Proc(Self,0,0,6,6)",   // no click after a double click
                              "Proc(Self,1,17,2,4)",
                              "Proc(Self,1,0,200,3)",  // outside: no click, still the release
                              "Proc(Self,34,6,6)",
                          }));
}

TEST_F(ControlEvents, ALeftReleaseOutsideIsNoClick) {
  edit->OnClick = QStringLiteral("Click");
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // The editor is 100 wide, so 150 lies outside and the press is abandoned.
  Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, QPointF(150, 5));
  EXPECT_FALSE(Names().contains("Click"));
}

TEST_F(ControlEvents, ButtonsClickThroughTheirOwnSignal) {
  auto* button = Make<TkboTestButtonControl>();
  button->OnClick = QStringLiteral("Pressed");
  // No mouse event is involved here, so the click has to come from the button's own signal, and it
  // must be reported just once.
  button->Widget()->click();  // as the keyboard does
  EXPECT_EQ(Events(button), QStringList({"Pressed(Self)"}));
}

TEST_F(ControlEvents, FocusChangesAreEnterAndExit) {
  edit->OnEnter = QStringLiteral("Enter");
  edit->OnExit = QStringLiteral("Exit");
  QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
  // Sent directly, as real focus would need an active window.
  QCoreApplication::sendEvent(edit->Widget(), &in);
  QCoreApplication::sendEvent(edit->Widget(), &out);
  EXPECT_EQ(Events(edit), QStringList({"Enter(Self)", "Exit(Self)"}));
}

TEST_F(ControlEvents, NothingRunsWithoutAReportOrAName) {
  // With no procedure named, the event must not reach the report at all.
  edit->OnMouseDown.clear();
  Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(report->Events.empty());
  // Here a procedure is named, but the control has no report that could run it.
  auto* loose = kbo::Create<TkboTestEditControl>(nullptr);
  loose->OnMouseDown = QStringLiteral("Proc");
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(loose->Widget(), &e);
  EXPECT_TRUE(report->Events.empty());
  TObject::Free(loose);
}

TEST_F(ControlEvents, LabelsGetNoKeyOrFocusEvents) {
  auto* label = Make<TkboTestLabelControl>();
  // All three have a procedure, so the single call in the result shows that the label passes on
  // only the mouse event; its 8 is the left button.
  label->OnEnter = label->OnKeyDown = label->OnMouseDown = QStringLiteral("Proc");
  QFocusEvent in(QEvent::FocusIn);
  QCoreApplication::sendEvent(label->Widget(), &in);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(label->Widget(), &key);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(label->Widget(), &press);
  EXPECT_EQ(Events(label), QStringList({"Proc(Self,0,8,1,1)"}));
}

TEST_F(ControlEvents, MouseMoveShowsTheShortHint) {
  edit->SetHint(QStringLiteral("Name|The customer's name"));
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(report->Progress.isEmpty());  // ShowHint is off
  edit->SetShowHint(true);
  // Three moves give two messages: none while hints are off, then the part before the bar, then a
  // hint without a bar in full.
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  edit->SetHint(QStringLiteral("Plain"));
  Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(report->Progress, QStringList({"Name", "Plain"}));
}

TEST_F(ControlEvents, KeysReachTheScriptAsVirtualKeysAndCharacters) {
  Key(QEvent::KeyPress, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
  Key(QEvent::KeyRelease, Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier);
  Key(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
  Key(QEvent::KeyPress, Qt::Key_Left, QString());
  // Each press gives key-down with a code and shift byte, then key-press with the character.
  // Return arrives as 13 instead of Qt's own number, and Left as 37 with no key-press, as it has
  // no text.
  EXPECT_EQ(Events(edit), QStringList({"Proc(Self,65,1)", "Proc(Self,A)", "Proc(Self,65,1)",
                                       "Proc(Self,13,0)", "Proc(Self,\r)", "Proc(Self,37,0)"}));
  EXPECT_EQ(edit->Widget()->text(), "A");
  // The editor still gets Qt's own key numbers when the script leaves the key alone.
  EXPECT_EQ(edit->Widget()->Log.join('|'), "press 65 A|release 65|press 16777220 \r|press 16777234 ");
}

// The script's key replaces the typed one; an empty key (character 0) or a
// key-down key of 0 drops it.
TEST_F(ControlEvents, TheScriptsKeyReplacesTheTypedOne) {
  struct Case {
    int keyDown;           // the key-down answer; -1: unchanged
    const char* keyPress;  // the key-press answer; null: unchanged
    const char* log;       // what the editor got
    int calls;             // script calls
  };
  // A changed key-down code keeps the typed text, so 66 gives key 66 with x. The code 13 is turned
  // back into Qt's number for Return. A key-down answer of 0 ends the event early, so only one
  // call is made instead of two.
  const Case cases[] = {
      {-1, nullptr, "press 88 x", 2},
      {-1, "y", "press 88 y", 2},
      {-1, "", "", 2},  // character 0 cancels
      {-1, "zz", "press 88 z", 2},
      {-1, "\xF0\x9F\x98\x80!", "press 88 \xF0\x9F\x98\x80", 2},  // one code point
      {66, nullptr, "press 66 x", 2},                             // 'B'
      {13, "\r", "press 16777220 \r", 2},                         // Return
      {0, nullptr, "", 1},
  };
  for (const Case& c : cases) {
    // The log and the calls are emptied for each case; the editor's text may keep growing, as it
    // is not compared.
    edit->Widget()->Log.clear();
    report->Events.clear();
    report->Answer = [&c](const QString&, std::vector<Variant>& args) {
      // Key-down passes the sender, the key and the shift byte, key-press only the sender and the
      // character, so the number of arguments tells them apart.
      const bool down = args.size() == 3;
      if (down && c.keyDown >= 0) args[1] = c.keyDown;
      // Null means no answer, while an empty text is an answer and cancels the key.
      if (!down && c.keyPress) args[1] = QString::fromUtf8(c.keyPress);
    };
    Key(QEvent::KeyPress, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(edit->Widget()->Log.join('|'), QString::fromUtf8(c.log)) << c.keyDown << " " << c.keyPress;
    EXPECT_EQ(int(report->Events.size()), c.calls);
  }
  // The function refers to a variable of the loop and must not stay behind for a later event.
  report->Answer = nullptr;
}

TEST_F(ControlEvents, KeyUpAnswersReplaceOrSwallowTheRelease) {
  for (int answer : {-1, 66, 0}) {
    edit->Widget()->Log.clear();
    report->Answer = [answer](const QString&, std::vector<Variant>& args) {
      // Unlike a press, a release makes one call only: -1 leaves 88, 66 replaces it, and 0 keeps
      // the release from the editor.
      if (answer >= 0) args[1] = answer;
    };
    Key(QEvent::KeyRelease, Qt::Key_X, QStringLiteral("x"));
    const QString expected = answer < 0 ? "release 88" : answer ? "release 66" : "";
    EXPECT_EQ(edit->Widget()->Log.join('|'), expected) << answer;
  }
  report->Answer = nullptr;
}

// One Qt event runs several of the control's events; the script may free
// the control in the first, and its memory goes when that handler returns.
// The rest of the event reaches no control: KeyDown frees, so no KeyPress.
TEST_F(ControlEvents, AControlFreedByItsFirstHandlerHearsNoMoreOfTheEvent) {
  edit->OnKeyDown = QStringLiteral("Gone");
  report->Answer = [this](const QString& name, std::vector<Variant>&) {
    // The member is cleared before the control is freed, so nothing in the fixture points at a
    // dead object while the handler runs.
    if (name == u"Gone") TObject::Free(std::exchange(edit, nullptr));
  };
  QWidget* widget = edit->Widget();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QCoreApplication::sendEvent(widget, &key);
  EXPECT_EQ(edit, nullptr);
  EXPECT_EQ(Names(), QStringList({"Gone"}));
  // A widget cannot be destroyed while it is still handling an event. No event loop runs here, so
  // deletions that were put off are carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ControlEvents, AScriptErrorBecomesAMessageBox) {
  // Must exist before the key is sent, so that the message box is recorded.
  TestDialogService dialogs;
  // The text cannot be turned into a key code, which makes the error arise after the script has
  // answered.
  report->Answer = [](const QString&, std::vector<Variant>& args) { args[1] = "not a number"; };
  Key(QEvent::KeyPress, Qt::Key_X, QStringLiteral("x"));
  // Stops the test on a mismatch, because the next line reads the first message.
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Flags & MB_ICONERROR, MB_ICONERROR);
}

}  // namespace
