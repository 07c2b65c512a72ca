/*
 * Cuts steady clock milliseconds to 32 bits.
 */
#include "platform/kernel/kboTickCount.h"

#include <chrono>

uint32_t kboTickCount() {
  using namespace std::chrono;
  // Unsigned differences survive one wrap: 5 - 4294967295 gives 6.
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
