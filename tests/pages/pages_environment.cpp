// The pages layer's start-up and shut-down around the tests of this program
// (the shared test main starts the platform layer only).
#include <gtest/gtest.h>

#include "pages/kboPagesInit.h"

namespace {
class PagesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { kbo::InitPages(); }
  void TearDown() override { kbo::DonePages(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new PagesEnvironment);
}  // namespace
