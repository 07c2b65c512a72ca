// The View menu: tool bars and tool windows shown or hidden, rulers and
// guides; help and exit; and the preview command, which runs the report from
// the designer and brings it back as it was.
#pragma once

#include <QHash>

class QAction;
class QDockWidget;
class TkboDesignerCore;
class TkboDesignerViews;

class TkboViewCommands {
 public:
  TkboViewCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboViewCommands(const TkboViewCommands&) = delete;
  TkboViewCommands& operator=(const TkboViewCommands&) = delete;

  // Once, when the window is made: the menus' commands.
  void Connect();
  // The check marks of the tool bars menu follow what is shown.
  void ToolbarsCmdExecute();
  // Shows or hides a tool window; a docked one gets back the width it had.
  void ToggleToolWindow(QDockWidget* window, QAction* command);
  void DeleteGuidesCmdExecute();
  void HelpContentsCmdExecute();
  void ExitCmdExecute();
  // Runs the report from a snapshot, which comes back whatever the run did;
  // during a debugging run the command only resumes it.
  void PreviewCmdExecute();
  // The run itself, also the debugger's.
  void RunPreview();

 private:
  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  QHash<QDockWidget*, int> FToolWindowWidths;
};
