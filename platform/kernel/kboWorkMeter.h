// The meter of drawing and layout work. Each primitive of the canvas and
// each step of the text layout charges the work it is about to do, before it
// does it, and leaves when the meter says stop: a stop request (the
// innermost StopCheck: Escape, a Cancel, a paint's time slice, SIGINT or
// SIGTERM) or the budget of the piece of work in progress (one view's draw,
// one page's build). So no single primitive or view can hold the thread for
// longer than its budget, and a stop is seen inside a view, not only
// between views.
//
// A unit is about a nanosecond of work on a current machine: a primitive
// charges what it is about to touch (pixels of the rows it fills, glyphs it
// places, characters it scans), weighted by what each costs. Units, not a
// clock, decide a budget, so that the same page draws the same pixels
// however loaded the machine is.
#pragma once

#include <cstdint>

namespace kbo {

class WorkMeter {
 public:
  // Charges Units to the work in progress; true when it is to stop. The
  // stop request is asked about once for every kAskEvery units charged, so a
  // stop is seen within about a millisecond of work.
  static bool Charge(int64_t units);
  // Whether the work in progress is to stop, charging nothing: the budget of
  // a WorkBudget in force is spent, or (when Ask) the stop request says so.
  static bool Stopped(bool ask = true);
  // Units charged on this thread since it started (for tests and benchmarks).
  static int64_t Charged();

  static constexpr int64_t kAskEvery = int64_t(1) << 20;
};

// A piece of work with a budget of its own, in force for its scope: once the
// units charged inside it pass Units, the meter says stop to every charge
// inside it (the piece stays as far as it got), and the work around it goes
// on. Budgets nest; the spent state of an outer one holds for the inner.
class WorkBudget {
 public:
  explicit WorkBudget(int64_t units);
  ~WorkBudget();
  WorkBudget(const WorkBudget&) = delete;
  WorkBudget& operator=(const WorkBudget&) = delete;

  // Whether the budget ran out: the work was cut.
  bool Spent() const { return FSpent; }
  int64_t Used() const;

  // A view's draw or a page's build: about a second of work.
  static constexpr int64_t kView = int64_t(1'000'000'000);

 private:
  friend class WorkMeter;
  int64_t FStart;
  int64_t FLimit;
  WorkBudget* FOuter;
  bool FSpent = false;
};

}  // namespace kbo
