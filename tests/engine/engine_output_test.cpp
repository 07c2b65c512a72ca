// Band output: memos that grow, the views they push down, bands that stretch,
// move to the next page or take no room at all, and where each band of a list
// report lands on the prepared pages.
#include "model/objects/kboStretcheable.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Pages = std::vector<std::string>;
using Positions = std::vector<double>;

// Top and height of a printed object, compared at 0.01 px.
void ExpectPlaced(TkboComponent* obj, double top, double height) {
  ASSERT_NE(obj, nullptr);
  SCOPED_TRACE(obj->Name().toStdString());
  EXPECT_NEAR(obj->Top(), top, 0.01);
  EXPECT_NEAR(obj->Height(), height, 0.01);
}

void ExpectTops(const Positions& actual, const Positions& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.01) << "at " << i;
}

}  // namespace

TEST_F(EngineTest, AGrowingMemoShiftsTheViewsBelowItByTheirShiftMode) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 300);
  TkboMemoView* grow = AddMemo(title, "Grow", "1\n2\n3\n4\n5\n6");
  grow->SetBounds(0, 0, 600, 20);
  grow->SetStretchMode(smActualHeight);
  const double growth = grow->CalcHeight() - 20;
  ASSERT_GT(growth, 10);
  ASSERT_LT(growth, 150);
  const auto add = [&](const char* name, double left, double top, TkboShiftMode mode) {
    TkboMemoView* memo = AddMemo(title, QString::fromLatin1(name), QString());
    memo->SetBounds(left, top, 100, 10);
    memo->SetShiftMode(mode);
  };
  add("Always", 0, 30, smAlways);
  add("Overlapped", 100, 30, smWhenOverlapped);
  add("Still", 300, 30, smDontShift);
  add("BelowStill", 300, 60, smAlways);
  add("Clear", 200, 200, smWhenOverlapped);
  // Above the band, and so above the memo that grows: it stays, and what
  // lies under it still moves with it.
  add("Above", 0, -40, smAlways);

  EXPECT_TRUE(Run());
  ExpectPlaced(Printed(0, "Grow"), 0, 20 + growth);
  ExpectPlaced(Printed(0, "Always"), 30 + growth, 10);
  // Moved only as far as it overlapped.
  ExpectPlaced(Printed(0, "Overlapped"), 20 + growth, 10);
  ExpectPlaced(Printed(0, "Still"), 30, 10);
  ExpectPlaced(Printed(0, "BelowStill"), 60 + growth, 10);
  ExpectPlaced(Printed(0, "Clear"), 200, 10);
  ExpectPlaced(Printed(0, "Above"), -40, 10);
  // The template is as it was.
  EXPECT_DOUBLE_EQ(grow->Height(), 20);
}

TEST_F(EngineTest, AViewAtANegativeTopThatGrowsShiftsTheViewsBelowIt) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 300);
  TkboMemoView* grow = AddMemo(title, "Grow", "1\n2\n3\n4\n5\n6");
  grow->SetBounds(0, -10, 200, 20);
  grow->SetStretchMode(smActualHeight);
  const double growth = grow->CalcHeight() - 20;
  ASSERT_GT(growth, 0);
  TkboMemoView* below = AddMemo(title, "Below", QString());
  below->SetBounds(0, 20, 200, 10);
  EXPECT_TRUE(Run());
  ExpectPlaced(Printed(0, "Below"), 20 + growth, 10);
}

TEST_F(EngineTest, AViewBelowSeveralGrowingViewsMovesOnceAsFarAsTheFurthestSendsIt) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 1000);
  const auto growing = [&](const char* name, double left, const char* text) {
    TkboMemoView* memo = AddMemo(title, QString::fromLatin1(name), QString::fromLatin1(text));
    memo->SetBounds(left, 0, 100, 20);
    memo->SetStretchMode(smActualHeight);
    return memo->CalcHeight() - 20;
  };
  const double small = growing("Small", 0, "1\n2\n3");
  const double large = growing("Large", 100, "1\n2\n3\n4\n5\n6");
  ASSERT_GT(large, small);
  // Rows of two views side by side, each under both of the row above: a
  // view is reached through 2^40 paths.
  const int rows = 40;
  for (int r = 0; r < rows; ++r)
    for (int side = 0; side < 2; ++side) {
      TkboMemoView* memo = AddMemo(title, QStringLiteral("Row%1_%2").arg(r).arg(side), QString());
      memo->SetBounds(50 + 100 * side, 30 + 20 * r, 150, 10);
    }
  EXPECT_TRUE(Run());
  ExpectPlaced(Printed(0, "Row0_0"), 30 + large, 10);
  ExpectPlaced(Printed(0, "Row39_1"), 30 + 20 * (rows - 1) + large, 10);
}

TEST_F(EngineTest, StretchModesAndStretchedBandsTakeTheHeightOfTheirContent) {
  struct Case {
    const char* Name;
    TkboStretchMode Mode;
    bool Stretched;
    double GrowHeight, MaxHeight, BandHeight;  // -1: as tall as the text
  };
  const Case cases[] = {
      {"no stretching", smDontStretch, false, 20, 10, 100},
      {"actual height, the band as it was", smActualHeight, false, -1, 10, 100},
      {"actual height in a stretched band", smActualHeight, true, -1, 10, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 100);
    title->SetStretched(c.Stretched);
    TkboMemoView* grow = AddMemo(title, "Grow", "1\n2\n3\n4");
    grow->SetBounds(0, 0, 200, 20);
    grow->SetStretchMode(c.Mode);
    const double text = grow->CalcHeight();
    TkboMemoView* max = AddMemo(title, "Max", QString());
    max->SetBounds(300, 5, 100, 10);
    max->SetStretchMode(smMaxHeight);
    const auto height = [text](double h) { return h < 0 ? text : h; };
    EXPECT_TRUE(Run());
    ExpectPlaced(Printed(0, "Grow"), 0, height(c.GrowHeight));
    ExpectPlaced(Printed(0, "Title1"), 0, height(c.BandHeight));
    // Reaches the bottom of the lowest view; the band's own height does not
    // count.
    ExpectPlaced(Printed(0, "Max"), 5, std::max(height(c.GrowHeight), 15.0) - 5);
  }
}

// A dot-matrix text with a bottom frame line prints that line on a row of
// its own: the band reaching down to it takes 17 px more, a view reaching to
// the band's bottom stops a row above it.
TEST_F(EngineTest, ADotMatrixTextUnderlinedTakesARowMore) {
  for (const bool underlined : {false, true}) {
    SCOPED_TRACE(underlined ? "bottom line" : "no line");
    SetUp();
    auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 100);
    title->SetStretched(true);
    auto* text = Make<TkboDMPMemoView>(title, "Text");
    text->SetBounds(0, 0, 200, 34);
    if (underlined) text->Frame()->SetTyp(TkboFrameTypes{ftBottom});
    auto* under = Make<TkboDMPMemoView>(title, "Under");
    under->SetBounds(300, 0, 100, 17);
    under->SetStretchMode(smMaxHeight);
    under->Frame()->SetTyp(TkboFrameTypes{ftBottom});
    EXPECT_TRUE(Run());
    const double row = underlined ? 17 : 0;
    ExpectPlaced(Printed(0, "Title1"), 0, 34 + row);
    ExpectPlaced(Printed(0, "Under"), 0, 34 + row - 17);
  }
}

TEST_F(EngineTest, AStretchedBandWithoutViewsTakesNoRoom) {
  AddBand<TkboReportTitle>(page, "Title1", 0, 100)->SetStretched(true);
  AddBand<TkboReportSummary>(page, "Summary1", 200, 30);
  EXPECT_TRUE(Run());
  ExpectPlaced(Printed(0, "Title1"), 0, 0);
  ExpectPlaced(Printed(0, "Summary1"), 0, 30);
}

TEST_F(EngineTest, HiddenBandsLeaveNoGap) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 40);
  title->SetVisible(false);
  // Its child still prints when asked to.
  title->SetPrintChildIfInvisible(true);
  auto* child = AddBand<TkboChild>(page, "Child1", 50, 10);
  title->SetChild(child);
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 100, 20);
  master->SetRowCount(2);
  master->SetVisible(false);
  AddBand<TkboReportSummary>(page, "Summary1", 200, 30);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Output(), (Pages{"Child1 Summary1"}));
  ExpectPlaced(Printed(0, "Child1"), 0, 10);
  ExpectPlaced(Printed(0, "Summary1"), 10, 30);
}

TEST_F(EngineTest, RepeatedValuesAreSuppressedUntilANewPage) {
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 0, 300);
  master->SetRowCount(4);
  AddMemo(master, "Value", "Same")->SetSuppressRepeated(true);
  EXPECT_TRUE(Run());
  // Three bands fit on a page; the fourth moves and shows its value again.
  EXPECT_EQ(Output(), (Pages{"MasterData1 Value=Same MasterData1 Value= MasterData1 Value=",
                             "MasterData1 Value=Same"}));
}

TEST_F(EngineTest, ABandThatDoesNotFitMovesToTheNextPageOrStaysByItsKind) {
  struct Case {
    const char* Name;
    std::function<void(EngineTest&)> Setup;
    Pages Expected;
  };
  const Case cases[] = {
      {"a band that fits on a fresh page moves there",
       [](EngineTest& t) {
         t.AddBand<TkboReportTitle>(t.page, "Title1", 0, 1000);
         t.AddBand<TkboReportSummary>(t.page, "Summary1", 1100, 100);
       },
       {"Title1", "Summary1"}},
      {"one that may split moves there whole too, while bands do not split",
       [](EngineTest& t) {
         t.AddBand<TkboReportTitle>(t.page, "Title1", 0, 1000);
         t.AddBand<TkboReportSummary>(t.page, "Summary1", 1100, 100)->SetAllowSplit(true);
       },
       {"Title1", "Summary1"}},
      {"a band taller than a page prints where its run starts",
       [](EngineTest& t) {
         t.AddBand<TkboReportTitle>(t.page, "Title1", 0, 100);
         t.AddBand<TkboMasterData>(t.page, "MasterData1", 200, 1100)->SetRowCount(2);
       },
       {"Title1 MasterData1", "MasterData1"}},
      {"a child of the page header stays on its page",
       [](EngineTest& t) {
         auto* header = t.AddBand<TkboPageHeader>(t.page, "PageHeader1", 0, 1000);
         header->SetChild(t.AddBand<TkboChild>(t.page, "Child1", 1100, 100));
       },
       {"PageHeader1 Child1"}},
      {"the columns of a data band are not moved one by one, but as a row",
       [](EngineTest& t) {
         t.AddBand<TkboReportTitle>(t.page, "Title1", 0, 1000);
         auto* master = t.AddBand<TkboMasterData>(t.page, "MasterData1", 1100, 100);
         master->SetRowCount(1);
         master->Columns = 2;
       },
       {"Title1", "MasterData1"}},
      {"an overlay is never tested",
       [](EngineTest& t) {
         t.AddBand<TkboOverlay>(t.page, "Overlay1", 0, 2000);
         t.AddBand<TkboReportTitle>(t.page, "Title1", 2100, 100);
       },
       {"Overlay1 Title1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    c.Setup(*this);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Output(), c.Expected);
  }
}

TEST_F(EngineTest, ObjectsAddedWhilePrintingAreFreedAfterTheBand) {
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 0, 40);
  master->SetRowCount(2);
  AddMemo(master, "Own", "own");
  int added = 0;
  report->OnBeforePrint = [&](TkboReportComponent* sender) {
    if (sender != master) return;
    master->OwnCount = int(master->Objects().size());
    AddMemo(master, QStringLiteral("Added%1").arg(++added), QStringLiteral("extra"));
  };
  EXPECT_TRUE(Run());
  // Objects without a counterpart in the template are stored whole, without
  // their names.
  int printed = 0;
  const TkboPageHandle built = pages->GetPage(0);
  for (TkboComponent* obj : built->AllObjects())
    if (auto* memo = kbo::As<TkboCustomMemoView>(obj); memo && memo->GetText().trimmed() == u"extra")
      ++printed;
  EXPECT_EQ(printed, 2);
  EXPECT_EQ(master->Objects().size(), 1);
  EXPECT_EQ(master->OwnCount, -1);
}

TEST_F(EngineTest, AListReportPlacesEachBandOnItsPages) {
  AddBand<TkboReportTitle>(page, "Title1", 0, 40);
  AddBand<TkboPageHeader>(page, "PageHeader1", 50, 30);
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 100, 20);
  master->SetDataSet(AddDataSet("Lines", 60));
  AddMemo(master, "Line", "[Line]");
  AddBand<TkboReportSummary>(page, "Summary1", 150, 50);
  EXPECT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 2);
  // Page 1: title, page header, then as many lines as fit.
  ExpectTops(Tops(0, "Title1"), {0});
  ExpectTops(Tops(0, "PageHeader1"), {40});
  Positions first, second;
  for (int i = 0; i < 48; ++i) first.push_back(70 + 20 * i);
  ASSERT_LE(70 + 20 * 48, kPageHeight);
  ASSERT_GT(70 + 20 * 49, kPageHeight);
  for (int i = 0; i < 12; ++i) second.push_back(30 + 20 * i);
  ExpectTops(Tops(0, "MasterData1"), first);
  ExpectTops(Tops(0, "Summary1"), {});
  // Page 2: the page header again, the rest of the lines, the summary.
  ExpectTops(Tops(1, "Title1"), {});
  ExpectTops(Tops(1, "PageHeader1"), {0});
  ExpectTops(Tops(1, "MasterData1"), second);
  ExpectTops(Tops(1, "Summary1"), {270});
  EXPECT_EQ(Output()[1].rfind("PageHeader1 MasterData1 Line=49 MasterData1 Line=50 ", 0), 0u);
}
