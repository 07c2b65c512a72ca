// The preview window of the viewer: which commands show for a button set,
// the right-click menu, the zoom box and the page box, the keys the window
// takes first, the wheel, full screen, the status bar and closing.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <set>
#include <string>

#include "model/report/kboPreviewOptions.h"
#include "model/util/kboRes.h"
#include "preview/widgets/kboComboBox.h"
#include "tests/preview/window/viewer_testutil.h"

namespace kbotest {
namespace {

class PreviewFormTest : public ViewerTest {
 protected:
  void SetUp() override { Start("pages=3"); }

  TkboComboBox* ZoomCB() const { return Control<TkboComboBox>("ZoomCB"); }
  // Types Text into a box of the tool bar and presses Enter there.
  void Enter(QWidget* box, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(box))
      combo->setEditText(text);
    else
      static_cast<QLineEdit*>(box)->setText(text);
    QApplication::setActiveWindow(Form);
    box->setFocus();
    SendKey(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    QApplication::processEvents();
  }
  void SendWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(10, 10);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }
};

// Every control the button set may hide, in tool bar order.
const char* const ToolBarControls[] = {
    "PrintB", "OpenB",      "SaveB",         "PdfB", "EmailB",   "FindB",  "Sep1",          "ZoomPlusB",
    "Sep3",   "ZoomMinusB", "FullScreenBtn", "Sep2", "OutlineB", "ThumbB", "PageSettingsB", "DesignerB",
    "Sep5",   "FirstB",     "PriorB",        "Sep4", "NextB",    "LastB",  "CancelB"};

// Every command button of the tool bar shows its glyph, greyed when
// disabled, with its hint as the tooltip; only Close keeps a caption.
TEST_F(PreviewFormTest, EveryToolBarButtonShowsItsGlyph) {
  for (const char* name : ToolBarControls) {
    if (QByteArrayView(name).startsWith("Sep") || QByteArrayView(name) == "CancelB") continue;
    SCOPED_TRACE(name);
    QToolButton* button = Control(name);
    ASSERT_TRUE(button);
    const QIcon icon = button->icon();
    ASSERT_FALSE(icon.isNull());
    const QImage normal = icon.pixmap(16, 16, QIcon::Normal).toImage();
    EXPECT_NE(normal, icon.pixmap(16, 16, QIcon::Disabled).toImage());
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(button->toolTip().isEmpty());
  }
  EXPECT_EQ(Control("CancelB")->text(), QStringLiteral("Close"));
}

// A screen reader names each button by what it does: a caption of one
// letter (the full-screen button's "F") says nothing.
TEST_F(PreviewFormTest, EveryToolBarButtonHasAnAccessibleNameOfWords) {
  for (const char* name : ToolBarControls) {
    if (QByteArrayView(name).startsWith("Sep")) continue;
    const QToolButton* button = Control(name);
    ASSERT_TRUE(button) << name;
    const QString spoken = !button->accessibleName().isEmpty() ? button->accessibleName()
                           : !button->text().isEmpty()         ? button->text()
                                                               : button->toolTip();
    EXPECT_GT(spoken.size(), 1) << name << ": " << spoken.toStdString();
  }
  EXPECT_EQ(Control("FullScreenBtn")->accessibleName(), Control("FullScreenBtn")->toolTip());
}

TEST_F(PreviewFormTest, TheButtonSetShowsItsCommands) {
  const TkboPreviewButtons viewer = TkboPreviewButtons::FromBits(0x0DF7);
  struct Row {
    const char* Name;
    TkboPreviewButtons Buttons;
    std::set<std::string> Hidden;
  } rows[] = {
      {"viewer", viewer, {"PdfB", "EmailB", "DesignerB"}},
      {"default", TkboPreviewOptions::DefaultButtons, {"PdfB", "EmailB"}},
      {"no zoom",
       viewer - TkboPreviewButtons{pbZoom},
       {"PdfB", "EmailB", "DesignerB", "Sep1", "ZoomPlusB", "Sep3", "ZoomMinusB", "FullScreenBtn"}},
      {"no navigator",
       viewer - TkboPreviewButtons{pbNavigator},
       {"PdfB", "EmailB", "DesignerB", "Sep5", "FirstB", "PriorB", "Sep4", "NextB", "LastB"}},
      {"no page setup",
       viewer - TkboPreviewButtons{pbPageSetup},
       {"PdfB", "EmailB", "DesignerB", "PageSettingsB", "Sep2"}},
      {"no close", viewer + TkboPreviewButtons{pbNoClose}, {"PdfB", "EmailB", "DesignerB", "CancelB"}},
      {"no full screen",
       viewer + TkboPreviewButtons{pbNoFullScreen},
       {"PdfB", "EmailB", "DesignerB", "FullScreenBtn"}},
      {"save only by export",
       viewer - TkboPreviewButtons{pbSave} + TkboPreviewButtons{pbExport},
       {"PdfB", "EmailB", "DesignerB"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TearDown();
    Start("pages=3");
    // The form's own mapping of a button set: what the viewer withholds
    // from every window is its start's test.
    TkboPreview::SetWithheldButtons({});
    Viewer->ViewerReport->PreviewOptions()->Buttons = r.Buttons;
    Form->Init();
    for (const char* name : ToolBarControls)
      EXPECT_EQ(Control<QWidget>(name)->isHidden(), r.Hidden.count(name) > 0) << name;
  }
}

// The menu's entries as texts: "-" for a separator, "Item > Sub, Sub" for a
// sub-menu, "(off)" after a disabled entry.
QStringList MenuTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* item : menu->actions()) {
    QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
    if (item->menu()) text += QStringLiteral(" > ") + MenuTexts(item->menu()).join(QStringLiteral(", "));
    if (!item->isEnabled() && !item->isSeparator()) text += QStringLiteral(" (off)");
    texts << text;
  }
  return texts;
}

TEST_F(PreviewFormTest, TheRightMenuCopiesTheLeadingCommands) {
  const QStringList expected = {QStringLiteral("Collapse all (off)"),
                                QStringLiteral("Expand all (off)"),
                                QStringLiteral("-"),
                                QStringLiteral("Print"),
                                QStringLiteral("Open"),
                                QStringLiteral("Save > Prepared Report..."),
                                QStringLiteral("Find"),
                                QStringLiteral("-"),
                                QStringLiteral("Zoom In"),
                                QStringLiteral("Zoom Out"),
                                QStringLiteral("Full Screen")};
  EXPECT_EQ(MenuTexts(Control<QMenu>("RightMenu")), expected);
  // A second set-up lists every entry once.
  Form->Init();
  EXPECT_EQ(MenuTexts(Control<QMenu>("RightMenu")), expected);
}

TEST_F(PreviewFormTest, CopiedMenuEntriesFollowTheirButtons) {
  TearDown();
  Start(nullptr);
  const QStringList texts = MenuTexts(Control<QMenu>("RightMenu"));
  EXPECT_TRUE(texts.contains(QStringLiteral("Print (off)")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Open")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Find (off)")));
}

TEST_F(PreviewFormTest, TheZoomBoxSetsTheZoomItsTextSays) {
  struct Row {
    const char* Text;
    double Zoom;
    const char* Shown;  // null: not checked
    bool ErrorBox;
  } rows[] = {
      {"150 %", 1.5, "150%", false},
      {"75,5%", 0.755, "76%", false},
      {"%", 1.0, "100%", false},
      {"abc", 1.0, nullptr, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Text);
    Preview()->SetZoom(1.0);
    Dialogs.Messages.clear();
    Enter(ZoomCB(), QLatin1String(r.Text));
    EXPECT_DOUBLE_EQ(Preview()->Zoom(), r.Zoom);
    EXPECT_EQ(Preview()->ZoomMode(), zmDefault);
    if (r.Shown) {
      EXPECT_EQ(ZoomCB()->currentText(), QLatin1String(r.Shown));
    }
    ASSERT_EQ(Dialogs.Messages.size(), r.ErrorBox ? 1u : 0u);
    if (r.ErrorBox) {
      EXPECT_EQ(Dialogs.Messages[0].Flags, MB_OK | MB_ICONERROR);
    }
  }
}

TEST_F(PreviewFormTest, ItemsSixAndSevenChooseTheFittingModes) {
  for (auto [item, mode] : {std::pair{6, zmPageWidth}, std::pair{7, zmWholePage}}) {
    SCOPED_TRACE(item);
    Preview()->SetZoom(1.0);
    ZoomCB()->setCurrentIndex(item);
    emit ZoomCB()->activated(item);
    QApplication::processEvents();
    EXPECT_EQ(Preview()->ZoomMode(), mode);
    // The box shows the fitted zoom and no longer selects the mode's item.
    EXPECT_EQ(ZoomCB()->currentText(), QString::number(int(std::nearbyint(Preview()->Zoom() * 100))) + '%');
    EXPECT_EQ(ZoomCB()->currentIndex(), -1);
  }
  // Any other item is read as its text.
  ZoomCB()->setCurrentIndex(5);
  emit ZoomCB()->activated(5);
  EXPECT_EQ(Preview()->ZoomMode(), zmDefault);
  EXPECT_DOUBLE_EQ(Preview()->Zoom(), 2.0);
  ZoomCB()->setCurrentIndex(6);
  emit ZoomCB()->activated(6);
  QApplication::processEvents();
  // Zoom In after a fitting mode zooms from the fitted zoom instead of
  // fitting again.
  const double fitted = Preview()->Zoom();
  Control("ZoomPlusB")->click();
  EXPECT_EQ(Preview()->ZoomMode(), zmDefault);
  // The box's whole percent is what the zoom becomes.
  EXPECT_DOUBLE_EQ(Preview()->Zoom(), std::nearbyint((fitted + 0.25) * 100) / 100);
}

TEST_F(PreviewFormTest, ZoomInAndOutStepByAQuarter) {
  Preview()->SetZoom(1.0);
  Control("ZoomPlusB")->click();
  EXPECT_DOUBLE_EQ(Preview()->Zoom(), 1.25);
  EXPECT_EQ(ZoomCB()->currentText(), QStringLiteral("125%"));
  Preview()->SetZoom(0.3);
  Control("ZoomMinusB")->click();
  EXPECT_DOUBLE_EQ(Preview()->Zoom(), 0.25);
  EXPECT_EQ(ZoomCB()->currentText(), QStringLiteral("25%"));
  EXPECT_EQ(ZoomCB()->currentIndex(), 0);
}

TEST_F(PreviewFormTest, ThePageBoxGoesToItsPageAndRefusesText) {
  QLineEdit* pageE = Control<QLineEdit>("PageE");
  Enter(pageE, QStringLiteral("x"));
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Flags, MB_OK | MB_ICONERROR);
  EXPECT_EQ(Preview()->PageNo(), 1);
  // The window goes on after the failed command.
  Enter(pageE, QStringLiteral("3"));
  EXPECT_EQ(Preview()->PageNo(), 3);
  EXPECT_EQ(Form->StatusText(0), QStringLiteral("Page 3 of 3"));
  EXPECT_EQ(Dialogs.Messages.size(), 1u);
}

TEST_F(PreviewFormTest, NavigatorButtonsMoveThroughThePages) {
  struct Step {
    const char* Button;
    int Page;
  } steps[] = {{"LastB", 3}, {"NextB", 3}, {"PriorB", 2}, {"FirstB", 1}, {"PriorB", 1}, {"NextB", 2}};
  for (const Step& s : steps) {
    Control(s.Button)->click();
    EXPECT_EQ(Preview()->PageNo(), s.Page) << s.Button;
    EXPECT_EQ(Control<QLineEdit>("PageE")->text(), QString::number(s.Page)) << s.Button;
  }
}

TEST_F(PreviewFormTest, EscapeClosesWhenIdleAndCancelsARun) {
  TkboReport* report = Viewer->ViewerReport.get();
  Preview()->ProgressStart(report, ptRunning, 0);
  ASSERT_TRUE(Preview()->Running());
  SendKey(Preview(), Qt::Key_Escape);
  EXPECT_TRUE(report->Terminated());
  EXPECT_TRUE(Form->isVisible());
  // Closing is refused while the report runs.
  EXPECT_FALSE(Form->close());
  EXPECT_TRUE(Form->isVisible());
  Preview()->ProgressStop(report, ptRunning, 0);
  SendKey(Preview(), Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// Escape takes back the latest thing first: full screen, then a search under
// way (which the window takes input during, telling its progress), and only
// then closes the window.
TEST_F(PreviewFormTest, EscapeLeavesFullScreenAndStopsASearchBeforeClosing) {
  SendKey(Preview(), Qt::Key_F11);
  ASSERT_TRUE(Form->FullScreen());
  SendKey(Preview(), Qt::Key_Escape);
  EXPECT_FALSE(Form->FullScreen());
  EXPECT_TRUE(Form->isVisible());

  QStringList during;
  QTimer::singleShot(0, Form, [&] {
    during << Form->StatusText(1) << (Preview()->Searching() ? "searching" : "idle");
    SendKey(Preview(), Qt::Key_Escape);
  });
  EXPECT_FALSE(Preview()->FindText(QStringLiteral("nowhere"), true, false));
  EXPECT_EQ(during, (QStringList{QStringLiteral("Searching page 2 of 3"), QStringLiteral("searching")}));
  EXPECT_FALSE(Preview()->Searching());
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Form->StatusText(1), QString());
  EXPECT_TRUE(Dialogs.Messages.empty()) << "a stopped search says nothing";
  SendKey(Preview(), Qt::Key_Escape);
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(PreviewFormTest, FullScreenComesAndGoes) {
  SendKey(Preview(), Qt::Key_F11);
  EXPECT_TRUE(Form->FullScreen());
  EXPECT_TRUE(Form->windowState().testFlag(Qt::WindowFullScreen));
  EXPECT_TRUE(Control<QWidget>("ToolBar")->isHidden());
  EXPECT_TRUE(Control<QWidget>("StatusBar")->isHidden());
  // A double click in the page area leaves full screen.
  Preview()->OnDblClick(Preview()->Workspace());
  EXPECT_FALSE(Form->FullScreen());
  EXPECT_TRUE(Form->isMaximized());
  EXPECT_FALSE(Control<QWidget>("ToolBar")->isHidden());
  EXPECT_FALSE(Control<QWidget>("StatusBar")->isHidden());
  EXPECT_TRUE(Form->isVisible());
  Control("FullScreenBtn")->click();
  EXPECT_TRUE(Form->FullScreen());
}

TEST_F(PreviewFormTest, StatusPanelsShareTheWidthBesidePanelZero) {
  Form->showNormal();
  // Wider, then narrower: the window follows and never keeps a width it had.
  Form->SetMessageText(QString(300, QLatin1Char('x')), false);
  for (int width : {1600, 900, 641}) {
    Form->resize(width, 500);
    QApplication::processEvents();
    EXPECT_EQ(Form->width(), width);
    EXPECT_LE(Form->minimumSizeHint().width(), width);
    const int expected =
        int(std::nearbyint((Control<QWidget>("StatusBar")->contentsRect().width() - 200) / 2.0));
    // The layout's spacing between the panels comes off the share.
    EXPECT_NEAR(Control<QLabel>("StatusPanel1")->width(), expected, 3) << width;
    EXPECT_NEAR(Control<QLabel>("StatusPanel2")->width(), expected, 3) << width;
  }
}

TEST_F(PreviewFormTest, MessageTextsGoToTheirPanels) {
  // The report's status texts reach the window through its preview.
  Viewer->ViewerReport->InternalOnProgress(QStringLiteral("Page 4"), false);
  Form->SetMessageText(QStringLiteral("A hint"), true);
  EXPECT_EQ(Form->StatusText(1), QStringLiteral("Page 4"));
  EXPECT_EQ(Form->StatusText(2), QStringLiteral("A hint"));
  Form->SetMessageText(QString(), true);
  EXPECT_EQ(Form->StatusText(2), QString());
  Form->ClearStatusText();
  EXPECT_EQ(Form->StatusText(1), QString());
}

TEST_F(PreviewFormTest, OneWheelStepPerNotch) {
  Preview()->SetZoom(1.0);
  // Half notches add up to one zoom step.
  SendWheel(Preview()->Workspace(), 60, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Preview()->Zoom(), 1.0);
  SendWheel(Preview()->Workspace(), 60, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Preview()->Zoom(), 1.1);
  SendWheel(Preview()->Workspace(), 240, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Preview()->Zoom(), 1.3);
  // Scrolling moves the page area by the control's step only.
  Preview()->SetZoom(1.0);
  const int top = Preview()->Workspace()->VertPosition();
  SendWheel(Preview()->Workspace(), -120);
  EXPECT_EQ(Preview()->Workspace()->VertPosition(), top + 20);
  SendWheel(Preview()->Workspace()->VertScrollBar(), -120);
  EXPECT_EQ(Preview()->Workspace()->VertPosition(), top + 40);
}

TEST_F(PreviewFormTest, TheWindowsTextsAreInTheTables) {
  struct Key {
    const char* Name;
    const char* Text;
  } keys[] = {
      {"100", "Preview"},
      {"101", "Print"},
      {"102", "Print"},
      {"103", "Open"},
      {"104", "Open"},
      {"105", "Save"},
      {"106", "Save"},
      {"109", "Find"},
      {"110", "Find"},
      {"119", "Zoom"},
      {"120", "Page Settings"},
      {"121", "Page Settings"},
      {"124", "Zoom In"},
      {"125", "Zoom In"},
      {"126", "Zoom Out"},
      {"127", "Zoom Out"},
      {"128", "Outline"},
      {"129", "Report outline"},
      {"130", "Thumbnails"},
      {"131", "Thumbnails"},
      {"132", "Edit"},
      {"133", "Edit Page"},
      {"134", "First"},
      {"135", "First Page"},
      {"136", "Prior"},
      {"137", "Prior Page"},
      {"138", "Next"},
      {"139", "Next Page"},
      {"140", "Last"},
      {"141", "Last Page"},
      {"142", "Page Number"},
      {"150", "Full Screen"},
      {"151", "Export to PDF"},
      {"152", "Send by E-mail"},
      {"600", "Expand all"},
      {"601", "Collapse all"},
      {"clClose", "Close"},
      {"clCancel", "Cancel"},
      {"clFirstPass", "First pass: page "},
      {"clPageOf", "Page %d of %d"},
      {"clOf", "of %d"},
      {"zmPageWidth", "Page width"},
      {"zmWholePage", "Whole page"},
      {"clKBVfiles", "Prepared Report"},
      {"clFileNotFound", "File not found"},
  };
  for (const Key& k : keys)
    EXPECT_EQ(kboResources().Get(QLatin1String(k.Name)), QLatin1String(k.Text)) << k.Name;
  // The controls took theirs.
  EXPECT_EQ(Control("NextB")->text(), QStringLiteral("Next"));
  EXPECT_EQ(Control("NextB")->toolTip(), QStringLiteral("Next Page"));
  EXPECT_EQ(Control<QLineEdit>("PageE")->toolTip(), QStringLiteral("Page Number"));
  EXPECT_EQ(Control("CancelB")->text(), QStringLiteral("Close"));
  EXPECT_FALSE(Control("PrintB")->icon().isNull());
  EXPECT_EQ(Control("FullScreenBtn")->text(), QStringLiteral("F"));
}

}  // namespace
}  // namespace kbotest
