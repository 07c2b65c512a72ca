#include "platform/kernel/kboInterrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace kbo {

namespace detail {
std::atomic<int> gAttention{0};
static_assert(std::atomic<int>::is_always_lock_free);
}  // namespace detail

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<int> gInterrupt{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// The handlers replaced (zero-initialised, as every global).
struct sigaction gOldInt, gOldTerm;
bool gInstalled = false;
// The pipe that wakes an event loop: the handler writes, the loop reads.
int gWake[2] = {-1, -1};

thread_local StopCheck* tInnermost = nullptr;

extern "C" void OnInterruptSignal(int signal) {
  int none = -1;
  if (gInterrupt.compare_exchange_strong(none, signal)) {
    detail::gAttention.fetch_or(1);
    const char byte = 1;
    if (gWake[1] >= 0) {
      const ssize_t written = ::write(gWake[1], &byte, 1);
      (void)written;  // a full pipe has woken the loop already
    }
    return;
  }
  // Asked again: whatever is running did not stop, so the process goes as it
  // would have gone without the handler.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

bool Interrupted() { return gInterrupt.load(std::memory_order_relaxed) >= 0; }

int InterruptSignal() { return std::max(gInterrupt.load(), 0); }

void RequestInterrupt(int signal) {
  int none = -1;
  if (gInterrupt.compare_exchange_strong(none, signal)) detail::gAttention.fetch_or(1);
}

void ClearInterrupt() {
  gInterrupt.store(-1);
  detail::gAttention.fetch_and(~1);
}

void StepWatch::Set(bool on) {
  if (on == FOn) return;
  FOn = on;
  detail::gAttention.fetch_add(on ? 2 : -2);
}

QString InterruptedText() {
  const int signal = InterruptSignal();
  const QString by = signal == SIGINT    ? QStringLiteral(" (SIGINT)")
                     : signal == SIGTERM ? QStringLiteral(" (SIGTERM)")
                     : signal > 0        ? QStringLiteral(" (signal %1)").arg(signal)
                                         : QString();
  return QStringLiteral("Stopped on request%1").arg(by);
}

void InstallInterruptHandlers() {
  if (gInstalled) return;
  if (gWake[0] < 0 && ::pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
  struct sigaction action = {};
  action.sa_handler = OnInterruptSignal;
  sigemptyset(&action.sa_mask);
  // A system call the signal breaks goes on: the work notices at its next check.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &gOldInt);
  sigaction(SIGTERM, &action, &gOldTerm);
  gInstalled = true;
}

void RestoreInterruptHandlers() {
  if (!gInstalled) return;
  sigaction(SIGINT, &gOldInt, nullptr);
  sigaction(SIGTERM, &gOldTerm, nullptr);
  gInstalled = false;
}

int InterruptWakeDescriptor() { return gWake[0]; }

StopCheck::StopCheck(std::function<bool()> stop) : FStop(std::move(stop)), FOuter(tInnermost) {
  tInnermost = this;
}

StopCheck::~StopCheck() { tInnermost = FOuter; }

bool StopCheck::Stopping() {
  if (Interrupted()) return true;
  // Only the innermost check is asked: an outer one may run the event loop
  // (a print lets its Cancel be seen), which must not happen inside the work
  // of an inner one (a paint). Outer checks count with what they said last.
  StopCheck* innermost = tInnermost;
  if (innermost && !innermost->FStopped && innermost->FStop && innermost->FStop()) innermost->FStopped = true;
  for (StopCheck* check = innermost; check; check = check->FOuter)
    if (check->FStopped) return true;
  return false;
}

}  // namespace kbo
