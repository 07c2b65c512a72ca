/*
 * Checks a start and stop pair driven by counted calls: the first Init runs Start, and the Done
 * that balances it runs Stop. Both tests share the global counters and the FailStart switch, so
 * each sets them before it builds its layer.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/kernel/kboLayerStartup.h"

namespace {

int Starts = 0;
int Stops = 0;
bool FailStart = false;

void Start() {
  if (FailStart) throw std::runtime_error("start failed");
  ++Starts;
}
void Stop() { ++Stops; }

}  // namespace

TEST(LayerStartup, FirstStartRunsLastShutDownEnds) {
  Starts = Stops = 0;
  FailStart = false;
  kbo::TkboLayerStartup layer(Start, Stop);
  layer.Done();  // a shut-down without a start does nothing
  EXPECT_EQ(Stops, 0);
  layer.Init();
  layer.Init();
  layer.Init();
  EXPECT_EQ(Starts, 1);
  layer.Done();
  layer.Done();
  EXPECT_TRUE(layer.Started());
  EXPECT_EQ(Stops, 0);
  layer.Done();
  EXPECT_FALSE(layer.Started());
  EXPECT_EQ(Stops, 1);
  layer.Init();
  EXPECT_EQ(Starts, 2);
  layer.Done();
}

TEST(LayerStartup, FailedStartLeavesTheLayerStopped) {
  Starts = Stops = 0;
  FailStart = true;
  kbo::TkboLayerStartup layer(Start, Stop);
  EXPECT_THROW(layer.Init(), std::runtime_error);
  EXPECT_FALSE(layer.Started());
  FailStart = false;
  layer.Init();
  EXPECT_EQ(Starts, 1);
  // One Done is enough to stop, because the Init that threw was not counted.
  layer.Done();
  EXPECT_EQ(Stops, 1);
}
