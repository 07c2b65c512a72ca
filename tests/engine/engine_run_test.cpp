// Runs and passes: the checks of the template, the walk over pages, copies
// and datasets, the two passes, and the end of a run on every path.
#include <cmath>

#include "platform/values/kboSysUtils.h"
#include "tests/engine/engine_fixture.h"
#include "tests/exception_message.h"

namespace {

using Pages = std::vector<std::string>;

}  // namespace

// The fixture's Run walks the template into the store, and Output gives one string per prepared
// page: the bands in print order, each followed by its memos as Name=Text. The expressions in
// brackets are already evaluated there, so "Page [Page#]" comes back as "Page 1".
TEST_F(EngineTest, AOnePageReportWithTitleAndPageFooterIsPreparedIntoTheStore) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 40);
  AddMemo(title, "TitleText", "Sales");
  auto* footer = AddBand<TkboPageFooter>(page, "Footer1", 200, 30);
  AddMemo(footer, "PageNo", "Page [Page#]");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Output(), (Pages{"Title1 TitleText=Sales Footer1 PageNo=Page 1"}));
  // The title at the top, the footer at the bottom of the printable area.
  EXPECT_DOUBLE_EQ(Printed(0, "Title1")->Top(), 0);
  // The footer's designed Top of 200 plays no part. It is moved so that its height of 30 ends at
  // the bottom of the 277 mm left of the 297 mm sheet after two margins of 10 mm.
  EXPECT_NEAR(Printed(0, "Footer1")->Top(), (297 - 20) * kb01cm - 30, 1e-6);
  EXPECT_FALSE(engine->Running());
  // Unlike Running, this mark can still be read after the run has ended.
  EXPECT_TRUE(engine->TitleAtTop());
}

// "Date" is the day the run started and "Time" its time of day alone, so a
// footer "[Date] [Time]" shows the day once.
TEST_F(EngineTest, DateAndTimeOfTheRunAreTheDayAndTheTimeOfDay) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 40);
  AddMemo(title, "Stamp", "[Date] [Time]");
  // The run is bracketed by two clock readings, so its start can be checked without knowing the
  // exact moment.
  const TDateTime before = Now();
  ASSERT_TRUE(Run());
  const TDateTime after = Now();
  const double date = report->Calc("Date").AsDouble();
  const double time = report->Calc("Time").AsDouble();
  // The value is a bare fraction of a day, yet it keeps the date type.
  EXPECT_EQ(report->Calc("Time").VType(), varDate);
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 1);
  EXPECT_EQ(date, std::trunc(date));
  // Day and time of day must add up to the one moment the run started. The slack of 1e-6 day is
  // just under a tenth of a second and absorbs the rounding of the split.
  EXPECT_GE(date + time, before - 1e-6);
  EXPECT_LE(date + time, after + 1e-6);
  // The expected text is built from the values the report gives after the run, not from the clock,
  // so a run that crosses a second or midnight still matches.
  const QString stamp = DateToStr(date) + u' ' + TimeToStr(time);
  EXPECT_EQ(Output(), (Pages{"Title1 Stamp=" + stamp.toStdString()}));
}

// Each case sets one dataset on two levels of the report, page and band nesting. A run with such a
// conflict returns false, lists its errors and leaves the store empty.
TEST_F(EngineTest, DatasetConflictsAreReportedAndProduceNothing) {
  struct Case {
    const char* Name;
    std::function<void(EngineTest&)> Setup;
    QStringList Errors;
  };
  // The setups take the fixture as an argument and capture nothing, so they reach the report and
  // page that exist after the loop has called SetUp.
  const Case cases[] = {
      {"report and page; checking stops at the first page",
       [](EngineTest& t) {
         TkboUserDataSet* ds = t.AddDataSet("DS", 2);
         t.report->SetDataSet(ds);
         t.page->SetDataSet(ds);
         // Page2 has the same conflict as the first page, but only one error is expected because
         // checking ended before it.
         t.AddPage("Page2")->SetDataSet(ds);
       },
       {"Cannot use the same dataset for Report.DataSet and Page.DataSet"}},
      {"checking goes on with the next page: two lines",
       [](EngineTest& t) {
         TkboUserDataSet* ds = t.AddDataSet("DS", 2);
         t.report->SetDataSet(ds);
         // A conflict between the report and a band does not end the checking, so the second
         // page's own conflict is found in the same run.
         t.AddBand<TkboMasterData>(t.page, "Master1", 0, 20)->SetDataSet(ds);
         TkboReportPage* second = t.AddPage("Page2");
         TkboUserDataSet* pageData = t.AddDataSet("PageData", 2);
         second->SetDataSet(pageData);
         t.AddBand<TkboMasterData>(second, "Master2", 0, 20)->SetDataSet(pageData);
       },
       {"Cannot use the same dataset for Report.DataSet and Band.DataSet",
        "Cannot use the same dataset for Page.DataSet and Band.DataSet"}},
      {"page and band",
       [](EngineTest& t) {
         TkboUserDataSet* ds = t.AddDataSet("DS", 2);
         t.page->SetDataSet(ds);
         t.AddBand<TkboMasterData>(t.page, "Master1", 0, 20)->SetDataSet(ds);
       },
       {"Cannot use the same dataset for Page.DataSet and Band.DataSet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // SetUp is called again for every case because the cases add bands and datasets under the same
    // names.
    SetUp();
    QStringList events;
    report->OnStopReport = QStringLiteral("Stop");
    c.Setup(*this);
    EXPECT_FALSE(Run());
    QStringList errors;
    for (int i = 0; i < report->Errors().Count(); ++i) errors << report->Errors().Strings(i);
    // The count together with the lookup below fixes the set of messages and leaves their order
    // open.
    EXPECT_EQ(errors.size(), c.Errors.size());
    for (const QString& e : c.Errors) EXPECT_TRUE(errors.contains(e)) << e.toStdString();
    EXPECT_EQ(pages->Count(), 0);
    EXPECT_FALSE(engine->Running());
  }
}

TEST_F(EngineTest, CopiesOfAPageFollowPageCountOrThePagesDataset) {
  struct Case {
    const char* Name;
    int PageCount, Records;  // Records -1: no dataset
    bool ReportDataSet;
    int Pages;
  };
  // The copies multiply: a report dataset of 3 records with PageCount 2 gives 3 * 2 = 6 pages. A
  // dataset on the page replaces PageCount instead, so 2 records give 2 pages even with PageCount
  // 3.
  const Case cases[] = {
      {"PageCount 3, no dataset", 3, -1, false, 3},
      {"a dataset of 2 records wins over PageCount", 3, 2, false, 2},
      {"an empty page dataset", 3, 0, false, 0},
      {"the report repeats per record of its dataset", 2, 3, true, 6},
      {"an empty report dataset", 1, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    AddBand<TkboPageHeader>(page, "Header1", 0, 20);
    page->SetPageCount(c.PageCount);
    // Zero records still attach a dataset, an empty one, which gives no pages. Only -1 leaves both
    // the report and the page without one.
    if (c.Records >= 0) {
      TkboUserDataSet* ds = AddDataSet("DS", c.Records);
      if (c.ReportDataSet)
        report->SetDataSet(ds);
      else
        page->SetDataSet(ds);
    }
    // A run that prepares no pages because its dataset is empty still counts as successful.
    EXPECT_TRUE(Run());
    EXPECT_EQ(pages->Count(), c.Pages);
  }
}

TEST_F(EngineTest, PrintIfEmptyDecidesWhetherAPageWithoutRecordsPrints) {
  struct Case {
    bool PagePrintIfEmpty, OptionsPrintIfEmpty;
    int Records;
    Pages Expected;
  };
  // An empty page prints only when both the page and the engine options allow it; either one set
  // to false drops it. The last row shows that neither setting matters once there are records.
  const Case cases[] = {
      {true, true, 0, {"Title1"}},
      {false, true, 0, {}},
      {true, false, 0, {}},
      {false, false, 2, {"Title1 Master1 Master1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.PagePrintIfEmpty << c.OptionsPrintIfEmpty << c.Records);
    SetUp();
    AddBand<TkboReportTitle>(page, "Title1", 0, 20);
    AddBand<TkboMasterData>(page, "Master1", 40, 20)->SetDataSet(AddDataSet("DS", c.Records));
    page->PrintIfEmpty = c.PagePrintIfEmpty;
    report->EngineOptions()->SetPrintIfEmpty(c.OptionsPrintIfEmpty);
    // Dropping an empty page is not a failure: Run returns true with no output.
    EXPECT_TRUE(Run());
    EXPECT_EQ(Output(), c.Expected);
  }
}

TEST_F(EngineTest, TotalPagesIsKnownInTheSecondPassOnly) {
  for (bool doublePass : {false, true}) {
    SCOPED_TRACE(doublePass);
    SetUp();
    auto* header = AddBand<TkboPageHeader>(page, "Header1", 0, 20);
    AddMemo(header, "No", "[Page#]");
    page->SetPageCount(3);
    report->EngineOptions()->SetDoublePass(doublePass);
    // Each print of the header: the pass it is in and "TotalPages#".
    QStringList prints;
    // The report's handler is called for other printed objects as well, hence the comparison with
    // the header.
    report->OnBeforePrint = [&](TkboReportComponent* obj) {
      if (obj == header)
        prints << QStringLiteral("%1:%2")
                      .arg(engine->FinalPass() ? "final" : "first")
                      .arg(report->Calc(QStringLiteral("TotalPages#")).AsInteger());
    };
    EXPECT_TRUE(Run());
    // Only the second pass's pages stay.
    EXPECT_EQ(Output(), (Pages{"Header1 No=1", "Header1 No=2", "Header1 No=3"}));
    // The total is known after the run only if there was a first pass to count the pages.
    EXPECT_EQ(engine->TotalPages(), doublePass ? 3 : 0);
    // A single pass is already the final one and sees a total of 0. With two passes the header
    // prints six times, three times with 0 and three times with 3, although only three pages are
    // kept.
    const QStringList expected =
        doublePass ? QStringList{"first:0", "first:0", "first:0", "final:3", "final:3", "final:3"}
                   : QStringList{"final:0", "final:0", "final:0"};
    EXPECT_EQ(prints, expected);
  }
}

TEST_F(EngineTest, AnchorsOfTheFirstPassStay) {
  auto* header = AddBand<TkboPageHeader>(page, "Header1", 0, 20);
  report->OnBeforePrint = [&](TkboReportComponent* obj) {
    // The header prints on both pages of the first pass, so the same anchor is added twice. The
    // final pass adds none, so whatever is found afterwards was carried over from the first.
    if (obj == header && !engine->FinalPass()) engine->AddAnchor(QStringLiteral("first"));
  };
  page->SetPageCount(2);
  report->EngineOptions()->SetDoublePass(true);
  EXPECT_TRUE(Run());
  EXPECT_EQ(pages->Count(), 2);
  // The later of the two additions counts, which is the one on page 2.
  EXPECT_EQ(engine->GetAnchorPage(QStringLiteral("first")), 2);
}

// The manual build handler runs while the page is open, which makes it the place to move the
// current position and read the space left.
TEST_F(EngineTest, FreeSpaceAndPageHeightOfEndlessPages) {
  AddBand<TkboPageFooter>(page, "Footer1", 300, 30);
  double freeSpace = 0, pageHeight = 0;
  report->OnManualBuild = [&](TkboPage*) {
    engine->SetCurY(5000);
    freeSpace = engine->FreeSpace();
    pageHeight = engine->GetPageHeight();
  };
  page->EndlessHeight = true;
  EXPECT_TRUE(Run());
  // An endless page reports a fixed amount of free space, however far down the position already
  // is.
  EXPECT_EQ(freeSpace, 1000000);
  // The height follows the content: position 5000 plus the footer's 30.
  EXPECT_EQ(pageHeight, 5030);
  // The prepared page takes the height it was filled to, margins added.
  EXPECT_NEAR(pages->GetPageSize(0).y(), 5030 + 20 * kb01cm, 1);

  SetUp();
  AddBand<TkboPageFooter>(page, "Footer1", 300, 30);
  report->OnManualBuild = [&](TkboPage*) {
    engine->SetCurY(100);
    freeSpace = engine->FreeSpace();
  };
  EXPECT_TRUE(Run());
  // On a page of fixed height the footer's 30 is held back from the start: the 277 mm between the
  // margins, less 30, less the 100 already used.
  EXPECT_NEAR(freeSpace, (297 - 20) * kb01cm - 30 - 100, 1e-9);
}

TEST_F(EngineTest, RunWithAPageAddsOnlyThatSourcePage) {
  AddBand<TkboReportTitle>(page, "Title1", 0, 20);
  TkboReportPage* second = AddPage("Page2");
  AddBand<TkboReportTitle>(second, "Title2", 0, 20);
  EXPECT_TRUE(Run(true, second));
  // Limiting the run to one page also limits the source pages the store receives, not just the
  // output.
  EXPECT_EQ(pages->SourcePages().size(), 1u);
  EXPECT_EQ(Output(), (Pages{"Title2"}));
  EXPECT_TRUE(Run());
  // The count is 2 and not 3 because a new run starts with an emptied store. The same holds for
  // the output, where the earlier Title2 is gone.
  EXPECT_EQ(pages->SourcePages().size(), 2u);
  EXPECT_EQ(Output(), (Pages{"Title1", "Title2"}));
}

TEST_F(EngineTest, TwoRunsOfOneReportGiveTheSamePages) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 40);
  AddMemo(title, "TitleText", "Sales");
  AddBand<TkboPageHeader>(page, "Header1", 100, 20);
  // Five bands of 300 need 1500, more than one page can hold, so the comparison also covers a page
  // break.
  AddBand<TkboMasterData>(page, "Master1", 200, 300)->SetDataSet(AddDataSet("DS", 5));
  AddBand<TkboPageFooter>(page, "Footer1", 900, 30);
  EXPECT_TRUE(Run());
  const Pages first = Output();
  EXPECT_GT(first.size(), 1u);
  EXPECT_TRUE(engine->TitleAtTop());
  // A run whose title does not print at the top must not keep the mark of
  // the one before.
  page->TitleBeforeHeader = false;
  title->SetVisible(false);
  report->OnBeforePrint = [](TkboReportComponent*) {};
  EXPECT_TRUE(Run());
  // The template is put back as it was at first, so any difference in the third output could only
  // come from state left by the runs before it.
  page->TitleBeforeHeader = true;
  title->SetVisible(true);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Output(), first);
}

TEST_F(EngineTest, PageObjectsPrintThroughABandThatDoesNotOwnThem) {
  TkboMemoView* loose = AddMemo(page, "Loose", "on the page");
  loose->SetAlign(baBottom);
  EXPECT_TRUE(Run());
  EXPECT_EQ(Output(), (Pages{"Loose=on the page"}));
  // Aligned within the page's printable area.
  EXPECT_NEAR(Printed(0, "Loose")->Top(), (297 - 20) * kb01cm - 20, 1e-6);
  // The memo is lent to another band for printing and must be back under its page when the run
  // ends, both as its parent and in the page's list of objects.
  EXPECT_EQ(loose->Parent(), page);
  EXPECT_TRUE(page->Objects().contains(loose));
  // A failing output gives the objects back all the same.
  report->OnBeforePrint = [](TkboReportComponent*) { throw Exception(QStringLiteral("refused")); };
  // The exception leaves Run with its message unchanged, while the engine still gives back the
  // memo and ends the run on the way out.
  EXPECT_EQ(MessageOf<Exception>([&] { Run(); }), "refused");
  EXPECT_EQ(loose->Parent(), page);
  EXPECT_FALSE(engine->Running());
}

TEST_F(EngineTest, StartAndStopEventsFireOnEveryPathButAFailedCheck) {
  struct Case {
    const char* Name;
    std::function<void(EngineTest&)> Setup;
    bool Started, Stopped;
  };
  const Case cases[] = {
      {"an empty report dataset", [](EngineTest& t) { t.report->SetDataSet(t.AddDataSet("DS", 0)); }, true,
       true},
      {"a failing page",
       [](EngineTest& t) {
         // The exception is thrown while a page is being built, after the start event. It passes
         // out of Run, and the stop event must still fire before it does.
         t.report->OnManualBuild = [](TkboPage*) { throw Exception(QStringLiteral("broken")); };
       },
       true, true},
      {"a failed check",
       [](EngineTest& t) {
         TkboUserDataSet* ds = t.AddDataSet("DS", 1);
         t.report->SetDataSet(ds);
         t.page->SetDataSet(ds);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    c.Setup(*this);
    report->SetScriptLanguage(QStringLiteral("PascalScript"));
    // The script counts the calls instead of setting a flag, so an event fired twice fails too.
    // Its main block is empty and does not touch the counters.
    report->GetScriptText()->SetText(
        QStringLiteral("var Started, Stopped: Integer;\n"
                       "procedure Start(Sender: Variant);\nbegin\n  Started := Started + 1;\nend;\n"
                       "procedure Stop(Sender: Variant);\nbegin\n  Stopped := Stopped + 1;\nend;\n"
                       "begin\nend."));
    ASSERT_TRUE(report->PrepareScript());
    report->OnStartReport = QStringLiteral("Start");
    report->OnStopReport = QStringLiteral("Stop");
    // The failing page throws out of Run. The exception is dropped here because the counters below
    // are what each case is judged by.
    try {
      Run();
    } catch (const Exception&) {
    }
    EXPECT_EQ(report->Script()->FindLocal("Started")->GetValue().AsInteger(), c.Started ? 1 : 0);
    EXPECT_EQ(report->Script()->FindLocal("Stopped")->GetValue().AsInteger(), c.Stopped ? 1 : 0);
    EXPECT_FALSE(engine->Running());
  }
}

TEST_F(EngineTest, ARecordingScriptSeesTheEventsOfAWholeRunInOrder) {
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 40);
  TkboMemoView* memo = AddMemo(title, "Memo1", "Sales");
  auto* footer = AddBand<TkboPageFooter>(page, "Footer1", 200, 30);
  report->SetScriptLanguage(QStringLiteral("PascalScript"));
  // Each procedure appends a word to one string, with < for before and > for after, so the nesting
  // of the events can be read from the order of the words.
  report->GetScriptText()->SetText(
      QStringLiteral("var Log: String;\n"
                     "procedure Note(Text: String);\nbegin\n  Log := Log + Text + ' ';\nend;\n"
                     "procedure Start(Sender: Variant);\nbegin\n  Note('start');\nend;\n"
                     "procedure Stop(Sender: Variant);\nbegin\n  Note('stop');\nend;\n"
                     "procedure PageBefore(Sender: Variant);\nbegin\n  Note('page<');\nend;\n"
                     "procedure PageAfter(Sender: Variant);\nbegin\n  Note('page>');\nend;\n"
                     "procedure Title1Before(Sender: Variant);\nbegin\n  Note('Title1<');\nend;\n"
                     "procedure Title1After(Sender: Variant);\nbegin\n  Note('Title1>');\nend;\n"
                     "procedure Memo1Before(Sender: Variant);\nbegin\n  Note('Memo1<');\nend;\n"
                     "procedure Memo1After(Sender: Variant);\nbegin\n  Note('Memo1>');\nend;\n"
                     "procedure Footer1Before(Sender: Variant);\nbegin\n  Note('Footer1<');\nend;\n"
                     "procedure Footer1After(Sender: Variant);\nbegin\n  Note('Footer1>');\nend;\n"
                     "begin\nend."));
  ASSERT_TRUE(report->PrepareScript()) << report->Errors().Text().toStdString();
  report->OnStartReport = QStringLiteral("Start");
  report->OnStopReport = QStringLiteral("Stop");
  page->OnBeforePrint = QStringLiteral("PageBefore");
  page->OnAfterPrint = QStringLiteral("PageAfter");
  // The names of the handlers are built from the component names, so Title1 gets Title1Before and
  // Title1After, which must match the procedures in the script.
  for (TkboReportComponent* obj : std::initializer_list<TkboReportComponent*>{title, memo, footer}) {
    obj->OnBeforePrint = obj->Name() + "Before";
    obj->OnAfterPrint = obj->Name() + "After";
  }
  report->EngineOptions()->SetDoublePass(true);
  EXPECT_TRUE(Run());
  // A memo's events lie inside those of its band, and the footer prints before the page's closing
  // event. The sequence occurs once per pass, while start and stop enclose both passes and fire
  // once.
  const QString pass = QStringLiteral("page< Title1< Memo1< Memo1> Title1> Footer1< Footer1> page> ");
  EXPECT_EQ(report->Script()->FindLocal("Log")->GetValue().AsString(), "start " + pass + pass + "stop ");
}

TEST_F(EngineTest, BandsAndBreaksOutsideAPageAreRefused) {
  // Declared before the table and captured by reference, so that ShowBand gets the band made in
  // the current round.
  TkboBand* title = nullptr;
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"NewPage", [&] { engine->NewPage(); }},
      {"NewColumn", [&] { engine->NewColumn(); }},
      {"EndPage", [&] { engine->EndPage(); }},
      {"ShowBand", [&] { engine->ShowBand(title); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    SetUp();
    title = AddBand<TkboReportTitle>(page, "Title1", 0, 40);
    const QString expected = QString::fromLatin1(name) + " is possible only while a page is being built";
    // The first check is made with no run at all; the second, below, is made from inside a run
    // that has no page open yet.
    EXPECT_EQ(MessageOf<EkboEngineError>(call), expected);
    // Also while the run has not reached its first page.
    bool refused = false;
    AddDataSet("DS", 1);
    // The first First of the run asks whether the page has data.
    int firsts = 0;
    // The call is captured under a name of its own because a lambda cannot portably capture a
    // structured binding before C++20. Later calls of First are let through without trying it
    // again.
    datasets.back()->OnFirst = [&, &run = call](TObject*) {
      if (firsts++ == 0) refused = MessageOf<EkboEngineError>(run) == expected;
    };
    // With empty pages suppressed, the engine has to look for records before it opens the page,
    // and that is the moment the handler needs.
    page->PrintIfEmpty = false;
    report->EngineOptions()->SetPrintIfEmpty(false);
    AddBand<TkboMasterData>(page, "Master1", 100, 20)->SetDataSet(datasets.back().get());
    // The refusal is caught inside the handler and does not disturb the run, which goes on to its
    // end.
    EXPECT_TRUE(Run());
    // This also fails if the handler was never called.
    EXPECT_TRUE(refused);
  }
}
