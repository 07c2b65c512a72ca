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

TkboDesignerCommands::TkboDesignerCommands(TkboDesignerCore& core, TkboDesignerForm& window)
    : FFile(std::make_unique<TkboFileCommands>(core, window)),
      FEdit(std::make_unique<TkboEditCommands>(core, window)),
      FFind(std::make_unique<TkboFindCommands>(core, window)),
      FPages(std::make_unique<TkboPageCommands>(core, window)),
      FPageTabs(std::make_unique<TkboPageTabs>(core, window)),
      FDialogPageHost(std::make_unique<TkboDialogPageHost>(core, window)),
      FDisplay(std::make_unique<TkboDisplayCommands>(core, window)),
      FFormatBars(std::make_unique<TkboFormatBars>(core, window)),
      FInsert(std::make_unique<TkboInsertCommands>(core, window)),
      FView(std::make_unique<TkboViewCommands>(core, window)),
      FReport(std::make_unique<TkboReportCommands>(core, window)),
      FRevert(std::make_unique<TkboRevertCommands>(core, window)),
      FPopup(std::make_unique<TkboPopupCommands>(core, window)),
      FSettings(std::make_unique<TkboSettingsCommands>(core, window)),
      FCode(std::make_unique<TkboCodeCommands>(core, window)) {}

TkboDesignerCommands::~TkboDesignerCommands() = default;

void TkboDesignerCommands::Connect() {
  FFile->Connect();
  FRevert->Connect();
  FEdit->Connect();
  FFind->Connect();
  FPages->Connect();
  FView->Connect();
  FReport->Connect();
  FPopup->CreatePagePopup();
}
