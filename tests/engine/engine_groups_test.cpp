// Groups over a data band: nested conditions open and close their headers
// and footers in order, footers of one-record groups may hide, line numbers
// restart in each group, and drill-down groups print their records only
// when expanded.
#include "tests/engine/data_bands_fixture.h"

namespace {

// Outer key O, inner key I: groups A(x x y) and B(y y).
const std::map<QString, QStringList> kTwoLevels = {{"O", {"A", "A", "A", "B", "B"}},
                                                   {"I", {"x", "x", "y", "y", "y"}}};

}  // namespace

// The tests share one template shape but not one report. Both fields point into the report of the
// latest SetUp, so a test that calls SetUp again must build its bands anew before it uses them.
class GroupsTest : public DataBandsTest {
 public:
  // GroupHeader1 on O and GroupHeader2 on I over MasterData1, footers
  // innermost first.
  void AddTwoLevels() {
    AddBandWithMemo<TkboGroupHeader>("GroupHeader1", 0, "G1", "[O]")->Condition = QStringLiteral("O");
    // [Line] in a group header counts the groups inside the enclosing one, not records: under A
    // the inner headers print "x 1" and "y 2", and under B the count starts again with "y 1".
    AddBandWithMemo<TkboGroupHeader>("GroupHeader2", 30, "G2", "[I] [Line]")->Condition = QStringLiteral("I");
    // The first number restarts with each inner group and the second runs through the whole
    // dataset, so the fourth record, the first of group B, prints "1 4".
    master = AddBandWithMemo<TkboMasterData>("MasterData1", 60, "M", "[Line] [Line#]");
    master->SetDataSet(AddFields("Masters", kTwoLevels));
    footer2 = AddBandWithMemo<TkboGroupFooter>("GroupFooter2", 90, "F2", "[I]");
    AddBandWithMemo<TkboGroupFooter>("GroupFooter1", 120, "F1", "[O]");
  }

  TkboMasterData* master = nullptr;
  // Kept because the tests change this footer, or recognise it by its address in an event.
  TkboGroupFooter* footer2 = nullptr;
};

TEST_F(GroupsTest, NestedGroupsCloseInnerFirstAndOpenOuterFirst) {
  const std::pair<bool, std::string> cases[] = {
      {false,
       "GroupHeader1 G1=A GroupHeader2 G2=x 1 MasterData1 M=1 1 MasterData1 M=2 2 GroupFooter2 F2=x "
       "GroupHeader2 G2=y 2 MasterData1 M=1 3 GroupFooter2 F2=y GroupFooter1 F1=A "
       "GroupHeader1 G1=B GroupHeader2 G2=y 1 MasterData1 M=1 4 MasterData1 M=2 5 GroupFooter2 F2=y "
       "GroupFooter1 F1=B"},
      // The group y of A has one record: its footer is left out.
      {true,
       "GroupHeader1 G1=A GroupHeader2 G2=x 1 MasterData1 M=1 1 MasterData1 M=2 2 GroupFooter2 F2=x "
       "GroupHeader2 G2=y 2 MasterData1 M=1 3 GroupFooter1 F1=A "
       "GroupHeader1 G1=B GroupHeader2 G2=y 1 MasterData1 M=1 4 MasterData1 M=2 5 GroupFooter2 F2=y "
       "GroupFooter1 F1=B"},
  };
  for (const auto& [hide, expected] : cases) {
    SCOPED_TRACE(hide);
    // Google Test has already called SetUp once. Calling it again gives each case an empty report;
    // otherwise AddTwoLevels would add a second set of bands with the same names.
    SetUp();
    AddTwoLevels();
    footer2->HideIfSingleDataRecord = hide;
    EXPECT_TRUE(Run());
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(Flat(), expected);
  }
}

// The exception has to come out of Run itself; a run that swallowed it and ended normally would
// fail here.
TEST_F(GroupsTest, AnErrorInAGroupFooterIsNotTakenForADatasetThatCannotStepBack) {
  AddTwoLevels();
  // The handler belongs to the report and sees other components too, so it compares the sender
  // with the template's footer. The first throw comes when group x of A closes, after two records.
  report->OnBeforePrint = [this](TkboReportComponent* sender) {
    if (sender == footer2) throw Exception(QStringLiteral("footer failed"));
  };
  EXPECT_THROW(Run(), Exception);
}

TEST_F(GroupsTest, ADrillDownGroupPrintsItsRecordsOnlyWhenExpanded) {
  struct Case {
    const char* Name;
    bool ExpandDrillDown;
    // Names of groups the user has clicked, each the header's name, a dot and the group's number.
    // A listed group takes the opposite of ExpandDrillDown: "GroupHeader1.1" opens the first group
    // when the option is off, "GroupHeader1.2" closes the second when it is on.
    QStringList State;
    std::string Expected;
  };
  // An expanded group prints header, records and footer. A collapsed one leaves only its header,
  // so its footer goes along with its records.
  const std::string a = "GroupHeader1 G1=A MasterData1 M=1 MasterData1 M=2 GroupFooter1 F1=A";
  const std::string b = "GroupHeader1 G1=B MasterData1 M=1 GroupFooter1 F1=B";
  const Case cases[] = {
      {"collapsed", false, {}, "GroupHeader1 G1=A GroupHeader1 G1=B"},
      {"the first expanded by the user", false, {"GroupHeader1.1"}, a + " GroupHeader1 G1=B"},
      {"expanded by option", true, {}, a + " " + b},
      {"the second collapsed by the user", true, {"GroupHeader1.2"}, a + " GroupHeader1 G1=B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    auto* header = AddBandWithMemo<TkboGroupHeader>("GroupHeader1", 0, "G1", "[O]");
    header->Condition = QStringLiteral("O");
    header->DrillDown = true;
    header->ExpandDrillDown = c.ExpandDrillDown;
    master = AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[Line]");
    master->SetDataSet(AddFields("Masters", {{"O", {"A", "A", "B"}}}));
    TkboGroupFooter* footer = AddBandWithMemo<TkboGroupFooter>("GroupFooter1", 60, "F1", "[O]");
    for (const QString& name : c.State) report->DrillState().Add(name);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Flat(), c.Expected);
    // The template's bands are shown as they were.
    EXPECT_TRUE(master->Visible());
    EXPECT_TRUE(footer->Visible());
  }
}

// The group number restarts under each master record, so the header's name and number alone would
// be the same for both masters. The master's name and record number in front keep the four names
// apart.
TEST_F(GroupsTest, ADrillDownNameNamesTheRecordsAboveTheGroup) {
  AddBandWithMemo<TkboMasterData>("MasterData1", 0, "M", "[Line]")->SetDataSet(AddDataSet("Masters", 2));
  auto* header = AddBandWithMemo<TkboGroupHeader>("GroupHeader1", 30, "G1", "[P]");
  header->Condition = QStringLiteral("P");
  header->DrillDown = true;
  header->ExpandDrillDown = true;
  AddBandWithMemo<TkboDetailData>("DetailData1", 60, "D", "[Line]")
      ->SetDataSet(AddFields("Details", {{"P", {"a", "b"}}}));
  EXPECT_TRUE(Run());
  EXPECT_EQ(Errors(), QStringList());
  QStringList names;
  // The handle is stored before the loop, since a temporary one inside the range expression could
  // be gone before the first pass.
  held = pages->GetPage(0);
  for (TkboComponent* obj : held->AllObjects())
    if (auto* printed = kbo::As<TkboGroupHeader>(obj)) names << printed->DrillName;
  EXPECT_EQ(names, (QStringList{"MasterData1.1.GroupHeader1.1", "MasterData1.1.GroupHeader1.2",
                                "MasterData1.2.GroupHeader1.1", "MasterData1.2.GroupHeader1.2"}));
}

TEST_F(GroupsTest, LineRestartsInEachGroupAndLineThroughRunsOn) {
  auto* header = AddBandWithMemo<TkboGroupHeader>("GroupHeader1", 0, "G1", "[O]");
  header->Condition = QStringLiteral("O");
  master = AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[Line]/[Line#]");
  master->SetDataSet(AddFields("Masters", {{"O", {"A", "A", "B", "B", "B"}}}));
  EXPECT_TRUE(Run());
  EXPECT_EQ(Flat(),
            "GroupHeader1 G1=A MasterData1 M=1/1 MasterData1 M=2/2 "
            "GroupHeader1 G1=B MasterData1 M=1/3 MasterData1 M=2/4 MasterData1 M=3/5");
}

TEST_F(GroupsTest, HeadersThatReprintOnANewPageComeBackUntilTheirGroupEnds) {
  // This band has no memo, so the output shows its bare name.
  auto* dataHeader = AddBand<TkboHeader>(page, "Header1", 0, 20);
  dataHeader->ReprintOnNewPage = true;
  auto* header = AddBandWithMemo<TkboGroupHeader>("GroupHeader1", 30, "G1", "[O]");
  header->Condition = QStringLiteral("O");
  header->ReprintOnNewPage = true;
  master = AddBandWithMemo<TkboMasterData>("MasterData1", 60, "M", "[Line]");
  // Group A fills the first page and goes on; group B starts on the second.
  QStringList keys;
  // 55 records of A, then 5 of B.
  for (int i = 0; i < 60; ++i) keys << (i < 55 ? QStringLiteral("A") : QStringLiteral("B"));
  master->SetDataSet(AddFields("Masters", {{"O", keys}}));
  AddBandWithMemo<TkboGroupFooter>("GroupFooter1", 90, "F1", "[O]");
  EXPECT_TRUE(Run());
  const std::vector<std::string> out = Output();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].rfind("Header1 GroupHeader1 G1=A MasterData1 M=1 ", 0), 0u) << out[0];
  // The number after M= is left open because it depends on how many rows fitted on the first page.
  EXPECT_EQ(out[1].rfind("Header1 GroupHeader1 G1=A MasterData1 M=", 0), 0u) << out[1];
  // Once A has closed, B opens with its own header, and its records count from 1 again.
  EXPECT_NE(out[1].find("GroupFooter1 F1=A GroupHeader1 G1=B MasterData1 M=1 "), std::string::npos);
}

// Group A sums 1+2+3 to 6 over 3 records and B sums 4+5 to 9 over 2. The running total is not
// reset between them, so it goes from 6 to 15.
TEST_F(GroupsTest, GroupFootersTotalTheirGroupAndTheSummaryTheWholeReport) {
  AddBandWithMemo<TkboGroupHeader>("GroupHeader1", 0, "G1", "[O]")->Condition = QStringLiteral("O");
  master = AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[V]");
  master->SetDataSet(
      AddFields("Masters", {{"O", {"A", "A", "A", "B", "B"}}, {"V", {"1", "2", "3", "4", "5"}}}));
  // Per group: the sum, the count and the running total that flag 2 keeps.
  AddBandWithMemo<TkboGroupFooter>(
      "GroupFooter1", 60, "F1",
      "[O] [SUM(StrToInt(<V>))] [COUNT(MasterData1)] [SUM(StrToInt(<V>), MasterData1, 2)]");
  // The same SUM in the summary covers all five records: 15, with an average of 15/5 = 3.
  AddMemo(AddBand<TkboReportSummary>(page, "Summary1", 90, 20), "S",
          "[SUM(StrToInt(<V>))] [AVG(StrToInt(<V>))]");
  // Scripts name the bands.
  report->SetScriptLanguage(QStringLiteral("PascalScript"));
  report->GetScriptText()->SetText(QStringLiteral("begin\nend."));
  ASSERT_TRUE(report->PrepareScript());
  // Both runs use the same report, without SetUp between them, so the totals must start from zero
  // in each run. In the second, the records are also walked twice; counting both passes would
  // print 30 in the summary instead of 15.
  for (const bool doublePass : {false, true}) {
    SCOPED_TRACE(doublePass ? "two passes" : "one pass");
    report->EngineOptions()->SetDoublePass(doublePass);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(Flat(),
              "GroupHeader1 G1=A MasterData1 M=1 MasterData1 M=2 MasterData1 M=3 GroupFooter1 F1=A 6 3 6 "
              "GroupHeader1 G1=B MasterData1 M=4 MasterData1 M=5 GroupFooter1 F1=B 9 2 15 Summary1 S=15 3");
  }
}
