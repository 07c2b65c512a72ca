// Totals in a run: a page footer and a summary over the master band of a
// user dataset, in one and in two passes, over several pages, through a
// report variable, with hidden bands and Null values; the calls a template
// may get wrong; and the list's resets, undo and keep blocks.
#include "engine/kboAggregateScan.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "platform/kernel/kboStringList.h"
#include "tests/engine/engine_fixture.h"
#include "tests/exception_message.h"

namespace {

using Pages = std::vector<std::string>;

// A report of the records of Orders, whose field Amount holds Values, one
// master band per record; page footer and summary hold the memos given.
class AggregateTest : public EngineTest {
 public:
  // Builds the report each test starts from and must run before Put, since it creates the bands
  // that the memos go on. The dataset gets one record per value, so an empty list gives a dataset
  // of no records.
  void MakeReport(std::vector<Variant> values, double bandHeight = 20) {
    amounts = std::move(values);
    orders = AddDataSet(QStringLiteral("Orders"), int(amounts.size()));
    TStringList fields;
    fields.Add(QStringLiteral("Amount"));
    orders->SetFields(&fields);
    // The values are read from amounts by record number each time the engine asks for the field,
    // so amounts has to keep its contents through the run. Another field name, or a record number
    // past the end, leaves the value as it came in.
    orders->OnGetValue = [this](const QString& name, Variant& value) {
      if (name == QLatin1String("Amount") && orders->RecNo() < int(amounts.size()))
        value = amounts[size_t(orders->RecNo())];
    };
    report->DataSets()->Add(orders);
    master = AddBand<TkboMasterData>(page, "MasterData1", 100, bandHeight);
    master->SetDataSet(orders);
    AddMemo(master, "Amount", "[Orders.\"Amount\"]");
    summary = AddBand<TkboReportSummary>(page, "Summary1", 200, 20);
    footer = AddBand<TkboPageFooter>(page, "PageFooter1", 300, 20);
    // Scripts name the bands.
    report->SetScriptLanguage(QStringLiteral("PascalScript"));
    report->GetScriptText()->SetText(QStringLiteral("begin\nend."));
    // A failed ASSERT returns from this helper only; the calling test goes on after it.
    ASSERT_TRUE(report->PrepareScript()) << report->Errors().Text().toStdString();
  }
  TkboMemoView* Put(TkboBand* on, const char* name, const char* text) {
    TkboMemoView* memo = AddMemo(on, QString::fromLatin1(name), QString::fromUtf8(text));
    // The left edge follows from the number of objects on the band, so memos put one after another
    // stand side by side instead of on top of each other.
    memo->SetBounds(on->Objects().size() * 100, 0, 100, 20);
    return memo;
  }
  // The memos of that name on every page, "Name=text" each.
  std::vector<std::string> Shown(const QString& name) {
    // A page without a memo of that name adds no entry, so the result can be shorter than the page
    // count. Tests use this to check on how many pages a band was printed.
    std::vector<std::string> shown;
    for (int i = 0; i < pages->Count(); ++i)
      if (auto* memo = kbo::As<TkboCustomMemoView>(Printed(i, name)))
        shown.push_back((name + u'=' + memo->GetText().trimmed()).toStdString());
    return shown;
  }

  // Indexed by the record number of orders; a Null entry is a record without a value.
  std::vector<Variant> amounts;
  TkboUserDataSet* orders = nullptr;
  TkboMasterData* master = nullptr;
  TkboReportSummary* summary = nullptr;
  TkboPageFooter* footer = nullptr;
};

}  // namespace

TEST_F(AggregateTest, ASummaryAndAPageFooterTotalTheMasterBandInOneAndTwoPasses) {
  MakeReport({Variant(1), Variant(2), Variant(3)});
  Put(summary, "Sum", "[SUM(<Orders.\"Amount\">, MasterData1)]");
  Put(summary, "Avg", "[AVG(<Orders.\"Amount\">,MasterData1)]");
  Put(summary, "Count", "[COUNT(MasterData1)]");
  Put(summary, "Min", "[MIN(<Orders.\"Amount\">)]");
  Put(summary, "Max", "[ MAX( <Orders.\"Amount\"> ) ]");
  // A condition that holds counts 1.
  Put(summary, "Above1", "[SUM(<Orders.\"Amount\"> > 1)]");
  Put(footer, "PageSum", "[SUM(<Orders.\"Amount\">)]");
  const Pages expected = {
      "MasterData1 Amount=1 MasterData1 Amount=2 MasterData1 Amount=3 "
      "Summary1 Sum=6 Avg=2 Count=3 Min=1 Max=3 Above1=2 PageFooter1 PageSum=6"};
  // Both runs use the same report and expect the same output. Totals left over from a first pass
  // or from the run before would show here, for example as Sum=12 instead of 6.
  for (const bool doublePass : {false, true}) {
    SCOPED_TRACE(doublePass ? "two passes" : "one pass");
    report->EngineOptions()->SetDoublePass(doublePass);
    EXPECT_TRUE(Run()) << Errors().join(u'\n').toStdString();
    EXPECT_EQ(Output(), expected);
  }
}

TEST_F(AggregateTest, NullIsSkippedAndAnAverageCountsOnlyValues) {
  MakeReport({Variant(1), Null(), Variant(3)});
  // The Null has to reach the totals as Null. Taken as 0, it would make the average 4 / 3 and the
  // minimum 0, where 2 and 1 are expected.
  report->EngineOptions()->SetConvertNulls(false);
  Put(summary, "Sum", "[SUM(<Orders.\"Amount\">)]");
  Put(summary, "Avg", "[AVG(<Orders.\"Amount\">)]");
  Put(summary, "Count", "[COUNT(MasterData1)]");
  Put(summary, "Min", "[MIN(<Orders.\"Amount\">)]");
  EXPECT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Shown("Sum"), (Pages{"Sum=4"}));
  EXPECT_EQ(Shown("Avg"), (Pages{"Avg=2"}));
  EXPECT_EQ(Shown("Count"), (Pages{"Count=3"}));
  EXPECT_EQ(Shown("Min"), (Pages{"Min=1"}));
}

TEST_F(AggregateTest, PageFootersTotalTheirPageAndARunningTotalRunsOnInBothPasses) {
  // Three records fill a page.
  const double pageHeight = 277 * kb01cm;
  // The 20 taken off is the page footer. Three bands fill 3 / 3.5 of the remaining height and a
  // fourth would need 4 / 3.5, so seven records fall on three pages as 3, 3 and 1. The half band
  // left over absorbs small differences in the layout.
  MakeReport({Variant(1), Variant(2), Variant(3), Variant(4), Variant(5), Variant(6), Variant(7)},
             (pageHeight - 20) / 3.5);
  Put(footer, "PageSum", "[SUM(<Orders.\"Amount\">)]");
  // Flag 2 keeps the total when the footer is reset after a page: 6, then 6 + 15 = 21, then 21 + 7
  // = 28. A second pass must still start from zero, or its first page would show 34.
  Put(footer, "Running", "[SUM(<Orders.\"Amount\">, MasterData1, 2)]");
  Put(footer, "PageCount", "[COUNT(MasterData1)]");
  Put(summary, "Total", "[SUM(<Orders.\"Amount\">)]");
  for (const bool doublePass : {false, true}) {
    SCOPED_TRACE(doublePass ? "two passes" : "one pass");
    report->EngineOptions()->SetDoublePass(doublePass);
    EXPECT_TRUE(Run()) << Errors().join(u'\n').toStdString();
    EXPECT_EQ(Shown("PageSum"), (Pages{"PageSum=6", "PageSum=15", "PageSum=7"}));
    EXPECT_EQ(Shown("Running"), (Pages{"Running=6", "Running=21", "Running=28"}));
    EXPECT_EQ(Shown("PageCount"), (Pages{"PageCount=3", "PageCount=3", "PageCount=1"}));
    EXPECT_EQ(Shown("Total"), (Pages{"Total=28"}));
  }
}

TEST_F(AggregateTest, APageFooterLeftOffItsPageCarriesItsTotalOver) {
  const double pageHeight = 277 * kb01cm;
  MakeReport({Variant(1), Variant(2), Variant(3), Variant(4)}, (pageHeight - 20) / 3.5);
  // Page one holds 1, 2 and 3 but prints no footer, so its 6 is not reset. Page two adds 4 and
  // shows 10, the only entry expected.
  footer->PrintOnFirstPage = false;
  Put(footer, "PageSum", "[SUM(<Orders.\"Amount\">)]");
  EXPECT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Shown("PageSum"), (Pages{"PageSum=10"}));
}

TEST_F(AggregateTest, AHiddenBandCountsOnlyWithFlagOne) {
  MakeReport({Variant(1), Variant(2), Variant(3)});
  // The records are still run through while the band prints nothing, which is why the expected
  // output has no MasterData1 and only the calls with flag 1 see the three records.
  master->SetVisible(false);
  Put(summary, "Count", "[COUNT(MasterData1)]");
  Put(summary, "Invisible", "[COUNT(MasterData1, 1)]");
  Put(summary, "Sum", "[SUM(<Orders.\"Amount\">, MasterData1, 1)]");
  EXPECT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Output(), (Pages{"Summary1 Count=0 Invisible=3 Sum=6 PageFooter1"}));
}

TEST_F(AggregateTest, TheChildBandsOfAFooterAreScannedWithIt) {
  MakeReport({Variant(4), Variant(5)});
  auto* child = AddBand<TkboChild>(page, "Child1", 250, 20);
  // This link is what gets the call in Child1 an item: the child band is neither a footer nor a
  // summary itself.
  summary->SetChild(child);
  Put(child, "ChildSum", "[SUM(<Orders.\"Amount\">)]");
  EXPECT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Shown("ChildSum"), (Pages{"ChildSum=9"}));
}

TEST_F(AggregateTest, AnAggregateInAReportVariableTotalsForTheBandThatPrintsIt) {
  MakeReport({Variant(2), Variant(5)});
  report->Variables()->SetVariable(QStringLiteral("Total"), QStringLiteral("SUM(<Orders.\"Amount\">)"));
  Put(summary, "Total", "[Total]");
  EXPECT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Shown("Total"), (Pages{"Total=7"}));
}

TEST_F(AggregateTest, CallsOutsideFootersAndSummariesOrInPlainTextFindNoItem) {
  MakeReport({Variant(1), Variant(2)});
  auto* header = AddBand<TkboPageHeader>(page, "PageHeader1", 0, 20);
  Put(header, "InHeader", "[COUNT(MasterData1)]");
  Put(master, "InData", "[COUNT(MasterData1)]");
  TkboMemoView* plain = Put(summary, "Plain", "[COUNT(MasterData1)]");
  plain->SetAllowExpressions(false);
  EXPECT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  // Null shows as nothing.
  EXPECT_EQ(Shown("InHeader"), (Pages{"InHeader="}));
  EXPECT_EQ(Shown("Plain"), (Pages{"Plain=[COUNT(MasterData1)]"}));
  // None of the three calls may create an item, including the one in the data band, whose printed
  // text is not checked.
  EXPECT_EQ(engine->Aggregates().Count(), 0);
}

TEST_F(AggregateTest, AVariableThatRefersToItselfEndsTheScan) {
  MakeReport({Variant(1)});
  report->Variables()->SetVariable(QStringLiteral("Ping"), QStringLiteral("Pong + SUM(<Orders.\"Amount\">)"));
  report->Variables()->SetVariable(QStringLiteral("Pong"), QStringLiteral("Ping"));
  Put(summary, "Loop", "[Ping]");
  // The run may end in an exception or not; either way the items made by the scan remain in the
  // list and are checked below.
  try {
    Run();
  } catch (const Exception&) {
    // Evaluating the loop is the script's concern; the scan found the call.
  }
  ASSERT_EQ(engine->Aggregates().Count(), 1);
  EXPECT_EQ(engine->Aggregates().Items(0).CallText, QStringLiteral("SUM(<Orders.\"Amount\">)"));
}

TEST_F(AggregateTest, AMalformedCallIsATemplateErrorNamingItsTextObject) {
  // The last two cases differ in kind: Amount is a memo on the master band, while Summary1 is a
  // band but not a data band.
  const std::pair<const char*, const char*> cases[] = {
      {"[SUM(<Orders.\"Amount\">, MasterData1, x)]",
       "Bad: the flags \"x\" of SUM(<Orders.\"Amount\">, MasterData1, x) are no whole number"},
      {"[SUM(<Orders.\"Amount\">, MasterData1, 1, 2)]",
       "Bad: SUM(<Orders.\"Amount\">, MasterData1, 1, 2) has more than three arguments"},
      {"[COUNT(Amount)]", "Bad: COUNT(Amount) names Amount, which is no data band"},
      {"[COUNT(Summary1)]", "Bad: COUNT(Summary1) names Summary1, which is no data band"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    // Each case needs a fresh report, as the faulty memo of the case before would otherwise still
    // be in the template.
    SetUp();
    MakeReport({Variant(1)});
    Put(summary, "Bad", text);
    EXPECT_EQ(MessageOf<EkboAggregateError>([&] { Run(); }).toStdString(), message);
    EXPECT_FALSE(engine->Running());
  }
}

// The list as the flow and group output drive it: group footers reset,
// records undone, blocks kept apart from the page footer's total.
TEST_F(AggregateTest, GroupFootersRestartUnlessRunningAndKeptBlocksCountOnTheNextPage) {
  MakeReport({Variant(1)});
  auto* group = AddBand<TkboGroupHeader>(page, "GroupHeader1", 50, 20);
  auto* groupFooter = AddBand<TkboGroupFooter>(page, "GroupFooter1", 150, 20);
  Put(groupFooter, "PerGroup", "[COUNT(MasterData1)]");
  Put(groupFooter, "Running", "[COUNT(MasterData1, 2)]");
  Put(footer, "PerPage", "[COUNT(MasterData1)]");
  Put(summary, "All", "[COUNT(MasterData1)]");
  // The run creates the items and links the master band to its group. After that the test clears
  // the values and drives the list by hand.
  ASSERT_TRUE(Run()) << Errors().join(u'\n').toStdString();
  ASSERT_EQ(master->Group, group);
  TkboAggregateList& list = engine->Aggregates();
  ASSERT_EQ(list.Count(), 4);
  list.ClearValues();
  // An item is found by its band, column, function, expression, data band and flags together.
  // COUNT has no expression, hence the empty string.
  const auto count = [&](TkboBand* band, int flags = 0) {
    return list.GetValue(band, 0, QStringLiteral("COUNT"), QString(), master, flags).AsInteger();
  };
  list.AddValue(master, 0);
  list.AddValue(master, 0);
  // Two records are counted so far. The reset takes the plain group footer count to 0 and leaves
  // the running one at 2, so the next record makes them 1 and 3.
  list.ResetBand(groupFooter);
  list.AddValue(master, 0);
  EXPECT_EQ(count(groupFooter), 1);
  EXPECT_EQ(count(groupFooter, 2), 3);
  EXPECT_EQ(count(summary), 3);
  // Takes back the last record in the items of the other bands too: summary and page footer both
  // go from 3 to 2.
  list.Rollback(master);
  EXPECT_EQ(count(summary), 2);
  EXPECT_EQ(count(footer), 2);

  // A block that moves to the next page counts on the next page only.
  list.StartKeep();
  list.AddValue(master, 0);
  EXPECT_EQ(count(footer), 2);
  EXPECT_EQ(count(summary), 3);
  // The reset has to come between StartKeep and EndKeep, as at a page break inside a block. It
  // drops the 2 of the old page, and EndKeep then adds the kept record to 0. With EndKeep first,
  // the reset would wipe out the kept record as well.
  list.ResetBand(footer);
  list.EndKeep();
  EXPECT_EQ(count(footer), 1);
  // No item answers another band, function or flag.
  EXPECT_TRUE(list.GetValue(group, 0, QStringLiteral("COUNT"), QString(), master, 0).IsNull());
  EXPECT_TRUE(list.GetValue(footer, 0, QStringLiteral("SUM"), QString(), master, 0).IsNull());
  EXPECT_TRUE(list.GetValue(footer, 0, QStringLiteral("COUNT"), QString(), master, 1).IsNull());
}
