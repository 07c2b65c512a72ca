// Stopping long work on request: a signal to the process (Ctrl+C, a service
// manager's stop), another thread, or the user's Cancel. Long loops ask
// between their steps; nothing is torn down from under them.
#pragma once

#include <QString>
#include <atomic>
#include <functional>

namespace kbo {

namespace detail {
// Bit 0: the process was asked to stop; the bits above: the count of
// StepWatch objects that want every step seen. Hidden: the programs link
// the libraries statically, so a step reads it directly, not through the
// table of a shared library's symbols.
extern std::atomic<int> gAttention [[gnu::visibility("hidden")]];
}  // namespace detail

// Whether the process was asked to stop: a handled SIGINT or SIGTERM, or a
// request of another thread. It stays set until cleared.
bool Interrupted();
// Whether a loop that runs many tiny steps (a script's statements) must look
// up at this step: a stop request, or a StepWatch in force anywhere. One
// load the step pays; the reasons are asked only when it says so.
inline bool StepNeedsLook() { return detail::gAttention.load(std::memory_order_relaxed) != 0; }

// While set, StepNeedsLook says yes at every step (a script's line hook: the
// debugger's, a report's stop check).
class StepWatch {
 public:
  StepWatch() = default;
  ~StepWatch() { Set(false); }
  StepWatch(const StepWatch&) = delete;
  StepWatch& operator=(const StepWatch&) = delete;
  void Set(bool on);

 private:
  bool FOn = false;
};
// The signal that asked to stop, or 0 for none (or a request without one).
int InterruptSignal();
// Asks the process to stop as the handled Signal does (0: no signal).
void RequestInterrupt(int signal = 0);
void ClearInterrupt();
// What a program that stopped on request says: "Stopped on request (SIGINT)".
QString InterruptedText();
// SIGINT and SIGTERM set the request and do nothing else, so that the work in
// progress ends at its next check and the program leaves in order. A second
// handled signal ends the process at once, as it would without handlers.
void InstallInterruptHandlers();
// Puts back the handlers InstallInterruptHandlers replaced.
void RestoreInterruptHandlers();
// A descriptor that becomes readable when a handled signal arrives, for an
// event loop to wake on (-1 before InstallInterruptHandlers).
int InterruptWakeDescriptor();

// The question a long piece of work on this thread asks between its steps
// (the views of a page, the spans of a figure): installed for the scope of
// the work; the innermost is asked, the outer ones count with what they
// said last. Once a check said stop, it keeps saying so, so that every loop
// on the way out leaves.
class StopCheck {
 public:
  explicit StopCheck(std::function<bool()> stop);
  ~StopCheck();
  StopCheck(const StopCheck&) = delete;
  StopCheck& operator=(const StopCheck&) = delete;

  // Whether the work on this thread is to stop: the process was interrupted
  // or a check installed on this thread says so.
  static bool Stopping();
  // Whether this check said stop.
  bool Stopped() const { return FStopped; }

 private:
  std::function<bool()> FStop;
  StopCheck* FOuter;
  bool FStopped = false;
};

}  // namespace kbo
