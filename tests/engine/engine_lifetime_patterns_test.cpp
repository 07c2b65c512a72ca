// What a script makes and frees, wherever it does (an event, a pair of
// events, one record and the next, a subreport, nested bands, the main
// block, an event that shows a band, a function of an expression, a dialog
// page's event), takes no more memory than a twin that works on one object
// it never frees: nothing waits for a scope to end.
#include <gtest/gtest.h>

#include "tests/engine/engine_fixture.h"
#include "tests/engine/lifetime_patterns.h"
#include "tests/resource_use.h"

namespace {

// Enough that an object kept per iteration stands out from the twin.
constexpr int kIterations = TResourceUse::Sanitized() ? 1000 : 10000;

using kbo::lifetime::kKinds;
using kbo::lifetime::kPatterns;

TEST_F(EngineTest, WhatAScriptMakesAndFreesAnywhereTakesNoMoreMemoryThanItsTwin) {
  for (const kbo::lifetime::TPattern& pattern : kPatterns)
    for (const kbo::lifetime::TKind& kind : kKinds) {
      SCOPED_TRACE(std::string(pattern.Name) + " " + kind.Name);
      const kbo::lifetime::TRun twin = kbo::lifetime::Prepare(pattern, kind, kIterations, true);
      ASSERT_TRUE(twin.Done) << twin.Errors.toStdString();
      const kbo::lifetime::TRun made = kbo::lifetime::Prepare(pattern, kind, kIterations, false);
      EXPECT_TRUE(made.Done) << made.Errors.toStdString();
      // Both did the work on every iteration.
      EXPECT_GE(twin.Samples, unsigned(kIterations));
      EXPECT_GE(made.Samples, unsigned(kIterations));
      EXPECT_TRUE(kbo::lifetime::Flat(made, twin))
          << "peak heap growth " << made.PeakGrowth << " bytes, the twin's " << twin.PeakGrowth << " bytes, "
          << kIterations << " iterations";
    }
}

}  // namespace
