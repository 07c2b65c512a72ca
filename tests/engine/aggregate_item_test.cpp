// What one aggregate item gathers: the five functions over values with and
// without Null, resets and running totals, the undoing of one addition, the
// keep accumulators of a page footer and the columns of a cross band.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/kboAggregateItem.h"

namespace {

TkboAggregateItem Item(TkboAggregateFunction func, std::initializer_list<Variant> values = {}) {
  TkboAggregateItem item;
  item.Func = func;
  for (const Variant& v : values) item.Add(v);
  return item;
}

double ValueOf(const TkboAggregateItem& item) { return item.GetValue().AsDouble(); }

}  // namespace

TEST(AggregateItem, TheFiveFunctionsOverValuesWithAndWithoutNull) {
  struct Case {
    const char* Name;
    std::initializer_list<Variant> Values;
    double Sum, Avg, Min, Max, Count;
  };
  const Case cases[] = {
      {"1, 2, 3", {Variant(1), Variant(2), Variant(3)}, 6, 2, 1, 3, 3},
      // Null is left out of every value; an average counts values, a count
      // every record.
      {"1, Null, 3", {Variant(1), Null(), Variant(3)}, 4, 2, 1, 3, 3},
      {"Null first", {Null(), Variant(5), Variant(-2)}, 3, 1.5, -2, 5, 3},
      {"nothing", {}, 0, 0, 0, 0, 0},
      {"only Null", {Null(), Null()}, 0, 0, 0, 0, 2},
      {"fractions", {Variant(0.5), Variant(0.25)}, 0.75, 0.375, 0.25, 0.5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_DOUBLE_EQ(ValueOf(Item(agSum, c.Values)), c.Sum);
    EXPECT_DOUBLE_EQ(ValueOf(Item(agAvg, c.Values)), c.Avg);
    EXPECT_DOUBLE_EQ(ValueOf(Item(agMin, c.Values)), c.Min);
    EXPECT_DOUBLE_EQ(ValueOf(Item(agMax, c.Values)), c.Max);
    EXPECT_DOUBLE_EQ(ValueOf(Item(agCount, c.Values)), c.Count);
  }
}

TEST(AggregateItem, AResetStartsAgainUnlessARunningTotalHasCounted) {
  TkboAggregateItem item = Item(agSum, {Variant(1), Variant(2)});
  item.Reset();
  EXPECT_DOUBLE_EQ(ValueOf(item), 0);
  item.DontReset = true;
  item.Add(Variant(4));
  item.Reset();
  item.Add(Variant(5));
  EXPECT_DOUBLE_EQ(ValueOf(item), 9);
  // Between passes a running total starts again too.
  item.Clear();
  EXPECT_DOUBLE_EQ(ValueOf(item), 0);
  EXPECT_EQ(item.Count, 0);
}

TEST(AggregateItem, RollbackUndoesTheLastAdditionOnly) {
  TkboAggregateItem item = Item(agMax, {Variant(3), Variant(7), Variant(9)});
  item.Rollback();
  EXPECT_DOUBLE_EQ(ValueOf(item), 7);
  EXPECT_EQ(item.Count, 2);
  item.Rollback();
  EXPECT_DOUBLE_EQ(ValueOf(item), 7);
}

TEST(AggregateItem, APageFooterTotalTakesAKeptBlockInOnlyWhenTheBlockEnds) {
  for (const TkboAggregateFunction func : {agSum, agAvg, agMin, agMax, agCount}) {
    SCOPED_TRACE(func);
    TkboAggregateItem item = Item(func, {Variant(10)});
    item.IsPageFooter = true;
    item.StartKeep();
    item.Add(Variant(4));
    item.Add(Variant(6));
    // The footer of the page the block leaves shows what came before it.
    EXPECT_DOUBLE_EQ(ValueOf(item), func == agCount ? 1 : 10);
    item.Reset();
    item.EndKeep();
    const double kept[] = {10, 5, 4, 6, 2};
    EXPECT_DOUBLE_EQ(ValueOf(item), kept[func]);
    EXPECT_FALSE(item.InKeep);
  }
  // Into totals that already hold values, by each function's rule.
  TkboAggregateItem sum = Item(agSum, {Variant(1)}), min = Item(agMin, {Variant(5)});
  for (TkboAggregateItem* item : {&sum, &min}) {
    item->IsPageFooter = true;
    item->StartKeep();
    item->Add(Variant(3));
    item->EndKeep();
  }
  EXPECT_DOUBLE_EQ(ValueOf(sum), 4);
  EXPECT_DOUBLE_EQ(ValueOf(min), 3);
  // Other items add as usual while a block is kept.
  TkboAggregateItem footer = Item(agSum, {Variant(1)});
  footer.StartKeep();
  footer.Add(Variant(2));
  EXPECT_DOUBLE_EQ(ValueOf(footer), 3);
}

TEST(AggregateItem, VerticalColumnsGatherApartAndGrowPastTheFirstThousand) {
  TkboAggregateItem item = Item(agSum);
  const std::pair<int, int> added[] = {{1, 5}, {3, 7}, {1, 2}, {1500, 9}, {1500, 1}};
  for (const auto& [column, value] : added) {
    item.VColumn = column;
    item.Add(Variant(value));
  }
  const std::pair<int, double> totals[] = {{1, 7}, {2, 0}, {3, 7}, {1500, 10}, {2000, 0}};
  for (const auto& [column, total] : totals) {
    item.VColumn = column;
    EXPECT_DOUBLE_EQ(ValueOf(item), total) << "column " << column;
  }
  // The totals outside columns stay untouched, and a reset empties the
  // columns.
  EXPECT_EQ(item.Count, 0);
  item.Reset();
  item.VColumn = 1;
  EXPECT_DOUBLE_EQ(ValueOf(item), 0);
}
