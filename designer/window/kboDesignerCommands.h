// The designer's command groups, made together on the core and the views
// (TkboDesignerViews); the window is one such.
// Each group owns its actions and wires its own menus; a group reaches
// another one through here, never through its fields.
#pragma once

#include <memory>

#include "designer/window/kboActionTable.h"
#include "designer/window/kboCommandIds.h"

class TkboCodeCommands;
class TkboDesignerCore;
class TkboDesignerViews;
class TkboDialogPageHost;
class TkboDisplayCommands;
class TkboEditCommands;
class TkboFileCommands;
class TkboFindCommands;
class TkboFormatBars;
class TkboInsertCommands;
class TkboPageCommands;
class TkboPageTabs;
class TkboPopupCommands;
class TkboReportCommands;
class TkboRevertCommands;
class TkboSettingsCommands;
class TkboViewCommands;

class QAction;

class TkboDesignerCommands {
 public:
  TkboDesignerCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  ~TkboDesignerCommands();
  TkboDesignerCommands(const TkboDesignerCommands&) = delete;
  TkboDesignerCommands& operator=(const TkboDesignerCommands&) = delete;

  // Once, when the window is made: the menus' commands of every group.
  void Connect();

  // The window's commands and shared controls, which the groups make here.
  TkboActionTable& Actions() { return FActions; }
  QAction* Action(TkboCommandId id) const { return FActions.Action(id); }
  // A command's action, or a control added under its id or format tag.
  QObject* Control(int id) const { return FActions.Control(id); }

  // New, open, save, recent files and templates.
  TkboFileCommands& File() const { return *FFile; }
  // Undo and redo, the clipboard, delete, group and the drawing order.
  TkboEditCommands& Edit() const { return *FEdit; }
  TkboFindCommands& Find() const { return *FFind; }
  // New, deleted and set-up pages.
  TkboPageCommands& Pages() const { return *FPages; }
  TkboPageTabs& PageTabs() const { return *FPageTabs; }
  // The live form of a dialog page.
  TkboDialogPageHost& DialogPageHost() const { return *FDialogPageHost; }
  // Units, zoom, grid, rulers, guides, colours and the status line.
  TkboDisplayCommands& Display() const { return *FDisplay; }
  TkboFormatBars& FormatBars() const { return *FFormatBars; }
  // The object tool bar, insertion and bands.
  TkboInsertCommands& Insert() const { return *FInsert; }
  // Tool bars, tool windows and the preview.
  TkboViewCommands& View() const { return *FView; }
  // The Report menu's dialogs.
  TkboReportCommands& Report() const { return *FReport; }
  TkboRevertCommands& Revert() const { return *FRevert; }
  TkboPopupCommands& Popup() const { return *FPopup; }
  // Settings, layout and language.
  TkboSettingsCommands& Settings() const { return *FSettings; }
  // The code page, script languages, debugger, evaluate and watches.
  TkboCodeCommands& Code() const { return *FCode; }

 private:
  TkboActionTable FActions;
  std::unique_ptr<TkboFileCommands> FFile;
  std::unique_ptr<TkboEditCommands> FEdit;
  std::unique_ptr<TkboFindCommands> FFind;
  std::unique_ptr<TkboPageCommands> FPages;
  std::unique_ptr<TkboPageTabs> FPageTabs;
  std::unique_ptr<TkboDialogPageHost> FDialogPageHost;
  std::unique_ptr<TkboDisplayCommands> FDisplay;
  std::unique_ptr<TkboFormatBars> FFormatBars;
  std::unique_ptr<TkboInsertCommands> FInsert;
  std::unique_ptr<TkboViewCommands> FView;
  std::unique_ptr<TkboReportCommands> FReport;
  std::unique_ptr<TkboRevertCommands> FRevert;
  std::unique_ptr<TkboPopupCommands> FPopup;
  std::unique_ptr<TkboSettingsCommands> FSettings;
  std::unique_ptr<TkboCodeCommands> FCode;
};
