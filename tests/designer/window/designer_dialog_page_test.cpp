// Dialog pages in the designer window (the live form embedded, its hooks,
// detaching), revert to inherited, and prepared-page mode reached through
// the preview's Edit and "Show template", offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDialogPageHost.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboPreparedPageOptions.h"
#include "designer/window/kboRevertCommands.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/designer/window/property_window_doubles.h"
#include "tests/designer/workspace/workspace_window.h"
#include "tests/preview/control/preview_commands_fixture.h"
#include "ui_kboDesignerForm.h"

namespace {

// Wraps a default-constructed Qt widget of class W as a dialog control. Container is the fixed
// answer to every AcceptChild call: the panel below passes true and takes any child, the button
// passes false and takes none. The template declares no class info of its own, so the two
// subclasses name TkboDialogControl as their base.
template <class W, bool Container>
class TEmbedControl : public TkboDialogControl {
 public:
  // The widget is made without a parent and handed to InitControl. Its place in the widget tree
  // comes later: the first test expects the button's widget to end up inside the panel's.
  explicit TEmbedControl(TComponent* owner) : TkboDialogControl(owner) { InitControl(new W()); }
  bool AcceptChild(TkboComponent*) override { return Container; }
};

class TEmbedPanel : public TEmbedControl<QFrame, true> {
  KBO_CLASS(TEmbedPanel, TkboDialogControl)
 public:
  using TEmbedControl::TEmbedControl;
};

class TEmbedButton : public TEmbedControl<QPushButton, false> {
  KBO_CLASS(TEmbedButton, TkboDialogControl)
 public:
  using TEmbedControl::TEmbedControl;
};

}  // namespace

// The bodies are empty, so neither control adds anything to its class info here. The infos still
// matter, since the object bar test registers TEmbedButton through its StaticClassInfo.
KBO_CLASS_INFO(TEmbedPanel, c) {}
KBO_CLASS_INFO(TEmbedButton, c) {}

namespace {

// Gives each test a report with one report page and one dialog page, already open in a visible
// designer window. No page is selected by the fixture, so each test calls SetPage itself.
class DesignerDialogPage : public ::testing::Test {
 protected:
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    kbo::Create<TkboReportPage>(Report)->SetName(QStringLiteral("Page1"));
    Dialog = kbo::Create<TkboDialogPage>(Report);
    Dialog->SetName(QStringLiteral("Dialog1"));
    Dialog->SetLeft(40);
    Dialog->SetTop(30);
    Dialog->SetWidth(300);
    Dialog->SetHeight(200);
    // The panel spans 50 to 250 across and 40 to 140 down, the button 70 to 150 and 60 to 85, so
    // the button lies wholly within the panel. Both are added to the dialog itself, which lets the
    // first test see the button move into the panel. Changing these numbers so that they no longer
    // overlap would break that check.
    Panel = AddObject<TEmbedPanel>(Dialog, "Panel1", 50, 40, 200, 100);
    Button = AddObject<TEmbedButton>(Dialog, "Button1", 70, 60, 80, 25);
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
  }
  // The window goes before the report it designs. Deleting through the QPointer is harmless if the
  // window is already gone, because the pointer is null by then.
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
  }

  // As a member it exists before SetUp builds the designer and outlives TearDown, so it is there
  // for the window's whole life.
  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  TkboDialogPage* Dialog = nullptr;
  TEmbedPanel* Panel = nullptr;
  TEmbedButton* Button = nullptr;
  // A QPointer, since a test may close or delete the window itself; it turns null when the window
  // is destroyed.
  QPointer<TkboDesignerForm> Form;
};

TEST_F(DesignerDialogPage, TheFormIsEmbeddedWritesItsPlaceBackAndLeavesOnAPageChange) {
  Form->SetPage(Dialog);
  // The page's own form is taken here and compared by pointer throughout, which proves that the
  // host embeds this very widget and not a copy.
  TkboDialogForm* live = Dialog->Form();
  ASSERT_EQ(Form->Commands().DialogPageHost().DialogForm(), live);
  EXPECT_FALSE(live->isWindow());
  EXPECT_TRUE(Form->isAncestorOf(live));
  EXPECT_TRUE(live->isVisible());
  // These are the bounds SetUp gave the dialog page, now read in the coordinates of the parent
  // widget.
  EXPECT_EQ(live->geometry(), QRect(40, 30, 300, 200));
  // The workspace lies over the form, in pixels on the dialog grid.
  EXPECT_EQ(Form->Workspace()->geometry(), live->geometry());
  EXPECT_EQ(Form->Core().Units(), duPixels);
  EXPECT_EQ(Form->Workspace()->Model().GridType(), gtDialog);
  // The button dropped onto the panel went into it.
  EXPECT_EQ(Button->Parent(), Panel);
  EXPECT_EQ(Button->Control()->parentWidget(), Panel->Control());

  // Counted after the page is shown, so that only the changes made below are measured. One move
  // alters both Left and Top yet must add a single undo step.
  const int snapshots = Form->Core().UndoBuffer().UndoCount();
  live->move(64, 48);
  EXPECT_EQ(Dialog->Left(), 64);
  EXPECT_EQ(Dialog->Top(), 48);
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(Form->Core().UndoBuffer().UndoCount(), snapshots + 1);
  EXPECT_EQ(Form->Workspace()->geometry(), live->geometry());
  // A change through the page's setter moves the form and is no new change.
  Dialog->SetWidth(320);
  // The opposite direction: the page's setter drives the form. The undo count stays at snapshots +
  // 1, so the resize that follows must not be written back as if the user had made it.
  EXPECT_EQ(live->width(), 320);
  EXPECT_EQ(Form->Core().UndoBuffer().UndoCount(), snapshots + 1);

  // It never closes itself while it is designed.
  EXPECT_FALSE(live->close());
  EXPECT_EQ(Form->Commands().DialogPageHost().DialogForm(), live);

  // Leaving the dialog page makes the same form a hidden top-level window again. Its geometry
  // joins all the changes so far: 64 and 48 from the move, 320 from the setter, and 200 still from
  // SetUp.
  Form->SetPage(kbo::As<TkboPage>(Report->FindObject(QStringLiteral("Page1"))));
  EXPECT_EQ(Form->Commands().DialogPageHost().DialogForm(), nullptr);
  EXPECT_TRUE(live->isWindow());
  EXPECT_FALSE(live->isVisible());
  EXPECT_EQ(live->geometry(), QRect(64, 48, 320, 200));
  // The scroll box must hold the workspace directly again, or a report page would have nothing to
  // be drawn on.
  EXPECT_EQ(Form->Form().ScrollBox->widget(), Form->Workspace());
  // Lock, before the report is replaced, lets it go too.
  Form->SetPage(Dialog);
  ASSERT_EQ(Form->Commands().DialogPageHost().DialogForm(), live);
  Form->Lock();
  EXPECT_EQ(Form->Commands().DialogPageHost().DialogForm(), nullptr);
  EXPECT_TRUE(live->isWindow());
  Form->ReloadPages(-2);
}

// The library registers no dialog controls: on a dialog page the object bar
// says so in a button as narrow as the others, until an application
// registers one of its own.
TEST_F(DesignerDialogPage, TheObjectBarSaysWhenThereAreNoDialogControls) {
  // Looks the action up afresh at each call, because the bar's contents may change with the page.
  // A missing or hidden action counts as no hint, and so does an enabled one.
  const auto hint = [this] {
    auto* action = Form->findChild<QAction*>(QStringLiteral("NoDialogControlsHint"));
    return action && action->isVisible() && !action->isEnabled();
  };
  QToolBar& bar = *Form->Form().ObjectsTB1;
  const auto barWidth = [&bar] {
    // Layout requests are posted events in Qt, so without delivering them the width read here
    // could still be that of the previous page's buttons.
    QApplication::sendPostedEvents();
    return bar.width();
  };
  TkboPage* page1 = kbo::As<TkboPage>(Report->FindObject(QStringLiteral("Page1")));
  Form->SetPage(page1);
  // The bar's width on a report page is the yardstick; no pixel number is fixed, as it depends on
  // style and font.
  const int reportWidth = barWidth();
  Form->SetPage(Dialog);
  // Fatal on failure, since the action found by the same name is dereferenced below.
  ASSERT_TRUE(hint());
  EXPECT_EQ(barWidth(), reportWidth);
  auto* action = Form->findChild<QAction*>(QStringLiteral("NoDialogControlsHint"));
  EXPECT_TRUE(action->toolTip().startsWith("No dialog controls")) << action->toolTip().toStdString();
  const QWidget* button = bar.widgetForAction(action);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->accessibleName(), "No dialog controls");
  Form->SetPage(page1);
  EXPECT_FALSE(hint());
  EXPECT_EQ(barWidth(), reportWidth);
  // The registry is shared by the whole process. Taking the count first lets the guard remove just
  // what was added, from the end: with 12 classes before, only index 12 and above are deleted.
  // Without it, tests that run later would find a dialog control registered.
  const int count = kboObjects().Count();
  kboObjects().RegisterObject(&TEmbedButton::StaticClassInfo(), nullptr, QStringLiteral("Button"), {});
  const kbo::ScopeGuard unregister([count] {
    while (kboObjects().Count() > count) kboObjects().Delete(kboObjects().Count() - 1);
  });
  // The class was registered while the report page was showing, so this switch is what must bring
  // the new button in and drop the hint.
  Form->SetPage(Dialog);
  EXPECT_FALSE(hint());
}

// The data page offers the user data set as the other pages offer their
// classes: a glyph with its hint, in a bar as narrow as on a report page.
TEST_F(DesignerDialogPage, TheDataPageShowsTheUserDataSetAsAGlyphWithItsHint) {
  QToolBar& bar = *Form->Form().ObjectsTB1;
  const auto barWidth = [&bar] {
    QApplication::sendPostedEvents();
    return bar.width();
  };
  Form->SetPage(kbo::As<TkboPage>(Report->FindObject(QStringLiteral("Page1"))));
  const int reportWidth = barWidth();
  TkboPage* data = nullptr;
  // Stops at the first data page. SetUp creates none itself, so the check after the loop guards
  // the SetPage call against a null page.
  for (int i = 0; i < Report->PagesCount() && !data; ++i)
    if (kbo::As<TkboDataPage>(Report->Pages(i))) data = Report->Pages(i);
  ASSERT_NE(data, nullptr);
  Form->SetPage(data);
  EXPECT_EQ(barWidth(), reportWidth);
  QStringList hints;
  for (QAction* action : bar.actions()) {
    // Hidden actions and the selection tool are passed over; whatever else is visible offers a
    // class and must have an icon.
    if (!action->isVisible() || action == Form->Commands().Action(cmSelectTool)) continue;
    hints << action->toolTip();
    EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
  }
  EXPECT_TRUE(hints.contains(QStringLiteral("User dataset"))) << hints.join(u',').toStdString();
}

TEST_F(DesignerDialogPage, ClosingOrFreeingTheWindowLeavesTheFormWithItsPage) {
  // Two ways for the window to end: closed and then deleted, or deleted while still open. Each
  // round builds a new designer at its end, so the second round and TearDown both have a window to
  // work with.
  for (const bool close : {true, false}) {
    SCOPED_TRACE(close ? "closed" : "freed");
    Form->SetPage(Dialog);
    TkboDialogForm* live = Dialog->Form();
    if (close) {
      ASSERT_TRUE(Form->close());
    }
    delete Form.data();
    EXPECT_TRUE(live->isWindow());
    EXPECT_FALSE(live->isVisible());
    // The page still owns the same form object; it was handed back, not destroyed and made anew.
    EXPECT_EQ(Dialog->Form(), live);
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
  }
}

TEST_F(DesignerDialogPage, CtrlKeysOnTheFormRunCommandsOnlyWhileTheDesignHasTheFocus) {
  Form->SetPage(Dialog);
  TkboDialogForm* live = Dialog->Form();
  int selected = 0;
  QObject::connect(Form->Commands().Action(cmSelectAll), &QAction::triggered, [&] { ++selected; });
  // Triggering a disabled QAction does nothing, so a run could not be counted unless it is enabled
  // first.
  Form->Commands().Action(cmSelectAll)->setEnabled(true);
  // Only the form's hook may run it here, not the window's shortcut.
  Form->Commands().Action(cmSelectAll)->setShortcut(QKeySequence());
  // The field is a child of the designer's main window, so it stands for an editor that is inside
  // the designer but not part of the design.
  auto* field = new QLineEdit(Form->MainWindow());
  field->show();
  // A widget gets the application's focus only while its window is active, so this must come
  // before the setFocus calls in the loop.
  QApplication::setActiveWindow(Form);
  const struct {
    const char* Name;
    QWidget* Focus;
    int Runs;
  } rows[] = {{"a text field", field, 0}, {"the workspace", Form->Workspace(), 1}, {"the form", live, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Name);
    selected = 0;
    r.Focus->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), r.Focus);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    // The key goes to the form in every row, whatever has the focus. The rows therefore differ
    // only in the focus widget: Ctrl+A runs the command once for the workspace and the form, and
    // not at all for the text field.
    QCoreApplication::sendEvent(live, &key);
    // Lets a run that was merely queued take place before the counter is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(selected, r.Runs);
  }
  // The active window is application-wide, so it is cleared for the tests that follow.
  QApplication::setActiveWindow(nullptr);
}

// An inspector that keeps the objects it is given, as the real one does,
// and rebuilds from them.
class KeepingInspector : public TestInspector {
 public:
  using TestInspector::TestInspector;
  void SetObjects(const QList<TObject*>& objects) override { Objects = objects; }
  void SetSelectedObjects(const QList<TObject*>& objects) override { Selected = objects; }
  // Calls Name() on each kept object, so an object freed but still in Selected would be touched
  // here. The cast is unchecked and relies on the selection holding components only.
  void UpdateProperties() override {
    for (TObject* o : Selected) Names << static_cast<TkboComponent*>(o)->Name();
  }
  QList<TObject*> Objects, Selected;
  QStringList Names;
};

// A deletion in the workspace frees the object the inspector showed: the
// inspector rebuilds from the selection left, never from the freed object.
TEST(DesignerInspector, AnObjectDeletedInTheWorkspaceLeavesTheInspector) {
  TestDialogService dialogs;
  // The factory is global and is set before the designer is created, as the cast of
  // form->Inspector() below counts on getting a KeepingInspector. It is cleared again at the end
  // of the test.
  kboToolFactories().Inspector = [](TkboCustomDesigner* d) -> TkboCustomInspector* {
    return new KeepingInspector(d);
  };
  const kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
  auto* page = AddObject<TkboReportPage>(report.get(), "Page1", 0, 0, 0, 0);
  auto* memo = AddObject<TkboMemoView>(page, "Memo1", 10, 10, 100, 20);
  QPointer<TkboDesignerForm> form =
      static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, report.get(), false));
  report->SetDesigner(form);
  form->show();
  auto* inspector = static_cast<KeepingInspector*>(form->Inspector());
  ASSERT_TRUE(inspector);
  // The selection is set and then announced; from that point the inspector must hold exactly the
  // memo, which makes its later disappearance meaningful.
  form->SelectedObjects() = {memo};
  form->Core().AnnounceSelection(nullptr);
  ASSERT_EQ(inspector->Selected, QList<TObject*>({memo}));
  form->Workspace()->Model().DeleteObjects();
  // With the memo gone the selection falls back to its page. The checks compare pointers only and
  // never read the freed memo.
  EXPECT_EQ(inspector->Selected, QList<TObject*>({page}));
  EXPECT_FALSE(inspector->Objects.contains(memo));
  delete form.data();
  kboToolFactories().Inspector = nullptr;
}

// ---- Revert to inherited

// A report whose objects come from a parent report held here.
class TInheritedReport : public TkboReport {
 public:
  using TkboReport::TkboReport;
  // Ancestors are matched by name alone, so an object and its ancestor must share one. Without a
  // parent report the caller's value is left as it was.
  void GetAncestor(const QString& name, TPersistent*& ancestor) override {
    if (Parent) ancestor = Parent->FindObject(name);
  }
  // Not owned. The test declares the parent report before the child, so the child is destroyed
  // first.
  TkboReport* Parent = nullptr;
};

TEST(DesignerRevert, InheritedObjectsTakeTheParentsValuesAndKeepTheirIdentity) {
  TestDialogService dialogs;
  // Each round builds fresh reports, so that the changes of one do not leak into the other.
  for (const bool withChildren : {false, true}) {
    SCOPED_TRACE(withChildren ? "with children" : "alone");
    const kbo::Owned<TkboReport> parent(kbo::Create<TkboReport>(nullptr));
    auto* parentPage = AddObject<TkboReportPage>(parent.get(), "Page1", 0, 0, 0, 0);
    auto* parentBand = AddObject<TkboMasterData>(parentPage, "MasterData1", 0, 20, 700, 40);
    AddObject<TkboMemoView>(parentBand, "Memo1", 10, 5, 100, 20);
    const kbo::Owned<TInheritedReport> child(kbo::Create<TInheritedReport>(nullptr));
    child->Parent = parent.get();
    // The child mirrors the parent's names and bounds, so that every later difference comes from
    // the changes made below.
    auto* childPage = AddObject<TkboReportPage>(child.get(), "Page1", 0, 0, 0, 0);
    auto* childBand = AddObject<TkboMasterData>(childPage, "MasterData1", 0, 20, 700, 40);
    AddObject<TkboMemoView>(childBand, "Memo1", 10, 5, 100, 20);
    // The flag marks everything present at this moment as inherited. Memo2, added further down,
    // does not get it.
    for (TkboComponent* c : child->AllObjects()) c->SetInheritedFlag(true);
    auto* band = kbo::As<TkboMasterData>(child->FindObject(QStringLiteral("MasterData1")));
    auto* memo = kbo::As<TkboMemoView>(child->FindObject(QStringLiteral("Memo1")));
    ASSERT_TRUE(band && memo);
    QPointer<TkboDesignerForm> form =
        static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, child.get(), false));
    child->SetDesigner(form);
    form->show();
    // Bands stay where the test puts them: no caption space above them.
    form->Workspace()->Model().SetShowBandCaptions(false);
    // Objects stick to the band under them, as after any move on the page.
    form->Workspace()->Model().AdjustBands(true);
    ASSERT_EQ(memo->Parent(), band);
    // Moves both objects away from the parent's values: the band's height from 40 to 80, the memo
    // from 10, 5 to 200, 30. Only the band is then selected.
    band->SetHeight(80);
    memo->SetLeft(200);
    memo->SetTop(30);
    form->SelectedObjects() = {band};
    ASSERT_TRUE(form->Commands().Revert().RevertInherited(withChildren));
    EXPECT_EQ(band->Height(), 40);
    // The band returns to 40 in both rounds, but the memo follows only when children are included:
    // 10, 5 with them, 200, 30 without.
    EXPECT_EQ(memo->Left(), withChildren ? 10 : 200);
    EXPECT_EQ(memo->Top(), withChildren ? 5 : 30);
    EXPECT_EQ(child->FindObject(QStringLiteral("Memo1")), memo) << "the same object";
    EXPECT_FALSE(band->AncestorOnly());
    EXPECT_TRUE(form->Modified());
    form->SelectedObjects() = {memo};
    // Reverting the memo by itself. In the first round this brings Left from 200 back to 10; in
    // the second it is already 10, and the call must still report success.
    ASSERT_TRUE(form->Commands().Revert().RevertInherited(false));
    EXPECT_EQ(memo->Left(), 10);
    // An object of the child's own is left alone.
    auto* own = AddObject<TkboMemoView>(band, "Memo2", 1, 1, 10, 10);
    // Memo2 has neither the inherited flag nor a namesake in the parent, so the call must return
    // false and change nothing, even with children included.
    form->SelectedObjects() = {own};
    EXPECT_FALSE(form->Commands().Revert().RevertInherited(true));
    EXPECT_EQ(own->Left(), 1);
    delete form.data();
  }
}

// ---- Prepared-page mode through the preview

// The designer open on the preview's page copy, or null.
TkboDesignerForm* OpenDesigner() {
  // Closed designers that have not been deleted yet are still top-level widgets, so the visibility
  // test is needed to find the open one.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = dynamic_cast<TkboDesignerForm*>(w); form && form->isVisible()) return form;
  return nullptr;
}

// Runs Step once the modal designer shows, then closes it.
void WhenDesignerOpens(std::function<void(TkboDesignerForm&)> step) {
  // Must be called before the modal call: the timer fires once an event loop runs, which is the
  // one inside Edit or EditTemplate. The step may capture the test's locals by reference, because
  // that call returns only after the designer closes. A failed ASSERT within the step leaves just
  // the step, so the window is still closed and the loop ends.
  QTimer::singleShot(0, [step] {
    TkboDesignerForm* form = OpenDesigner();
    ASSERT_TRUE(form);
    step(*form);
    form->close();
  });
}

class PreviewPageDesign : public kbotest::PreviewCommandsTest {
 protected:
  // Draws the page anew from the store, with the cache cleared so that an earlier copy cannot
  // answer. The index starts at 0, whereas the tests pick the same page in the preview with
  // SetPageNo(1).
  int MemosOnPage(int index, const QString& text) {
    Store()->ClearCache();
    const TkboPageHandle page = Store()->GetPage(index);
    int n = 0;
    for (TkboComponent* c : page->AllObjects())
      if (auto* memo = kbo::As<TkboMemoView>(c); memo && memo->GetText().contains(text)) ++n;
    return n;
  }
};

TEST_F(PreviewPageDesign, UndoInTheDesignerFreesThePageAndTheEditedOneIsStored) {
  P->LoadFromFile(kbotest::SampleKbv("invoice.kbv"));
  // Created before Edit so that the designer finds it; its single restriction shows whether the
  // found settings survive the mode.
  TkboDesigner* options = kbo::Create<TkboDesigner>(nullptr);
  options->Restrictions = {drDontEditReportData};
  const QString marker = QStringLiteral("Edited in the designer");
  WhenDesignerOpens([&](TkboDesignerForm& form) {
    EXPECT_TRUE(form.IsPreviewDesigner());
    // While the mode lasts the found component is set aside here and another one is current; it
    // must be back once Edit has returned.
    EXPECT_EQ(form.PreparedPageOptions().SavedOptions(), options);
    // The mode's restrictions join those found; the found one lends nothing else.
    ASSERT_NE(kboDesignerOptions(), options);
    EXPECT_TRUE(kboDesignerOptions()->Restrictions.Contains(drDontEditReportData));
    const TkboDesignerCommands& commands = form.Commands();
    for (QAction* action : {commands.Action(cmNewReport), commands.Action(cmOpen), commands.Action(cmPreview),
                            commands.Action(cmNewPage), commands.Action(cmVariables),
                            commands.Action(cmReportOptions), commands.Action(cmNewDialog)})
      EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    const QAction* bands = form.findChild<QAction*>(QStringLiteral("ObjectBandB"));
    ASSERT_NE(bands, nullptr);
    EXPECT_FALSE(bands->isEnabled()) << "a prepared page takes no new bands";
    EXPECT_EQ(form.Report()->PagesCount(), 1) << "no data page";
    // Two changes, undo, redo: the page object is replaced on the way.
    for (const QString& text : {marker, marker + QStringLiteral(" twice")}) {
      // The page is asked for on every pass rather than kept in a variable, since undo and redo
      // replace the page object.
      auto* memo = kbo::Create<TkboMemoView>(form.Page());
      memo->SetBounds(10, 10, 200, 20);
      memo->SetText(text);
      form.SetModified(true);
    }
    form.Commands().Edit().UndoCmdExecute();
    form.Commands().Edit().RedoCmdExecute();
    // Marks the page changed once more after undo and redo, so the question at the close is asked
    // and the answer IDYES stores it.
    form.SetModified(true);
  });
  // Edit blocks until the designer closes, so the answer has to be waiting beforehand.
  Dialogs.Answers = {IDYES};
  P->SetPageNo(1);
  P->Edit();
  EXPECT_EQ(kboDesignerOptions(), options) << "the found component is current again";
  // Both texts contain the marker, so 2 means that the first memo was kept and redo brought back
  // the second.
  EXPECT_EQ(MemosOnPage(0, marker), 2);
  TObject::Free(options);
}

TEST_F(PreviewPageDesign, NoAtTheCloseQuestionLeavesThePage) {
  P->LoadFromFile(kbotest::SampleKbv("invoice.kbv"));
  const QString marker = QStringLiteral("Thrown away");
  WhenDesignerOpens([&](TkboDesignerForm& form) {
    // No options component exists in this test, so there is nothing to set aside, yet the mode
    // must still restrict the commands.
    EXPECT_EQ(form.PreparedPageOptions().SavedOptions(), nullptr);
    EXPECT_FALSE(form.Commands().Action(cmOpen)->isEnabled()) << "restricted without an options component";
    auto* memo = kbo::Create<TkboMemoView>(form.Page());
    memo->SetText(marker);
    form.SetModified(true);
  });
  Dialogs.Answers = {IDNO};
  P->SetPageNo(1);
  P->Edit();
  // Fatal on failure, because back() on an empty list is undefined.
  ASSERT_FALSE(Dialogs.Messages.empty());
  EXPECT_EQ(Dialogs.Messages.back().Text, QStringLiteral("Save changes to preview page?"));
  EXPECT_EQ(kboDesignerOptions(), nullptr);
  EXPECT_EQ(MemosOnPage(0, marker), 0);
}

// The template's designer frees its report's pages on New: they are copies,
// and the store still draws every page from its own.
TEST_F(PreviewPageDesign, ShowTemplateDesignsCopiesOfTheSourcePages) {
  P->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/../../resources/samples/sample.kbv"));
  const size_t sources = Store()->SourcePages().size();
  ASSERT_GT(sources, 0u);
  // Kept only to compare addresses: first inside the designer, then after it has closed.
  const TkboReportPage* first = Store()->SourcePages().front().get();
  WhenDesignerOpens([&](TkboDesignerForm& form) {
    EXPECT_FALSE(form.IsPreviewDesigner());
    // At least as many, not exactly: the designed report may hold further pages besides the
    // copies.
    ASSERT_GE(form.Report()->PagesCount(), int(sources));
    for (int i = 0; i < form.Report()->PagesCount(); ++i) EXPECT_NE(form.Report()->Pages(i), first);
    // New frees the designed pages and undo brings a report back. Had the designer held the
    // store's own page, the checks after EditTemplate would meet a freed one.
    form.Commands().File().NewReport();
    form.Commands().Edit().UndoCmdExecute();
  });
  Dialogs.DefaultAnswer = IDNO;
  P->EditTemplate();
  ASSERT_EQ(Store()->SourcePages().size(), sources);
  EXPECT_EQ(Store()->SourcePages().front().get(), first);
  for (int i = 0; i < Store()->Count(); ++i) {
    // Cleared in every round, so each page is really drawn again from the source pages.
    Store()->ClearCache();
    const TkboPageHandle page = Store()->GetPage(i);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->AllObjects().isEmpty()) << i;
  }
}

}  // namespace
