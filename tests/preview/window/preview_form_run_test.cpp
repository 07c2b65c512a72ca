// The preview window while the report works: the status bar and the
// commands during a run, the drill-down commands that run the report again,
// printing, and the window's outline and thumbnail buttons.
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "tests/preview/window/viewer_testutil.h"

namespace kbotest {
namespace {

// Plays a report run against an open three-page preview window and checks what the window shows
// and allows. Report and Engine reach through the viewer to the report on show, so a test can call
// the progress methods itself and look at the window between the steps. Where a command does its
// own work, hooks on the page store and the dialog double supply the pages, the printer failure or
// the user's answer. A run goes through ProgressStart, ProgressStep and ProgressStop in that
// order; the commands are disabled in between.
class PreviewFormRunTest : public ViewerTest {
 protected:
  void SetUp() override { Start("pages=3"); }
  TkboReport* Report() const { return Viewer->ViewerReport.get(); }
  TkboCustomEngine* Engine() const { return Report()->Engine(); }
};

TEST_F(PreviewFormRunTest, ARunShowsItsPassAndHoldsTheCommands) {
  Preview()->ProgressStart(Report(), ptRunning, 0);
  for (const char* name : {"PrintB", "OpenB", "SaveB", "FindB", "PageSettingsB"})
    EXPECT_FALSE(Control(name)->isEnabled()) << name;
  // The first pass takes its number from the store's page count, not from the step's argument: the
  // step below passes 0 and the text still says 2.
  Pages()->PageCount = 2;
  Preview()->ProgressStep(Report(), ptRunning, 0);
  // The resource text ends in a blank and one more comes before the count.
  EXPECT_EQ(Form->StatusText(0), QStringLiteral("First pass: page  2"));
  EXPECT_EQ(Control("CancelB")->text(), QStringLiteral("Cancel"));
  // The final pass switches the wording: step value 1 with a page count of 2 gives "Page 1 of 2".
  Engine()->SetFinalPass(true);
  Preview()->ProgressStep(Report(), ptRunning, 1);
  EXPECT_EQ(Form->StatusText(0), QStringLiteral("Page 1 of 2"));
  // Fills panel 1, so that finding it empty after ProgressStop proves that the stop cleared it.
  Form->SetMessageText(QStringLiteral("Page 2"), false);
  Preview()->ProgressStop(Report(), ptRunning, 0);
  EXPECT_EQ(Control("CancelB")->text(), QStringLiteral("Close"));
  EXPECT_EQ(Form->StatusText(1), QString());
  for (const char* name : {"PrintB", "OpenB", "SaveB", "FindB", "PageSettingsB"})
    EXPECT_TRUE(Control(name)->isEnabled()) << name;
}

TEST_F(PreviewFormRunTest, CollapseAndExpandRunTheReportAgain) {
  auto* page = kbo::Create<TkboReportPage>(Report());
  page->SetParent(Report());
  auto* group = kbo::Create<TkboGroupHeader>(page);
  group->SetParent(page);
  group->SetName(QStringLiteral("GroupHeader1"));
  group->DrillDown = true;
  group->ExpandDrillDown = true;
  // Each run prepares a fresh copy of the template: the group is found again.
  const auto current = [this] {
    return kbo::As<TkboGroupHeader>(Report()->FindObject(QStringLiteral("GroupHeader1")));
  };
  // The window starts with three pages, so a count of 5 can only come from the run that the
  // command starts.
  Pages()->OnAddPage = [this] { Pages()->PageCount = 5; };
  QMenu* menu = Control<QMenu>("RightMenu");
  QAction* collapse = menu->actions().at(0);
  QAction* expand = menu->actions().at(1);
  // The group is already in the report, but the entries stay disabled until UpdateControls looks
  // for drill-down groups again.
  EXPECT_FALSE(collapse->isEnabled());
  Form->UpdateControls();
  ASSERT_TRUE(collapse->isEnabled());
  EXPECT_TRUE(expand->isEnabled());

  // Leaves page 1 and adds a drill entry first; otherwise the checks for page 1 and an empty drill
  // state would pass without a run.
  Preview()->SetPageNo(3);
  Report()->DrillState().Add(QStringLiteral("Group1"));
  collapse->trigger();
  ASSERT_NE(current(), nullptr);
  EXPECT_FALSE(current()->ExpandDrillDown);
  EXPECT_EQ(Report()->DrillState().Count(), 0);
  EXPECT_EQ(Preview()->PageCount(), 5);
  EXPECT_EQ(Preview()->PageNo(), 1);
  EXPECT_FALSE(Preview()->Locked());
  // Collapsing emptied the drill state, so it needs a new entry to show that expanding empties it
  // too.
  Report()->DrillState().Add(QStringLiteral("Group1"));
  expand->trigger();
  ASSERT_NE(current(), nullptr);
  EXPECT_TRUE(current()->ExpandDrillDown);
  EXPECT_EQ(Report()->DrillState().Count(), 0);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(PreviewFormRunTest, PrintingShowsItsFailureAndLeavesTheWindowUsable) {
  // A page other than the first shows that printing is told the page on view.
  Preview()->SetPageNo(2);
  Control("PrintB")->click();
  EXPECT_TRUE(Pages()->Calls.contains(QStringLiteral("Print")));
  EXPECT_EQ(Pages()->CurPreviewPage(), 2);
  // The print dialog disables the window; the store fails behind it.
  Pages()->OnPrint = [this] {
    Form->setEnabled(false);
    throw Exception(QStringLiteral("The printer is gone"));
  };
  // The exception must not leave the click: it ends as one message box, and the window is enabled
  // again although the hook disabled it.
  Control("PrintB")->click();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("The printer is gone"));
  EXPECT_TRUE(Form->isEnabled());
  EXPECT_FALSE(Preview()->Locked());
}

TEST_F(PreviewFormRunTest, FindAsksForTheTextFromTheButtonAndTheMenu) {
  int asked = 0;
  // Cancelling keeps a search from starting, so the counter sees just the requests for the text.
  Dialogs.OnShowModal = [&](QDialog&) {
    ++asked;
    return mrCancel;
  };
  Control("FindB")->click();
  EXPECT_EQ(asked, 1);
  for (QAction* item : Control<QMenu>("RightMenu")->actions())
    if (item->text() == QStringLiteral("Find")) item->trigger();
  // One click and one menu entry make 2; a second entry named Find would make it 3.
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(PreviewFormRunTest, OutlineAndThumbnailButtonsExcludeEachOther) {
  QToolButton* outline = Control("OutlineB");
  QToolButton* thumbs = Control("ThumbB");
  outline->click();
  EXPECT_TRUE(Preview()->OutlineVisible());
  thumbs->click();
  EXPECT_TRUE(Preview()->ThumbnailVisible());
  EXPECT_FALSE(Preview()->OutlineVisible());
  EXPECT_FALSE(outline->isChecked());
  // A second click on the button of the visible pane hides it and brings no other pane back.
  thumbs->click();
  EXPECT_FALSE(Preview()->ThumbnailVisible());
}

TEST_F(PreviewFormRunTest, ClosingTellsTheReportWhichWindowCloses) {
  QList<QWidget*> closed;
  Report()->OnClosePreview = [&](QWidget* sender) { closed << sender; };
  Control("CancelB")->click();
  EXPECT_FALSE(Form->isVisible());
  // The list holds one entry, so the report is told once, and with the window itself as sender.
  EXPECT_EQ(closed, QList<QWidget*>{Form});
}

TEST_F(PreviewFormRunTest, ARightClickInThePageAreaOpensTheWindowsMenu) {
  QWidget* pages = Preview()->Workspace();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), pages->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(pages, &click);
  QMenu* menu = Control<QMenu>("RightMenu");
  // sendEvent returns after delivery, so the menu has to open without waiting for a choice.
  EXPECT_TRUE(menu->isVisible());
  menu->close();
}

TEST_F(PreviewFormRunTest, TheEditButtonsRightClickOpensItsMenu) {
  // As in a viewer started with KBO_VIEWER_EDIT=1.
  TkboPreview::SetWithheldButtons(kboViewerWithheldButtons("1"));
  Report()->PreviewOptions()->Buttons = TkboPreviewOptions::DefaultButtons;
  // Start has already set the window up; the changed button set reaches the tool bar through
  // another Init.
  Form->Init();
  QToolButton* designer = Control("DesignerB");
  ASSERT_FALSE(designer->isHidden());
  QMenu* hidden = Control<QMenu>("HiddenMenu");
  QMenu* window = Control<QMenu>("RightMenu");
  // A release opens nothing; the button's context-menu event (X11 sends it at
  // the press) opens its own menu and not the window's.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), designer->mapToGlobal(QPointF(3, 3)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(designer, &release);
  EXPECT_FALSE(hidden->isVisible());
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), designer->mapToGlobal(QPoint(3, 3)));
  QApplication::sendEvent(designer, &click);
  EXPECT_TRUE(hidden->isVisible());
  // Qt passes an unaccepted context-menu event on to the parent widget, which could open the
  // window's menu as well.
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(hidden->actions().at(0)->text(), QStringLiteral("Show template"));
  hidden->close();
}

}  // namespace
}  // namespace kbotest
