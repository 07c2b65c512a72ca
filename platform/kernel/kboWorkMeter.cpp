#include "platform/kernel/kboWorkMeter.h"

#include <algorithm>

#include "platform/kernel/kboInterrupt.h"

namespace kbo {

namespace {

thread_local int64_t tCharged = 0;
thread_local int64_t tNextAsk = WorkMeter::kAskEvery;
thread_local WorkBudget* tBudget = nullptr;

// One charge counts at most this much (a thousand seconds): the count never
// wraps, whatever a damaged file makes a primitive estimate.
constexpr int64_t kMostPerCharge = int64_t(1) << 40;

}  // namespace

bool WorkMeter::Charge(int64_t units) {
  if (units > 0) tCharged += std::min(units, kMostPerCharge);
  if (Stopped(false)) return true;
  if (tCharged < tNextAsk) return false;
  tNextAsk = tCharged + kAskEvery;
  return StopCheck::Stopping();
}

bool WorkMeter::Stopped(bool ask) {
  for (WorkBudget* b = tBudget; b; b = b->FOuter) {
    if (!b->FSpent && tCharged - b->FStart > b->FLimit) b->FSpent = true;
    if (b->FSpent) return true;
  }
  return ask && StopCheck::Stopping();
}

int64_t WorkMeter::Charged() { return tCharged; }

WorkBudget::WorkBudget(int64_t units) : FStart(tCharged), FLimit(units), FOuter(tBudget) { tBudget = this; }

WorkBudget::~WorkBudget() { tBudget = FOuter; }

int64_t WorkBudget::Used() const { return tCharged - FStart; }
}  // namespace kbo
