// Drops on the report-page workspace: data-tree items become text objects,
// a ruler becomes a guide, and the names an insert text gives.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDragMoveEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>

#include "designer/controls/kboRuler.h"
#include "designer/controls/kboScrollBox.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "tests/designer/fake_data_tree.h"
#include "tests/designer/synthetic_input.h"
#include "tests/designer/workspace/workspace_window.h"

namespace {

// A data set of the report with the fields Id and Name; a detail one when
// it says it has a master, and one whose display width fails.
class TestDataSet : public TkboUserDataSet {
 public:
  using TkboUserDataSet::TkboUserDataSet;
  bool HasMasterDataSet() override { return Detail; }
  int GetDisplayWidth(const QString& field) override {
    if (FailingWidth) throw Exception(QStringLiteral("no width"));
    return field == QLatin1String("Name") ? 20 : 5;
  }
  bool Detail = false, FailingWidth = false;
};

struct WorkspaceDrop : ::testing::Test {
  WorkspaceDrop() : m(w.Model()) {
    m.DataTree = [this] { return &Tree; };
    m.DefaultObjectSize = [] { return TkboPoint{94.5, 18.9}; };
  }
  QList<TkboMemoView*> NewMemos() const {
    QList<TkboMemoView*> memos;
    for (TkboComponent* c : m.SelectedObjects())
      if (auto* memo = kbo::As<TkboMemoView>(c); memo && memo != w.Memo) memos << memo;
    return memos;
  }
  TestDataSet* AddDataSet(const QString& name) {
    auto* dataSet = new TestDataSet(w.Designer.Report());
    kbo::Constructed(dataSet);
    dataSet->SetName(name);
    dataSet->Fields()->Add(QStringLiteral("Id"));
    dataSet->Fields()->Add(QStringLiteral("Name"));
    w.Designer.Report()->DataSets()->Add(dataSet);
    return dataSet;
  }
  QList<TkboDataBand*> NewBands() const {
    QList<TkboDataBand*> bands;
    for (TkboComponent* c : m.Page()->Objects())
      if (auto* band = kbo::As<TkboDataBand>(c); band && band != (TkboComponent*)w.Band) bands << band;
    return bands;
  }
  void Drop(int x, int y) {
    ASSERT_TRUE(m.DragOver(TkboDragSource::DataTree, x, y));
    m.DragDrop(TkboDragSource::DataTree, x, y);
  }

  WorkspaceWindow w;
  TDesignerWorkspaceModel& m;
  FakeDataTree Tree;
};

TEST(NameFromText, LettersAndDigitsButNoneFirst) {
  const std::pair<const char*, const char*> cases[] = {
      {"<Customers.\"Name\">", "CustomersName"},
      {"<1>", "Memo"},
      {"<1abcdef>", "abcdef"},
      {"<1abc>", "Memo"},
      {"<Field2>", "Field2"},
      {"[#$%&]", "Memo"},
      {"", ""},
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(kboNameFromText(QString::fromUtf8(text)), name) << text;
}

TEST_F(WorkspaceDrop, ARulerDropAddsAGuideOnWholeGridStepsInTheFixedForm) {
  m.SetShowGuides(true);
  m.SetGridAlign(true);
  m.SetGrid(3.77953, 3.77953);
  const double s = m.Scale();
  ASSERT_TRUE(m.DragOver(TkboDragSource::TopRuler, 10, int(103.7 * s)));
  // The line shows where the guide goes, on the grid, drawn black.
  const int lineY = int(std::nearbyint(27 * 3.77953 * s));
  EXPECT_EQ(m.RulerLine(), QPoint(-1, lineY));
  EXPECT_EQ(w.Paint(QRect(300, lineY, 1, 1)).pixel(0, 0) & 0xFFFFFF, 0u);
  m.DragDrop(TkboDragSource::TopRuler, 10, int(103.7 * s));
  const TStrings* h = w.Designer.ReportPage()->HGuides();
  ASSERT_EQ(h->Count(), 1);
  // 27 whole steps, whatever the pixel rounding of the scale.
  EXPECT_EQ(h->Strings(0), "102.04731");
  EXPECT_EQ(m.RulerLine(), QPoint(-1, -1));
  EXPECT_EQ(m.Mode, dmSelect);
  m.SetShowGuides(false);
  EXPECT_FALSE(m.DragOver(TkboDragSource::LeftRuler, 10, 10));
}

// The designer takes its undo snapshot and refreshes its trees on OnModify.
TEST_F(WorkspaceDrop, EveryDropReportsOneChange) {
  int changes = 0;
  m.OnModify = [&changes] { ++changes; };
  Tree.Texts = {QStringLiteral("<Total>")};
  // Inside MasterData1, right of its shape.
  Drop(int(400 * m.Scale()), int(100 * m.Scale()));
  EXPECT_EQ(changes, 1);
  // Dropped on the band, the memo is the band's when the change is told.
  ASSERT_EQ(NewMemos().size(), 1);
  EXPECT_EQ(NewMemos()[0]->Parent(), w.Band);
  m.SetShowGuides(true);
  ASSERT_TRUE(m.DragOver(TkboDragSource::TopRuler, 10, 100));
  m.DragDrop(TkboDragSource::TopRuler, 10, 100);
  EXPECT_EQ(changes, 2);
}

// A drop that comes without a last move to its point (as the window system
// may deliver a quick drag) still puts the object where the pointer let go,
// in the band there.
TEST_F(WorkspaceDrop, TheObjectLandsWhereThePointerLetsGo) {
  m.SetGridAlign(false);
  Tree.Texts = {QStringLiteral("<Total>")};
  ASSERT_TRUE(m.DragOver(TkboDragSource::DataTree, int(300 * m.Scale()), int(400 * m.Scale())));
  m.DragDrop(TkboDragSource::DataTree, int(400 * m.Scale()) + 8, int(60 * m.Scale()) + 8);
  ASSERT_EQ(NewMemos().size(), 1);
  EXPECT_EQ(NewMemos()[0]->Parent(), w.Band);
  EXPECT_NEAR(NewMemos()[0]->AbsLeft(), 400, 1);
  EXPECT_NEAR(NewMemos()[0]->AbsTop(), 60, 1);
}

TEST_F(WorkspaceDrop, VariablesBecomeBracketedTextsAlsoFromTheVariablesPage) {
  Tree.Texts = {QStringLiteral("<Total>")};
  Drop(60, 400);
  ASSERT_EQ(NewMemos().size(), 1);
  EXPECT_EQ(NewMemos()[0]->GetText().trimmed(), "[Total]");
  EXPECT_EQ(NewMemos()[0]->Name(), "Total");
  // Both boxes cleared: nothing from the data page, texts from the others.
  Tree.Field = false;
  m.SelectedObjects().clear();
  Drop(60, 500);
  EXPECT_TRUE(NewMemos().isEmpty());
  Tree.Page = 1;
  Tree.Texts = {QStringLiteral("Page#")};
  Drop(60, 500);
  ASSERT_EQ(NewMemos().size(), 1);
  EXPECT_EQ(NewMemos()[0]->GetText().trimmed(), "[Page#]");
  EXPECT_EQ(NewMemos()[0]->Name(), "Page");
  EXPECT_EQ(m.Insertion().ComponentClass, nullptr);
}

TEST_F(WorkspaceDrop, TheRowWrapsAtThePageEdge) {
  Tree.Texts = {QStringLiteral("<A>"), QStringLiteral("<B>"), QStringLiteral("<C>")};
  const double pageWidth = w.Designer.ReportPage()->Width();
  const int x = int((pageWidth - 150) * m.Scale());
  Drop(x, 600);
  QList<TkboMemoView*> memos = NewMemos();
  ASSERT_EQ(memos.size(), 3);
  std::sort(memos.begin(), memos.end(), [](const TkboMemoView* a, const TkboMemoView* b) {
    return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
  });
  // The row goes on while it fits, then starts again one height lower.
  const double height = memos[0]->Height();
  ASSERT_NE(memos[0]->Top(), memos[2]->Top());
  const qsizetype wrapped = memos[1]->Top() == memos[0]->Top() ? 2 : 1;
  EXPECT_LE(memos[wrapped - 1]->Left() + memos[0]->Width(), pageWidth);
  EXPECT_DOUBLE_EQ(memos[wrapped]->Left(), memos[0]->Left());
  EXPECT_NEAR(memos[wrapped]->Top(), memos[0]->Top() + height, 1e-6);
}

TEST_F(WorkspaceDrop, TwoFieldsWithCaptionsGiveACaptionRowAndTheFieldsOneRowLower) {
  AddDataSet(QStringLiteral("Customers"));
  Tree.Caption = true;
  Tree.Texts = {QStringLiteral("<Customers.\"Id\">"), QStringLiteral("<Customers.\"Name\">")};
  Drop(60, 600);
  QList<TkboMemoView*> memos = NewMemos();
  ASSERT_EQ(memos.size(), 4);
  QList<TkboMemoView*> captions, fields;
  for (TkboMemoView* memo : memos) (memo->DataField().isEmpty() ? captions : fields) << memo;
  ASSERT_EQ(captions.size(), 2);
  ASSERT_EQ(fields.size(), 2);
  EXPECT_EQ(captions[0]->GetText().trimmed(), "Id");
  EXPECT_EQ(captions[1]->GetText().trimmed(), "Name");
  EXPECT_EQ(fields[1]->Name(), "CustomersName");
  EXPECT_EQ(fields[1]->DataField(), "Name");
  EXPECT_DOUBLE_EQ(captions[0]->Top(), captions[1]->Top());
  EXPECT_DOUBLE_EQ(captions[1]->Left(), captions[0]->Left() + captions[0]->Width());
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(fields[i]->Left(), captions[i]->Left());
    EXPECT_NEAR(fields[i]->Top(), captions[i]->Top() + captions[i]->Height(), 1e-6);
  }
  EXPECT_TRUE(NewBands().isEmpty());  // fields without their data set's node stay on the page
  EXPECT_EQ(fields[0]->Parent(), m.Page());
}

// Fields dropped into a data band with "Create caption": the fields stay
// where they were dropped, in that band, and the captions go into the band's
// header band (else the page header) at the fields' lefts; each band grows
// to hold what it received.
TEST_F(WorkspaceDrop, CaptionsOfFieldsDroppedInABandGoIntoItsHeader) {
  AddDataSet(QStringLiteral("Customers"));
  TkboPage* page = w.Designer.ReportPage();
  auto* pageHeader = AddObject<TkboPageHeader>(page, "PageHeader1", 0, 20, 718, 40);
  w.Band->SetTop(200);
  w.Band->SetHeight(20);
  w.Designer.UpdateObjects();
  struct Case {
    const char* Name;
    bool WithHeader;
  };
  for (const Case c : {Case{"the data band's header", true}, Case{"no header: the page header", false}}) {
    SCOPED_TRACE(c.Name);
    TkboHeader* header = c.WithHeader ? AddObject<TkboHeader>(page, "Header1", 0, 150, 718, 10) : nullptr;
    w.Designer.UpdateObjects();
    m.SelectedObjects().clear();
    Tree.Caption = true;
    Tree.Texts = {QStringLiteral("<Customers.\"Id\">"), QStringLiteral("<Customers.\"Name\">")};
    // Near the band's bottom: the fields reach below it.
    Drop(int(60 * m.Scale()) + 8, int(210 * m.Scale()) + 8);
    QList<TkboMemoView*> captions, fields;
    for (TkboMemoView* memo : NewMemos()) (memo->DataField().isEmpty() ? captions : fields) << memo;
    ASSERT_EQ(captions.size(), 2);
    ASSERT_EQ(fields.size(), 2);
    TkboBand* expected = header ? static_cast<TkboBand*>(header) : pageHeader;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(fields[i]->Parent(), w.Band);
      EXPECT_EQ(captions[i]->Parent(), expected);
      EXPECT_DOUBLE_EQ(captions[i]->AbsLeft(), fields[i]->AbsLeft());
      EXPECT_LE(captions[i]->Top() + captions[i]->Height(), expected->Height() + 1e-6);
      EXPECT_GE(captions[i]->Top(), 0);
      EXPECT_LE(fields[i]->Top() + fields[i]->Height(), w.Band->Height() + 1e-6);
    }
    EXPECT_EQ(captions[0]->GetText().trimmed(), "Id");
    EXPECT_GE(fields[0]->AbsTop(), 200);
    EXPECT_GT(w.Band->Height(), 20);
    if (header) {
      EXPECT_GE(header->Height(), captions[0]->Height());
    }
    // The next case starts from the band alone.
    for (TkboMemoView* memo : captions + fields) TObject::Free(memo);
    if (header) TObject::Free(header);
    w.Band->SetHeight(20);
    w.Designer.UpdateObjects();
  }
}

// Fields dropped with "Create caption" into a band that is no data band
// (whose records would repeat the captions under a header), or onto a
// band's caption strip: each caption goes right before its field, in the
// field's band and row, where the band has room for both; else the field
// comes alone.
TEST_F(WorkspaceDrop, CaptionsInABandWithoutAHeaderGoRightBeforeTheirFields) {
  AddDataSet(QStringLiteral("Customers"));
  m.SetShowBandCaptions(true);
  TkboPage* page = w.Designer.ReportPage();
  auto* group = AddObject<TkboGroupHeader>(page, "GroupHeader1", 0, 200, page->Width(), 22.68);
  w.Designer.UpdateObjects();
  ASSERT_GT(m.BandCaptionHeight(), 10);
  const struct {
    const char* Name;
    double Left, Top;
    qsizetype Captions;
  } cases[] = {
      {"in the band", 100, 205, 1},
      {"on its caption strip", 100, 200 - m.BandCaptionHeight() / 2, 1},
      {"no room beside the field", page->Width() - 200, 205, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    m.SelectedObjects().clear();
    Tree.Caption = true;
    Tree.Texts = {QStringLiteral("<Customers.\"Name\">")};
    Drop(int(c.Left * m.Scale()) + 8, int(c.Top * m.Scale()) + 8);
    QList<TkboMemoView*> captions, fields;
    for (TkboMemoView* memo : NewMemos()) (memo->DataField().isEmpty() ? captions : fields) << memo;
    ASSERT_EQ(fields.size(), 1);
    ASSERT_EQ(captions.size(), c.Captions);
    EXPECT_EQ(fields[0]->Parent(), group);
    EXPECT_LE(fields[0]->Left() + fields[0]->Width(), page->Width() + 1e-6);
    EXPECT_LE(fields[0]->Top() + fields[0]->Height(), group->Height() + 1e-6);
    if (c.Captions) {
      EXPECT_EQ(captions[0]->GetText().trimmed(), "Name");
      EXPECT_EQ(captions[0]->Parent(), group);
      EXPECT_DOUBLE_EQ(captions[0]->Top(), fields[0]->Top());
      EXPECT_NEAR(captions[0]->Left() + captions[0]->Width(), fields[0]->Left(), 1e-6);
      EXPECT_NEAR(captions[0]->Left(), c.Left, m.GridX());
    }
    for (TkboMemoView* memo : captions + fields) TObject::Free(memo);
    group->SetHeight(22.68);
    w.Designer.UpdateObjects();
  }
}

// A field's memo is wide enough for the field's name, whatever width its
// data set gives.
TEST_F(WorkspaceDrop, AFieldMemoIsWideEnoughForItsName) {
  AddDataSet(QStringLiteral("Customers"));
  Tree.Texts = {QStringLiteral("<Customers.\"CustomerNumber\">")};
  ASSERT_TRUE(m.DragOver(TkboDragSource::DataTree, 10, 10));
  // 14 characters and one on each side, 8 pixels each.
  EXPECT_NEAR(m.Insertion().Width, std::nearbyint(16 * 8 / m.GridX()) * m.GridX(), 1e-9);
}

TEST_F(WorkspaceDrop, ADataSetNodeWithItsFieldsGivesOneBandHoldingThemLeftToRight) {
  TestDataSet* customers = AddDataSet(QStringLiteral("Customers"));
  TestDataSet* orders = AddDataSet(QStringLiteral("Orders"));
  orders->Detail = true;
  Tree.Texts = {QString(), QStringLiteral("<Customers.\"Id\">"), QStringLiteral("<Customers.\"Name\">"),
                QString(), QStringLiteral("<Orders.\"Id\">")};
  Tree.DataSets = {customers, customers, customers, orders, orders};
  Tree.DataSetName = QStringLiteral("Customers");
  Drop(60, 600);
  const QList<TkboDataBand*> bands = NewBands();
  ASSERT_EQ(bands.size(), 2);
  TkboDataBand* master = kbo::As<TkboMasterData>(bands[0]) ? bands[0] : bands[1];
  TkboDataBand* detail = master == bands[0] ? bands[1] : bands[0];
  EXPECT_EQ(master->DataSet(), customers);
  EXPECT_TRUE(kbo::As<TkboDetailData>(detail));
  EXPECT_EQ(detail->DataSet(), orders);
  ASSERT_EQ(master->Objects().size(), 2);
  auto* id = kbo::As<TkboMemoView>(master->Objects()[0]);
  auto* name = kbo::As<TkboMemoView>(master->Objects()[1]);
  ASSERT_TRUE(id && name);
  EXPECT_EQ(id->DataField(), "Id");
  EXPECT_LT(id->Left(), name->Left());
  EXPECT_EQ(detail->Objects().size(), 1);
}

TEST_F(WorkspaceDrop, AFailingDisplayWidthGivesTenCharacters) {
  TestDataSet* customers = AddDataSet(QStringLiteral("Customers"));
  Tree.Texts = {QStringLiteral("<Customers.\"Name\">")};
  ASSERT_TRUE(m.DragOver(TkboDragSource::DataTree, 10, 10));
  EXPECT_NEAR(m.Insertion().Width, std::nearbyint(160 / m.GridX()) * m.GridX(), 1e-9);
  m.SetInsertion(nullptr, 0, 0, 0);
  customers->FailingWidth = true;
  ASSERT_TRUE(m.DragOver(TkboDragSource::DataTree, 10, 10));
  EXPECT_NEAR(m.Insertion().Width, std::nearbyint(80 / m.GridX()) * m.GridX(), 1e-9);
}

// Through the widget, as Qt delivers a drag: a ruler's guide, and a drag
// that leaves the page creating nothing.
TEST_F(WorkspaceDrop, QtDragsReachTheModel) {
  m.SetShowGuides(true);
  m.SetGridAlign(false);
  QMimeData ruler;
  ruler.setData(TkboRuler::MimeType(), "left");
  QDragEnterEvent move(QPoint(80, 40), Qt::CopyAction, &ruler, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Workspace, &move);
  EXPECT_TRUE(move.isAccepted());
  QDropEvent drop(QPointF(80, 40), Qt::CopyAction, &ruler, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Workspace, &drop);
  ASSERT_EQ(w.Designer.ReportPage()->VGuides()->Count(), 1);
  EXPECT_EQ(w.Designer.ReportPage()->VGuides()->Strings(0), kboGuideText(80 / m.Scale()));

  Tree.Texts = {QStringLiteral("<Total>")};
  QMimeData items;
  items.setData(QString::fromLatin1(kboDataTreeMimeType), "<Total>");
  QDragEnterEvent over(QPoint(80, 400), Qt::CopyAction, &items, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Workspace, &over);
  EXPECT_EQ(m.Insertion().ComponentClass, &TkboMemoView::StaticClassInfo());
  QDragLeaveEvent leave;
  QApplication::sendEvent(w.Workspace, &leave);
  EXPECT_EQ(m.Insertion().ComponentClass, nullptr);
  EXPECT_TRUE(NewMemos().isEmpty());
}

// The drag starts in the data tree, which has the keys; after the drop they
// act on what was dropped: the arrows move it and Delete takes it away.
TEST_F(WorkspaceDrop, TheKeysGoToTheWorkspaceAfterADrop) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  QLineEdit tree;
  TkboScrollBox box;
  w.Host.setFocusProxy(w.Workspace);
  box.setWidget(&w.Host);
  const kbo::ScopeGuard giveBack([&box] { box.takeWidget(); });
  layout->addWidget(&tree);
  layout->addWidget(&box);
  window.show();
  QApplication::setActiveWindow(&window);
  const kbo::ScopeGuard deactivate([] { QApplication::setActiveWindow(nullptr); });
  tree.setFocus();
  ASSERT_EQ(QApplication::focusWidget(), &tree);

  Tree.Texts = {QStringLiteral("<Total>")};
  QMimeData items;
  items.setData(QString::fromLatin1(kboDataTreeMimeType), "<Total>");
  const QPoint at(int(400 * m.Scale()), int(60 * m.Scale()));
  QDragEnterEvent over(at, Qt::CopyAction, &items, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Workspace, &over);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &items, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Workspace, &drop);
  const QList<TkboMemoView*> dropped = NewMemos();
  ASSERT_EQ(dropped.size(), 1);
  EXPECT_EQ(QApplication::focusWidget(), &box);

  QWidget* keys = QApplication::focusWidget();
  ASSERT_NE(keys, nullptr);
  const double left = dropped[0]->Left();
  synthetic_input::KeyClick(keys, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(dropped[0]->Left(), left + 1);
  synthetic_input::KeyClick(keys, Qt::Key_Delete);
  EXPECT_EQ(w.Designer.Report()->FindObject(QStringLiteral("Total")), nullptr);
}

TEST_F(WorkspaceDrop, ADataSetNodeWithoutFieldsLeavesNoBand) {
  kbo::Owned<TkboUserDataSet> dataSet(kbo::Create<TkboUserDataSet>(nullptr));
  Tree.Texts = {QString()};
  Tree.DataSets = {dataSet.get()};
  Tree.DataSetName = QStringLiteral("Customers");
  const qsizetype before = w.Designer.ReportPage()->Objects().size();
  Drop(60, 600);
  EXPECT_EQ(w.Designer.ReportPage()->Objects().size(), before);
}

TEST_F(WorkspaceDrop, RefusedOffReportPagesUnderTheRestrictionAndWithNothingSelected) {
  Tree.Texts = {};
  EXPECT_FALSE(m.DragOver(TkboDragSource::DataTree, 10, 10));
  Tree.Texts = {QStringLiteral("<Total>")};
  TkboDesigner options(nullptr);
  options.Restrictions = {drDontInsertObject};
  EXPECT_FALSE(m.DragOver(TkboDragSource::DataTree, 10, 10));
  options.Restrictions = {};
  TkboPage* page = m.Page();
  m.SetPage(nullptr);
  EXPECT_FALSE(m.DragOver(TkboDragSource::DataTree, 10, 10));
  m.SetPage(page);
  EXPECT_TRUE(m.DragOver(TkboDragSource::DataTree, 10, 10));
  EXPECT_EQ(m.Insertion().ComponentClass, &TkboMemoView::StaticClassInfo());
  // Ten characters when the field gives no width.
  EXPECT_NEAR(m.Insertion().Width, std::nearbyint(80 / m.GridX()) * m.GridX(), 1e-9);
}

}  // namespace
