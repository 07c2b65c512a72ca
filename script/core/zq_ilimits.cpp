#include "script/core/zq_ilimits.h"

#include <malloc.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#define KBO_ZQ_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KBO_ZQ_ASAN 1
#endif
#endif
// g++ 12 ships no allocator header; without it the count comes from malloc,
// as in a build without the sanitizer.
#if defined(KBO_ZQ_ASAN) && __has_include(<sanitizer/allocator_interface.h>)
#define KBO_ZQ_HEAP_FROM_ASAN 1
#include <sanitizer/allocator_interface.h>
#endif

// The sanitizer's allocator replaces malloc's and keeps its own count.
int64_t zqHeapBytesInUse() {
#ifdef KBO_ZQ_HEAP_FROM_ASAN
  return int64_t(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return int64_t(info.uordblks) + int64_t(info.hblkhd);
#endif
}

namespace {

struct TzqRunState {
  int Depth = 0;
  int64_t Base = 0;
};

TzqRunState& zqRunState() {
  static TzqRunState state;
  return state;
}

}  // namespace

TzqScriptRun::TzqScriptRun() {
  TzqRunState& state = zqRunState();
  if (state.Depth++ == 0) state.Base = zqHeapBytesInUse();
}

TzqScriptRun::~TzqScriptRun() { --zqRunState().Depth; }

void zqCheckRunMemory(int64_t more) {
  const TzqRunState& state = zqRunState();
  if (state.Depth == 0) return;
  const int64_t budget = zqScriptLimits().RunBytes;
  const int64_t held = std::max<int64_t>(zqHeapBytesInUse() - state.Base, 0);
  if (held + more > budget)
    throw EOutOfMemory(
        QStringLiteral("The scripts of this run would hold %1 bytes, more than the %2 they may have")
            .arg(held + more)
            .arg(budget));
}
