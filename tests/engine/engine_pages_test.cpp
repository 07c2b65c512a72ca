// Page and column flow: lists over several pages with their headers and
// footers, page columns, the summary, overlays, pages that print on the
// previous one, and page layouts no band could ever fit on.
#include <functional>

#include "tests/engine/engine_fixture.h"

namespace {

using Pages = std::vector<std::string>;
using Positions = std::vector<double>;

}  // namespace

// Adds to the engine tests a one-call list: a data band with its own data set and a memo that
// shows the record's line number.
class EnginePagesTest : public EngineTest {
 public:
  // Each line is 20 px high, the step the expected positions below count in. The data set and the
  // memo take their names from the band, so the output shows a record as "MasterData1Line=95". The
  // band is returned so that a test can set more on it.
  TkboMasterData* AddList(TkboReportPage* on, const QString& name, double top, int count) {
    auto* master = AddBand<TkboMasterData>(on, name, top, 20);
    master->SetDataSet(AddDataSet(name + QStringLiteral("Lines"), count));
    AddMemo(master, name + QStringLiteral("Line"), QStringLiteral("[Line]"));
    return master;
  }
};

// The title prints once, above the page header, so the first page has 70 px taken before its first
// line and the later ones only 30. That gives 46 + 48 + 26 = 120 lines, and the summary follows
// the last one at 30 + 26 * 20 = 550.
TEST_F(EnginePagesTest, AListOfAHundredAndTwentyRecordsRepeatsItsHeadersOnThreePages) {
  AddBand<TkboReportTitle>(page, "Title1", 0, 40);
  AddBand<TkboPageHeader>(page, "PageHeader1", 50, 30);
  AddList(page, "MasterData1", 100, 120);
  AddBand<TkboReportSummary>(page, "Summary1", 150, 50);
  AddBand<TkboPageFooter>(page, "PageFooter1", 250, 40);
  EXPECT_TRUE(Run());
  // Stops the test here on a wrong count, since the code below reads pages by index up to 2.
  ASSERT_EQ(pages->Count(), 3);
  // Room for lines: the page less the footer and what is above them.
  const double footer = kPageHeight - 40;
  // The line counts in the table hold only for this page height; these two checks fail first if it
  // changes.
  ASSERT_EQ(int((footer - 70) / 20), 46);
  ASSERT_EQ(int((footer - 30) / 20), 48);
  struct Expected {
    Positions Title, Header, Lines, Summary, Footer;
  };
  // One row for each page, with the tops of each band on it; an empty list means the band must not
  // print there.
  const Expected expected[] = {
      {{0}, {40}, Rows(70, 20, 46), {}, {footer}},
      {{}, {0}, Rows(30, 20, 48), {}, {footer}},
      {{}, {0}, Rows(30, 20, 26), {30 + 26 * 20}, {footer}},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectPositions(Tops(i, "Title1"), expected[i].Title);
    ExpectPositions(Tops(i, "PageHeader1"), expected[i].Header);
    ExpectPositions(Tops(i, "MasterData1"), expected[i].Lines);
    ExpectPositions(Tops(i, "Summary1"), expected[i].Summary);
    ExpectPositions(Tops(i, "PageFooter1"), expected[i].Footer);
  }
  // The first two pages hold 46 + 48 = 94 records, so the third goes on with 95. Searching back
  // from position 0 matches only at the very start of the text.
  EXPECT_EQ(Output()[2].rfind("PageHeader1 MasterData1 MasterData1Line=95 ", 0), 0u);
}

// Two bands of 600 px cannot share a page, so each case gives two pages, one that is the first and
// one that is the last.
TEST_F(EnginePagesTest, PageHeadersAndFootersPrintOnTheFirstAndLastPageByTheirFlags) {
  struct Case {
    const char* Name;
    bool HeaderOnFirst, FooterOnFirst, FooterOnLast;
    Pages Expected;
  };
  const Case cases[] = {
      {"on every page",
       true,
       true,
       true,
       {"PageHeader1 MasterData1 PageFooter1", "PageHeader1 MasterData1 PageFooter1"}},
      {"not on the first page", false, false, true, {"MasterData1", "PageHeader1 MasterData1 PageFooter1"}},
      {"footer not on the last page",
       true,
       true,
       false,
       {"PageHeader1 MasterData1 PageFooter1", "PageHeader1 MasterData1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts each case anew, so that the bands and flags of the case before do not show up in its
    // output.
    SetUp();
    auto* header = AddBand<TkboPageHeader>(page, "PageHeader1", 0, 30);
    header->PrintOnFirstPage = c.HeaderOnFirst;
    auto* master = AddBand<TkboMasterData>(page, "MasterData1", 100, 600);
    master->SetRowCount(2);
    auto* footer = AddBand<TkboPageFooter>(page, "PageFooter1", 800, 40);
    footer->PrintOnFirstPage = c.FooterOnFirst;
    footer->PrintOnLastPage = c.FooterOnLast;
    EXPECT_TRUE(Run());
    EXPECT_EQ(Output(), c.Expected);
  }
}

// The output lists bands in the order they were printed, which is what tells under from over. The
// overlay lands at the page's top either way, though it is designed at 200.
TEST_F(EnginePagesTest, AnOverlayPrintsUnderOrOverEverythingElse) {
  for (bool onTop : {false, true}) {
    SCOPED_TRACE(onTop);
    SetUp();
    AddBand<TkboPageHeader>(page, "PageHeader1", 0, 30);
    AddBand<TkboReportTitle>(page, "Title1", 50, 40);
    AddBand<TkboPageFooter>(page, "PageFooter1", 100, 20);
    AddBand<TkboOverlay>(page, "Overlay1", 200, 300)->PrintOnTop = onTop;
    EXPECT_TRUE(Run());
    EXPECT_EQ(Output(), Pages{onTop ? "Title1 PageHeader1 PageFooter1 Overlay1"
                                    : "Overlay1 Title1 PageHeader1 PageFooter1"});
    ExpectPositions(Tops(0, "Overlay1"), {0});
  }
}

// Lines fill the first column to the bottom, then the second, and only then a new page: 110
// records make 49 + 49 on the first page and 12 on the next.
TEST_F(EnginePagesTest, TwoPageColumnsRepeatTheColumnHeaderAndPutTheFooterUnderEachColumn) {
  page->SetColumns(2);
  AddBand<TkboPageHeader>(page, "PageHeader1", 0, 30);
  AddBand<TkboColumnHeader>(page, "ColumnHeader1", 50, 20);
  AddList(page, "MasterData1", 100, 110);
  AddBand<TkboColumnFooter>(page, "ColumnFooter1", 150, 10);
  EXPECT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 2);
  // The lines that fit under the headers, above the column footer.
  const int perColumn = int((kPageHeight - 10 - 50) / 20);
  ASSERT_EQ(perColumn, 49);
  // The 190 mm between the margins split into two columns of 95 mm; kb01cm turns millimetres into
  // pixels.
  const double second = 95 * kb01cm;
  ExpectPositions(Tops(0, "PageHeader1"), {0});
  ExpectPositions(Lefts(0, "ColumnHeader1"), {0, second});
  ExpectPositions(Tops(0, "ColumnHeader1"), {30, 30});
  Positions lines = Rows(50, 20, perColumn);
  // The second column repeats the tops of the first. They are copied first because a vector must
  // not insert a range of its own elements into itself.
  const Positions again = lines;
  lines.insert(lines.end(), again.begin(), again.end());
  ExpectPositions(Tops(0, "MasterData1"), lines);
  // The resize fills only the added half with the second column's left; the first half keeps its
  // zeros.
  Positions lefts(perColumn, 0);
  lefts.resize(2 * perColumn, second);
  ExpectPositions(Lefts(0, "MasterData1"), lefts);
  // Right under the last line of each column, not at the page's foot.
  ExpectPositions(Tops(0, "ColumnFooter1"), {50 + 20.0 * perColumn, 50 + 20.0 * perColumn});
  ExpectPositions(Lefts(0, "ColumnFooter1"), {0, second});
  ExpectPositions(Tops(1, "MasterData1"), Rows(50, 20, 12));
  // A single footer: the 12 lines left end in the first column, so the second is never begun on
  // this page.
  ExpectPositions(Tops(1, "ColumnFooter1"), {50 + 20 * 12});
}

// Three columns but only two positions: the third takes the place it would have among equal
// columns, two thirds of 190 mm, while the given 50 mm is kept for the second.
TEST_F(EnginePagesTest, ColumnPositionsLeftOutFallBackToEqualColumns) {
  page->SetColumns(3);
  page->ColumnPositions()->Clear();
  page->ColumnPositions()->Add(QStringLiteral("0"));
  page->ColumnPositions()->Add(QStringLiteral("50"));
  AddBand<TkboColumnHeader>(page, "ColumnHeader1", 0, 20);
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 100, 600);
  // One band of 600 px fits in a column, so six records fill three columns on each of two pages.
  master->SetRowCount(6);
  EXPECT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 2);
  ExpectPositions(Lefts(0, "ColumnHeader1"), {0, 50 * kb01cm, 190.0 / 3 * 2 * kb01cm});
  ExpectPositions(Lefts(1, "MasterData1"), {0, 50 * kb01cm, 190.0 / 3 * 2 * kb01cm});
}

// Such a layout fails the run before any page is prepared, with one message that names the page.
TEST_F(EnginePagesTest, PageLayoutsWithoutRoomAreTemplateErrors) {
  struct Case {
    const char* Name;
    std::function<void(TkboReportPage*)> Setup;
    QString Error;
  };
  const Case cases[] = {
      {"margins as high as the paper", [](TkboReportPage* p) { p->TopMargin = p->BottomMargin = 150; },
       QStringLiteral("Page1: the margins leave no room to print on")},
      {"margins as wide as the paper", [](TkboReportPage* p) { p->LeftMargin = 210; },
       QStringLiteral("Page1: the margins leave no room to print on")},
      {"a column position that is no number",
       [](TkboReportPage* p) {
         p->SetColumns(2);
         p->ColumnPositions()->Clear();
         p->ColumnPositions()->Add(QStringLiteral("0"));
         p->ColumnPositions()->Add(QStringLiteral("abc"));
       },
       QStringLiteral("Page1: the column position \"abc\" is not a number")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    // The page is passed in after SetUp, so the change lands on the page this case runs with.
    c.Setup(page);
    // Even a band that may split does not get past the check.
    AddList(page, "MasterData1", 0, 3)->SetAllowSplit(true);
    EXPECT_FALSE(Run());
    // Comparing the whole list also shows that the error is reported once, not again for each of
    // the three records.
    EXPECT_EQ(Errors(), QStringList{c.Error});
    EXPECT_EQ(pages->Count(), 0);
  }
}

// The second report page starts at 100, right under the first title. When that title takes 1000
// px, another 100 no longer fit, and the page starts on a sheet of its own at 0.
TEST_F(EnginePagesTest, APageOnThePreviousPageGoesOnUnderItsLastBand) {
  struct Case {
    const char* Name;
    double FirstHeight;
    Pages Expected;
    double Title2Top;
  };
  const Case cases[] = {
      {"under the last band", 100, {"Title1 Title2 Summary2"}, 100},
      {"a title that does not fit starts a new page", 1000, {"Title1", "Title2 Summary2"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    AddBand<TkboReportTitle>(page, "Title1", 0, c.FirstHeight);
    TkboReportPage* next = AddPage(QStringLiteral("Page2"));
    next->PrintOnPreviousPage = true;
    AddBand<TkboReportTitle>(next, "Title2", 0, 100);
    AddBand<TkboReportSummary>(next, "Summary2", 200, 20);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Output(), c.Expected);
    // Title2 is on the last prepared page in both cases: the only one in the first, the second one
    // in the other.
    ExpectPositions(Tops(pages->Count() - 1, "Title2"), {c.Title2Top});
  }
}

TEST_F(EnginePagesTest, AHeaderRepeatedOnEveryPageThatDoesNotFitEndsTheRun) {
  // The page header and the column header fill more than a page: each new
  // page shows both again, and they never fit.
  AddBand<TkboPageHeader>(page, "PageHeader1", 0, 600);
  // With the page header's 600 px above it, this one would end at 1200, past the bottom of any
  // page.
  AddBand<TkboColumnHeader>(page, "ColumnHeader1", 700, 600);
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 1400, 20);
  master->SetRowCount(3);
  EXPECT_TRUE(Run());
  // The column header moves to a new page once and then prints although it does not fit. No room
  // is left for the records, so each of the three takes a further page, five in all.
  EXPECT_EQ(Output(),
            (Pages{"PageHeader1", "PageHeader1 ColumnHeader1", "PageHeader1 ColumnHeader1 MasterData1",
                   "PageHeader1 ColumnHeader1 MasterData1", "PageHeader1 ColumnHeader1 MasterData1"}));
}

// The second record needs a new page in both runs; only the setting in force at that break decides
// whether the header comes again.
TEST_F(EnginePagesTest, ARepeatedDataHeaderPrintsOnEachNewPageButNotWhileCrossPaging) {
  for (bool crossPaging : {false, true}) {
    SCOPED_TRACE(crossPaging);
    SetUp();
    auto* header = AddBand<TkboHeader>(page, "Header1", 0, 30);
    header->ReprintOnNewPage = true;
    auto* master = AddBand<TkboMasterData>(page, "MasterData1", 100, 600);
    master->SetRowCount(2);
    // Cross paging is switched during the run, just before the first record prints, so it is in
    // force when the second one breaks the page. The header has printed by then and shows on the
    // first page either way.
    report->OnBeforePrint = [&](TkboReportComponent* sender) {
      if (sender == master && master->LineN == 1) engine->SetCrossPaging(crossPaging);
    };
    EXPECT_TRUE(Run());
    const Pages expected = crossPaging ? Pages{"Header1 MasterData1", "MasterData1"}
                                       : Pages{"Header1 MasterData1", "Header1 MasterData1"};
    EXPECT_EQ(Output(), expected);
  }
}

TEST_F(EnginePagesTest, EachPageOfAnEndlessPageTakesThePaperItWasFilledTo) {
  page->EndlessHeight = true;
  AddBand<TkboReportTitle>(page, "Title1", 0, 50);
  // The first record stays under the title; each later one starts a page, which gives three pages
  // from three records.
  AddList(page, "MasterData1", 100, 3)->SetStartNewPage(true);
  ASSERT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 3);
  // The title and a line, then a line on each page; 20 mm of margins.
  const double heights[] = {70, 20, 20};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TkboPageHandle prepared = pages->GetPage(i);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->PaperSize(), 256);
    EXPECT_NEAR(prepared->PaperWidth(), 210, 1e-6);
    // The filled height is in pixels and the paper in millimetres, so it is divided by kb01cm
    // before the 20 mm of margins are added.
    EXPECT_NEAR(prepared->PaperHeight(), heights[i] / kb01cm + 20, 1e-6);
  }
}
