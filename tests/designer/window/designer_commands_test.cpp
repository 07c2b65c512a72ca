// The designer's menu commands, offscreen: undo and redo (also of one
// prepared page), the clipboard, grouping, the selection commands, the
// drawing order, pages, restrictions, the tool windows and the workspace's
// context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <functional>

#include "designer/clipboard/kboClipboard.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboSnapshot.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboActionTable.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/window/kboPageCommands.h"
#include "designer/window/kboPopupCommands.h"
#include "designer/window/kboViewCommands.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/propedit/kboPropertyEditor.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"
#include "tests/designer/window/property_window_doubles.h"
#include "ui_kboDesignerForm.h"

namespace {

// A dialog control of the test's own.
class TCommandButton : public TkboDialogControl {
  // The clipboard test registers this class for the time it needs it, because the clipboard text
  // names a class and the paste has to find it by that name.
  KBO_CLASS(TCommandButton, TkboDialogControl)
 public:
  using TkboDialogControl::TkboDialogControl;
};

// A component editor of memos with two menu commands; Execute records its calls.
class MemoMenuEditor : public TkboComponentEditor {
  KBO_CLASS(MemoMenuEditor, TkboComponentEditor)
 public:
  // This is what enables the popup's Edit item and makes it the default one. ShapeMenuEditor
  // leaves it out, and the popup test expects Edit disabled and no default action for a shape.
  bool HasEditor() const override { return true; }
  // The last argument is the item's check mark. Second starts checked, so choosing it reaches
  // Execute as tag 12 with false, the opposite of what is shown.
  void GetMenuItems() override {
    AddItem(QStringLiteral("First"), 11, false);
    AddItem(QStringLiteral("Second"), 12, true);
  }
  bool Execute(int tag, bool checked) override {
    Calls << std::pair{tag, checked};
    // The popup test expects the report to be marked modified after a run that returns true.
    return true;
  }
  // Static, since the test registers only the class and never holds the editor object that runs.
  // It outlives a test, so it is cleared before the item is triggered.
  static inline QList<std::pair<int, bool>> Calls;
};

// One for shapes, without a dialog.
class ShapeMenuEditor : public TkboComponentEditor {
  KBO_CLASS(ShapeMenuEditor, TkboComponentEditor)
 public:
  void GetMenuItems() override { AddItem(QStringLiteral("Shape only"), 21, false); }
};

// Holds one report with two bands for the tests to open a designer on. SetUp builds the tree but
// no window, so a test can add objects or replace the report first and then call Open. Select and
// the commands then act on the form, and TearDown takes form and report down in that order.
class DesignerCommandsTest : public ::testing::Test {
 protected:
  // Creation order matters: Memo1, Memo2 and Shape become children of Band in that order, which
  // the drawing order test starts from. Memo3 sits alone in Other, so tests can tell a band's
  // objects from a page's.
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    Page = kbo::Create<TkboReportPage>(Report);
    Page->SetName(QStringLiteral("Page1"));
    Band = kbo::Create<TkboMasterData>(Page);
    Band->SetName(QStringLiteral("MasterData1"));
    Band->SetTop(100);
    Band->SetHeight(60);
    Band->SetWidth(700);
    Memo1 = AddMemo(Band, "Memo1", 0);
    Memo2 = AddMemo(Band, "Memo2", 100);
    Shape = kbo::Create<TkboShapeView>(Band);
    Shape->SetName(QStringLiteral("Shape1"));
    Other = kbo::Create<TkboPageHeader>(Page);
    Other->SetName(QStringLiteral("PageHeader1"));
    Other->SetHeight(30);
    Other->SetWidth(700);
    Memo3 = AddMemo(Other, "Memo3", 0);
  }
  // The form goes first because it works on the report. The inspector factory and the dialog
  // openers are global, and some openers capture a test's local variables by reference, so they
  // must not survive into the next test.
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
    kboToolFactories().Inspector = nullptr;
    kboClearDialogOpeners();
  }
  // Each memo is 80 by 20 at the top of its parent. Memo1 at 0 and Memo2 at 100 therefore leave a
  // gap of 20 between them.
  TkboMemoView* AddMemo(TkboComponent* parent, const char* name, double left) {
    auto* memo = kbo::Create<TkboMemoView>(parent);
    memo->SetName(QString::fromLatin1(name));
    memo->SetBounds(left, 0, 80, 20);
    return memo;
  }
  // Call it after the tree is complete: it shows the page that Page points to at that moment. A
  // test that builds its own report has to set Report and Page before.
  TkboDesignerForm& Open(bool preparedPage = false) {
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, preparedPage));
    Report->SetDesigner(Form);
    Form->resize(1000, 700);
    Form->show();
    Form->ReloadPages(PageIndexOf(Page));
    // The views go back into the bands under them, as after any drag.
    if (!preparedPage) Form->Workspace()->Model().AdjustBands(true);
    return *Form;
  }
  // A page that is not in the report gives 0, the same as the first page, so a wrong pointer shows
  // up as the wrong page and not as an error.
  int PageIndexOf(TkboPage* page) const {
    for (int i = 0; i < Report->PagesCount(); ++i)
      if (Report->Pages(i) == page) return i;
    return 0;
  }
  // Assigning the list alone tells nobody, so the change is announced by hand as a second step.
  // The objects must be live ones: after an undo, look them up by name again.
  void Select(const QList<TkboComponent*>& objects) {
    Form->SelectedObjects() = objects;
    Form->Core().AnnounceSelection(nullptr);
  }
  // The whole report as bytes, so comparing two of them catches a difference in any stored
  // property and not just in the one a test has changed.
  QByteArray Tree() const { return kboTakeSnapshot(Report); }

  // Collects message boxes in Messages and takes the replies from Answers, so that a test can
  // check what the user would have been told without a box waiting for a click.
  TestDialogService Dialogs;
  // These pointers are good until the first undo or redo. That loads a snapshot and makes the
  // objects anew, so later steps use FindObject or the form's own Page.
  TkboReport* Report = nullptr;
  TkboReportPage* Page = nullptr;
  TkboBand* Band = nullptr;
  TkboBand* Other = nullptr;
  TkboMemoView *Memo1 = nullptr, *Memo2 = nullptr, *Memo3 = nullptr;
  TkboShapeView* Shape = nullptr;
  // A QPointer becomes null when the form is destroyed in some other way, so the delete in
  // TearDown cannot free it twice. It is also null, and the delete harmless, when no form was
  // opened.
  QPointer<TkboDesignerForm> Form;
};

// ---- Undo and redo

// A group's actions come from its table and are found by their ids, as is
// a control added under an id until it goes; a failing handler is shown,
// not thrown into Qt.
TEST(DesignerActionTable, MakesItsRowsAndFindsThemById) {
  QObject parent;
  int runs = 0;
  TkboActionTable table;
  // The rows cover a full command, a separator, a checkable command and one that fails. Row 9
  // gives only an id and a name and comes out as a separator. Id 8 is left out on purpose, to ask
  // for an action that does not exist.
  table.Make(&parent, &parent,
             {{.Id = 7,
               .Name = "EditMI1",
               .CaptionKey = 2415,
               .HintKey = 2415,
               .Shortcut = QKeySequence(Qt::CTRL | Qt::Key_E),
               .Handler = [&runs] { ++runs; }},
              {.Id = 9, .Name = "SepMI8"},
              {.Id = 10, .Name = "RulersMI", .CaptionKey = 2397, .Checkable = true},
              {.Id = 11, .Name = "FailMI", .CaptionKey = 2404, .Handler = [] {
                 throw Exception(QStringLiteral("no"));
               }}});
  QAction* edit = table.Action(7);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->objectName(), QStringLiteral("EditMI1"));
  EXPECT_EQ(edit->text(), kboGet(2415));
  EXPECT_EQ(edit->toolTip(), kboGet(2415));
  EXPECT_EQ(edit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(edit->property("CaptionKey").toInt(), 2415);
  edit->trigger();
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(table.Action(9));
  EXPECT_TRUE(table.Action(9)->isSeparator());
  EXPECT_EQ(table.Action(8), nullptr);
  EXPECT_TRUE(table.Action(10)->isCheckable());
  EXPECT_FALSE(edit->isCheckable());
  EXPECT_EQ(edit->property(kboHintKeyProperty).toInt(), 2415);
  // The box has no parent and is deleted below by the test itself. The table must notice that and
  // answer null, not keep a dangling pointer. Action(12) is null from the start, since a control
  // is found by Control only.
  auto* box = new QComboBox();
  table.Add(12, box);
  EXPECT_EQ(table.Control(12), box);
  EXPECT_EQ(table.Action(12), nullptr);
  delete box;
  EXPECT_EQ(table.Control(12), nullptr);
  // In place before the trigger, so that the failing handler's message is counted here. Exactly
  // one is expected, so the error is neither swallowed nor shown twice.
  TestDialogService dialogs;
  table.Action(11)->trigger();
  EXPECT_EQ(dialogs.Messages.size(), 1u);
}

TEST_F(DesignerCommandsTest, UndoAndRedoThroughThreeChangesReturnExactly) {
  TkboDesignerForm& form = Open();
  // Open has already taken one snapshot and this adds a second of the same state. The three
  // changes make five entries, and the three undos below leave two.
  form.SetModified(true);
  QList<QByteArray> states{Tree()};
  for (double left : {10.0, 20.0, 30.0}) {
    kbo::As<TkboMemoView>(Report->FindObject("Memo1"))->SetLeft(left);
    form.SetModified(true);
    states << Tree();
  }
  // The shown state is states[3], so the first undo must give states[2] and the last states[0].
  // Comparing the whole tree each time shows that nothing else drifts along the way.
  for (int i = 2; i >= 0; --i) {
    form.Commands().Edit().UndoCmdExecute();
    EXPECT_EQ(Tree(), states[i]) << "undo to state " << i;
  }
  // Left: the opening and the first change.
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), 2);
  for (int i = 1; i <= 3; ++i) {
    form.Commands().Edit().RedoCmdExecute();
    EXPECT_EQ(Tree(), states[i]) << "redo to state " << i;
  }
  // Three undos put three states on the redo list and three redos used them up, so the command has
  // to go grey by itself.
  EXPECT_FALSE(form.Commands().Action(cmRedo)->isEnabled());
  // The page shown stays the page shown; the selection holds no freed object.
  EXPECT_EQ(form.Page()->Name(), "Page1");
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({form.Page()}));
}

// Undo gives the selection back by name; undoing a deletion selects what
// it took, with the key in the workspace as with the command.
TEST_F(DesignerCommandsTest, UndoingADeletionSelectsWhatItTook) {
  TkboDesignerForm& form = Open();
  const auto names = [&form] { return form.Core().SelectionNames(); };
  // The second round runs on the objects the first round's undo has made, which is why both are
  // selected by name and not through Memo1 and Shape.
  for (const bool byKey : {false, true}) {
    Select({Report->FindObject(QStringLiteral("Memo1")), Report->FindObject(QStringLiteral("Shape1"))});
    if (byKey)
      form.Workspace()->Model().KeyDown(VK_DELETE, {});
    else
      form.Commands().Edit().DeleteCmdExecute();
    ASSERT_EQ(Report->FindObject(QStringLiteral("Memo1")), nullptr) << byKey;
    // The undo before frees the page the test began with: ask for the new one.
    EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>{form.Page()}) << byKey;
    form.Commands().Edit().UndoCmdExecute();
    EXPECT_EQ(names(), QStringList({"Memo1", "Shape1"})) << byKey;
    // Names could also match a freed object's copy, so this checks that the selected object is one
    // the form now lists.
    EXPECT_TRUE(form.Objects().contains(form.SelectedObjects().value(0))) << byKey;
  }
  // A selection that is there after the undo stays.
  Select({Report->FindObject(QStringLiteral("Memo2"))});
  form.Commands().Edit().UndoCmdExecute();
  EXPECT_EQ(names(), QStringList({"Memo2"}));
}

// Undo of an insertion gives back the selection from before it, and redo
// the inserted objects, by name: a paste placed by its click, a band from
// the menu, a shape from the Objects bar. Each starts from Memo2 selected
// after a change made with Memo1 selected.
TEST_F(DesignerCommandsTest, UndoAndRedoOfAnInsertionSelectWhatStoodAroundIt) {
  TkboDesignerForm& form = Open();
  auto& model = static_cast<TDesignerWorkspace*>(form.Workspace())->Model();
  const auto names = [&form] { return form.Core().SelectionNames(); };
  // Looks up by name on every call, because each undo and redo in the loop below replaces the
  // objects.
  const auto find = [this](const char* name) { return Report->FindObject(QString::fromLatin1(name)); };
  struct Case {
    const char* What;
    std::function<void()> Insert;
  };
  const Case cases[] = {
      {"a paste",
       [&] {
         // Memo2 is selected here, so it is what gets copied. The pasted copy hangs on the mouse
         // until EndGesture drops it, and only then is the undo step recorded that the loop
         // counts.
         form.Commands().Edit().CopyCmdExecute();
         form.Commands().Edit().PasteCmdExecute();
         model.EndGesture();
       }},
      {"a band from the menu",
       [&] { form.Commands().Insert().InsertBand(&TkboPageFooter::StaticClassInfo(), false); }},
      {"a shape from the Objects bar",
       [&] {
         // Arms the workspace with the shape class, then plays the whole gesture: a move to 300,
         // 300, a press there, a drag of 40 by 30 and a release. The insertion is complete only
         // when the button comes up.
         model.SetInsertion(&TkboShapeView::StaticClassInfo(), 0, 40, 20);
         model.MouseMove({}, 300, 300);
         model.MouseDown(mbLeft, {}, 300, 300);
         model.MouseMove({ssLeft}, 340, 330);
         model.MouseUp(mbLeft, {}, 340, 330);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Select({find("Memo1")});
    // The move is relative, so it is a real change in every round, wherever the round before has
    // left Memo1.
    find("Memo1")->SetLeft(find("Memo1")->Left() + 8);
    form.Core().Modify();
    Select({find("Memo2")});
    // Read after the selection of Memo2, so that the check below counts the insertion alone: it
    // has to be one step, however many mouse events it took.
    const int steps = form.Core().UndoBuffer().UndoCount();
    c.Insert();
    ASSERT_EQ(form.Core().UndoBuffer().UndoCount(), steps + 1);
    const QStringList inserted = names();
    ASSERT_FALSE(inserted.isEmpty());
    // If Memo2 were still selected after the insertion, finding it selected after the undo would
    // prove nothing.
    ASSERT_FALSE(inserted.contains("Memo2"));
    form.Commands().Edit().UndoCmdExecute();
    EXPECT_EQ(names(), QStringList({"Memo2"}));
    form.Commands().Edit().RedoCmdExecute();
    EXPECT_EQ(names(), inserted);
  }
}

TEST_F(DesignerCommandsTest, AChangeAfterUndoDisablesRedo) {
  TkboDesignerForm& form = Open();
  Memo1->SetLeft(5);
  form.SetModified(true);
  form.Commands().Edit().UndoCmdExecute();
  EXPECT_TRUE(form.Commands().Action(cmRedo)->isEnabled());
  // Found by name because the undo has replaced the object that Memo2 points to. Memo1 could still
  // be used above, before any undo.
  Report->FindObject("Memo2")->SetLeft(7);
  form.SetModified(true);
  EXPECT_FALSE(form.Commands().Action(cmRedo)->isEnabled());
  // The buffer is checked as well as the command: a disabled command alone could hide an entry
  // that a later redo would bring back over the new change.
  EXPECT_EQ(form.Core().UndoBuffer().RedoCount(), 0);
}

// A save clears the modified flag but keeps the undo entries. The undo then leads to a state that
// differs from the saved one, so it has to be possible to save again.
TEST_F(DesignerCommandsTest, UndoRightAfterASaveEnablesSave) {
  TkboDesignerForm& form = Open();
  Memo1->SetLeft(5);
  form.SetModified(true);
  form.SetModified(false);  // as a save ends
  EXPECT_FALSE(form.Commands().Action(cmSave)->isEnabled());
  form.Commands().Edit().UndoCmdExecute();
  EXPECT_TRUE(form.Commands().Action(cmSave)->isEnabled());
}

TEST_F(DesignerCommandsTest, UndoAndRedoOfAPreparedPageReplaceThePageObject) {
  // One prepared page, alone in its report, as the preview's Edit gives it.
  TObject::Free(Report);
  // Freeing the old report leaves the fixture's bands, memos and shape dangling, so this test uses
  // none of them. Report and Page are set anew for Open, and TearDown frees this report instead.
  Report = kbo::Create<TkboReport>(nullptr);
  Page = kbo::Create<TkboReportPage>(Report);
  Page->SetName(QStringLiteral("Page1"));
  AddMemo(Page, "Memo1", 0);
  TkboDesignerForm& form = Open(true);
  // In this mode a snapshot covers the page and not the report, so the page is what is compared
  // before and after.
  const QByteArray before = kboTakeSnapshot(form.Page());
  form.Page()->FindObject("Memo1")->SetLeft(50);
  form.SetModified(true);
  const QByteArray after = kboTakeSnapshot(form.Page());
  form.Commands().Edit().UndoCmdExecute();
  ASSERT_TRUE(form.Page());
  // The page made from the snapshot must take the old one's place. A count of 2 would mean that
  // the old page was left standing beside it.
  EXPECT_EQ(Report->PagesCount(), 1);
  EXPECT_EQ(form.Page(), Report->Pages(0));
  EXPECT_EQ(form.Page()->Parent(), Report);
  EXPECT_TRUE(kbo::As<TkboReportPage>(form.Page()));
  EXPECT_EQ(kboTakeSnapshot(form.Page()), before);
  ASSERT_TRUE(form.Page()->FindObject("Memo1"));
  EXPECT_DOUBLE_EQ(form.Page()->FindObject("Memo1")->Left(), 0);
  form.Commands().Edit().RedoCmdExecute();
  EXPECT_EQ(Report->PagesCount(), 1);
  EXPECT_EQ(kboTakeSnapshot(form.Page()), after);
  EXPECT_DOUBLE_EQ(form.Page()->FindObject("Memo1")->Left(), 50);
}

// The page made by the undo has to be of the dot-matrix class again: the cast below gives null for
// a plain report page. The margin, changed from 0 to 5, shows that the snapshot was really loaded.
TEST_F(DesignerCommandsTest, ADotMatrixPreparedPageComesBackAsADotMatrixPage) {
  TObject::Free(Report);
  Report = kbo::Create<TkboReport>(nullptr);
  Report->SetDotMatrixReport(true);
  Page = kbo::Create<TkboDMPPage>(Report);
  Page->SetName(QStringLiteral("Page1"));
  TkboDesignerForm& form = Open(true);
  kbo::As<TkboDMPPage>(form.Page())->LeftMargin = 5;
  form.SetModified(true);
  form.Commands().Edit().UndoCmdExecute();
  ASSERT_TRUE(kbo::As<TkboDMPPage>(form.Page()));
  EXPECT_DOUBLE_EQ(kbo::As<TkboDMPPage>(form.Page())->LeftMargin, 0);
  // The snapshot holds no name: the page keeps its own.
  EXPECT_EQ(form.Page()->Name(), "Page1");
}

// ---- Clipboard

TEST_F(DesignerCommandsTest, PastedObjectsFollowTheMouseAndPastedDialogControlsMarkModified) {
  TkboDesignerForm& form = Open();
  Select({Memo1});
  form.Commands().Edit().CopyCmdExecute();
  EXPECT_TRUE(form.Commands().Action(cmPaste)->isEnabled()) << "refreshed at once";
  // Cleared here so that the check after the paste speaks of the paste alone.
  form.SetModified(false);
  const int objects = int(Page->AllObjects().size());
  form.Commands().Edit().PasteCmdExecute();
  auto& model = static_cast<TDesignerWorkspace*>(form.Workspace())->Model();
  // The copy is already a child of the page while it still follows the mouse; only the record of
  // the change waits for the click.
  EXPECT_EQ(Page->AllObjects().size(), objects + 1);
  EXPECT_TRUE(model.PasteDragging());
  EXPECT_FALSE(form.Modified()) << "recorded when the click places them";
  model.EndGesture();

  kbo::RegisterClass(TCommandButton::StaticClassInfo());
  // Takes the class out of the registry again when the test body ends, which is before TearDown.
  const kbo::ScopeGuard registered([] { kbo::UnRegisterClass(TCommandButton::StaticClassInfo()); });
  auto* dialog = kbo::Create<TkboDialogPage>(Report);
  dialog->SetName(QStringLiteral("DialogPage1"));
  auto* button = kbo::Create<TCommandButton>(dialog);
  button->SetName(QStringLiteral("Button1"));
  form.ReloadPages(PageIndexOf(dialog));
  Select({button});
  form.Commands().Edit().CopyCmdExecute();
  form.SetModified(false);
  form.Commands().Edit().PasteCmdExecute();
  EXPECT_TRUE(form.Modified());
  // Dialog controls do not hang on the mouse. They are placed by the command itself, which is why
  // the change is already recorded one line up, unlike the memo's.
  EXPECT_FALSE(static_cast<TDesignerWorkspace*>(form.Workspace())->Model().PasteDragging());
  // The button and its pasted copy.
  EXPECT_EQ(dialog->AllObjects().size(), 2);
}

// ---- Group

TEST_F(DesignerCommandsTest, GroupingIsRecordedAsksToSaveAndUndoUngroups) {
  TkboDesignerForm& form = Open();
  Select({Memo1, Memo2});
  form.Commands().Edit().GroupCmdExecute();
  // An index of 0 means not grouped, so the two memos having equal indexes would not be enough by
  // itself.
  EXPECT_NE(Memo1->GroupIndex(), 0);
  EXPECT_EQ(Memo1->GroupIndex(), Memo2->GroupIndex());
  EXPECT_TRUE(form.Modified());
  // The opening state and one step for the grouping, though it changed two objects.
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), 2);
  form.Commands().Edit().UndoCmdExecute();
  EXPECT_EQ(Report->FindObject("Memo1")->GroupIndex(), 0);
  EXPECT_EQ(Report->FindObject("Memo2")->GroupIndex(), 0);
  form.Commands().Edit().RedoCmdExecute();
  // Cancel at the question whether to save must keep the form open, so close returns false.
  Dialogs.Answers = {IDCANCEL};
  EXPECT_FALSE(form.close());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith("Save changes"));
}

// The paste command says what the paste held to the range of lengths or
// passed over, in one note, in the designer's units.
TEST_F(DesignerCommandsTest, PasteSaysWhichLengthsItHeldOrRefused) {
  TkboDesignerForm& form = Open();
  // The lengths in the expected message are written in centimetres, so the test stops here if the
  // designer starts in other units.
  ASSERT_EQ(form.Core().Units(), duCM);
  // Clipboard text made by hand, since the copy command would not write such lengths from this
  // report. One memo has a width too large and is kept at the limit; a negative height and a value
  // that is no number each keep a memo out.
  QGuiApplication::clipboard()->setText(
      TkboClipboard::Marker() +
      QStringLiteral(
          "\n\r<TkboMemoView Name=\"Wide\" Width=\"1e308\" Height=\"10\"/>"
          "<TkboMemoView Name=\"Flat\" Height=\"-5\"/><TkboMemoView Name=\"Lost\" Left=\"NaN\"/>"));
  form.Commands().Edit().PasteCmdExecute();
  // Told once the click has placed the paste: a box before it would take
  // that click.
  auto& model = static_cast<TDesignerWorkspace*>(form.Workspace())->Model();
  ASSERT_TRUE(model.PasteDragging());
  // Lets anything already queued run while the paste still hangs on the mouse, so an early message
  // would show up in the next check.
  QApplication::processEvents();
  EXPECT_TRUE(Dialogs.Messages.empty());
  model.MouseUp(mbLeft, {}, 40, 40);
  EXPECT_TRUE(Dialogs.Messages.empty()) << "after the click's handling, not in it";
  // The note is queued by the click, so it appears only when the event loop runs again.
  QApplication::processEvents();
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  // Lengths are shown in the designer's units, not as they stood in the text. At about 37.8 units
  // to the centimetre, the height of -5 becomes -0.13 cm.
  EXPECT_EQ(
      Dialogs.Messages[0].Text,
      "Wide: its Width was held to 264583.16 cm.\nFlat was not pasted: its Height of -0.13 cm is out of "
      "range.\nLost was not pasted: its Left \"NaN\" is no number.");
  EXPECT_EQ(Dialogs.Messages[0].Caption, "Information");
  EXPECT_EQ(Dialogs.Messages[0].Flags, MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(Report->FindObject("Flat"), nullptr);
  EXPECT_EQ(Report->FindObject("Lost"), nullptr);
  ASSERT_NE(Report->FindObject("Wide"), nullptr);
  EXPECT_EQ(Report->FindObject("Wide")->Width(), kboMaxAttrNumber);
}

// ---- Selecting

TEST_F(DesignerCommandsTest, SelectAllTakesThePageTheBandOrTheParentBand) {
  TkboDesignerForm& form = Open();
  // Made after Open, which may move views between bands, so that the expected lists are those of
  // the settled tree. They hold direct children only: for the page these are its bands and not the
  // memos inside them.
  const struct {
    const char* Name;
    QList<TkboComponent*> Selected;
    QList<TkboComponent*> Expected;
  } cases[] = {
      {"the page", {Page}, Page->Objects()},
      {"several objects: the page", {Memo1, Memo3}, Page->Objects()},
      {"one band: its objects", {Band}, Band->Objects()},
      {"one object in a band: that band's objects", {Memo3}, Other->Objects()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Select(c.Selected);
    form.Commands().Edit().SelectAllCmdExecute();
    EXPECT_EQ(form.SelectedObjects(), c.Expected);
  }
  // A band without objects keeps the selection.
  auto* empty = kbo::Create<TkboPageFooter>(Page);
  // The band was added behind the form's back, so the form's list of objects has to be refilled
  // before the band is selected.
  form.UpdateObjects();
  Select({empty});
  form.Commands().Edit().SelectAllCmdExecute();
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({empty}));
}

TEST_F(DesignerCommandsTest, SelectSameTypeTakesTheExactClassOnTheParentOrThePage) {
  auto* dmpLike = kbo::Create<TkboSysMemoView>(Band);  // a memo's descendant class
  dmpLike->SetName(QStringLiteral("SysMemo1"));
  TkboDesignerForm& form = Open();
  Select({Memo1});
  // False stays with the parent of the selected object and finds Memo2; true searches the whole
  // page and adds Memo3 from the other band. SysMemo1 appears in neither, since a descendant class
  // is another type. The selection is reset in between, so that both start from one object.
  form.Commands().Edit().SelectAllOfTypeCmdExecute(false);
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({Memo1, Memo2}));
  Select({Memo1});
  form.Commands().Edit().SelectAllOfTypeCmdExecute(true);
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>({Memo1, Memo2, Memo3}));
}

// ---- Drawing order

TEST_F(DesignerCommandsTest, BringToFrontSkipsFixedObjectsAndThePageButMarksModified) {
  TkboDesignerForm& form = Open();
  Memo1->SetRestrictions({rfDontMove});
  form.SetModified(false);
  form.Workspace()->Model().AdjustBands(true);
  // The order of the three among their parent's children.
  const auto order = [this] {
    // Leaves out everything but the three objects, so other children of the band cannot disturb
    // the comparison.
    QList<TkboComponent*> list;
    for (TkboComponent* c : Memo1->Parent()->Objects())
      if (c == Memo1 || c == Memo2 || c == Shape) list << c;
    return list;
  };
  ASSERT_EQ(order(), QList<TkboComponent*>({Memo1, Memo2, Shape}));
  Select({Memo1, Memo2, Page});
  form.Commands().Edit().BringToFrontCmdExecute();
  // Front is the end of the list. Memo1 may not move and stays first, the page is passed over, and
  // Memo2 goes behind Shape to the end.
  EXPECT_EQ(order(), QList<TkboComponent*>({Memo1, Shape, Memo2}));
  EXPECT_TRUE(form.Modified());
  Select({Shape});
  form.Commands().Edit().SendToBackCmdExecute();
  EXPECT_EQ(order(), QList<TkboComponent*>({Shape, Memo1, Memo2}));
  // Nothing movable: still recorded.
  Select({Page});
  form.SetModified(false);
  form.Commands().Edit().BringToFrontCmdExecute();
  EXPECT_TRUE(form.Modified());
}

// ---- Pages

TEST_F(DesignerCommandsTest, NewPagesAreNamedShownAndRecorded) {
  TkboDesignerForm& form = Open();
  const int pages = Report->PagesCount();
  form.Commands().Pages().NewPageCmdExecute();
  ASSERT_EQ(Report->PagesCount(), pages + 1);
  // New pages go to the end, so the first one has the old page count as its index.
  EXPECT_EQ(form.Page(), Report->Pages(pages));
  EXPECT_EQ(form.Page()->Name(), "Page2");
  EXPECT_TRUE(kbo::As<TkboReportPage>(form.Page()));
  EXPECT_TRUE(form.Modified());
  form.Commands().Pages().NewDialogCmdExecute();
  auto* dialog = kbo::As<TkboDialogPage>(form.Page());
  ASSERT_TRUE(dialog);
  EXPECT_DOUBLE_EQ(dialog->Width(), 300);
  EXPECT_DOUBLE_EQ(dialog->Height(), 200);
  // The dialog is the last page, so its index is one less than the count. Its tab is one further
  // on, because one tab stands before those of the pages.
  EXPECT_EQ(form.Tabs()->currentIndex(), Report->PagesCount());
}

// A subreport without a page (a pasted one) is given a new page by its edit
// (a double-click), which the designer shows.
TEST_F(DesignerCommandsTest, EditingASubreportWithoutAPageGivesItOne) {
  auto* sub = kbo::Create<TkboSubreport>(Band);
  sub->SetName(QStringLiteral("Subreport1"));
  TkboDesignerForm& form = Open();
  const int pages = Report->PagesCount();
  form.SetModified(false);
  Select({sub});
  form.Commands().Insert().DoEdit();
  ASSERT_EQ(Report->PagesCount(), pages + 1);
  auto* given = kbo::As<TkboReportPage>(Report->Pages(pages));
  ASSERT_TRUE(given);
  // The link has to be set from both ends: the subreport names its page, and the page knows the
  // subreport it belongs to.
  EXPECT_EQ(sub->Page(), given);
  EXPECT_EQ(given->SubReport(), sub);
  EXPECT_EQ(form.Page(), given);
  EXPECT_TRUE(form.Modified());
  // Again on the subreport: it keeps that page, none is added.
  form.ReloadPages(PageIndexOf(Page));
  Select({sub});
  form.Commands().Insert().DoEdit();
  EXPECT_EQ(Report->PagesCount(), pages + 1);
  EXPECT_EQ(sub->Page(), given);
}

TEST_F(DesignerCommandsTest, DeletingAPageOfASubreportRemovesTheSubreport) {
  auto* sub = kbo::Create<TkboSubreport>(Band);
  sub->SetName(QStringLiteral("Subreport1"));
  auto* subPage = kbo::Create<TkboReportPage>(Report);
  subPage->SetName(QStringLiteral("Page2"));
  sub->SetPage(subPage);
  TkboDesignerForm& form = Open();
  form.ReloadPages(PageIndexOf(subPage));
  // Page settings do nothing on a subreport's page.
  bool opened = false;
  // Stands for a dialog closed with OK: it notes the call and returns true, which on a plain page
  // makes the command record a change.
  kboSetDialogOpener(TkboDesignerDialog::ddPageOptions, [&](TkboCustomDesigner&, TObject*) {
    opened = true;
    return true;
  });
  form.SetModified(false);
  form.Commands().Pages().PageSettingsCmdExecute();
  EXPECT_FALSE(opened);
  EXPECT_FALSE(form.Modified());
  const int pages = Report->PagesCount();
  form.Commands().Pages().DeletePageCmdExecute();
  EXPECT_EQ(Report->PagesCount(), pages - 1);
  // The subreport goes with its page, since it would otherwise point to a page that is gone.
  EXPECT_EQ(Report->FindObject("Subreport1"), nullptr);
  EXPECT_TRUE(form.Modified());
  // The deleted page was the one shown, so the form has to have moved to another.
  ASSERT_TRUE(form.Page());
  // Page settings on a plain report page open the dialog and record it.
  form.ReloadPages(PageIndexOf(Page));
  form.SetModified(false);
  form.Commands().Pages().PageSettingsCmdExecute();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(form.Modified());
}

// ---- Restrictions

TEST_F(DesignerCommandsTest, RestrictedCommandsDoNothingAtAll) {
  // Counts the dialogs opened over all the rounds. It is never reset, since it has to stay 0 to
  // the end.
  int opened = 0;
  for (auto dialog :
       {TkboDesignerDialog::ddPageOptions, TkboDesignerDialog::ddReportData, TkboDesignerDialog::ddVariables,
        TkboDesignerDialog::ddStyles, TkboDesignerDialog::ddReportOptions})
    kboSetDialogOpener(dialog, [&](TkboCustomDesigner&, TObject*) {
      ++opened;
      return true;
    });
  TkboDesignerForm& form = Open();
  form.Commands().Pages().NewPageCmdExecute();  // a third page, so that a page may be deleted
  form.ReloadPages(PageIndexOf(Page));
  const struct {
    const char* Name;
    TkboDesignerRestriction Restriction;
    QAction* Command;
  } cases[] = {
      {"new page", drDontCreatePage, form.Commands().Action(cmNewPage)},
      {"new dialog", drDontCreatePage, form.Commands().Action(cmNewDialog)},
      {"delete page", drDontDeletePage, form.Commands().Action(cmDeletePage)},
      {"page settings", drDontChangePageOptions, form.Commands().Action(cmPageSettings)},
      {"report data", drDontEditReportData, form.Commands().Action(cmReportData)},
      {"variables", drDontEditVariables, form.Commands().Action(cmVariables)},
      {"styles", drDontChangeReportOptions, form.Commands().Action(cmReportStyles)},
      {"report options", drDontChangeReportOptions, form.Commands().Action(cmReportOptions)},
      {"preview", drDontPreviewReport, form.Commands().Action(cmPreview)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Never handed to the form: making it is enough for its restrictions to apply. It lives for
    // one round, so each command is tried under its own restriction only.
    TkboDesigner options(nullptr);
    options.Restrictions = TkboDesignerRestrictions({c.Restriction});
    form.SetModified(false);
    const int pages = Report->PagesCount();
    // Triggered as a key or a menu would, enabled or not.
    c.Command->setEnabled(true);
    c.Command->trigger();
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(Report->PagesCount(), pages);
    EXPECT_TRUE(Dialogs.Messages.empty());
  }
}

// ---- Tool windows and the context menu

TEST_F(DesignerCommandsTest, ADockedInspectorGetsItsWidthBack) {
  // Set before Open, because the form makes its inspector from this factory.
  kboToolFactories().Inspector = [](TkboCustomDesigner* d) -> TkboCustomInspector* {
    return new FakeInspector(d);
  };
  TkboDesignerForm& form = Open();
  QDockWidget* inspector = form.Inspector();
  form.MainWindow()->resizeDocks({inspector}, {240}, Qt::Horizontal);
  // Dock sizes are applied by the layout as events are handled, so the width is read only
  // afterwards. The assertion that follows makes sure that 240 was really the width to give back.
  QApplication::processEvents();
  ASSERT_EQ(inspector->width(), 240);
  form.Commands().Action(cmInspectorTB)->trigger();
  EXPECT_TRUE(inspector->isHidden());
  EXPECT_FALSE(form.Commands().Action(cmInspectorTB)->isChecked());
  // The window grows while the inspector is hidden, so the layout is worked out anew and the old
  // width has to be remembered to come back.
  form.resize(1200, 800);
  QApplication::processEvents();
  form.Commands().Action(cmInspectorTB)->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(inspector->isVisible());
  EXPECT_EQ(inspector->width(), 240);
  form.Commands().View().ToolbarsCmdExecute();
  EXPECT_TRUE(form.Commands().Action(cmInspectorTB)->isChecked());
}

TEST_F(DesignerCommandsTest, ThePopupShowsOnlyTheFirstSelectedObjectsEditorItems) {
  // The registry is global and finds an editor by the class of the object. Both registrations are
  // undone at the end of the test.
  kboComponentEditors().Register(TkboMemoView::StaticClassInfo(), MemoMenuEditor::StaticClassInfo());
  kboComponentEditors().Register(TkboShapeView::StaticClassInfo(), ShapeMenuEditor::StaticClassInfo());
  TkboDesignerForm& form = Open();
  QMenu* popup = form.Commands().Popup().PagePopup();
  ASSERT_TRUE(popup);
  const auto captions = [popup] {
    QStringList list;
    // The items an editor adds have no object name, so they read as ":First", while the menu's own
    // begin with their names.
    for (QAction* a : popup->actions()) list << a->objectName() + ":" + a->text();
    return list;
  };
  const auto between = [&] {
    QStringList list = captions();
    const auto from = list.indexOf(QRegularExpression("^SepMI12:")),
               to = list.indexOf(QRegularExpression("^SepMI8:"));
    // Takes what lies strictly between the two separators. With them at 3 and 6 this is mid(4, 2),
    // the two items in between.
    return list.mid(from + 1, to - from - 1);
  };
  QAction* edit = form.MainWindow()->findChild<QAction*>("EditMI1");
  QAction* sep = form.MainWindow()->findChild<QAction*>("SepMI12");
  Select({Memo1, Shape});
  // The menu is refilled on this signal, so emitting it does the work of a right click without
  // opening a popup.
  emit popup->aboutToShow();
  EXPECT_EQ(between(), QStringList({":First", ":Second"}));
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_EQ(popup->defaultAction(), edit);
  EXPECT_TRUE(sep->isVisible());
  // The second item is checked: it runs with the opposite.
  MemoMenuEditor::Calls.clear();
  form.SetModified(false);
  // First comes directly after the separator and Second after that, hence the 2.
  popup->actions()[popup->actions().indexOf(sep) + 2]->trigger();
  EXPECT_EQ(MemoMenuEditor::Calls, (QList<std::pair<int, bool>>{{12, false}}));
  EXPECT_TRUE(form.Modified());
  Select({Shape, Memo1});
  emit popup->aboutToShow();
  // The memo's two items must be gone as well: the part between the separators is replaced each
  // time the menu is about to show, not added to.
  EXPECT_EQ(between(), QStringList({":Shape only"}));
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_EQ(popup->defaultAction(), nullptr);
  Select({Page});
  emit popup->aboutToShow();
  EXPECT_TRUE(between().isEmpty());
  // With no items after it, the separator would only draw an empty section.
  EXPECT_FALSE(sep->isVisible());
  kboComponentEditors().Unregister(MemoMenuEditor::StaticClassInfo());
  kboComponentEditors().Unregister(ShapeMenuEditor::StaticClassInfo());
}

TEST_F(DesignerCommandsTest, AddChildBandIsOfferedForBandsButNotColumnFootersAndOverlays) {
  auto* footer = kbo::Create<TkboColumnFooter>(Page);
  auto* overlay = kbo::Create<TkboOverlay>(Page);
  TkboDesignerForm& form = Open();
  QAction* addChild = form.MainWindow()->findChild<QAction*>("AddChildMI");
  ASSERT_TRUE(addChild);
  // Band and Other show that ordinary bands of different kinds qualify. The memo and the page are
  // there because the item is for bands alone.
  const std::pair<TkboComponent*, bool> cases[] = {{Band, true},     {Other, true},  {footer, false},
                                                   {overlay, false}, {Memo1, false}, {Page, false}};
  for (const auto& [selected, visible] : cases) {
    SCOPED_TRACE(selected->Name().toStdString());
    Select({selected});
    emit form.Commands().Popup().PagePopup()->aboutToShow();
    EXPECT_EQ(addChild->isVisible(), visible);
  }
}

}  // namespace

// These stand outside the unnamed namespace that holds the classes. The empty bodies add nothing
// to what each class takes from its base.
KBO_CLASS_INFO(TCommandButton, c) {}
KBO_CLASS_INFO(MemoMenuEditor, c) {}
KBO_CLASS_INFO(ShapeMenuEditor, c) {}
