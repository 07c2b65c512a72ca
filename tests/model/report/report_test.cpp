// The report object: its state after construction and Clear, the errors it
// collects, its dataset lookups and its owned parts.
#include <gtest/gtest.h>

#include <QSet>
#include <QTimer>
#include <functional>

#include "model/bases/kboCustomEngine.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "platform/io/kboStreams.h"
#include "tests/model/run_script.h"
#include "tests/model/test_doubles.h"
#include "tests/model/test_objects.h"

namespace {

// Opens the component state to the tests.
class TStateReport : public TkboReport {
 public:
  using TkboReport::SetState;
  using TkboReport::TkboReport;
};

class Report : public ::testing::Test {
 protected:
  // The factories have to exist only during construction. Reports that a test creates later are
  // made without them and so have no test engine.
  void SetUp() override {
    TTestFactories factories;
    report = kbo::Create<TStateReport>(nullptr);
  }
  void TearDown() override { TObject::Free(report); }
  // The report owns the dataset in either case and frees it. The second argument decides only
  // whether it is also entered in DataSets, which is what the lookups by name go through.
  TkboUserDataSet* AddDataSet(const QString& name, bool listed = true) {
    auto* ds = kbo::Create<TkboUserDataSet>(report);
    ds->SetName(name);
    if (listed) report->DataSets()->Add(ds);
    return ds;
  }
  static QStringList Lines(const TStrings& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) out << list[i];
    return out;
  }
  TStateReport* report = nullptr;
};

TEST_F(Report, AFreshReportIsAnEmptyTemplate) {
  EXPECT_EQ(report->PagesCount(), 0);
  EXPECT_EQ(report->Version(), "5.0");
  EXPECT_EQ(report->ScriptLanguage(), "PascalScript");
  EXPECT_EQ(Lines(*report->GetScriptText()), QStringList({"begin", "", "end."}));
  EXPECT_EQ(Lines(report->SysVariables()), QStringList({"Date", "Time", "Page", "Page#", "TotalPages",
                                                        "TotalPages#", "Line", "Line#", "CopyName#"}));
  EXPECT_EQ(report->IniFile(), "tmp/kb5.ini");
  EXPECT_TRUE(report->ShowProgress());
  EXPECT_TRUE(report->StoreInDFM());
  EXPECT_FALSE(report->OldStyleProgress());
  EXPECT_FALSE(report->Timer()->isActive());
  EXPECT_EQ(report->Timer()->interval(), 50);
  EXPECT_TRUE(report->ComponentStyle().Contains(csHandlesNestedProperties));
  EXPECT_EQ(report->GetDescription(), "Report object");
  // The engine and the prepared pages know each other.
  ASSERT_NE(report->Engine(), nullptr);
  ASSERT_NE(report->PreviewPages(), nullptr);
  EXPECT_EQ(report->Engine()->PreviewPages(), report->PreviewPages());
  EXPECT_EQ(report->PreviewPages()->Engine(), report->Engine());
}

TEST_F(Report, VersionStaysFive) {
  report->SetVersion("4.0");
  EXPECT_EQ(report->Version(), "5.0");
  // The same write is tried through the property's entry in the class information, where values
  // are set by name and as text.
  TkboReport::StaticClassInfo().FindProperty("Version")->SetStr(report, "4.0");
  EXPECT_EQ(report->Version(), "5.0");
}

// The errors come out sorted, each distinct text once, whatever their order
// of arrival; texts that differ in letter case are different errors.
TEST_F(Report, ErrorsAreSortedAndEachTextOnce) {
  // The second row arrives in order already and the first one reversed, with the same list
  // expected for both. In the last row the capital letter sorts first, so Bad page stands before
  // bad page and both are kept.
  struct Case {
    QStringList Arrivals;
    QStringList Listed;
  } cases[] = {
      {{"Unknown field", "Bad page"}, {"Bad page", "Unknown field"}},
      {{"Bad page", "Unknown field"}, {"Bad page", "Unknown field"}},
      {{"Bad page", "Bad page"}, {"Bad page"}},
      {{"bad page", "Bad page"}, {"Bad page", "bad page"}},
  };
  for (const Case& c : cases) {
    report->Errors().Clear();
    for (const QString& e : c.Arrivals) report->Errors().Add(e);
    EXPECT_EQ(Lines(report->Errors()), c.Listed) << c.Arrivals.join("|").toStdString();
  }
}

// Clear resets the template and keeps what belongs to the host or to a run.
TEST_F(Report, ClearResetsTheTemplateAndKeepsTheHostsParts) {
  // Change alters one part, Changed tells whether the alteration is there, and Reset says whether
  // Clear must undo it. The rows share one report, so what Clear keeps in one row is still set in
  // the rows after it. A new property of the report belongs in this table with its side chosen.
  struct Case {
    const char* What;
    std::function<void(TkboReport&)> Change;
    std::function<bool(const TkboReport&)> Changed;
    bool Reset;
  };
  // Owned here: a dataset made with the report as owner is one of its
  // children, which Clear frees.
  kbo::Owned<TkboUserDataSet> owned = kbo::MakeOwned<TkboUserDataSet>(nullptr);
  TkboUserDataSet* ds = owned.get();
  ds->SetName("Customers");
  const Case cases[] = {
      {"pages", [](TkboReport& r) { kbo::Create<TkboReportPage>(&r); },
       [](const TkboReport& r) { return r.PagesCount() > 0; }, true},
      {"datasets", [ds](TkboReport& r) { r.DataSets()->Add(ds); },
       [](const TkboReport& r) { return r.DataSets()->Count() > 0; }, true},
      {"variables", [](TkboReport& r) { r.Variables()->Add()->SetName("Total"); },
       [](const TkboReport& r) { return r.Variables()->Count() > 0; }, true},
      {"engine options", [](TkboReport& r) { r.EngineOptions()->SetDoublePass(true); },
       [](const TkboReport& r) { return r.EngineOptions()->DoublePass(); }, true},
      {"styles", [](TkboReport& r) { r.Styles()->Add()->SetName("Title"); },
       [](const TkboReport& r) { return r.Styles()->Count() > 0; }, true},
      {"main dataset", [ds](TkboReport& r) { r.SetDataSet(ds); },
       [](const TkboReport& r) { return r.DataSet() || !r.DataSetName().isEmpty(); }, true},
      {"dot matrix", [](TkboReport& r) { r.SetDotMatrixReport(true); },
       [](const TkboReport& r) { return r.DotMatrixReport(); }, true},
      {"parent report", [](TkboReport& r) { r.SetParentReport("base.kb3"); },
       [](const TkboReport& r) { return !r.ParentReport().isEmpty(); }, true},
      {"script language", [](TkboReport& r) { r.SetScriptLanguage("JScript"); },
       [](const TkboReport& r) { return r.ScriptLanguage() != "PascalScript"; }, true},
      {"script text", [](TkboReport& r) { r.GetScriptText()->SetText("x := 1;"); },
       [](const TkboReport& r) { return r.GetScriptText()->Count() != 3; }, true},
      {"script procedures", [](TkboReport& r) { r.OnStartReport = r.OnStopReport = r.OnRunDialogs = "P"; },
       [](const TkboReport& r) { return !(r.OnStartReport + r.OnStopReport + r.OnRunDialogs).isEmpty(); },
       true},
      {"enabled datasets", [ds](TkboReport& r) { r.EnabledDataSets()->Add(ds); },
       [](const TkboReport& r) { return r.EnabledDataSets()->Count() > 0; }, false},
      {"print procedure", [](TkboReport& r) { r.OnReportPrint = "P"; },
       [](const TkboReport& r) { return !r.OnReportPrint.isEmpty(); }, false},
      {"method events", [](TkboReport& r) { r.OnBeginDoc = [](TObject*) {}; },
       [](const TkboReport& r) { return bool(r.OnBeginDoc); }, false},
      {"ini file", [](TkboReport& r) { r.SetIniFile("my.ini"); },
       [](const TkboReport& r) { return r.IniFile() != "tmp/kb5.ini"; }, false},
      {"progress switches",
       [](TkboReport& r) {
         r.SetShowProgress(false);
         r.SetOldStyleProgress(true);
         r.SetStoreInDFM(false);
       },
       [](const TkboReport& r) { return !r.ShowProgress() && r.OldStyleProgress() && !r.StoreInDFM(); },
       false},
  };
  for (const Case& c : cases) {
    c.Change(*report);
    // Without this check a change that had no effect would look like one that Clear has reset.
    ASSERT_TRUE(c.Changed(*report)) << c.What;
    report->Clear();
    // A part that is reset must no longer look changed, and a part that is kept still must: Reset
    // true expects false here, and the other way round.
    EXPECT_EQ(c.Changed(*report), !c.Reset) << c.What;
  }
  // After a Clear for each row there are still nine names, so they are neither lost nor added a
  // second time.
  EXPECT_EQ(Lines(report->SysVariables()).size(), 9);
}

// An object a script moves out of the report's tree (to nowhere, or under
// an object of its own) from an event outside a run, as the preview's mouse
// calls one, is still the report's: Clear frees it, and the same template
// loads again into the cleared report.
TEST_F(Report, ClearFreesWhatAScriptMovedOutOfTheTree) {
  // Each text becomes the body of the procedure Move. The page, the memo and the band are put
  // under nothing, and the last row hides the page under an object that the script has created
  // itself without an owner.
  const char* const moves[] = {
      "Page2.Parent := nil;",
      "Memo2.Parent := nil;",
      "MasterData2.Parent := nil; Memo2.Parent := MasterData2;",
      "M := TkboMemoView.Create(nil); Page2.Parent := M;",
  };
  for (const char* move : moves) {
    const kbo::Owned<TkboReport> moved = kbo::MakeOwned<TkboReport>(nullptr);
    // Two equal sets are built. The second is the one the scripts move, while the first stays in
    // the tree and gives the event its sender, Memo1.
    for (const QString& n : {QStringLiteral("1"), QStringLiteral("2")}) {
      auto* page = kbo::Create<TkboReportPage>(moved.get());
      page->SetName("Page" + n);
      auto* band = kbo::Create<TkboMasterData>(page);
      band->SetName("MasterData" + n);
      kbo::Create<TkboMemoView>(band)->SetName("Memo" + n);
    }
    moved->GetScriptText()->SetText(
        QStringLiteral(
            "var M: TkboMemoView;\nprocedure Move(Sender: TkboComponent);\nbegin %1 end;\nbegin end.")
            .arg(move));
    TMemoryStream saved;
    // Saved before anything is moved, so the stream holds the complete template that is loaded
    // again at the end.
    moved->SaveToStream(saved);
    ASSERT_EQ(kbotest::RunReportScript(*moved), "") << move;
    // Forced, because the engine isn't running at this point and the procedure would otherwise be
    // skipped.
    moved->DoNotifyEvent(moved->FindObject("Memo1"), "Move", true);
    ASSERT_EQ(moved->Script()->ErrorMsg, "") << move;
    moved->Clear();
    // The tree can't show an object that was moved out of it, so the count goes through the
    // components the report owns. One that is left over would be found here although no page leads
    // to it.
    int kept = 0;
    for (int i = 0; i < moved->ComponentCount(); ++i)
      kept += kbo::As<TkboComponent>(moved->Components(i)) != nullptr;
    EXPECT_EQ(kept, 0) << move;
    // Writing left the position at the end of the stream, so it goes back to the start before
    // reading.
    saved.SetPosition(0);
    moved->LoadFromStream(saved);
    EXPECT_EQ(moved->Errors().Text(), "") << move;
    for (const char* name : {"Page2", "MasterData2", "Memo2"})
      EXPECT_NE(moved->FindObject(name), nullptr) << move << " " << name;
  }
}

TEST_F(Report, MainDatasetAndItsName) {
  TkboUserDataSet* customers = AddDataSet("Customers");
  report->SetDataSet(customers);
  EXPECT_EQ(report->DataSetName(), "Customers");
  customers->SetUserName("Clients");
  EXPECT_EQ(report->DataSetName(), "Clients");  // read from the dataset
  report->SetDataSet(nullptr);
  EXPECT_EQ(report->DataSetName(), "");
  // The name is matched against the user name without regard to case, so clients finds the dataset
  // now called Clients.
  report->SetDataSetName("clients");
  EXPECT_EQ(report->DataSet(), customers);
  report->SetDataSetName("Nobody");  // the name stays, the dataset is looked up from the current one
  EXPECT_EQ(report->DataSetName(), "Clients");
}

TEST_F(Report, AliasOfADataset) {
  TkboUserDataSet* listed = AddDataSet("Customers");
  TkboUserDataSet* unlisted = AddDataSet("Orders", false);
  EXPECT_EQ(report->GetAlias(nullptr), "");
  EXPECT_EQ(report->GetAlias(listed), "Customers");
  // A dataset that isn't listed gives this text in place of a name. The result is for display and
  // can't be used to look the dataset up.
  EXPECT_EQ(report->GetAlias(unlisted), "(dataset is not included in Report.DataSets)");
}

// In Cust.omers."A."B" the first full stop followed by a quote comes after omers, so the dataset
// may have a full stop in its name, and the field is A."B. Without such a pair, as in
// Customers.Name, both results are empty. An unknown dataset still gives its field.
TEST_F(Report, DatasetAndFieldOfAComplexName) {
  TkboUserDataSet* customers = AddDataSet("Customers");
  TkboUserDataSet* dotted = AddDataSet("Dotted");
  dotted->SetUserName("Cust.omers");
  struct Case {
    QString Name;
    TkboDataSet* DataSet;
    QString Field;
  } cases[] = {
      {"Customers.\"Name\"", customers, "Name"},
      {"CUSTOMERS.\"Name\"", customers, "Name"},
      {"Cust.omers.\"A.\"B\"", dotted, "A.\"B"},  // the first full stop before a quote splits
      {"Orders.\"Name\"", nullptr, "Name"},
      {"Customers.Name", nullptr, ""},
      {"Customers.\"Name", customers, "Nam"},  // the last character goes, quote or not
      {"", nullptr, ""},
  };
  for (const Case& c : cases) {
    // Both results start with values that no failing row expects, so a lookup that leaves them
    // untouched is noticed.
    TkboDataSet* ds = customers;
    QString field = "old";
    report->GetDatasetAndField(c.Name, ds, field);
    EXPECT_EQ(ds, c.DataSet) << c.Name.toStdString();
    EXPECT_EQ(field, c.Field) << c.Name.toStdString();
  }
}

TEST_F(Report, DatasetLists) {
  TkboUserDataSet* customers = AddDataSet("Customers");
  auto* table = kbo::Create<TTestDataSet>(report);
  table->SetName("Table");
  report->DataSets()->Add(table);
  report->DataSets()->Add(nullptr);  // an item without a dataset is left out
  TStringList list;
  // The list is emptied before it is filled, so this entry must not come through.
  list.Add("stale");
  report->GetDatasetList(list);
  EXPECT_EQ(Lines(list), QStringList({"Customers", "Table"}));
  EXPECT_EQ(list.GetObject(0), customers);
  // With the second argument the user dataset is left out and only the table stays.
  report->GetDatasetList(list, true);
  EXPECT_EQ(Lines(list), QStringList({"Table"}));

  TkboUserDataSet* orders = AddDataSet("Orders", false);
  report->EnabledDataSets()->Add(orders);
  report->GetActiveDatasetList(list);  // the process-wide list
  // The process-wide list may hold datasets from elsewhere, so the test asks only whether these
  // three are in it. The exact comparison follows once that list is switched off and only the
  // enabled datasets count.
  EXPECT_TRUE(list.IndexOf("Customers") >= 0 && list.IndexOf("Orders") >= 0 && list.IndexOf("Table") >= 0);
  report->EngineOptions()->SetUseGlobalDataSetList(false);
  report->GetActiveDatasetList(list);
  EXPECT_EQ(Lines(list), QStringList({"Orders"}));
  EXPECT_EQ(list.GetObject(0), orders);
}

TEST_F(Report, AFreedDatasetLeavesTheReport) {
  TkboUserDataSet* customers = AddDataSet("Customers");
  TkboUserDataSet* orders = AddDataSet("Orders");
  report->SetDataSet(customers);
  TTestDesigner designer(nullptr, report);
  report->SetDesigner(&designer);
  TObject::Free(customers);
  EXPECT_EQ(report->DataSet(), nullptr);
  ASSERT_EQ(report->DataSets()->Count(), 1);
  // The remaining item has to be the other dataset: the whole entry is removed, not just its
  // reference emptied.
  EXPECT_EQ(report->DataSets()->GetItem(0)->DataSet(), orders);
  // Heard both as a child and as a listed dataset: refreshed each time.
  EXPECT_EQ(QSet<QString>(designer.Calls.begin(), designer.Calls.end()), QSet<QString>({"UpdateDataTree"}));
  // The designer is local and goes before TearDown frees the report, so it is detached first.
  report->SetDesigner(nullptr);
}

TEST_F(Report, OptionWritersCopyIntoTheOwnedObjects) {
  TkboEngineOptions engine;
  engine.SetDoublePass(true);
  TkboEngineOptions* owned = report->EngineOptions();
  report->SetEngineOptions(&engine);
  // The setter copies the values and keeps its own object, so pointers taken earlier stay valid
  // and the local options can go at the end of the test.
  EXPECT_EQ(report->EngineOptions(), owned);
  EXPECT_TRUE(owned->DoublePass());
  TkboPrintOptions print;
  print.Printer = "Office";
  report->SetPrintOptions(&print);
  EXPECT_EQ(report->PrintOptions()->Printer, "Office");
}

TEST_F(Report, ScriptTextIsLeftOutOfFormDescriptionsOnlyWhenAsked) {
  TStringList lines;
  lines.SetText("begin\r\n  x := 1;\r\nend.");
  report->SetScriptText(&lines);
  // The state is set by hand to stand for the writing of a form. Writing alone isn't enough to
  // hide the text; StoreInDFM has to be off as well.
  report->SetState(csWriting, true);
  EXPECT_EQ(report->GetScriptText()->Count(), 3);
  report->SetStoreInDFM(false);
  EXPECT_EQ(report->GetScriptText()->Count(), 0);
  report->SetState(csWriting, false);
  // The text is whole again once writing is over, so it was only withheld and never cleared.
  EXPECT_EQ(Lines(*report->GetScriptText()), QStringList({"begin", "  x := 1;", "end."}));
}

TEST_F(Report, PagesAreThePagesAmongTheChildren) {
  // Datasets owned by the report are its children too, before, between and
  // after the pages.
  AddDataSet("Customers");
  auto* first = kbo::Create<TkboReportPage>(report);
  AddDataSet("Orders");
  auto* second = kbo::Create<TkboDialogPage>(report);
  AddDataSet("Items", false);
  ASSERT_EQ(report->Objects().size(), 5);
  EXPECT_EQ(report->PagesCount(), 2);
  EXPECT_EQ(report->Pages(0), first);
  EXPECT_EQ(report->Pages(1), second);
  // The report has five children but two pages. The indexes 2, 3 and 4 would be valid for a child,
  // so an error for them shows that the limit is the number of pages.
  for (int outside : {2, 3, 4, -1}) EXPECT_THROW(report->Pages(outside), EListError) << outside;
}

TEST_F(Report, PreparingOnePageRunsTheEngineForIt) {
  auto* page = kbo::Create<TkboReportPage>(report);
  report->PreparePage(page);
  // The test engine only records the call, so this shows that the engine was started and with
  // which arguments, not that a page was built.
  EXPECT_TRUE(static_cast<TTestEngine*>(report->Engine())->Calls.contains("Run(0,0,1)"));
  auto* bare = kbo::Create<TkboReport>(nullptr);  // no engine installed
  // Without an engine there is nothing to run, and the report raises an exception before the
  // missing page could matter.
  EXPECT_THROW(bare->PreparePage(nullptr), Exception);
  TObject::Free(bare);
}

TEST_F(Report, OtherPreparedPagesAreLinkedBothWays) {
  kbo::Owned<TTestPreviewPages> other = kbo::MakeOwned<TTestPreviewPages>(report);
  TkboCustomPreviewPages* own = report->PreviewPages();
  report->SetPreviewPages(other.get());
  EXPECT_EQ(report->Engine()->PreviewPages(), other.get());
  EXPECT_EQ(other->Engine(), report->Engine());
  // The other pages are owned by this test and go when it ends, before TearDown. The report gets
  // its own pages back first, so that neither it nor the engine is left with the ones that go.
  report->SetPreviewPages(own);
}

}  // namespace
