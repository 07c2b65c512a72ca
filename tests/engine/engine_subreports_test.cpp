// Subreports: the lists of embedded pages side by side in a band, sharing
// the pages they overflow to, collected into their parent band, and
// subreports that lead back to a page that holds them.
#include <functional>

#include "model/report/kboSubreport.h"
#include "tests/engine/engine_fixture.h"

namespace {

using Pages = std::vector<std::string>;
using Positions = std::vector<double>;

}  // namespace

// Places subreports on bands, each embedding a page with its own data band, and checks where the
// printed bands land, page by page. Rows of an embedded list start at the subreport's own Left and
// Top within its band and carry on over new pages. The tests cover lists side by side, a list in
// the title, a list merged into its parent band, and embeddings that form a loop, which must fail
// the run.
class EngineSubreportsTest : public EngineTest {
 public:
  // A subreport on Band at Left, Top, embedding a new page of that name.
  TkboReportPage* AddSubreport(TkboBand* band, const QString& name, double left, double top) {
    // The subreport is called "Sub" plus the page's name, so page Inner is embedded by SubInner; a
    // later lookup relies on this.
    auto* subreport = Make<TkboSubreport>(band, QStringLiteral("Sub") + name);
    subreport->SetBounds(left, top, 200, 20);
    TkboReportPage* embedded = AddPage(name);
    subreport->SetPage(embedded);
    return embedded;
  }
};

TEST_F(EngineSubreportsTest, SubreportsSideBySideShareTheirPagesAndTheNextBandGoesUnderTheLongest) {
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 0, 50);
  master->SetRowCount(1);
  TkboReportPage* left = AddSubreport(master, "Left", 0, 0);
  TkboReportPage* right = AddSubreport(master, "Right", 300, 10);
  AddBand<TkboMasterData>(left, "LeftData", 0, 20)->SetRowCount(60);
  AddBand<TkboMasterData>(right, "RightData", 0, 20)->SetRowCount(10);
  AddBand<TkboReportSummary>(page, "Summary1", 100, 30);
  EXPECT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 2);
  // Rows are never cut, so the fraction is dropped: 52 rows of 20 fit on a page, and 60 records
  // break into 52 and 8.
  const int fit = int(277 * kb01cm / 20);
  ASSERT_EQ(fit, 52);
  ExpectPositions(Tops(0, "MasterData1"), {0});
  ExpectPositions(Tops(0, "LeftData"), Rows(0, 20, fit));
  ExpectPositions(Tops(1, "LeftData"), Rows(0, 20, 60 - fit));
  // The right list starts on the band's page, beside the left one.
  ExpectPositions(Tops(0, "RightData"), Rows(10, 20, 10));
  // The subreport's Left of 300 and Top of 10 shift all ten rows of the right list.
  ExpectPositions(Lefts(0, "RightData"), Positions(10, 300));
  ExpectPositions(Tops(1, "RightData"), {});
  // Under the left list, the one that went furthest.
  ExpectPositions(Tops(0, "Summary1"), {});
  // The 8 rows left over end at 160 on the second page. The right list ended at 210 on the first
  // page, so the summary follows the page reached first and the height second.
  ExpectPositions(Tops(1, "Summary1"), {20.0 * (60 - fit)});
}

TEST_F(EngineSubreportsTest, ASubreportInTheTitlePrintsEveryRecordOverThePages) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 30);
  TkboReportPage* embedded = AddSubreport(title, "List", 0, 0);
  // The list is far taller than its title of 30, so the rows must flow past the band's height and
  // over the page break.
  AddBand<TkboMasterData>(embedded, "ListData", 0, 20)->SetRowCount(60);
  AddBand<TkboReportSummary>(page, "Summary1", 100, 30);
  EXPECT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 2);
  const int fit = int(277 * kb01cm / 20);
  ExpectPositions(Tops(0, "ListData"), Rows(0, 20, fit));
  ExpectPositions(Tops(1, "ListData"), Rows(0, 20, 60 - fit));
  ExpectPositions(Tops(1, "Summary1"), {20.0 * (60 - fit)});
}

TEST_F(EngineSubreportsTest, ASubreportPrintedOnItsParentBecomesPartOfTheBand) {
  auto* master = AddBand<TkboMasterData>(page, "MasterData1", 0, 50);
  master->SetRowCount(2);
  TkboReportPage* embedded = AddSubreport(master, "Inner", 100, 10);
  auto* data = AddBand<TkboMasterData>(embedded, "InnerData", 0, 20);
  data->SetRowCount(2);
  AddMemo(data, "InnerText", "[Line]");
  // AddSubreport returns only the embedded page, so the subreport is found by name. This must be
  // set before the run.
  kbo::As<TkboSubreport>(master->FindObject(QStringLiteral("SubInner")))->PrintOnParent = true;
  EXPECT_TRUE(Run());
  ASSERT_EQ(pages->Count(), 1);
  // The inner list ends at 10 + 2 * 20 = 50, exactly the band's height, so the second record
  // follows at 50 without stretching.
  ExpectPositions(Tops(0, "MasterData1"), {0, 50});
  // No band of the subreport's own; its views lie in the parent band, as
  // objects of their own (stored whole, without names).
  ExpectPositions(Tops(0, "InnerData"), {});
  std::vector<std::string> printed;
  const TkboPageHandle built = pages->GetPage(0);
  // Walks only bands and their direct children, which shows that the inner memos hang on the
  // parent band itself.
  for (TkboComponent* band : built->Objects())
    for (TkboComponent* obj : band->Objects())
      if (auto* memo = kbo::As<TkboCustomMemoView>(obj))
        printed.push_back(QStringLiteral("%1 %2 %3 %4")
                              .arg(band->Name(), memo->GetText().trimmed())
                              .arg(obj->Left())
                              .arg(obj->Top())
                              .toStdString());
  // Top is the subreport's 10 plus 0 or 20 for the row, Left its 100. The line number starts again
  // at 1 for the second master record.
  EXPECT_EQ(printed, (std::vector<std::string>{"MasterData1 1 100 10", "MasterData1 2 100 30",
                                               "MasterData1 1 100 10", "MasterData1 2 100 30"}));
  // The band lets them go after each print.
  EXPECT_EQ(master->Objects().size(), 1);
}

TEST_F(EngineSubreportsTest, SubreportsThatLeadBackToAPageHoldingThemAreTemplateErrors) {
  struct Case {
    const char* Name;
    std::function<void(EngineSubreportsTest&, TkboBand*)> Setup;
    QString Error;
  };
  const Case cases[] = {
      {"a subreport embedding its own page",
       [](EngineSubreportsTest& t, TkboBand* band) {
         TkboReportPage* inner = t.AddSubreport(band, "Inner", 0, 0);
         auto* data = t.AddBand<TkboMasterData>(inner, "InnerData", 0, 20);
         data->SetRowCount(1);
         // Made directly, since AddSubreport would create a new page and a loop needs one that
         // already exists.
         auto* self = Make<TkboSubreport>(data, "SubSelf");
         self->SetPage(inner);
       },
       QStringLiteral("The subreport SubSelf prints the page Inner, which holds it")},
      {"a ring of two",
       [](EngineSubreportsTest& t, TkboBand* band) {
         // The main page embeds A, A embeds B, and B embeds A again. The error names SubBackToA,
         // the subreport that closes the ring, not SubA, which first enters it.
         TkboReportPage* a = t.AddSubreport(band, "A", 0, 0);
         auto* dataA = t.AddBand<TkboMasterData>(a, "DataA", 0, 20);
         dataA->SetRowCount(1);
         TkboReportPage* b = t.AddSubreport(dataA, "B", 0, 0);
         auto* dataB = t.AddBand<TkboMasterData>(b, "DataB", 0, 20);
         dataB->SetRowCount(1);
         Make<TkboSubreport>(dataB, "SubBackToA")->SetPage(a);
       },
       QStringLiteral("The subreport SubBackToA prints the page A, which holds it")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case needs its own report, or the pages and loops of the one before would still be
    // there.
    SetUp();
    auto* master = AddBand<TkboMasterData>(page, "MasterData1", 0, 50);
    master->SetRowCount(1);
    c.Setup(*this, master);
    // The loop must end as a reported error with a failed run, not as endless nesting.
    EXPECT_FALSE(Run());
    EXPECT_EQ(Errors(), QStringList{c.Error});
  }
}
