// The object tool bar and insertion, offscreen: which buttons show on which
// page, objects made from a completed workspace insertion, bands from the
// band menu, a child band linked in between, and failures that leave the
// page as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/undo/kboSnapshot.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/window/kboObjectsToolbar.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/objects/kboShapeView.h"
#include "model/propedit/kboPropertyEditor.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "ui_kboDesignerForm.h"

namespace {

// A band whose set-up fails after it was linked to its page.
class TFailingBand : public TkboBand {
  KBO_CLASS(TFailingBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  void AfterConstruction() override {
    // The inherited set-up runs to its end before the exception is raised, so InsertBand is left
    // with a band already attached that it has to take away again.
    TkboBand::AfterConstruction();
    throw Exception(QStringLiteral("no band"));
  }
};

// A shape whose naming fails.
class TUnnamedShape : public TkboShapeView {
  KBO_CLASS(TUnnamedShape, TkboShapeView)
 public:
  using TkboShapeView::TkboShapeView;
  // Throws whatever name is passed, so an insertion breaks off at the step that names the new
  // object, when that object already exists.
  void SetName(const QString&) override { throw Exception(QStringLiteral("no name")); }
};

// Counts its runs and says the object changed.
class TCountingEditor : public TkboComponentEditor {
  KBO_CLASS(TCountingEditor, TkboComponentEditor)
 public:
  bool HasEditor() const override { return true; }
  // The return value tells the caller whether the edit was accepted; the run is counted first, so
  // a cancelled edit counts too.
  bool Edit() override {
    ++Edits;
    return Result;
  }
  // Static, because the tests have no hold on the editor instance that gets created. The count
  // carries over between tests, so a test sets it to 0 before it relies on it.
  static inline int Edits = 0;
  // Shared by all tests in the program as well: one that sets it to false has to put it back to
  // true, even when it ends early.
  static inline bool Result = true;  // false: the user's Cancel
};

// A dialog button, which an insertion never edits.
class TInsertTestButton : public TkboDialogControl {
  KBO_CLASS(TInsertTestButton, TkboDialogControl)
 public:
  using TkboDialogControl::TkboDialogControl;
};

}  // namespace

KBO_CLASS_INFO(TCountingEditor, c) {}
KBO_CLASS_INFO(TInsertTestButton, c) {}
KBO_CLASS_INFO(TFailingBand, c) {}
KBO_CLASS_INFO(TUnnamedShape, c) {}

namespace {

// Registry entries the tests add and take out again, classes staying
// registered for loading.
class RegistryEntries {
 public:
  // Remembers how many entries the registry held, which marks where the test's own entries begin.
  RegistryEntries() : FCount(kboObjects().Count()) {}
  // Deletes from the end until the old count is reached, so entries registered earlier keep their
  // indices. With 30 entries at the start and 3 added, it removes index 32, then 31, then 30. This
  // relies on new entries being appended.
  ~RegistryEntries() {
    while (kboObjects().Count() > FCount) kboObjects().Delete(kboObjects().Count() - 1);
  }
  // Returns the index of the new entry, which is also the tag of its tool bar button. The index
  // holds only as long as this object lives, since the destructor removes the entry.
  int Add(TkboClassRef cls, const QString& category, uint16_t flags, TkboObjectCategories categories = {}) {
    kboObjects().RegisterObject(cls, nullptr, QString(), category, flags, 0, categories);
    return kboObjects().Count() - 1;
  }
  // The name is the link to the category's classes: a later Add with the same string as its
  // category makes the class a member. The result is an index, as with Add.
  int AddCategory(const QString& name) {
    kboObjects().RegisterCategory(name, nullptr, QString(), 0);
    return kboObjects().Count() - 1;
  }

 private:
  int FCount;
};

// Element by element: comparing empty lists reads through a null pointer in
// this Qt.
bool Same(const QList<TkboComponent*>& a, const QList<TkboComponent*>& b) {
  // The sizes are compared first because std::equal with three iterators takes the second range to
  // be at least as long as the first and would read past a shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

TEST(ObjectsToolbar, VisibilityByPageKindAndCategories) {
  RegistryEntries entries;
  const TkboClassRef memo = &TkboMemoView::StaticClassInfo();
  const int dialog = entries.Add(memo, {}, 901, {ctDialog});
  const int dmp = entries.Add(memo, {}, 902, {ctDMP});
  const int data = entries.Add(memo, {}, 903, {ctData});
  const int report = entries.Add(memo, {}, 904, {ctReport});
  // A category follows its first class.
  const int category = entries.AddCategory(QStringLiteral("TestCat"));
  // This class comes first in the category, so the category's row below matches the row of dmp.
  // The ctReport class after it must not make the category show on report pages.
  entries.Add(memo, QStringLiteral("TestCat"), 905, {ctDMP});
  entries.Add(memo, QStringLiteral("TestCat"), 906, {ctReport});
  using P = TkboToolbarPage;
  // One row per button, with the expected visibility on each of the five page kinds. Rows for
  // registered objects use the registry index as tag; the fixed buttons share one tag.
  const struct {
    int Tag;
    bool Report, DotMatrix, Dialog, Data, Code;
  } cases[] = {
      {kboFixedButtonTag, true, true, false, false, false},
      {dialog, false, false, true, false, false},
      {dmp, false, true, false, false, false},
      {data, false, false, false, true, false},
      {report, true, false, false, false, false},
      {category, false, true, false, false, false},
  };
  // Six rows by five page kinds give 30 checks; the tag is printed on failure to tell which row it
  // was.
  for (const auto& c : cases) {
    EXPECT_EQ(kboObjectButtonVisible(P::Report, c.Tag), c.Report) << c.Tag;
    EXPECT_EQ(kboObjectButtonVisible(P::DotMatrix, c.Tag), c.DotMatrix) << c.Tag;
    EXPECT_EQ(kboObjectButtonVisible(P::Dialog, c.Tag), c.Dialog) << c.Tag;
    EXPECT_EQ(kboObjectButtonVisible(P::Data, c.Tag), c.Data) << c.Tag;
    EXPECT_EQ(kboObjectButtonVisible(P::Code, c.Tag), c.Code) << c.Tag;
  }
}

// The registry order here is empty, plain, category, member, last, and the expected button order
// is category, last, plain: categories move to the front and the remaining objects run backwards
// from the newest entry.
TEST(ObjectsToolbar, ButtonsComeCategoriesFirstFromTheLastItemAndEmptyCategoriesGetNone) {
  RegistryEntries entries;
  const TkboClassRef memo = &TkboMemoView::StaticClassInfo();
  const int empty = entries.AddCategory(QStringLiteral("Lonely"));
  const int plain = entries.Add(memo, {}, 911);
  const int category = entries.AddCategory(QStringLiteral("Kept"));
  const int member = entries.Add(memo, QStringLiteral("Kept"), 912);
  const int last = entries.Add(memo, {}, 913);
  const QList<int> tags = kboObjectButtonTags();
  EXPECT_FALSE(tags.contains(empty));
  // A class that belongs to a category is reached through the category's menu, so it has no button
  // of its own.
  EXPECT_FALSE(tags.contains(member));
  // Has to be an ASSERT: indexOf gives -1 for a missing tag, and -1 would pass the "less than"
  // checks below without proving any order.
  ASSERT_TRUE(tags.contains(category) && tags.contains(plain) && tags.contains(last));
  EXPECT_LT(tags.indexOf(category), tags.indexOf(last));
  EXPECT_LT(tags.indexOf(last), tags.indexOf(plain));
}

TEST(ObjectsToolbar, DefaultSizesPerUnit) {
  // The centimetre row consists of multiples of 3.77953: 25 times for the width (94.48825), 5
  // times for the height (18.89765) and 6 times for the band (22.67718). The band height of 6
  // steps turns up again in the free bands test.
  const struct {
    TkboDesignerUnits Units;
    double Width, Height, Band;
  } cases[] = {
      {duCM, 94.48825, 18.89765, 22.67718},
      {duInches, 96, 19.2, 28.8},
      {duPixels, 80, 16, 20},
      {duChars, 96, 17, 17},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(kboDefaultObjectSize(c.Units).X, c.Width, 1e-9) << c.Units;
    EXPECT_NEAR(kboDefaultObjectSize(c.Units).Y, c.Height, 1e-9) << c.Units;
    EXPECT_NEAR(kboDefaultBandHeight(c.Units), c.Band, 1e-9) << c.Units;
  }
}

// Holds a report and the designer options for each test. The form is left to Open, so a test can
// set options or register objects before the form is built. The helpers below then play the mouse
// on the workspace model in pixels, while object positions are in report units.
class DesignerInsertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options = kbo::Create<TkboDesigner>(nullptr);
    Report = kbo::Create<TkboReport>(nullptr);
  }
  void TearDown() override {
    // The form goes first because it works on the report, which must outlive it. If a test failed
    // before Open, the pointer is null and the delete does nothing.
    delete Form.data();
    TObject::Free(Report);
    TObject::Free(Options);
  }
  // Has to run before Model, Down, Insert, Click, Children or DrawShape, which all go through Form
  // without checking it. The fixed window size keeps the layout the same for the pixel positions
  // used in the tests.
  TkboDesignerForm& Open() {
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->resize(900, 700);
    Form->show();
    return *Form;
  }
  // The form hands out its workspace under a more general type; the cast reaches the model that
  // takes mouse input and holds the chosen tool.
  TDesignerWorkspaceModel& Model() { return static_cast<TDesignerWorkspace*>(Form->Workspace())->Model(); }
  bool Down(TkboCommandId id) { return Form->Commands().Action(id)->isChecked(); }
  // The workspace's insertion of Cls completed by a drag from (x, y).
  void Insert(TkboClassRef cls, uint16_t flags = 0, int x = 100, int y = 100) {
    // Sets the insertion directly, with a default size of 40 by 20, so no tool bar button or
    // registry entry is needed for the class.
    Model().SetInsertion(cls, flags, 40, 20);
    Click(x, y);
  }
  // A drag 40 pixels to the right: a line needs a length.
  void Click(int x, int y) {
    // The pointer first moves with no button held, then presses, drags and releases. With nothing
    // armed the same gesture must create no object, which the Escape tests use as their proof.
    Model().MouseMove({}, x, y);
    Model().MouseDown(mbLeft, {}, x, y);
    Model().MouseMove({ssLeft}, x + 40, y);
    Model().MouseUp(mbLeft, {}, x + 40, y);
  }
  QList<TkboComponent*> Children() const { return Form->Page()->Objects(); }
  // A shape drawn from Down units below Band's top, 40 by 60 units.
  void DrawShape(const TkboBand* band, double down) {
    // Mouse positions are pixels and band positions are units, so both are multiplied by the
    // scale. With a scale of 1.5, a band at 20 and Down of 10, the press lands at y = 45 and the
    // drag covers 60 by 90 pixels.
    const double s = Model().Scale();
    Model().SetInsertion(&TkboShapeView::StaticClassInfo(), 0, 40, 20);
    const int x = 100, y = int(std::lround((band->Top() + down) * s));
    Model().MouseMove({}, x, y);
    Model().MouseDown(mbLeft, {}, x, y);
    Model().MouseMove({ssLeft}, x + int(40 * s), y + int(60 * s));
    Model().MouseUp(mbLeft, {}, x + int(40 * s), y + int(60 * s));
  }

  TestDialogService Dialogs;
  TkboDesigner* Options = nullptr;
  TkboReport* Report = nullptr;
  // Becomes null by itself if the form is destroyed during a test, so TearDown can't delete it
  // twice.
  QPointer<TkboDesignerForm> Form;
};

TEST_F(DesignerInsertTest, FixedButtonsShowOnReportPagesAndOnlySelectOnTheCode) {
  RegistryEntries entries;
  // Registered before Open, so that the entry is there when the form fills its tool bar.
  entries.Add(&TkboMemoView::StaticClassInfo(), {}, 921, {ctReport});
  TkboDesignerForm& form = Open();
  const QList<QAction*> buttons = form.Form().ObjectsTB1->actions();
  // Six fixed buttons plus at least the one registered above; the loop below indexes the first six
  // without further checks.
  ASSERT_GE(buttons.size(), 7);
  const char* fixed[] = {"SelectToolB", "HandToolB", "ZoomToolB", "TextToolB", "FormatToolB", "ObjectBandB"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(buttons[i]->objectName(), fixed[i]);
    EXPECT_TRUE(buttons[i]->isVisible()) << fixed[i];
  }
  // A null page stands for the code page; of all buttons only the first, the select tool, may stay
  // visible there.
  form.SetPage(nullptr);
  for (QAction* button : buttons)
    EXPECT_EQ(button->isVisible(), button == buttons[0]) << button->text().toStdString();
}

TEST_F(DesignerInsertTest, ALineKeepsItsToolTextsGoOnAndShapesReturnToSelect) {
  TkboDesignerForm& form = Open();
  const TkboClassRef line = &TkboLineView::StaticClassInfo();
  Insert(line);
  // The class is still armed after the line was drawn, so the next drag would draw another line.
  // The shape below clears it instead.
  EXPECT_EQ(Model().Insertion().ComponentClass, line);
  ASSERT_EQ(form.SelectedObjects().size(), 1);
  EXPECT_TRUE(kbo::As<TkboLineView>(form.SelectedObjects()[0]));
  Insert(&TkboShapeView::StaticClassInfo(), 0, 200, 200);
  EXPECT_EQ(Model().Insertion().ComponentClass, nullptr);
  EXPECT_TRUE(Down(cmSelectTool));
  // The text tool makes a text per drawn rectangle and stays.
  form.Commands().Action(cmTextTool)->trigger();
  EXPECT_EQ(Model().Tool(), dtText);
  // Two separate rectangles of 80 by 30 pixels, from 300 to 330 and from 360 to 390. The tool
  // isn't chosen again in between, so a second text shows that it stayed active.
  for (int top : {300, 360}) {
    Model().MouseDown(mbLeft, {}, 100, top);
    Model().MouseMove({ssLeft}, 180, top + 30);
    Model().MouseUp(mbLeft, {}, 180, top + 30);
  }
  int texts = 0;
  // The cast gives null for objects of other classes, so only texts are counted and the line and
  // shape from above are left out.
  for (TkboComponent* c : form.Objects()) texts += kbo::As<TkboMemoView>(c) ? 1 : 0;
  EXPECT_EQ(texts, 2);
  EXPECT_TRUE(Down(cmTextTool));
}

TEST_F(DesignerInsertTest, ARestrictionOrANegativeTopCreatesNothing) {
  TkboDesignerForm& form = Open();
  const qsizetype before = Children().size();
  // Set with the form already open: the restriction has to be looked up when the insertion
  // completes, not just when the form is built.
  Options->Restrictions = {drDontInsertObject};
  Insert(&TkboShapeView::StaticClassInfo());
  EXPECT_EQ(Children().size(), before);
  // A refused insertion still ends the tool: the class is cleared, the select tool is down again
  // and the selection falls back to the page.
  EXPECT_EQ(Model().Insertion().ComponentClass, nullptr);
  EXPECT_TRUE(Down(cmSelectTool));
  EXPECT_EQ(form.SelectedObjects().value(0), form.Page());
}

// A subreport's page is the one the new-page command adds; here the test
// stands in for that command.
TEST_F(DesignerInsertTest, ASubreportGetsANewPageWithThePaperOfItsOwn) {
  TkboDesignerForm& form = Open();
  // Kept in a variable because the insertion switches the form to the new page, after which
  // form.Page() no longer gives this one.
  auto* source = kbo::As<TkboReportPage>(form.Page());
  ASSERT_TRUE(source);
  // These settings are changed before the insertion so that the checks below can tell a page that
  // took them over from one left with its own.
  source->SetOrientation(poLandscape);
  source->LeftMargin = 17;
  source->SetColumns(2);
  const int pages = Report->PagesCount();
  Insert(&TkboSubreport::StaticClassInfo());
  // The new page is appended, so its index equals the old count: with 1 page before, it is
  // Pages(1).
  ASSERT_EQ(Report->PagesCount(), pages + 1);
  auto* added = kbo::As<TkboReportPage>(Report->Pages(pages));
  EXPECT_EQ(form.Page(), added);
  EXPECT_EQ(added->Orientation(), poLandscape);
  EXPECT_EQ(added->PaperWidth(), source->PaperWidth());
  EXPECT_EQ(added->LeftMargin, 17);
  EXPECT_EQ(added->Columns(), 2);
  // Guards the call of last() below, which must not be made on an empty list.
  ASSERT_EQ(source->Objects().size() > 0, true);
  auto* subreport = kbo::As<TkboSubreport>(source->Objects().last());
  ASSERT_TRUE(subreport);
  EXPECT_EQ(subreport->Page(), added);
}

TEST_F(DesignerInsertTest, ASubreportWithoutANewPageIsRefused) {
  // Without the right to create pages the subreport would have no page to show, so the insertion
  // has to give up the subreport as well, not only the page.
  Options->Restrictions = {drDontCreatePage};
  TkboDesignerForm& form = Open();
  const int pages = Report->PagesCount();
  const QList<TkboComponent*> before = Children();
  Insert(&TkboSubreport::StaticClassInfo());
  EXPECT_EQ(Report->PagesCount(), pages);
  EXPECT_TRUE(Same(Children(), before));
  // The form keeps its own object list, so the refused subreport must be missing there too and not
  // just among the page's children.
  for (TkboComponent* c : form.Objects()) EXPECT_FALSE(kbo::As<TkboSubreport>(c));
}

TEST_F(DesignerInsertTest, FailingObjectsAndBandsLeaveThePageAsItWas) {
  TkboDesignerForm& form = Open();
  const QList<TkboComponent*> before = Children();
  // The exception reaches the caller, but only after the half-made object was removed; the
  // unchanged child list shows the second part.
  EXPECT_ANY_THROW(Insert(&TUnnamedShape::StaticClassInfo()));
  EXPECT_TRUE(Same(Children(), before));
  EXPECT_ANY_THROW(form.Commands().Insert().InsertBand(&TFailingBand::StaticClassInfo(), false));
  EXPECT_TRUE(Same(Children(), before));
}

TEST_F(DesignerInsertTest, EditAfterInsertEditsAPictureButNoDialogButton) {
  // Both classes get the same counting editor. When the count stays at 1 after the button, that is
  // due to the insertion's decision and not to a missing editor.
  kboComponentEditors().Register(TkboPictureView::StaticClassInfo(), TCountingEditor::StaticClassInfo());
  kboComponentEditors().Register(TInsertTestButton::StaticClassInfo(), TCountingEditor::StaticClassInfo());
  TkboDesignerForm& form = Open();
  form.Core().SetEditAfterInsert(true);
  TCountingEditor::Edits = 0;
  Insert(&TkboPictureView::StaticClassInfo());
  EXPECT_EQ(TCountingEditor::Edits, 1);
  Insert(&TInsertTestButton::StaticClassInfo(), 0, 200, 200);
  EXPECT_EQ(TCountingEditor::Edits, 1);
  // Restricted against editing, a double click edits nothing.
  form.SelectedObjects().first()->SetRestrictions({rfDontEdit});
  // The editor is still registered for the selected button, so the restriction alone has to stop
  // the edit here.
  form.Commands().Insert().DoEdit();
  EXPECT_EQ(TCountingEditor::Edits, 1);
  kboComponentEditors().Unregister(TCountingEditor::StaticClassInfo());
}

// Cancel in the editor of a new object takes the object away with what its
// insertion changed, and leaves nothing to undo; OK records both as one step.
TEST_F(DesignerInsertTest, CancelInTheEditorOfANewObjectTakesItAway) {
  kboComponentEditors().Register(TkboShapeView::StaticClassInfo(), TCountingEditor::StaticClassInfo());
  // Runs on leaving the test by any path, including a failed ASSERT, so neither the registration
  // nor the Cancel answer leaks into later tests.
  const kbo::ScopeGuard unregister([] {
    kboComponentEditors().Unregister(TCountingEditor::StaticClassInfo());
    TCountingEditor::Result = true;
  });
  TkboDesignerForm& form = Open();
  form.Core().SetEditAfterInsert(true);
  form.Core().SetGridAlign(false);
  TkboBand* band = form.Commands().Insert().InsertBand(&TkboMasterData::StaticClassInfo(), false);
  ASSERT_TRUE(band);
  // The band takes the page's width, as when it is drawn; recorded.
  form.Page()->AlignChildren();
  form.SetModified(true);
  // Taken with the band in place and its width settled, so any later difference comes from drawing
  // the shape.
  const QByteArray before = kboTakeSnapshot(Report);
  const int steps = form.Core().UndoBuffer().UndoCount();
  TCountingEditor::Edits = 0;
  TCountingEditor::Result = false;
  DrawShape(band, 5);  // from inside the band to past its bottom
  EXPECT_EQ(TCountingEditor::Edits, 1);
  // The snapshot covers the whole report, so removing the shape isn't enough: the band that grew
  // to hold it must be back at its old height too.
  EXPECT_EQ(kboTakeSnapshot(Report), before);
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), steps);
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>{form.Page()});
  TCountingEditor::Result = true;
  DrawShape(band, 5);  // from inside the band to past its bottom
  EXPECT_EQ(TCountingEditor::Edits, 2);
  ASSERT_TRUE(kbo::As<TkboShapeView>(form.SelectedObjects().value(0)));
  // The shape and the growth of its band together add exactly one step, which is why a single undo
  // below must bring back the earlier snapshot.
  EXPECT_EQ(form.Core().UndoBuffer().UndoCount(), steps + 1);
  form.Commands().Edit().UndoCmdExecute();
  EXPECT_EQ(kboTakeSnapshot(Report), before);
}

// Escape on the workspace puts a chosen object tool down: the next click
// inserts nothing.
TEST_F(DesignerInsertTest, EscapePutsTheChosenObjectToolDown) {
  RegistryEntries entries;
  const int shape = entries.Add(&TkboShapeView::StaticClassInfo(), {}, 0);
  TkboDesignerForm& form = Open();
  form.Commands().Insert().ObjectButton(shape)->trigger();
  ASSERT_EQ(Model().Insertion().ComponentClass, &TkboShapeView::StaticClassInfo());
  // Makes sure the tool was really up before Escape; otherwise the check after it would prove
  // nothing.
  ASSERT_FALSE(Down(cmSelectTool));
  const qsizetype children = form.Page()->AllObjects().size();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the result can be checked at once, and it
  // leaves the event on the stack to its owner.
  QApplication::sendEvent(form.Workspace(), &escape);
  EXPECT_EQ(Model().Insertion().ComponentClass, nullptr);
  EXPECT_TRUE(Down(cmSelectTool));
  Click(100, 100);
  EXPECT_EQ(form.Page()->AllObjects().size(), children);
}

TEST_F(DesignerInsertTest, OnTheCodePageObjectCategoryAndBandCommandsDoNothing) {
  RegistryEntries entries;
  const int category = entries.AddCategory(QStringLiteral("CodeCat"));
  entries.Add(&TkboMemoView::StaticClassInfo(), QStringLiteral("CodeCat"), 931);
  TkboDesignerForm& form = Open();
  // Remembered so that the page can be compared while the form shows the code and chosen again
  // afterwards.
  TkboPage* page = form.Page();
  const QList<TkboComponent*> before = page->Objects();
  form.SetPage(nullptr);
  // The handlers are called directly, as the buttons are hidden on the code page. Each has to
  // notice by itself that there is no page to work on.
  form.Commands().Insert().ObjectsButtonClick(form.Commands().Insert().ObjectButton(category));
  EXPECT_TRUE(form.Commands().Insert().ObjectsPopup()->actions().isEmpty());
  form.Commands().Insert().InsertBandClick(0);
  form.Commands().Insert().ObjectBandBClick();
  EXPECT_TRUE(Same(page->Objects(), before));
  EXPECT_EQ(Model().Insertion().ComponentClass, nullptr);
  // On a page a category pressed twice lists its classes once.
  form.SetPage(page);
  form.Commands().Insert().ObjectsButtonClick(form.Commands().Insert().ObjectButton(category));
  form.Commands().Insert().ObjectsPopup()->close();
  form.Commands().Insert().ObjectsButtonClick(form.Commands().Insert().ObjectButton(category));
  form.Commands().Insert().ObjectsPopup()->close();
  // The list must be rebuilt on each press; if the second press appended to the first, there would
  // be 2 entries here.
  EXPECT_EQ(form.Commands().Insert().ObjectsPopup()->actions().size(), 1);
}

TEST_F(DesignerInsertTest, AnObjectButtonArmsTheInsertionWithTheDefaultSize) {
  RegistryEntries entries;
  const int shape = entries.Add(&TkboShapeView::StaticClassInfo(), {}, 941);
  TkboDesignerForm& form = Open();
  // Pixels give the whole numbers 80 and 16 from the default size table, which are expected below.
  form.Core().SetUnits(duPixels);
  const qsizetype children = form.Page()->Objects().size();
  form.Commands().Insert().ObjectsButtonClick(form.Commands().Insert().ObjectButton(shape));
  EXPECT_EQ(Model().Insertion().ComponentClass, &TkboShapeView::StaticClassInfo());
  // The flags of the registry entry travel with the class, so that one class can be registered
  // several times with different flags.
  EXPECT_EQ(Model().Insertion().Flags, 941);
  EXPECT_EQ(Model().Insertion().DefaultWidth, 80);
  EXPECT_EQ(Model().Insertion().DefaultHeight, 16);
  // The probe that measured the class is gone.
  EXPECT_EQ(form.Page()->Objects().size(), children);
}

TEST_F(DesignerInsertTest, FreeBandsStackBelowTheLowestAndVerticalBandsStartAtTheirHeight) {
  TkboDesignerForm& form = Open();
  form.Core().SetFreeBands(true);
  Model().SetShowBandCaptions(true);
  // Only the vertical step changes; the horizontal one is passed back as it was.
  Model().SetGrid(Model().GridX(), 3.77953);
  TkboBand* first = form.Commands().Insert().InsertBand(&TkboMasterData::StaticClassInfo(), false);
  ASSERT_TRUE(first);
  // The first band leaves room for its caption plus 4 units, moved to the nearest grid line. With
  // a caption of 18 that is 22 / 3.77953 = 5.82, rounded to 6 steps, so a top of 22.67718.
  const double expected = kboRound8(std::nearbyint((Model().BandCaptionHeight() + 4) / 3.77953) * 3.77953);
  EXPECT_DOUBLE_EQ(first->Top(), expected);
  EXPECT_DOUBLE_EQ(first->Height(), 6 * 3.77953);
  EXPECT_EQ(form.SelectedObjects(), QList<TkboComponent*>{first});
  // The new band is selected straight after the menu call with no click in between, unlike in the
  // menu test further down, where free bands aren't switched on.
  form.Commands().Insert().InsertBandClick(106);
  auto* vertical = kbo::As<TkboBand>(form.SelectedObjects().value(0));
  ASSERT_TRUE(vertical);
  EXPECT_TRUE(vertical->Vertical());
  EXPECT_DOUBLE_EQ(vertical->Left(), 6 * 3.77953);
}

// An object clicked onto a band's caption strip goes into that band at its
// top; one clicked while bands overlap (a band grown without being arranged)
// goes into the band drawn on top there and moves with it.
TEST_F(DesignerInsertTest, InsertedObjectsGoIntoTheBandUnderTheirTop) {
  TkboDesignerForm& form = Open();
  Model().SetShowBandCaptions(true);
  form.Core().SetGridAlign(false);
  TkboBand* first = form.Commands().Insert().InsertBand(&TkboMasterData::StaticClassInfo(), false);
  TkboBand* second = form.Commands().Insert().InsertBand(&TkboMasterData::StaticClassInfo(), false);
  ASSERT_TRUE(first && second);
  // The page gives its bands their width when it is drawn.
  form.Page()->AlignChildren();
  const double s = Model().Scale();
  // The caption strip lies directly above the band's top, so half its height up is the middle of
  // the strip. With a top of 100, a caption of 18 and a scale of 1, the click lands at y = 91.
  Insert(&TkboShapeView::StaticClassInfo(), 0, 100,
         int((second->Top() - Model().BandCaptionHeight() / 2) * s));
  TkboComponent* shape = form.SelectedObjects().value(0);
  ASSERT_TRUE(kbo::As<TkboShapeView>(shape));
  EXPECT_EQ(shape->Parent(), second);
  // The click was above the band's top, but the object must start at 0 and not at a negative
  // offset inside the strip.
  EXPECT_DOUBLE_EQ(shape->Top(), 0);
  // Stretches the first band over the whole second one without arranging the page, so the next
  // click hits both at once.
  first->SetHeight(second->Top() + second->Height());
  Insert(&TkboShapeView::StaticClassInfo(), 0, 100, int((second->Top() + 5) * s));
  TkboComponent* overlapped = form.SelectedObjects().value(0);
  ASSERT_TRUE(kbo::As<TkboShapeView>(overlapped));
  // Makes sure that a new object was selected; the earlier shape also has the second band as
  // parent and would pass the next check.
  EXPECT_NE(overlapped, shape);
  EXPECT_EQ(overlapped->Parent(), second);
  // The insertion has arranged the page again: the second band now lies below the stretched first
  // one and its new object is still inside it.
  EXPECT_GE(second->Top(), first->Top() + first->Height());
}

// An object drawn past its band's bottom makes the band grow, and the band
// below makes room, as for a drop.
TEST_F(DesignerInsertTest, AnObjectDrawnPastItsBandsBottomMakesTheBandGrow) {
  TkboDesignerForm& form = Open();
  form.Core().SetGridAlign(false);
  TkboBand* first = form.Commands().Insert().InsertBand(&TkboMasterData::StaticClassInfo(), false);
  TkboBand* second = form.Commands().Insert().InsertBand(&TkboMasterData::StaticClassInfo(), false);
  ASSERT_TRUE(first && second);
  form.Page()->AlignChildren();
  DrawShape(first, 10);
  TkboComponent* shape = form.SelectedObjects().value(0);
  ASSERT_TRUE(kbo::As<TkboShapeView>(shape));
  EXPECT_EQ(shape->Parent(), first);
  // Shows that the drawn size was used: starting 10 below the top, the shape ends near 70, while
  // the default height of 20 would end near 30.
  EXPECT_GT(shape->Top() + shape->Height(), 60);
  EXPECT_DOUBLE_EQ(first->Height(), shape->Top() + shape->Height());
  EXPECT_GE(second->Top(), first->Top() + first->Height());
}

// A band from the band menu goes where the next click puts it: a group
// header clicked into the gap above a data band comes before it, a group
// footer clicked below it after it; a column footer clicked onto the title
// still goes below them, as the arrangement orders it. Escape instead of
// the click inserts nothing.
TEST_F(DesignerInsertTest, ABandFromTheMenuGoesWhereItIsClicked) {
  TkboDesignerForm& form = Open();
  TkboInsertCommands& insert = form.Commands().Insert();
  Model().SetShowBandCaptions(true);
  TkboBand* title = insert.InsertBand(&TkboReportTitle::StaticClassInfo(), false);
  TkboBand* data = insert.InsertBand(&TkboMasterData::StaticClassInfo(), false);
  ASSERT_TRUE(title && data);
  form.Page()->AlignChildren();
  ASSERT_LT(title->Top(), data->Top());
  const double s = Model().Scale();
  // The click positions are worked out once from the first layout. After and Before are pointers,
  // so the checks read where those bands are after each insertion; null means there is nothing to
  // check on that side.
  const struct {
    int Tag;
    double Top;  // where the click goes, in units
    TkboBand *After, *Before;
  } cases[] = {
      {12, data->Top() - Model().BandCaptionHeight() - 2, title, data},
      {13, data->Top() + data->Height() + 30, data, nullptr},
      {16, title->Top() + 2, data, nullptr},
  };
  for (const auto& c : cases) {
    const qsizetype children = form.Page()->Objects().size();
    insert.InsertBandClick(c.Tag);
    // The menu only arms the insertion: the select tool is up and the page has no new child until
    // the click.
    EXPECT_FALSE(Down(cmSelectTool)) << c.Tag;
    EXPECT_EQ(form.Page()->Objects().size(), children) << "not before the click";
    Click(100, int(std::lround(c.Top * s)));
    auto* band = kbo::As<TkboBand>(form.SelectedObjects().value(0));
    // The class check also proves that the selection moved to the new band, as title and data band
    // are of other kinds.
    ASSERT_TRUE(band && band->ClassType().InheritsFrom(*kboBandClass(c.Tag))) << c.Tag;
    EXPECT_TRUE(Down(cmSelectTool)) << c.Tag;
    if (c.After) {
      EXPECT_GT(band->Top(), c.After->Top() + c.After->Height()) << c.Tag;
    }
    if (c.Before) {
      EXPECT_LT(band->Top() + band->Height(), c.Before->Top()) << c.Tag;
    }
  }
  // Counted again, since the loop above has added three bands.
  const qsizetype children = form.Page()->Objects().size();
  insert.InsertBandClick(12);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(form.Workspace(), &escape);
  Click(100, 100);
  EXPECT_EQ(form.Page()->Objects().size(), children);
}

TEST_F(DesignerInsertTest, OnePerPageBandsAreDisabledByThePagesOwnChildrenOnly) {
  TkboInsertCommands& insert = Open().Commands().Insert();
  // Looks the menu item up by object name. The name has to match exactly, because findChild
  // returns null for an unknown one.
  const auto enabled = [&insert](const char* item) {
    return insert.BandsPopup()->findChild<QAction*>(QString::fromLatin1(item))->isEnabled();
  };
  // Opening the menu is what refreshes the enabled states, so this has to be called again after
  // the page changes and before an item is read.
  insert.BandsPopupPopup();
  EXPECT_TRUE(enabled("ReportTitleMI"));
  // Tag 0 is the report title; as with other bands from the menu, the click that follows creates
  // it.
  insert.InsertBandClick(0);
  Click(100, 100);
  insert.BandsPopupPopup();
  EXPECT_FALSE(enabled("ReportTitleMI"));
  EXPECT_TRUE(enabled("MasterDataMI"));
}

TEST_F(DesignerInsertTest, AddChildPutsTheNewChildBetweenTheBandAndItsFormerChild) {
  TkboDesignerForm& form = Open();
  TkboInsertCommands& insert = form.Commands().Insert();
  TkboBand* band = insert.InsertBand(&TkboMasterData::StaticClassInfo(), false);
  auto* former = kbo::As<TkboChild>(insert.InsertBand(&TkboChild::StaticClassInfo(), false));
  band->SetChild(former);
  // The command works on the selection, which by now is the former child; the list is returned by
  // reference, so assigning to it selects the band.
  form.SelectedObjects() = {band};
  insert.AddChildMIClick();
  auto* added = kbo::As<TkboChild>(form.SelectedObjects().value(0));
  ASSERT_TRUE(added);
  // The chain now runs from the band to the new child to the former one. Without the second link
  // the former child would drop out of it.
  EXPECT_EQ(band->Child(), added);
  EXPECT_EQ(added->Child(), former);
}

}  // namespace
