// The script debugger on the designer window: the code tool bar's debug
// buttons, the pause that brings the window forward on the code page, the
// commands locked while a script runs, Evaluate and code completion.
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "designer/debug/kboCodeCompletion.h"
#include "designer/debug/kboScriptDebugger.h"
#include "designer/seams/kboEvaluateRequest.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iinterpreter.h"
#include "ui_kboDesignerForm.h"

namespace {

// The commands that neither change nor replace the report: they stay usable
// while a script runs.
bool UsableWhileRunning(const QObject* action) {
  // Matched by object name, so a command renamed in the form but not here becomes locked during a
  // run.
  static const QStringList names{
      QStringLiteral("PreviewCmd"),     QStringLiteral("FindCmd"),       QStringLiteral("FindNextCmd"),
      QStringLiteral("ToolbarsCmd"),    QStringLiteral("StandardTBCmd"), QStringLiteral("TextTBCmd"),
      QStringLiteral("FrameTBCmd"),     QStringLiteral("AlignTBCmd"),    QStringLiteral("ExtraTBCmd"),
      QStringLiteral("InspectorTBCmd"), QStringLiteral("DataTreeTBCmd"), QStringLiteral("ReportTreeTBCmd"),
      QStringLiteral("ShowRulersCmd"),  QStringLiteral("ShowGuidesCmd"), QStringLiteral("HelpContentsCmd"),
      QStringLiteral("AboutCmd")};
  return names.contains(action->objectName());
}

}  // namespace

// Gives the watch window its script, then builds the debugger and its buttons. Without a code
// window there is no debugger, and DebugCommand then does nothing.
void TkboDesignerForm::CreateDebugControls() {
  if (FWatchWindow) FWatchWindow->SetScript(Report()->Script());
  if (!FCodeWindow) return;
  FCodeWindow->SetOnCodeCompletion(
      [this](const QString& name, TStrings& list) { kboCodeCompletion(*Report(), name, list); });
  // The debugger reaches the window through these callbacks: a start or end of a run goes to
  // LockForRun, and a pause to ShowPaused.
  TkboScriptDebugger::THost host;
  host.Preview = [this] { RunPreview(); };
  host.TerminateReport = [this] { TerminateReport(); };
  host.RunningChanged = [this](bool running) { LockForRun(running); };
  host.ShowPaused = [this] { return ShowPaused(); };
  host.RefreshWatches = [this] { RefreshWatches(); };
  FScriptDebugger = std::make_unique<TkboScriptDebugger>(*FCodeWindow, *Report()->Script(), std::move(host));
  // The six buttons after the script language, in the order of the keys.
  using enum TkboDebugCommand;
  // The hint number serves as both the button's text and its tool tip.
  const struct {
    const char* Name;
    int Hint;
    TkboDebugCommand Command;
    int Glyph;
  } buttons[] = {{"RunScriptB", 2302, dcRun, 71},     {"RunToCursorB", 2477, dcRunToCursor, 75},
                 {"StepScriptB", 2303, dcStep, 76},   {"StopScriptB", 2304, dcStop, 77},
                 {"EvaluateB", 2305, dcEvaluate, 83}, {"BreakPointB", 2476, dcToggleBreakPoint, 84}};
  auto* layout = static_cast<QBoxLayout*>(FUi->CodeTB->layout());
  // With the language box at index 3 the buttons take 4 to 9. If the box is not in the layout,
  // indexOf gives -1 and they start at 0.
  int at = layout->indexOf(FUi->LangCB) + 1;
  for (const auto& b : buttons) {
    auto* button = new QToolButton(FUi->CodeTB);
    button->setObjectName(QString::fromLatin1(b.Name));
    button->setText(kboGet(b.Hint));
    button->setToolTip(kboGet(b.Hint));
    kboResources().SetGlyph(button, b.Glyph);
    layout->insertWidget(at++, button);
    // Copied because the table is local, while the connected handler lives on after this function
    // returns.
    const TkboDebugCommand command = b.Command;
    QObject::connect(button, &QToolButton::clicked, this,
                     kboGuardedSlot([this, command] { DebugCommand(command); }));
  }
}

void TkboDesignerForm::DebugCommand(TkboDebugCommand command) {
  if (!FScriptDebugger) return;
  using enum TkboDebugCommand;
  switch (command) {
    // Run and step share one entry point; the flag asks for a stop at the next step.
    case dcRun:
    case dcStep:
      FScriptDebugger->RunScriptBClick(command == dcStep);
      break;
    case dcRunToCursor:
      FScriptDebugger->RunToCursorBClick();
      break;
    case dcStop:
      FScriptDebugger->StopScriptBClick();
      break;
    case dcEvaluate:
      EvaluateBClick();
      break;
    case dcToggleBreakPoint:
      FScriptDebugger->BreakPointBClick();
      break;
    case dcNone:
      break;
  }
}

// The run ends with its preview: the window closes once the engine has
// stopped (it refuses to close before).
void TkboDesignerForm::TerminateReport() {
  // Set even without a preview; the rest only deals with closing that window.
  Report()->SetTerminated(true);
  QWidget* preview = Report()->PreviewForm();
  if (!preview) return;
  // The timer is a child of the preview, which is also the context of the connection, so both end
  // with that window.
  auto* closer = new QTimer(preview);
  QObject::connect(closer, &QTimer::timeout, preview, [this, preview] {
    if (!Report()->Preparing()) preview->close();
  });
  // The timer repeats: a tick while the report is still preparing does nothing, and the next one
  // looks again 50 ms later.
  closer->start(50);
}

// Offers the code window's selected text as the expression. The request is destroyed when this
// function returns, so the dialog must be done with it by then.
void TkboDesignerForm::EvaluateBClick() {
  const kbo::Owned<TkboEvaluateRequest> request = kbo::MakeOwned<TkboEvaluateRequest>();
  request->Script = Report()->Script();
  if (FCodeWindow) request->Expression = FCodeWindow->GetSelText();
  kboOpenDialog(TkboDesignerDialog::ddEvaluate, *this, request.get());
}

// Drops the errors that evaluating the watches adds, so they do not mix with the report's own.
// With 2 errors before and 5 after, the last three are deleted from the end.
void TkboDesignerForm::RefreshWatches() {
  if (!FWatchWindow) return;
  TStringList& errors = Report()->Errors();
  const int before = errors.Count();
  FWatchWindow->UpdateWatches();
  while (errors.Count() > before) errors.Delete(errors.Count() - 1);
}

// Locks the commands and panels at the start of a run and releases them at its end, remembering in
// FLockedForRun what it disabled itself.
void TkboDesignerForm::LockForRun(bool running) {
  // Set first, so that whatever UpdateControls calls below already sees the new state.
  ScriptRunning = running;
  if (!running) {
    // An object destroyed during the run reads as null here and is passed over.
    for (const QPointer<QObject>& object : std::as_const(FLockedForRun)) {
      if (auto* action = qobject_cast<QAction*>(object.data())) action->setEnabled(true);
      if (auto* widget = qobject_cast<QWidget*>(object.data())) widget->setEnabled(true);
    }
    FLockedForRun.clear();
    // The loop enabled everything that was locked; this works out again what the present selection
    // and report really allow.
    UpdateControls();
    return;
  }
  // Also called again after the commands were updated during the run.
  const auto lock = [this](QObject* object, bool enabled, const std::function<void()>& disable) {
    // What was disabled before the run is not recorded, so the end of the run does not enable it
    // by mistake. On a repeated call this also skips what is still locked.
    if (!enabled) return;
    disable();
    if (!FLockedForRun.contains(object)) FLockedForRun.append(object);
  };
  // The watch window's own actions stay usable during a run.
  const auto inWatches = [this](const QAction* action) {
    const auto* owner = qobject_cast<const QWidget*>(action->parent());
    return FWatchWindow && owner && FWatchWindow->isAncestorOf(owner);
  };
  // Actions that open a menu are left alone, so the usable commands inside can still be reached.
  for (QAction* action : FMainWindow->findChildren<QAction*>())
    if (!action->menu() && !action->isSeparator() && !UsableWhileRunning(action) && !inWatches(action))
      lock(action, action->isEnabled(), [action] { action->setEnabled(false); });
  QList<QWidget*> widgets{FUi->ScrollBox, FUi->OpenScriptB, FUi->LangCB, FTabs};
  // Only the contents of a tool window are disabled, not the dock around them.
  for (QDockWidget* tool : std::initializer_list<QDockWidget*>{FInspector, FDataTree, FReportTree})
    if (tool) widgets << tool->widget();
  for (QWidget* widget : widgets)
    if (widget) lock(widget, widget->isEnabled(), [widget] { widget->setEnabled(false); });
}

namespace {

// Changing the modality or a flag of a shown window takes effect when it is
// shown again.
void Reshow(QWidget& window, const std::function<void()>& change) {
  window.hide();
  change();
  window.show();
}

}  // namespace

// Brings the window forward on the code page and returns the function that undoes this when the
// script goes on. The windows are held by guarded pointers, since any of them may be gone by then.
std::function<void()> TkboDesignerForm::ShowPaused() {
  QPointer<QWidget> focus = QApplication::activeWindow();
  QPointer<QWidget> host = window();
  // The run's modal preview blocks this window: while paused it is modal no
  // more, and it is again, at the top, when the script goes on.
  QPointer<QWidget> blocker = QApplication::activeModalWidget();
  // A modal window that is the designer's own, or contains it, does not block it and keeps its
  // modality.
  if (blocker && (blocker == host || blocker->isAncestorOf(host))) blocker = nullptr;
  const Qt::WindowModality modality = blocker ? blocker->windowModality() : Qt::NonModal;
  if (blocker) Reshow(*blocker, [&] { blocker->setWindowModality(Qt::NonModal); });
  // Only a designer that is its own top window, at design time and not yet on top, is raised this
  // way, so resuming clears only a flag that was set here.
  const bool onTop = host == this && Report()->ComponentState().Contains(csDesigning) &&
                     !host->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (onTop) Reshow(*host, [&] { host->setWindowFlag(Qt::WindowStaysOnTopHint, true); });
  host->setEnabled(true);
  host->raise();
  host->activateWindow();
  if (Page()) SwitchToCodeWindow();
  if (FCodeWindow) FCodeWindow->setFocus();
  // The preview is shown after the designer so that it ends up above it, and the formerly active
  // window is activated last, because showing windows again can move the activation.
  return [host, focus, blocker, modality, onTop] {
    if (host && onTop) Reshow(*host, [&] { host->setWindowFlag(Qt::WindowStaysOnTopHint, false); });
    if (blocker) Reshow(*blocker, [&] { blocker->setWindowModality(modality); });
    if (focus) focus->activateWindow();
  };
}
