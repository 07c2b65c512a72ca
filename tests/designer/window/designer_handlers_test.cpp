// The designer window's small handlers, offscreen: the unit switch on the
// status line, the zoom, the page tabs refusing and redirecting a change,
// the code page's caret, typing and language, the tab popup and a dropped
// tab, and the paste state following the clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>

#include "designer/clipboard/kboClipboard.h"
#include "designer/controls/kboSelectors.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerUnits.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerStatusBar.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboFormatBars.h"
#include "designer/window/kboFormatCommands.h"
#include "designer/window/kboPageTabs.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "tests/designer/fake_data_tree.h"
#include "tests/designer/synthetic_input.h"
#include "tests/designer/window/null_syntax_memo.h"
#include "tests/unsaveable_file.h"
#include "ui_kboDesignerForm.h"

namespace {

// A code editor holding lines and a caret, reporting what the test does to it.
class FakeMemo : public NullSyntaxMemo {
 public:
  using NullSyntaxMemo::NullSyntaxMemo;
  bool Modified() const override { return FModified; }
  void SetModified(bool value) override { FModified = value; }
  QString Syntax() const override { return FSyntax; }
  void SetSyntax(const QString& language) override { FSyntax = language; }
  QPoint GetPos() const override { return FPos; }
  // x is the column and y the line. The caret handler runs after the new position is stored, so it
  // can read it back through GetPos.
  void SetPos(int x, int y) override {
    FPos = {x, y};
    if (OnChangePos) OnChangePos(nullptr);
  }
  // Collects the text apart from the lines, so a test can read exactly what was inserted.
  void SetSelText(const QString& text) override { Inserted += text; }
  // Typing: the text changes and the editor says so.
  void Type(const QString& line) {
    // Text and modified flag are set before OnChange runs, because the handler may ask for either.
    // The handler is checked first, as none may be attached.
    FLines.Add(line);
    FModified = true;
    if (OnChange) OnChange(nullptr);
  }
  QString Inserted;

 private:
  bool FModified = false;
  QString FSyntax;
  QPoint FPos{1, 1};
};

// Opens the window with a FakeMemo as its code editor, so tests can type, move the caret and read
// what was inserted. Tab 0 is the code page, and tab n shows the report's page n - 1: tab 1 is the
// data page and tab 2 the first report page.
class DesignerHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be installed before Open, since the window gets its code editor from this factory.
    kboToolFactories().SyntaxMemo = [](QWidget* parent) -> TkboCustomSyntaxMemo* {
      return new FakeMemo(parent);
    };
    Report = kbo::Create<TkboReport>(nullptr);
  }
  void TearDown() override {
    // The window goes first, while its report still exists.
    delete Form.data();
    TObject::Free(Report);
    // The factories belong to the whole process, so they are cleared here; otherwise the next test
    // would inherit these fakes.
    kboToolFactories().SyntaxMemo = nullptr;
    kboToolFactories().DataTree = nullptr;
    kboClearDialogOpeners();
  }
  TkboDesignerForm& Open() {
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->resize(900, 700);
    Form->show();
    return *Form;
  }
  // The cast is unchecked and holds because SetUp installed the factory that makes this type.
  FakeMemo& Memo() { return *static_cast<FakeMemo*>(Form->CodeWindow()); }
  TkboDesignerStatusBar& Status() { return *Form->Commands().Display().StatusPanels(); }
  // A double click at the middle of a panel of the status line.
  void DoubleClickPanel(QWidget* panel) {
    // The panel's geometry is in its parent's coordinates, and both events go to the status bar
    // rather than to the panel. It is the bar that works out which panel was hit.
    const QPointF at = panel->geometry().center();
    // A real double click begins with an ordinary press and release, so these are sent before the
    // double-click event.
    synthetic_input::MouseClick(&Status(), Qt::LeftButton, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Status().mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Status(), &twice);
  }

  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  QPointer<TkboDesignerForm> Form;
};

TEST_F(DesignerHandlersTest, ADoubleClickOnTheUnitPanelCyclesCentimetresInchesPixels) {
  TkboDesignerForm& form = Open();
  EXPECT_EQ(Status().UnitsText(), "Centimeters");
  QWidget* unitsPanel = Status().findChild<QWidget*>("UnitsPanel");
  QWidget* selectionPanel = Status().findChild<QWidget*>("SelectionPanel");
  ASSERT_TRUE(unitsPanel && selectionPanel);
  // A double click on another panel has to leave the units alone.
  DoubleClickPanel(selectionPanel);
  EXPECT_EQ(form.Core().Units(), duCM);
  // Starting from centimetres, three double clicks go through inches and pixels and back to the
  // start.
  for (const auto& [units, caption] :
       {std::pair{duInches, "Inches"}, {duPixels, "Pixels"}, {duCM, "Centimeters"}}) {
    DoubleClickPanel(unitsPanel);
    EXPECT_EQ(form.Core().Units(), units);
    // The units remembered for report pages change along with the current ones.
    EXPECT_EQ(form.Core().ReportPageUnits(), units);
    EXPECT_EQ(Status().UnitsText(), caption);
  }
  // Characters chosen elsewhere on a report page: back to centimetres.
  form.Core().SetUnits(duChars);
  // The grid follows the units: characters bring the character grid, and centimetres bring back
  // the 1 cm grid below.
  EXPECT_EQ(form.Workspace()->Model().GridType(), gtChar);
  DoubleClickPanel(unitsPanel);
  EXPECT_EQ(form.Core().Units(), duCM);
  EXPECT_EQ(form.Workspace()->Model().GridType(), gt1cm);
}

TEST_F(DesignerHandlersTest, ADotMatrixPageKeepsCharacters) {
  // The report is made dot-matrix before the window opens, so that it starts in characters.
  Report->SetDotMatrixReport(true);
  TkboDesignerForm& form = Open();
  ASSERT_EQ(form.Core().Units(), duChars);
  DoubleClickPanel(Status().findChild<QWidget*>("UnitsPanel"));
  EXPECT_EQ(form.Core().Units(), duChars);
  EXPECT_EQ(Status().UnitsText(), "Characters");
}

TEST_F(DesignerHandlersTest, TheZoomBoxAndTheWheelScaleThePage) {
  TkboDesignerForm& form = Open();
  const TkboWorkspaceModel& model = form.Workspace()->Model();
  // The width at the opening scale is the yardstick: at 200% it has to double, give or take one
  // pixel of rounding.
  const int width = model.PanelRect().width();
  QComboBox* box = form.Form().ScaleCB;
  box->setCurrentText("200%");
  emit box->textActivated("200%");
  EXPECT_DOUBLE_EQ(form.Core().Settings().Scale, 2);
  EXPECT_NEAR(model.PanelRect().width(), 2 * width, 1);
  form.Core().SetScale(0.3);
  // 120 is one notch of a wheel. At 0.3 a notch down changes nothing, whereas a notch up adds 0.05
  // and gives 0.35.
  form.Commands().Display().WheelZoom(-120);
  EXPECT_DOUBLE_EQ(form.Core().Settings().Scale, 0.3);
  EXPECT_EQ(box->currentText(), "30%");
  form.Commands().Display().WheelZoom(120);
  EXPECT_NEAR(form.Core().Settings().Scale, 0.35, 1e-9);
  // Comparisons with NaN are false, so a plain range check could let it through. It has to end as
  // 0.1 in the settings and in the workspace alike.
  form.Core().SetScale(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(form.Core().Settings().Scale, 0.1);
  EXPECT_DOUBLE_EQ(model.Scale(), 0.1);
}

// The zoom tool asks the designer, which keeps its range and its zoom box.
TEST_F(DesignerHandlersTest, TheZoomToolScalesThroughTheDesigner) {
  TkboDesignerForm& form = Open();
  // The mouse input and the zoom tool are reached through the derived workspace's own model.
  auto* workspace = dynamic_cast<TDesignerWorkspace*>(form.Workspace());
  ASSERT_TRUE(workspace);
  TDesignerWorkspaceModel& model = workspace->Model();
  model.SetTool(dtZoom);
  // Press and release at the same point make a click, not a dragged rectangle.
  model.MouseDown(mbLeft, {}, 100, 100);
  model.MouseUp(mbLeft, {}, 100, 100);
  EXPECT_DOUBLE_EQ(form.Core().Settings().Scale, 2);
  // The designer's setting and the workspace's scale have to agree; a tool that scaled the
  // workspace alone would leave the setting and the zoom box behind.
  EXPECT_DOUBLE_EQ(model.Scale(), 2);
  EXPECT_EQ(form.Form().ScaleCB->currentText(), "200%");
  // The designer's scroll box is found: zooming keeps the point in view.
  EXPECT_TRUE(form.Form().ScrollBox->horizontalScrollBar()->value() > 0 ||
              form.Form().ScrollBox->verticalScrollBar()->value() > 0);
}

TEST_F(DesignerHandlersTest, AnAbsurdPaperHeightIsShownCutAndSaysSo) {
  TkboDesignerForm& form = Open();
  auto* page = kbo::As<TkboReportPage>(form.Page());
  ASSERT_TRUE(page);
  // The height is far beyond the range of an int, so it has to be cut before it becomes pixels.
  page->SetPaperHeight(1e300);
  page->LargeDesignHeight = true;
  form.Core().SetScale(20);
  const QRect panel = form.Workspace()->Model().PanelRect();
  // A positive height shows that the conversion did not wrap round, and the next check keeps the
  // panel within the largest size Qt allows a widget.
  EXPECT_GT(panel.height(), 0);
  EXPECT_LE(panel.bottom(), QWIDGETSIZE_MAX);
  EXPECT_FALSE(form.Form().StatusBar->currentMessage().isEmpty());
}

TEST_F(DesignerHandlersTest, TheTabsRefuseAChangeWhileAScriptRuns) {
  TkboDesignerForm& form = Open();
  TkboPage* shown = form.Page();
  form.Core().SetScriptRunning(true);
  // The tab bar changes its index by itself, so a refusal has to set it back as well as keep the
  // page.
  form.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(form.Page(), shown);
  EXPECT_EQ(form.Tabs()->currentIndex(), 2);
  form.Core().SetScriptRunning(false);
  form.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(form.Page(), Report->Pages(0));
}

TEST_F(DesignerHandlersTest, RestrictionsRedirectTheCodeAndDataTabs) {
  // The options are not handed to the window; they take effect by existing. They are therefore
  // made before Open and stay in scope while the tabs are tried.
  TkboDesigner options(nullptr);
  options.Restrictions = TkboDesignerRestrictions({drDontEditReportScript, drDontEditInternalDatasets});
  TkboDesignerForm& form = Open();
  // The code tab leads to tab 1, the data tab, which leads on to tab 2.
  form.Tabs()->setCurrentIndex(0);
  // The tab bar goes from 0 to 1 and on to 2, because both of the first two tabs are barred.
  EXPECT_EQ(form.Tabs()->currentIndex(), 2);
  EXPECT_EQ(form.Page(), Report->Pages(1));
}

// The data tab pushed on to tab 2 on a report that has no page there
// stays on the page shown.
TEST_F(DesignerHandlersTest, ARedirectPastTheLastPageStaysOnThePageShown) {
  TkboDesigner options(nullptr);
  options.Restrictions = TkboDesignerRestrictions({drDontEditInternalDatasets});
  TkboDesignerForm& form = Open();
  // The page shown is about to be freed, so the window is first taken off it.
  form.SetPage(nullptr);
  TObject::Free(Report->Pages(1));
  // The argument is a page index, one less than the tab index, so -1 selects the code tab.
  form.ReloadPages(-1);
  // Just the code tab and the data tab are left, so tab 2, the target of the redirect, does not
  // exist.
  ASSERT_EQ(form.Tabs()->count(), 2);
  form.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(form.Page(), nullptr);
  EXPECT_EQ(form.Tabs()->currentIndex(), 0);
}

TEST_F(DesignerHandlersTest, TheCaretShowsLineAndColumnOnTheCodePage) {
  TkboDesignerForm& form = Open();
  form.Tabs()->setCurrentIndex(0);
  Memo().SetPos(5, 12);
  EXPECT_EQ(Status().PositionTexts()[0], "12; 5");
  EXPECT_EQ(Status().PositionTexts()[1], "");
  // The panel is painted into an image, as the icon can't be read from its texts.
  QImage shot(Status().PositionPanel()->size(), QImage::Format_ARGB32);
  Status().PositionPanel()->render(&shot);
  // Image 62 stands before the text, at the panel's left.
  bool drawn = false;
  // Looks for a pixel that differs from the top left corner, which serves as background, in the 16
  // columns from 2 to 17. The search stops at the first one found.
  for (int x = 2; x < 18 && !drawn; ++x)
    for (int y = 0; y < shot.height() && !drawn; ++y) drawn = shot.pixel(x, y) != shot.pixel(0, 0);
  EXPECT_TRUE(drawn);
}

TEST_F(DesignerHandlersTest, LeavingTheCodePageAfterTypingTakesOneSnapshot) {
  TkboDesignerForm& form = Open();
  form.Tabs()->setCurrentIndex(0);
  // Typing sets the modified flag at once, while the undo count has to stay at this number until
  // the code page is left.
  const int snapshots = form.Core().UndoBuffer().UndoCount();
  Memo().Type("var x;");
  Memo().Type("var y;");
  EXPECT_TRUE(form.Modified());
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), snapshots);
  // Save and undo are offered as soon as something is typed, before the snapshot exists.
  EXPECT_TRUE(form.Commands().Action(cmSave)->isEnabled());
  EXPECT_TRUE(form.Commands().Action(cmUndo)->isEnabled());
  form.Tabs()->setCurrentIndex(2);
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), snapshots + 1);
  // Taking the snapshot clears the editor's own flag. That is why the second visit, without
  // typing, adds no further snapshot.
  EXPECT_FALSE(Memo().Modified());
  form.Tabs()->setCurrentIndex(0);
  form.Tabs()->setCurrentIndex(2);
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), snapshots + 1);
}

TEST_F(DesignerHandlersTest, NoToTheLanguageQuestionRestoresTheBox) {
  // A language the box does not list leaves it with no entry chosen, which is the state that a No
  // has to restore.
  Report->SetScriptLanguage("NoSuchScript");
  TkboDesignerForm& form = Open();
  QComboBox* box = form.Form().LangCB;
  // Entry 1 is chosen below, so there must be at least two.
  ASSERT_GE(box->count(), 2);
  EXPECT_EQ(box->currentIndex(), -1);
  box->setCurrentIndex(1);
  // The answer is queued before the handler runs, because the handler asks its question while it
  // is being called.
  Dialogs.Answers = {IDNO};
  form.Commands().Code().LangCBClick();
  EXPECT_EQ(box->currentIndex(), -1);
  EXPECT_EQ(Report->ScriptLanguage(), "NoSuchScript");
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Do you want to clear the script?");
  // Yes takes the language and its settings.
  box->setCurrentIndex(box->findText("JScript"));
  Dialogs.Answers = {IDYES};
  form.Commands().Code().LangCBClick();
  EXPECT_EQ(Report->ScriptLanguage(), "JScript");
  EXPECT_EQ(Memo().Syntax(), "JScript");
  EXPECT_TRUE(form.Modified());
}

TEST_F(DesignerHandlersTest, AScriptIsSavedToAFileAndOpenedAgain) {
  TkboDesignerForm& form = Open();
  QTemporaryDir dir;
  const QString file = dir.filePath("script.pas");
  // Takes the place of the user in the file dialog: it picks the file and returns OK. The cast
  // expects a file dialog, and the same function serves both saving and opening.
  Dialogs.OnShowModal = [&file](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(file);
    return int(mrOk);
  };
  Memo().Type("begin end.");
  form.Commands().Code().SaveScriptBClick();
  ASSERT_TRUE(QFile::exists(file));
  // Saving must leave no stray file beside the script.
  EXPECT_EQ(kbotest::SaveLeftovers(dir.path()), QStringList());
  // The text is replaced in between, so that the old script can come back just from the file.
  TStringList other;
  other.Add("// replaced");
  Memo().SetLines(other);
  form.Commands().Code().OpenScriptBClick();
  // Compares the last 10 characters, the length of "begin end.", because the typed line was added
  // after whatever the editor already held. Trimming removes the line end.
  EXPECT_EQ(Memo().GetLines().Text().trimmed().right(10), "begin end.");
  EXPECT_TRUE(form.Modified());
}

TEST_F(DesignerHandlersTest, TheTabPopupAndADroppedTabLeaveThePagesInOrder) {
  TkboDesignerForm& form = Open();
  // A second report page gives the drop another tab to land on.
  auto* second = kbo::Create<TkboReportPage>(Report);
  second->SetName("Page2");
  form.ReloadPages(1);
  // The pages are remembered by pointer, so a swap would show even if the names stayed in place.
  const QList<TkboPage*> order{Report->Pages(0), Report->Pages(1), Report->Pages(2)};
  QTabBar* tabs = form.Tabs();
  const QRect first = tabs->tabRect(2);
  // The right click goes to tab 2, the first report page, and has to bring up the popup.
  synthetic_input::MouseClick(tabs, Qt::RightButton, first.center());
  ASSERT_TRUE(form.Commands().PageTabs().TabPopup()->isVisible());
  EXPECT_TRUE(form.Commands().PageTabs().TabPopup()->actions().contains(form.Commands().Action(cmNewPage)));
  EXPECT_TRUE(
      form.Commands().PageTabs().TabPopup()->actions().contains(form.Commands().Action(cmPageSettings)));
  form.Commands().PageTabs().TabPopup()->hide();
  QMimeData data;
  // The drag is built by hand with the tab bar's own data type, without which the bar would have
  // no reason to accept it.
  data.setData(TkboPageTabs::PageTabMimeType(), "2");
  // The application hands a drop only to the widget that took the drag's entry.
  const QPoint at = tabs->tabRect(3).center();
  QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tabs, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tabs, &drop);
  // The drop is accepted, yet the checks below expect pages and captions where they were.
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ((QList<TkboPage*>{Report->Pages(0), Report->Pages(1), Report->Pages(2)}), order);
  EXPECT_EQ(tabs->tabText(2), "Page1");
  EXPECT_EQ(tabs->tabText(3), "Page2");
}

TEST_F(DesignerHandlersTest, ThePasteStateFollowsTheClipboard) {
  TkboDesignerForm& form = Open();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The clipboard is changed without a call to the window, so the action can change just because
  // the window listens to it.
  clipboard->setText("plain text");
  EXPECT_FALSE(form.Commands().Action(cmPaste)->isEnabled());
  // The marker in front is what makes the text count as copied report objects.
  clipboard->setText(TkboClipboard::Marker() + "\n<Memo1/>");
  EXPECT_TRUE(form.Commands().Action(cmPaste)->isEnabled());
  clipboard->setText("plain again");
  EXPECT_FALSE(form.Commands().Action(cmPaste)->isEnabled());
  // The code page's editor pastes text.
  form.Tabs()->setCurrentIndex(0);
  // The clipboard still holds plain text, which was refused on the report page but is good enough
  // for the code editor.
  EXPECT_TRUE(form.Commands().Action(cmPaste)->isEnabled());
}

TEST_F(DesignerHandlersTest, SelectingAMemoDescribesItInPanel2AndTheRulersFollow) {
  TkboDesignerForm& form = Open();
  auto* footer = kbo::Create<TkboPageFooter>(form.Page());
  footer->SetName("PageFooter1");
  auto* memo = kbo::Create<TkboMemoView>(footer);
  memo->SetName("Memo1");
  memo->SetText("[Page#]");
  // 37.7953 is one centimetre in the report's units, so the panel starts with "1.00" while the
  // window shows centimetres.
  memo->SetLeft(37.7953);
  form.UpdateObjects();
  form.SelectedObjects() = {memo};
  // Changing the list through the reference tells nobody. AnnounceSelection passes the change on
  // to the status line and the actions.
  form.Core().AnnounceSelection(form.Workspace());
  EXPECT_EQ(Status().SelectionText(), "Memo1: [Page#]");
  // Refreshes the position panel from the workspace's own view of the selection.
  form.Workspace()->Model().UpdateSelection();
  EXPECT_TRUE(Status().PositionTexts()[0].startsWith("1.00; "));
  EXPECT_TRUE(form.Commands().Action(cmDelete)->isEnabled());
  form.SelectedObjects() = {form.Page()};
  form.Core().AnnounceSelection(form.Workspace());
  // The page can be selected but not deleted this way, so the action goes off again.
  EXPECT_FALSE(form.Commands().Action(cmDelete)->isEnabled());
}

// Panel 1 shows the selection as it lies after every change, on the page
// (one object as several): a band that the keys move sideways goes back
// to its place, a memo moved by a key shows its new place, and a field
// dropped from the data tree shows its own bounds, not those of what was
// selected before.
TEST_F(DesignerHandlersTest, ThePositionPanelShowsTheSelectionAsItLies) {
  // The data tree comes from a factory too, so the fake has to be in place before the window
  // opens.
  kboToolFactories().DataTree = [](TkboCustomDesigner* designer) -> TkboCustomDataTree* {
    return new FakeDataTree(designer);
  };
  TkboDesignerForm& form = Open();
  auto* band = kbo::Create<TkboMasterData>(form.Page());
  band->SetName("MasterData1");
  band->SetBounds(0, 100, 700, 80);
  auto* memo = kbo::Create<TkboMemoView>(band);
  memo->SetName("Memo1");
  memo->SetBounds(20, 10, 100, 20);
  form.UpdateObjects();
  TkboWorkspaceModel& model = form.Workspace()->Model();
  // Builds the expected panel texts from the object's absolute bounds and the current units, as
  // they are when it is called. A comparison therefore tells whether the panel has kept up with
  // the object.
  const auto shown = [&](const TkboComponent* c) {
    const TkboPositionTexts texts = kboPositionTexts({{c->AbsLeft(), c->AbsTop(), c->Width(), c->Height()},
                                                      form.Core().Units(),
                                                      false,
                                                      TkboDesignMode1::dmNone,
                                                      false});
    return TkboDesignerStatusBar::TTexts{texts.Position, texts.Size, QString()};
  };
  const auto select = [&](TkboComponent* c) {
    form.SelectedObjects() = {c};
    form.Core().AnnounceSelection(form.Workspace());
  };
  // Press and release belong together: a key left down would leave the move unfinished.
  const auto ctrlRight = [&] {
    model.KeyDown(VK_RIGHT, {ssCtrl});
    model.KeyUp(VK_RIGHT, {ssCtrl});
  };

  select(band);
  ctrlRight();
  ctrlRight();
  // The keys try to move the band sideways twice, and it has to be back at 0 after both, with the
  // panel agreeing.
  EXPECT_EQ(band->Left(), 0);
  EXPECT_EQ(Status().PositionTexts(), shown(band));

  select(memo);
  ctrlRight();
  // One step with Ctrl moves the memo by a single unit, from 20 to 21.
  EXPECT_EQ(memo->Left(), 21);
  EXPECT_EQ(Status().PositionTexts(), shown(memo));
  // With a second memo below it, the position is still the first memo's.
  auto* below = kbo::Create<TkboMemoView>(band);
  below->SetName("Memo2");
  below->SetBounds(40, 50, 100, 20);
  form.UpdateObjects();
  form.SelectedObjects() = {memo, below};
  form.Core().AnnounceSelection(form.Workspace());
  model.UpdateSelection();
  // Just the position is compared, as two selected memos have no single size that could be the
  // first memo's.
  EXPECT_EQ(Status().PositionTexts()[0], shown(memo)[0]);
  // The old memo is selected again, so that a panel left unchanged by the drop would show the
  // memo's bounds and fail the last check.
  select(memo);
  model.UpdateSelection();

  static_cast<FakeDataTree*>(form.DataTree())->Texts = {"<Total>"};
  auto& drop = static_cast<TDesignerWorkspace*>(form.Workspace())->Model();
  // The drop takes scaled pixels, so the point is multiplied by the scale. It lies 40 below the
  // band's top, halfway down its height of 80.
  const int x = int(400 * model.Scale()), y = int((band->Top() + 40) * model.Scale());
  // DragOver has to accept the place before DragDrop, just as in a real drag.
  ASSERT_TRUE(drop.DragOver(TkboDragSource::DataTree, x, y));
  drop.DragDrop(TkboDragSource::DataTree, x, y);
  ASSERT_EQ(form.SelectedObjects().size(), 1);
  const TkboComponent* dropped = form.SelectedObjects()[0];
  // The drop has to select the new object; otherwise the last comparison would be about the old
  // memo.
  ASSERT_NE(dropped, memo);
  EXPECT_EQ(Status().PositionTexts(), shown(dropped));
}

TEST_F(DesignerHandlersTest, TheScrollPositionIsKeptPerTab) {
  TkboDesignerForm& form = Open();
  // At a scale of 4 the page is much taller than the view, so the scroll bar has room for the
  // value 100.
  form.Core().SetScale(4);
  QScrollBar* bar = form.Form().ScrollBox->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100);
  bar->setValue(100);
  // Going to the data tab and back makes the window store the position and restore it.
  form.Tabs()->setCurrentIndex(1);
  form.Tabs()->setCurrentIndex(2);
  EXPECT_EQ(bar->value(), 100);
  // Kept under the tab index, with the vertical value before the horizontal one.
  EXPECT_EQ(form.Commands().PageTabs().ScrollPositions()->Get(2), "100:0");
}

// Tabs 1 to 254 are remembered; a page on tab 255 is not.
TEST_F(DesignerHandlersTest, TheScrollMemoryIgnoresTab255) {
  TkboDesignerForm& form = Open();
  // Adds pages until there are 256, so tab 255, which shows page 254, exists.
  for (int i = Report->PagesCount(); i < 256; ++i) kbo::Create<TkboReportPage>(Report)->SetName(QString());
  // The page index 254 leads to tab 255, as the code tab takes index 0.
  form.ReloadPages(254);
  ASSERT_EQ(form.Tabs()->currentIndex(), 255);
  form.Core().SetScale(4);
  QScrollBar* bar = form.Form().ScrollBox->verticalScrollBar();
  bar->setValue(100);
  form.Tabs()->setCurrentIndex(2);
  // Nothing was stored on leaving the tab, so coming back to it starts at the top instead of at
  // 100.
  EXPECT_EQ(form.Commands().PageTabs().ScrollPositions()->Get(255), "");
  form.Tabs()->setCurrentIndex(255);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(DesignerHandlersTest, AColourGlyphGetsItsBarAndTheSelectorItsColour) {
  TkboDesignerForm& form = Open();
  // Draws the colour into the shared button image 38, which is read back from the resources below.
  form.Commands().FormatBars().UpdateColorGlyph(38, clRed);
  const QImage glyph = kboResources().DesignButtonImages().Image(38);
  // Samples the bar at two opposite corners, (1, 13) and (15, 15), and in between. Column 0 lies
  // outside it and must not turn red.
  for (const QPoint p : {QPoint(1, 13), QPoint(8, 14), QPoint(15, 15)})
    EXPECT_EQ(glyph.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
  EXPECT_NE(glyph.pixelColor(0, 14), QColor(Qt::red));
  auto* memo = kbo::Create<TkboMemoView>(form.Page());
  memo->Font()->SetColor(clBlue);
  // The selection is set without refreshing the controls, so the selector has to take blue from
  // the memo when it opens.
  form.SelectedObjects() = {memo};
  auto* button = qobject_cast<QWidget*>(form.Commands().Control(kboFormatTag::FontColor));
  ASSERT_TRUE(button);
  QPointer<TkboColorSelector> selector = form.Commands().FormatBars().ShowColorSelector(button);
  ASSERT_TRUE(selector);
  EXPECT_EQ(selector->Color(), clBlue);
  selector->ClosePopup();
}

// The walk's template: the status line names its footer's memo.
TEST_F(DesignerHandlersTest, TheFooterTemplatesMemoIsDescribed) {
  // The report is loaded before the window opens on it. If loading fails the test stops here,
  // since no memo could be found.
  ASSERT_TRUE(Report->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/design/footer.kbt")));
  TkboDesignerForm& form = Open();
  auto* memo = kbo::As<TkboMemoView>(Report->FindObject("Memo1"));
  ASSERT_TRUE(memo);
  form.SelectedObjects() = {memo};
  form.Core().AnnounceSelection(form.Workspace());
  EXPECT_EQ(Status().SelectionText(), "Memo1: [Page#]");
}

TEST_F(DesignerHandlersTest, ADataTreeDoubleClickInsertsItsTextOrOpensReportData) {
  kboToolFactories().DataTree = [](TkboCustomDesigner* designer) -> TkboCustomDataTree* {
    return new FakeDataTree(designer);
  };
  int reportDataOpened = 0;
  // Counts how often the report data dialog is asked for. Returning false is a Cancel, so the
  // report stays without data sets.
  kboSetDialogOpener(TkboDesignerDialog::ddReportData, [&](TkboCustomDesigner&, TObject*) {
    ++reportDataOpened;
    return false;
  });
  TkboDesignerForm& form = Open();
  auto* tree = static_cast<FakeDataTree*>(form.DataTree());
  ASSERT_TRUE(tree);
  tree->Texts = {"<Customers.\"Name\">"};
  // On a page of a report without data sets: the report data dialog.
  tree->OnDblClick(nullptr);
  EXPECT_EQ(reportDataOpened, 1);
  EXPECT_EQ(Memo().Inserted, "");
  // On the code page: the text at the caret.
  form.Tabs()->setCurrentIndex(0);
  // The same double click now goes to the editor, because the code page is shown; the dialog count
  // has to stay at 1.
  tree->OnDblClick(nullptr);
  EXPECT_EQ(Memo().Inserted, "<Customers.\"Name\">");
  EXPECT_EQ(reportDataOpened, 1);
}

}  // namespace
