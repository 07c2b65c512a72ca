// The Report menu's dialogs (data, variables, styles, report options, the
// connections once installed), the tab order of a dialog page, the
// designer's options and About. A confirmed dialog marks the report changed.
#pragma once

#include <functional>

#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDialogOpeners.h"

class TkboDesignerCore;
class TkboDesignerViews;

class TkboReportCommands {
 public:
  TkboReportCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboReportCommands(const TkboReportCommands&) = delete;
  TkboReportCommands& operator=(const TkboReportCommands&) = delete;

  // Once, when the window is made: the menus' commands.
  void Connect();
  // A report-level dialog; After runs when it was confirmed.
  void ReportDialogExecute(TkboDesignerDialog dialog, TkboDesignerRestriction restriction,
                           const std::function<void()>& after);
  void TabOrderMIClick();
  void OptionsCmdExecute();

 private:
  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
};
