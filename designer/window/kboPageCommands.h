// The Page menu's commands: new report and dialog pages, deleting the page
// shown and its page options. Each change is recorded as one snapshot.
#pragma once

class TkboDesignerCore;
class TkboDesignerViews;

class TkboPageCommands {
 public:
  TkboPageCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboPageCommands(const TkboPageCommands&) = delete;
  TkboPageCommands& operator=(const TkboPageCommands&) = delete;

  // Once, when the window is made: the menus' commands.
  void Connect();

  void NewPageCmdExecute();
  void NewDialogCmdExecute();
  // Not the data page; a subreport's page takes its subreport along.
  void DeletePageCmdExecute();
  void PageSettingsCmdExecute();

 private:
  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
};
