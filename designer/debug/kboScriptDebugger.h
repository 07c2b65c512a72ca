// The designer's script debugger without its window: the run, step, run to
// cursor and terminate commands, and the pause inside the script's line
// hook. The report runs in a modal preview; a pause nests a further event
// loop inside the hook, so every command arrives on top of the suspended
// script. The window supplies what it does around a run through THost.
#pragma once

#include <QString>
#include <Qt>
#include <functional>

class QEventLoop;
class TkboCustomSyntaxMemo;
class TzqScript;

// The debugger's keys: F9 with any modifiers runs and Ctrl+F2 stops
// anywhere; on the code page Ctrl+F7 evaluates, any other F7 and every F8
// step, F4 and F5 alone run to the cursor and toggle a breakpoint. Ctrl
// means Ctrl as the only modifier.
enum class TkboDebugCommand { dcNone, dcRun, dcStep, dcRunToCursor, dcStop, dcEvaluate, dcToggleBreakPoint };
TkboDebugCommand kboDebugKeyCommand(int key, Qt::KeyboardModifiers modifiers, bool onCodePage);

class TkboScriptDebugger {
 public:
  struct THost {
    // Runs the report; returns when the run has ended, however it ended.
    std::function<void()> Preview;
    // Sets the report's Terminated, so the engine stops too.
    std::function<void()> TerminateReport;
    // A run starts (true) or ends (false): the window locks the commands
    // that would change the report under the suspended script.
    std::function<void(bool running)> RunningChanged;
    // At a pause: brings the designer forward on its code page, which may
    // run the event loop; answers what undoes it once the script goes on
    // (may be empty).
    std::function<std::function<void()>()> ShowPaused;
    // At a pause, after the active line is shown.
    std::function<void()> RefreshWatches;
    // Waits until Resume; a nested event loop unless a test replaces it.
    std::function<void()> Wait;
  };

  TkboScriptDebugger(TkboCustomSyntaxMemo& editor, TzqScript& script, THost host);
  ~TkboScriptDebugger();
  TkboScriptDebugger(const TkboScriptDebugger&) = delete;
  TkboScriptDebugger& operator=(const TkboScriptDebugger&) = delete;

  bool Running() const { return FRunning; }
  bool Step() const { return FStep; }
  bool Paused() const { return FPaused; }
  bool FirstLine() const { return FFirstLine; }

  // Run (Step false) and Trace Into (Step true). Idle, they start a run,
  // single-stepping only for Trace Into; paused, they resume it.
  void RunScriptBClick(bool step);
  // A one-shot "F4" breakpoint on the caret's line, then a run that stops
  // at breakpoints (idle) or resumes without stepping (paused).
  void RunToCursorBClick();
  // Stops the run: the pause ends first, the script at its next statement.
  void StopScriptBClick();
  void BreakPointBClick();
  // The script's line hook.
  void RunLine(const QString& unitName, const QString& sourcePos);

 private:
  void Hook(bool on);
  void Start();
  void Resume();
  void Pause(int column, int line);

  TkboCustomSyntaxMemo& FEditor;
  TzqScript& FScript;
  THost FHost;
  QEventLoop* FLoop = nullptr;
  bool FRunning = false;
  bool FStep = false;
  bool FPaused = false;
  bool FPausing = false;
  bool FFirstLine = false;
};
