// The code page's commands and the script debugger: the script files and
// language, the data tree's text put in at the caret, the debug buttons,
// Evaluate, the watches and the commands locked while a script runs. The
// window makes one and installs it once it shows.
#pragma once

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

#include "platform/kernel/kboClasses.h"
#include "platform/ui/kboCommonDialogs.h"

class QObject;
class TkboDesignerCore;
class TkboDesignerViews;
class TkboPausedLook;
class TkboScriptDebugger;
enum class TkboDebugCommand;

class TkboCodeCommands {
 public:
  TkboCodeCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  ~TkboCodeCommands();
  TkboCodeCommands(const TkboCodeCommands&) = delete;
  TkboCodeCommands& operator=(const TkboCodeCommands&) = delete;

  // Once, when the window shows: the code editor's and the code tool bar's
  // handlers, then the debugger with its buttons.
  void Install();
  void LangCBClick();
  void OpenScriptBClick();
  void SaveScriptBClick();
  void DataTreeDblClick();
  // The data tree's insert text at the code editor's caret.
  void InsertDataTreeText();
  // The editor's highlighting and the script dialogs' filter follow the
  // report's script language.
  void UpdateSyntax();
  // The script dialogs' filters in the interface language.
  void LocalizeFilters();

  // Null without a code editor.
  TkboScriptDebugger* ScriptDebugger() const { return FScriptDebugger.get(); }
  void DebugCommand(TkboDebugCommand command);
  // During a debugging run, resumes it and answers true; false else.
  bool ResumeRun();
  void EvaluateBClick();
  // Re-evaluates the watches; what their evaluation added to the report's
  // error list goes again.
  void RefreshWatches();
  // While a script runs, only the debugger, Evaluate, the watches and the
  // views of the code stay usable; the rest would change the report under it.
  // Also tells the core whether a script runs.
  void LockForRun(bool running);

 private:
  void InstallCodeHandlers();
  void CreateDebugControls();
  void TerminateReport();
  // Brings the window forward at a pause; answers what undoes it.
  std::function<void()> ShowPaused();

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  kbo::Owned<TOpenDialog> FOpenScriptDialog;
  kbo::Owned<TSaveDialog> FSaveScriptDialog;
  std::unique_ptr<TkboPausedLook> FPausedLook;
  std::unique_ptr<TkboScriptDebugger> FScriptDebugger;
  QList<QPointer<QObject>> FLockedForRun;
};
