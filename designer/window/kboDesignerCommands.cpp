/*
 * Makes the designer's command groups on one core and one set of views, and lets those with menu
 * commands wire them in a second step. Because Connect runs after construction, a group that
 * reaches another one while connecting finds it already made.
 */
#include "designer/window/kboDesignerCommands.h"

#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDialogPageHost.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboFindCommands.h"
#include "designer/window/kboFormatBars.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/window/kboPageCommands.h"
#include "designer/window/kboPageTabs.h"
#include "designer/window/kboPopupCommands.h"
#include "designer/window/kboReportCommands.h"
#include "designer/window/kboRevertCommands.h"
#include "designer/window/kboSettingsCommands.h"
#include "designer/window/kboViewCommands.h"

// The window runs this from its own initializer list, before setupUi, so the group constructors
// cannot use the form's menus or widgets yet. FActions is declared first and therefore exists
// before the groups.
TkboDesignerCommands::TkboDesignerCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FFile(std::make_unique<TkboFileCommands>(core, views)),
      FEdit(std::make_unique<TkboEditCommands>(core, views)),
      FFind(std::make_unique<TkboFindCommands>(core, views)),
      FPages(std::make_unique<TkboPageCommands>(core, views)),
      FPageTabs(std::make_unique<TkboPageTabs>(core, views)),
      FDialogPageHost(std::make_unique<TkboDialogPageHost>(core, views)),
      FDisplay(std::make_unique<TkboDisplayCommands>(core, views)),
      FFormatBars(std::make_unique<TkboFormatBars>(core, views)),
      FInsert(std::make_unique<TkboInsertCommands>(core, views)),
      FView(std::make_unique<TkboViewCommands>(core, views)),
      FReport(std::make_unique<TkboReportCommands>(core, views)),
      FRevert(std::make_unique<TkboRevertCommands>(core, views)),
      FPopup(std::make_unique<TkboPopupCommands>(core, views)),
      FSettings(std::make_unique<TkboSettingsCommands>(core, views)),
      FCode(std::make_unique<TkboCodeCommands>(core, views)) {}

// Defaulted here because deleting through unique_ptr needs the complete group types, which the
// header only forward declares. The groups die in reverse order, FCode first, and FActions
// outlives them.
TkboDesignerCommands::~TkboDesignerCommands() = default;

void TkboDesignerCommands::Connect() {
  FFile->Connect();
  FRevert->Connect();
  FEdit->Connect();
  FFind->Connect();
  FPages->Connect();
  FView->Connect();
  FReport->Connect();
  // Comes after the groups above have connected; the window asks this group for the popup when it
  // creates the workspace.
  FPopup->CreatePagePopup();
}
