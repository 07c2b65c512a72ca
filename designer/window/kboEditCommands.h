// The Edit menu's commands on the page shown: undo and redo by snapshots,
// cut, copy and paste through the designer's clipboard, delete, edit,
// group, select all, select all of a type and the drawing order. On the
// code page the code editor's own undo, clipboard and select all run.
#pragma once

#include "designer/undo/kboUndoBuffer.h"

class TkboDesignerCore;
class TkboDesignerViews;

class TkboEditCommands {
 public:
  TkboEditCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboEditCommands(const TkboEditCommands&) = delete;
  TkboEditCommands& operator=(const TkboEditCommands&) = delete;

  // Once, when the window is made: the menus' commands.
  void Connect();

  // Undo and redo load a snapshot of the report, or of the page when one
  // prepared page is designed; undo on the code page is the editor's own.
  void UndoCmdExecute();
  void RedoCmdExecute();
  // Undo and redo are enabled while the history holds a step.
  void UpdateUndoCommands();
  void CutCmdExecute();
  void CopyCmdExecute();
  void PasteCmdExecute();
  void DeleteCmdExecute();
  void EditCmdExecute();
  void GroupCmdExecute();
  void UngroupCmdExecute();
  void SelectAllCmdExecute();
  // Every object of exactly the selected object's class on its parent, or
  // on the page with OnPage.
  void SelectAllOfTypeCmdExecute(bool onPage);
  void BringToFrontCmdExecute();
  void SendToBackCmdExecute();

 private:
  void LoadHistory(bool undo);
  // Answers the selection of the step it took.
  TkboUndoSelection ReplacePreparedPage(bool undo);
  void ReorderSelection(bool toFront);

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
};
