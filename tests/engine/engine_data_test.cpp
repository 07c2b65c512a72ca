// Data bands record by record: master, detail and subdetail levels with
// their headers and footers, bands that count their own rows, filters, the
// print-when-empty rule of master bands and rows of band columns.
#include "tests/engine/data_bands_fixture.h"

// Two masters with two details each and one subdetail under every detail. Line starts again at 1
// under each new master, since the details are read again from their first record. Line# gives 1
// under both details, so it does not run on across them either.
TEST_F(DataBandsTest, EachMasterRecordPrintsItsDetailsAndTheirSubdetails) {
  AddBand<TkboHeader>(page, "Header1", 0, 20);
  AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[Line]")->SetDataSet(AddDataSet("Masters", 2));
  AddBand<TkboFooter>(page, "Footer1", 60, 20);
  AddBandWithMemo<TkboDetailData>("DetailData1", 90, "D", "[Line]")->SetDataSet(AddDataSet("Details", 2));
  AddBandWithMemo<TkboSubdetailData>("SubdetailData1", 120, "S", "[Line#]")
      ->SetDataSet(AddDataSet("Subdetails", 1));
  EXPECT_TRUE(Run());
  EXPECT_EQ(Errors(), QStringList());
  // One master's part of the output, used for both masters. The header and footer stand once,
  // around the whole run of masters.
  const std::string master = "DetailData1 D=1 SubdetailData1 S=1 DetailData1 D=2 SubdetailData1 S=1";
  EXPECT_EQ(Flat(), "Header1 MasterData1 M=1 " + master + " MasterData1 M=2 " + master + " Footer1");
}

TEST_F(DataBandsTest, ABandWithoutDatasetPrintsItsRowCount) {
  const std::pair<int, std::string> cases[] = {
      {3, "MasterData1 M=1 MasterData1 M=2 MasterData1 M=3"},
      {0, ""},
  };
  for (const auto& [rows, expected] : cases) {
    SCOPED_TRACE(rows);
    // The test framework calls SetUp once for each test, so a loop over cases calls it itself to
    // begin with a new report; otherwise the bands of the case before would still be there.
    SetUp();
    AddBand<TkboReportTitle>(page, "Title1", 0, 20);
    AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[Line]")->SetRowCount(rows);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Flat(), "Title1" + (expected.empty() ? "" : " " + expected));
  }
}

// Line counts the records that pass, not their places in the dataset: with b left out, record c
// prints as 2 and not 3. An empty filter and one of blanks alone let all three records through.
TEST_F(DataBandsTest, AFilterLeavesRecordsOutAndTheirLineNumbersWithThem) {
  const std::pair<const char*, std::string> cases[] = {
      {"", "Header1 MasterData1 M=1 a MasterData1 M=2 b MasterData1 M=3 c Footer1"},
      {"  ", "Header1 MasterData1 M=1 a MasterData1 M=2 b MasterData1 M=3 c Footer1"},
      {"<K> <> 'b'", "Header1 MasterData1 M=1 a MasterData1 M=2 c Footer1"},
      // Nothing passes: not even the header and footer print.
      {"False", ""},
  };
  for (const auto& [filter, expected] : cases) {
    SCOPED_TRACE(filter);
    SetUp();
    AddBand<TkboHeader>(page, "Header1", 0, 20);
    auto* master = AddBandWithMemo<TkboMasterData>("MasterData1", 30, "M", "[Line] [K]");
    master->SetDataSet(AddFields("Masters", {{"K", {"a", "b", "c"}}}));
    master->Filter = QString::fromLatin1(filter);
    AddBand<TkboFooter>(page, "Footer1", 60, 20);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Flat(), expected);
  }
}

TEST_F(DataBandsTest, AMasterWithoutDetailsPrintsOnlyWhenItMayPrintEmpty) {
  struct Case {
    bool PrintIfDetailEmpty;
    std::string Expected;
    int MasterDetailCalls;
  };
  const Case cases[] = {
      // The check for details asks each detail band once per master record.
      {false, "MasterData1 M=1 a DetailData1 D=1 MasterData1 M=2 c DetailData1 D=1 DetailData1 D=2", 3},
      {true,
       "MasterData1 M=1 a DetailData1 D=1 MasterData1 M=2 b MasterData1 M=3 c DetailData1 D=1 DetailData1 "
       "D=2",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PrintIfDetailEmpty);
    SetUp();
    auto* master = AddBandWithMemo<TkboMasterData>("MasterData1", 0, "M", "[Line] [K]");
    TkboUserDataSet* masters = AddFields("Masters", {{"K", {"a", "b", "c"}}});
    master->SetDataSet(masters);
    master->PrintIfDetailEmpty = c.PrintIfDetailEmpty;
    auto* detail = AddBandWithMemo<TkboDetailData>("DetailData1", 30, "D", "[Line]");
    // A record count of -1 gives the dataset no end of its own, so the handler below decides it.
    // RecNo counts from 0: under master a the end comes at RecNo 1, after one detail; under b
    // already at RecNo 0, before any.
    TkboUserDataSet* details = AddDataSet("Details", -1);
    // Record a has one detail, b none, c two.
    details->OnCheckEOF = [masters](TObject* sender, bool& eof) {
      const int counts[] = {1, 0, 2};
      eof = static_cast<TkboDataSet*>(sender)->RecNo() >= counts[masters->RecNo()];
    };
    detail->SetDataSet(details);
    report->SetScriptLanguage(QStringLiteral("PascalScript"));
    report->GetScriptText()->SetText(
        QStringLiteral("var Calls: Integer;\n"
                       "procedure Check(Sender: Variant);\nbegin\n  Calls := Calls + 1;\nend;\n"
                       "begin\nend."));
    ASSERT_TRUE(report->PrepareScript()) << report->Errors().Text().toStdString();
    detail->OnMasterDetail = QStringLiteral("Check");
    EXPECT_TRUE(Run());
    EXPECT_EQ(Flat(), c.Expected);
    // The 3 calls include the one for master b, which then prints nothing. With PrintIfDetailEmpty
    // true the answer would change nothing, so the handler is not called.
    EXPECT_EQ(report->Script()->FindLocal("Calls")->GetValue().AsInteger(), c.MasterDetailCalls);
  }
}

TEST_F(DataBandsTest, ThreeBandColumnsPrintSideBySideAndTheNextRowUnderTheLongest) {
  auto* master = AddBandWithMemo<TkboMasterData>("MasterData1", 0, "M", "[Line]");
  master->SetDataSet(AddFields("Masters", {{"Tall", {"0", "0", "1", "0", "0", "0", "0"}}}));
  master->Columns = 3;
  master->ColumnWidth = 200;
  master->ColumnGap = 10;
  // The third record is twice as high.
  report->OnBeforePrint = [this, master](TkboReportComponent* sender) {
    // The height is set for every record, not just the tall one: the same band prints them all,
    // and record 4 would otherwise stay 40 high.
    if (sender == master) master->SetHeight(report->Calc(QStringLiteral("Tall")).AsString() == "1" ? 40 : 20);
  };
  AddBand<TkboFooter>(page, "Footer1", 30, 20);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Flat(),
            "MasterData1 M=1 MasterData1 M=2 MasterData1 M=3 MasterData1 M=4 MasterData1 M=5 MasterData1 M=6 "
            "MasterData1 M=7 Footer1");
  // Records 1 to 3 start at 0 and the tallest is 40, so 4 to 6 start at 40; these are 20 high, so
  // 7 starts at 60 and the footer at 60 + 20 = 80.
  EXPECT_EQ(Tops(0, "MasterData1"), (std::vector<double>{0, 0, 0, 40, 40, 40, 60}));
  std::vector<double> lefts;
  held = pages->GetPage(0);
  for (TkboComponent* obj : held->AllObjects())
    if (obj->Name() == "MasterData1") lefts.push_back(obj->Left());
  // Each column starts ColumnWidth + ColumnGap = 210 px after the one before it.
  EXPECT_EQ(lefts, (std::vector<double>{0, 210, 420, 0, 210, 420, 0}));
  EXPECT_EQ(Tops(0, "Footer1"), std::vector<double>{80});
}
