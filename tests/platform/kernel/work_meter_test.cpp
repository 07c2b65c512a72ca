/*
 * Charges units of work to WorkMeter and checks when Charge answers true, which means stop. That
 * answer comes from a StopCheck callback, asked about once per kAskEvery units, or from a
 * WorkBudget that is used up. Both act while they are in scope, so the inner blocks decide which
 * budgets count.
 */
#include <gtest/gtest.h>

#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboWorkMeter.h"

using kbo::WorkBudget;
using kbo::WorkMeter;

TEST(WorkMeter, AStopRequestIsSeenWithinOneAskOfWork) {
  int asked = 0;
  bool stop = false;
  const kbo::StopCheck check([&] {
    ++asked;
    return stop;
  });
  int64_t charged = 0;
  while (!WorkMeter::Charge(1000)) {
    charged += 1000;
    if (charged >= 10 * WorkMeter::kAskEvery) stop = true;
    ASSERT_LT(charged, 12 * WorkMeter::kAskEvery);
  }
  EXPECT_GE(charged, 10 * WorkMeter::kAskEvery);
  EXPECT_LE(charged, 11 * WorkMeter::kAskEvery);
  // Asked about once an ask's worth of units, not at every charge.
  EXPECT_LE(asked, 12);
}

TEST(WorkMeter, ABudgetCutsItsOwnWorkOnlyAndNestedBudgetsHoldTheOuterOnesCut) {
  const kbo::StopCheck never([] { return false; });
  {
    WorkBudget view(5000);
    EXPECT_FALSE(WorkMeter::Charge(5000));
    EXPECT_TRUE(WorkMeter::Charge(1));
    EXPECT_TRUE(view.Spent());
    EXPECT_TRUE(WorkMeter::Charge(0));
  }
  // The work around the spent budget goes on.
  EXPECT_FALSE(WorkMeter::Charge(10'000));
  WorkBudget page(100);
  {
    WorkBudget view(1'000'000);
    // 101 units pass the 100 of page but hardly touch the million of view, so the outer budget
    // gives the stop.
    EXPECT_TRUE(WorkMeter::Charge(101));
    EXPECT_FALSE(view.Spent());
    EXPECT_TRUE(page.Spent());
  }
  EXPECT_TRUE(WorkMeter::Stopped(false));
}

TEST(WorkMeter, AHugeEstimateNeitherWrapsNorStopsWorkOutsideABudget) {
  const int64_t before = WorkMeter::Charged();
  // Two such charges added plainly would already overflow int64_t.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(WorkMeter::Charge(INT64_MAX));
  EXPECT_GT(WorkMeter::Charged(), before);
}
