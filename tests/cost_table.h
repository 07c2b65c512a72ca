// The bounds of a row of a cost table: what one input may take to draw,
// print or prepare, in processor time and in the rise of the resident memory.
// The sanitized build runs some ten times slower and keeps freed memory aside
// for a while, so its rows use smaller inputs against the same bounds.
#pragma once

#include <gtest/gtest.h>

#include "tests/resource_use.h"

namespace kbotest {

struct TCostBound {
  double CpuSeconds = 2;
  double MemoryMB = 256;
};

// Runs Work once and checks it against Bound.
template <class F>
void ExpectWithin(const TCostBound& bound, F&& work) {
  const TResourceUse use;
  ASSERT_TRUE(use.Measures()) << "the resident memory's high-water mark cannot be reset";
  work();
  EXPECT_LE(use.CpuSecondsUsed(), bound.CpuSeconds);
  EXPECT_LE(use.PeakGrowthMB(), bound.MemoryMB);
}

}  // namespace kbotest
