/*
 * Exercises a data band through its column position, row counter and dataset link. Each test
 * starts with a fresh master band and two user datasets, Customers and Orders, registered under
 * the report. Column tests set the column layout and then the current column, because the left
 * position follows from both. Dataset tests bind by name or by pointer and then read back both the
 * dataset and its name, since the name can outlive the dataset.
 */
#include <gtest/gtest.h>

#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/report/kboEngineOptions.h"
#include "model/xml/kboXMLSerializer.h"
#include "tests/model/report/band_fixture.h"

namespace {

class DataBands : public BandsInReport {
 protected:
  void SetUp() override {
    BandsInReport::SetUp();
    band = Make<TkboMasterData>();
    customers = kbo::Create<TkboUserDataSet>(report);
    customers->SetName("Customers");
    orders = kbo::Create<TkboUserDataSet>(report);
    orders->SetName("Orders");
  }
  TkboMasterData* band = nullptr;
  TkboUserDataSet* customers = nullptr;
  TkboUserDataSet* orders = nullptr;
};

}  // namespace

TEST_F(DataBands, CurColumnPlacesTheBandAndWrapsPastTheLast) {
  struct Case {
    int n;
    int column;
    double left;
    bool bottomReset;
  };
  // Three columns of 100 with gaps of 10.
  const Case cases[] = {
      {2, 2, 110, false}, {3, 3, 220, false}, {4, 1, 0, true}, {1, 1, 0, true}, {3, 3, 220, false},
  };
  band->Columns = 3;
  band->ColumnWidth = 100;
  band->ColumnGap = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Put back to 50 before each move, so that a reset shows: landing in column 1 clears it to 0,
    // columns 2 and 3 leave it alone. The left edge is (column - 1) * (100 + 10), so column 3
    // starts at 220.
    band->MaxColumnBottom = 50;
    band->SetCurColumn(c.n);
    EXPECT_EQ(band->CurColumn(), c.column);
    EXPECT_EQ(band->Left(), c.left);
    EXPECT_EQ(band->MaxColumnBottom, c.bottomReset ? 0 : 50);
  }
  // Without columns every column is the first.
  band->Columns = 0;
  band->SetCurColumn(2);
  EXPECT_EQ(band->CurColumn(), 1);
  EXPECT_EQ(band->Left(), 0);
}

TEST_F(DataBands, CurColumnSetsTheFieldPastSnappingAndRestrictions) {
  auto* dotMatrix = kbo::Create<TCharCellPage>(report);
  auto* onCells = kbo::Create<TkboDetailData>(dotMatrix);
  onCells->Columns = 2;
  onCells->ColumnWidth = 100;
  onCells->ColumnGap = 10;
  // The designing flag and rfDontMove together give SetLeft a reason to refuse, which the last
  // check relies on.
  onCells->SetIsDesigning(true);
  onCells->SetRestrictions({rfDontMove});
  onCells->SetCurColumn(2);
  EXPECT_EQ(onCells->Left(), 110);  // not 105.6, and moved though it may not move
  onCells->SetLeft(0);
  EXPECT_EQ(onCells->Left(), 110);  // the writer keeps to the restriction
}

TEST_F(DataBands, RowCountFeedsTheBandsOwnCounter) {
  TkboUserDataSet* counter = band->VirtualDataSet();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->RangeEnd(), reCount);
  EXPECT_EQ(counter->Owner(), nullptr);
  band->SetRowCount(5);
  EXPECT_EQ(band->RowCount(), 5);
  EXPECT_EQ(counter->RangeEndCount(), 5);
  // Also when a file sets it.
  TkboXMLSerializer s(nullptr);
  s.XMLToObj(R"( RowCount="3")", band);
  EXPECT_EQ(counter->RangeEndCount(), 3);
  // The counter counts the records.
  int records = 0;
  // The limit of 10 ends the loop should Eof never come true.
  for (counter->First(); !counter->Eof() && records < 10; counter->Next()) ++records;
  EXPECT_EQ(records, 3);
}

TEST_F(DataBands, DataSetNameLooksTheDataSetUp) {
  struct Case {
    const char* what;
    bool globalList;
    const char* name;
    const char* found;  // the component name of the dataset found; null for none
  };
  const Case cases[] = {
      {"global list", true, "Customers", "Customers"},
      {"letter case ignored", true, "oRDERS", "Orders"},
      {"unknown name", true, "Suppliers", nullptr},
      {"empty name", true, "", nullptr},
      {"report's list", false, "Orders", "Orders"},
      {"not in the report's list", false, "Customers", nullptr},
  };
  // Only Orders joins the report's own list. Customers can then be found through the global list
  // alone, which is what the last two rows tell apart.
  report->DataSets()->Add(orders);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    report->EngineOptions()->SetUseGlobalDataSetList(c.globalList);
    band->SetDataSet(customers);  // an earlier dataset never stays
    band->SetDataSetName(c.name);
    auto* expected = c.found ? kbo::As<TkboDataSet>(report->FindComponent(c.found)) : nullptr;
    EXPECT_EQ(band->DataSet(), expected);
    // The dataset's own spelling when found, the given name otherwise.
    EXPECT_EQ(band->GetDataSetName(), expected ? expected->UserName() : QString(c.name));
  }
}

TEST_F(DataBands, DataSetTakesItsNameAndAFreedOneLeavesTheName) {
  // The user name now differs from the component name "Orders", so the check shows which of the
  // two the band takes.
  orders->SetUserName("Open orders");
  band->SetDataSet(orders);
  EXPECT_EQ(band->GetDataSetName(), "Open orders");
  TObject::Free(orders);
  orders = nullptr;
  EXPECT_EQ(band->DataSet(), nullptr);
  EXPECT_EQ(band->GetDataSetName(), "Open orders");
  // Detaching by hand clears the name, whereas freeing the dataset kept it.
  band->SetDataSet(nullptr);
  EXPECT_EQ(band->GetDataSetName(), "");
}
