/*
 * Runs the report under a line hook and suspends it by waiting inside that hook. Start calls the
 * host's Preview, which stays on the stack for the whole run; meanwhile script lines reach
 * RunLine, which decides whether to enter Pause, and Pause waits until a command calls Resume. The
 * run commands set the step flag, the breakpoints and the hook first and only then start or
 * resume, because the script goes on with whatever they left.
 */
#include "designer/debug/kboScriptDebugger.h"

#include <QEventLoop>

#include "designer/seams/kboToolWindows.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/core/zq_iinterpreter.h"
#include "script/tools/zq_itools.h"

namespace {

const QString& RunToCursorCondition() {
  static const QString condition = QStringLiteral("F4");
  return condition;
}

}  // namespace

TkboDebugCommand kboDebugKeyCommand(int key, Qt::KeyboardModifiers modifiers, bool onCodePage) {
  // Drops bits such as the keypad's, which would otherwise make the comparisons with exactly Ctrl
  // or no modifier fail.
  modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  const bool ctrl = modifiers == Qt::ControlModifier, none = modifiers == Qt::NoModifier;
  using enum TkboDebugCommand;
  if (key == Qt::Key_F9) return dcRun;
  if (key == Qt::Key_F2 && ctrl) return dcStop;
  if (!onCodePage) return dcNone;
  if (key == Qt::Key_F7) return ctrl ? dcEvaluate : dcStep;
  if (key == Qt::Key_F8) return dcStep;
  if (key == Qt::Key_F4 && none) return dcRunToCursor;
  if (key == Qt::Key_F5 && none) return dcToggleBreakPoint;
  return dcNone;
}

TkboScriptDebugger::TkboScriptDebugger(TkboCustomSyntaxMemo& editor, TzqScript& script, THost host)
    : FEditor(editor), FScript(script), FHost(std::move(host)) {}

TkboScriptDebugger::~TkboScriptDebugger() {
  // The hook captures this object, so it must not stay in the script after the debugger is gone.
  if (FRunning) Hook(false);
}

void TkboScriptDebugger::Hook(bool on) {
  if (on)
    FScript.SetOnRunLine([this](TzqScript*, const QString& unitName, const QString& sourcePos) {
      RunLine(unitName, sourcePos);
    });
  else
    FScript.SetOnRunLine(nullptr);
}

void TkboScriptDebugger::RunScriptBClick(bool step) {
  // Step follows the button that starts or resumes the run, so that a run
  // ended in single-step mode leaves nothing behind for the next one.
  FStep = step;
  const bool hook = step || FEditor.BreakPointCount() > 0;
  if (FRunning) {
    // With neither stepping nor breakpoints the rest of the run needs no hook, and the script goes
    // on without a call for each line.
    if (!hook) Hook(false);
    Resume();
    return;
  }
  Hook(hook);
  Start();
}

void TkboScriptDebugger::RunToCursorBClick() {
  FEditor.AddBreakPoint(FEditor.GetPos().y(), RunToCursorCondition());
  FStep = false;
  Hook(true);
  if (FRunning)
    Resume();
  else
    Start();
}

void TkboScriptDebugger::StopScriptBClick() {
  if (!FRunning) return;
  // The hook goes first, so that statements still run on the way out cannot pause again. Resume
  // comes last: the suspended script then wakes up already told to terminate.
  Hook(false);
  FScript.Terminate();
  if (FHost.TerminateReport) FHost.TerminateReport();
  Resume();
}

void TkboScriptDebugger::BreakPointBClick() { FEditor.ToggleBreakPoint(FEditor.GetPos().y(), QString()); }

void TkboScriptDebugger::Start() {
  FRunning = true;
  FFirstLine = true;
  if (FHost.RunningChanged) FHost.RunningChanged(true);
  // A guard rather than plain statements, so that the window is unlocked and the active line
  // cleared even when Preview throws.
  const auto done = kbo::ScopeGuard([this] {
    FRunning = false;
    FPaused = false;
    Hook(false);
    FEditor.DeleteF4BreakPoints(0);
    FEditor.SetActiveLine(-1);
    if (FHost.RunningChanged) FHost.RunningChanged(false);
  });
  if (FHost.Preview) FHost.Preview();
}

void TkboScriptDebugger::Resume() {
  FPaused = false;
  // There is no loop between pauses or when the host supplies Wait; the cleared flag is then the
  // only signal.
  if (FLoop) FLoop->quit();
}

void TkboScriptDebugger::RunLine(const QString& unitName, const QString& sourcePos) {
  // The editor shows the main text only; a line of another unit has no
  // place in it, so breakpoints and steps stay out of units.
  if (!FRunning || FPaused || FPausing || !unitName.isEmpty()) return;
  const TPoint at = zqPosToPoint(sourcePos);
  if (!FStep && FEditor.BreakPointCount() > 0 && !FEditor.IsBreakPoint(at.Y)) return;
  Pause(at.X, at.Y);
}

void TkboScriptDebugger::Pause(int column, int line) {
  FEditor.DeleteF4BreakPoints(line);
  // The executable lines are marked once a run, at its first pause. Script lines count from 1,
  // hence the inclusive bound.
  if (FFirstLine) {
    const int count = FScript.Lines()->Count();
    for (int n = 1; n <= count; ++n) FEditor.SetExecutableLine(n, FScript.IsExecutableLine(n));
    FFirstLine = false;
  }
  // Showing the pause may wait for its windows: a script that runs meanwhile
  // (the preview's own) does not pause again.
  std::function<void()> restore;
  {
    FPausing = true;
    const auto shown = kbo::ScopeGuard([this] { FPausing = false; });
    if (FHost.ShowPaused) restore = FHost.ShowPaused();
  }
  // The text shown stays the program that runs.
  const bool readOnly = FEditor.ReadOnly;
  FEditor.ReadOnly = true;
  // Puts back the earlier state rather than false, so an editor that was read-only before the
  // pause remains so.
  const auto editable = kbo::ScopeGuard([this, readOnly] { FEditor.ReadOnly = readOnly; });
  FEditor.SetActiveLine(line);
  FEditor.SetPos(column, line);
  if (FHost.RefreshWatches) FHost.RefreshWatches();
  FPaused = true;
  if (FHost.Wait) {
    FHost.Wait();
  } else {
    QEventLoop loop;
    FLoop = &loop;
    const auto left = kbo::ScopeGuard([this] { FLoop = nullptr; });
    // Skipped when Resume has already cleared the flag: quit does nothing to a loop not yet
    // entered, so exec would wait for a further command.
    if (FPaused) loop.exec();
  }
  FPaused = false;
  if (restore) restore();
}
