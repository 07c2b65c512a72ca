// Stopping long work on request: a signal to the process (Ctrl+C, a service
// manager's stop), another thread, or the user's Cancel. Long loops ask
// between their steps; nothing is torn down from under them.
#pragma once

#include <QString>
#include <functional>

namespace kbo {

// Whether the process was asked to stop: a handled SIGINT or SIGTERM, or a
// request of another thread. It stays set until cleared.
bool Interrupted();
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
