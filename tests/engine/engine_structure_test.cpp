// The band structure: group headers, data headers and footers and data
// bands of each level connected before a run, and the bands that find no
// place reported by name.
#include "tests/engine/engine_fixture.h"

namespace {

// Builds small templates, runs the engine over them and checks which bands it links, going by
// vertical position. The table test builds each template on a fresh fixture page and compares the
// reported errors, where an empty list means the run must succeed. The other tests look at the
// links left on the bands after a run and at two masters that share a position.
struct StructureCase {
  const char* Name;
  std::function<void(EngineTest&)> Setup;
  QStringList Errors;
};

// The data set is named after the band and holds one record, so the master prints once. It takes
// the fixture as an argument because the captureless table lambdas call it too.
TkboMasterData* AddMaster(EngineTest& t, const QString& name, double top) {
  auto* master = t.AddBand<TkboMasterData>(t.page, name, top, 20);
  master->SetDataSet(t.AddDataSet(name + QStringLiteral("Data"), 1));
  return master;
}

}  // namespace

TEST_F(EngineTest, BandsWithoutAPlaceInTheStructureAreReportedAndTheRunPrintsNothing) {
  const StructureCase cases[] = {
      {"a detail band without a master",
       [](EngineTest& t) { t.AddBand<TkboDetailData>(t.page, "DetailData1", 0, 20); },
       {"Incorrect band position: DetailData1"}},
      {"a subdetail band directly under a master",
       [](EngineTest& t) {
         // A master alone is not enough for a subdetail, which needs a detail band between the
         // two.
         AddMaster(t, "MasterData1", 0);
         t.AddBand<TkboSubdetailData>(t.page, "SubdetailData1", 40, 20);
       },
       {"Incorrect band position: SubdetailData1"}},
      {"a group footer without a header",
       [](EngineTest& t) {
         AddMaster(t, "MasterData1", 0);
         t.AddBand<TkboGroupFooter>(t.page, "GroupFooter1", 40, 20);
       },
       {"No group header for GroupFooter1"}},
      {"a group header with no data band after it",
       [](EngineTest& t) {
         AddMaster(t, "MasterData1", 0);
         t.AddBand<TkboGroupHeader>(t.page, "GroupHeader1", 40, 20);
       },
       {"No data band for the group GroupHeader1"}},
      {"a header after its data band and a footer before it",
       [](EngineTest& t) {
         // By position the footer comes first (0), then the master (40) and the header (80), so
         // neither has its data band on the side it needs.
         t.AddBand<TkboFooter>(t.page, "Footer1", 0, 20);
         AddMaster(t, "MasterData1", 40);
         t.AddBand<TkboHeader>(t.page, "Header1", 80, 20);
       },
       {"Unconnected header/footer Footer1", "Unconnected header/footer Header1"}},
      {"every problem of a page is reported",
       [](EngineTest& t) {
         // One bad band must not end the check: with no master on the page, all three bands are
         // reported in a single run.
         t.AddBand<TkboDetailData>(t.page, "DetailData1", 0, 20);
         t.AddBand<TkboGroupFooter>(t.page, "GroupFooter1", 40, 20);
         t.AddBand<TkboHeader>(t.page, "Header1", 80, 20);
       },
       {"Incorrect band position: DetailData1", "No group header for GroupFooter1",
        "Unconnected header/footer Header1"}},
      {"a detail under a master half a million pixels down",
       [](EngineTest& t) {
         // The links depend on which Top is greater, not on how far apart the bands lie, so large
         // coordinates must still give a master and its detail.
         AddMaster(t, "MasterData1", 500000);
         t.AddBand<TkboDetailData>(t.page, "DetailData1", 1000000, 20);
       },
       {}},
      {"a master above the page and its detail below the top",
       [](EngineTest& t) {
         // The master spans -10 to 10 and the detail starts at 5, so they overlap; -10 still sorts
         // before 5, which is enough to link them.
         AddMaster(t, "MasterData1", -10);
         t.AddBand<TkboDetailData>(t.page, "DetailData1", 5, 20);
       },
       {}},
  };
  for (const StructureCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts each case on a new report. The lambdas read t.page only when called, so they must run
    // after this.
    SetUp();
    c.Setup(*this);
    EXPECT_EQ(Run(), c.Errors.isEmpty());
    EXPECT_EQ(Errors(), c.Errors);
    if (!c.Errors.isEmpty()) {
      // A structure error stops the run before any page is made, even for bands that are placed
      // correctly.
      EXPECT_EQ(pages->Count(), 0);
    }
  }
}

// Sorted by Top, the page reads GroupHeader1, GroupHeader2, Header1, MasterData1, Footer1,
// DetailData1, SubdetailData1, DetailData2, DetailData3, GroupFooter2, GroupFooter1.
TEST_F(EngineTest, GroupsHeadersFootersAndDetailsAreConnectedToTheirDataBands) {
  // Listed out of band order: the structure follows the positions.
  auto* footer1 = AddBand<TkboGroupFooter>(page, "GroupFooter1", 200, 20);
  auto* header2 = AddBand<TkboGroupHeader>(page, "GroupHeader2", 20, 20);
  auto* header1 = AddBand<TkboGroupHeader>(page, "GroupHeader1", 0, 20);
  auto* dataHeader = AddBand<TkboHeader>(page, "Header1", 40, 20);
  TkboMasterData* master = AddMaster(*this, "MasterData1", 60);
  auto* dataFooter = AddBand<TkboFooter>(page, "Footer1", 80, 20);
  auto* detail = AddBand<TkboDetailData>(page, "DetailData1", 100, 20);
  detail->SetDataSet(AddDataSet("Details", 2));
  auto* subdetail = AddBand<TkboSubdetailData>(page, "SubdetailData1", 120, 20);
  subdetail->SetDataSet(AddDataSet("Subdetails", 2));
  // Without a dataset or rows it is connected but not printed.
  AddBand<TkboDetailData>(page, "DetailData2", 140, 20);
  auto* counted = AddBand<TkboDetailData>(page, "DetailData3", 160, 20);
  // A row count stands in for a data set: the band then runs on its own virtual data set, as the
  // last check confirms.
  counted->SetRowCount(3);
  auto* footer2 = AddBand<TkboGroupFooter>(page, "GroupFooter2", 180, 20);

  EXPECT_TRUE(Run());
  EXPECT_EQ(Errors(), QStringList());
  EXPECT_EQ(page->MasterBands(), QList<TkboBand*>{master});
  EXPECT_EQ(master->Group, header1);
  // The outermost header keeps the whole chain of nested groups, itself first, and the master
  // points only to that header.
  EXPECT_EQ(header1->SubBands(), (QList<TkboBand*>{header1, header2}));
  // Footers pair from the inside out: GroupFooter2 at 180 closes the inner group, GroupFooter1 at
  // 200 the outer one.
  EXPECT_EQ(header1->Footer, footer1);
  EXPECT_EQ(header2->Footer, footer2);
  EXPECT_EQ(master->Header, dataHeader);
  EXPECT_EQ(master->Footer, dataFooter);
  // DetailData2, with neither data set nor row count, is not in this list.
  EXPECT_EQ(master->SubBands(), (QList<TkboBand*>{detail, counted}));
  EXPECT_EQ(detail->SubBands(), QList<TkboBand*>{subdetail});
  EXPECT_EQ(counted->DataSet(), counted->VirtualDataSet());
}

TEST_F(EngineTest, MasterBandsAtTheSamePositionBothPrint) {
  auto* first = AddMaster(*this, "MasterData1", 100);
  AddMemo(first, "First", "one");
  auto* second = AddMaster(*this, "MasterData2", 100);
  AddMemo(second, "Second", "two");
  EXPECT_TRUE(Run());
  // Equal tops must not make one band replace the other; the order in which they were added
  // decides.
  EXPECT_EQ(page->MasterBands(), (QList<TkboBand*>{first, second}));
  EXPECT_EQ(Output(), (std::vector<std::string>{"MasterData1 First=one MasterData2 Second=two"}));
}
