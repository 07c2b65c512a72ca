// A cancel fired while an operation runs, and what the operation cost after
// it: the processor time of the whole process from the cancel to the
// operation's end. The cancel comes from another thread once the operation
// has used some processor time of its own, so that it surely started.
#pragma once

#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace kbotest {

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct TCancelCost {
  bool Fired = false;         // the operation was still running at the cancel
  double CpuAfterCancel = 0;  // seconds of processor time from the cancel to the end
};

// Runs Work on this thread; once it used StartCpu seconds of processor time,
// another thread calls Cancel (which must be safe from any thread).
template <class W>
TCancelCost CancelWhileRunning(double startCpu, const std::function<void()>& cancel, W&& work) {
  TCancelCost cost;
  std::atomic<bool> done{false};
  double firedAt = 0;
  const double start = ProcessCpuSeconds();
  std::thread canceller([&] {
    while (!done.load()) {
      if (ProcessCpuSeconds() - start >= startCpu) {
        firedAt = ProcessCpuSeconds();
        cancel();
        cost.Fired = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  work();
  done = true;
  canceller.join();
  if (cost.Fired) cost.CpuAfterCancel = ProcessCpuSeconds() - firedAt;
  return cost;
}

}  // namespace kbotest
