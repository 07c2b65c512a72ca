/*
 * Checks how report objects find datasets by name, and how the report's lists keep up when names
 * change or datasets are freed. A page searches a global list by default and the report's own list
 * once that option is off. Each test starts from one report with a page and two named datasets,
 * which are in neither of the report's lists until a test adds them.
 */
#include <gtest/gtest.h>

#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"

namespace {
class ReportDataSets : public ::testing::Test {
 protected:
  void SetUp() override {
    report = kbo::Create<TkboReport>(nullptr);
    page = kbo::Create<TkboPage>(report);
    customers = kbo::Create<TkboUserDataSet>(report);
    customers->SetName("Customers");
    orders = kbo::Create<TkboUserDataSet>(report);
    orders->SetName("Orders");
  }
  // The page and the datasets were created with the report as owner, so freeing the report is
  // enough.
  void TearDown() override { TObject::Free(report); }
  TkboReport* report;
  TkboPage* page;
  TkboUserDataSet* customers;
  TkboUserDataSet* orders;
};
}  // namespace

TEST_F(ReportDataSets, ObjectsFindDatasetsThroughTheGlobalListByDefault) {
  EXPECT_EQ(page->FindDataSet(nullptr, "CUSTOMERS"), customers);
  EXPECT_EQ(page->FindDataSet(orders, "NoSuchName"), orders);  // an unknown name keeps the dataset
  EXPECT_EQ(page->FindDataSet(orders, ""), nullptr);
}

TEST_F(ReportDataSets, OwnListWhenTheGlobalListIsOff) {
  report->EngineOptions()->SetUseGlobalDataSetList(false);
  report->DataSets()->Add(orders);
  EXPECT_EQ(page->FindDataSet(nullptr, "orders"), orders);
  // A miss gives null here although orders is passed in; in the global lookup above an unknown
  // name keeps the given dataset.
  EXPECT_EQ(page->FindDataSet(orders, "Customers"), nullptr);  // not in the report's list
  EXPECT_EQ(report->GetDataset("ORDERS"), orders);
}

TEST_F(ReportDataSets, ItemsFollowNamesAndForgetDatasetsThatGo) {
  TkboDataSetItem* item = report->DataSets()->Add(customers);
  EXPECT_EQ(item->DataSetName(), "Customers");
  // Orders has not been added to DataSets yet, so the name is resolved beyond the report's own
  // list.
  item->SetDataSetName("Orders");  // looked up by name
  EXPECT_EQ(item->DataSet(), orders);
  item->SetDataSetName("");
  EXPECT_EQ(item->DataSet(), nullptr);

  report->DataSets()->Add(orders);
  report->EnabledDataSets()->Add(orders);
  // Both lists hold orders at this point. The pointer dangles afterwards and serves below only as
  // a value to search for.
  TObject::Free(orders);
  EXPECT_EQ(report->DataSets()->Find(orders), nullptr);
  EXPECT_EQ(report->EnabledDataSets()->Count(), 0);
  EXPECT_EQ(report->GetDataset("Orders"), nullptr);

  // A dataset of another owner is followed too.
  auto* foreign = kbo::Create<TkboUserDataSet>(nullptr);
  foreign->SetName("Foreign");
  report->DataSets()->Add(foreign);
  TObject::Free(foreign);
  EXPECT_EQ(report->GetDataset("Foreign"), nullptr);
}

TEST_F(ReportDataSets, NamesMatchInAnyLetterCase) {
  // Only the user name is set, so the lookups have to go by it. "Arger" finds nothing: letter case
  // is ignored, the umlaut is not.
  auto* umlaut = kbo::Create<TkboUserDataSet>(report);
  umlaut->SetUserName("Ärger");
  report->DataSets()->Add(customers);
  report->DataSets()->Add(umlaut);
  struct Case {
    const char* Name;
    TkboDataSet* Expected;
  };
  for (const Case& c : {Case{"customers", customers}, Case{"CUSTOMERS", customers}, Case{"ÄRGER", umlaut},
                        Case{"ärger", umlaut}, Case{"Arger", nullptr}}) {
    SCOPED_TRACE(c.Name);
    const TkboDataSetItem* item = report->DataSets()->FindByName(QString::fromUtf8(c.Name));
    EXPECT_EQ(item ? item->DataSet() : nullptr, c.Expected);
    EXPECT_EQ(report->GetDataset(QString::fromUtf8(c.Name)), c.Expected);
  }
  report->DataSets()->Delete("äRGER");
  EXPECT_EQ(report->DataSets()->Count(), 1);
}
