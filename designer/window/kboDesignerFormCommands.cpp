// The wiring of the menu commands: those of the edit, find and page groups
// here, then each other group's own.
#include <QAction>

#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboFindCommands.h"
#include "designer/window/kboPageCommands.h"
#include "designer/window/kboPopupCommands.h"
#include "designer/window/kboReportCommands.h"
#include "designer/window/kboViewCommands.h"
#include "model/util/kboErrorGuard.h"
#include "ui_kboDesignerForm.h"

// Connects each menu action to the method that carries it out, through one local helper that wraps
// the call in the error guard. The edit, find and page handlers look up their command object only
// when the action fires. The view, report and popup objects are called directly at the end, so
// they must exist, like the form's actions, before this runs.
void TkboDesignerForm::ConnectMenuCommands() {
  Ui::TkboDesignerForm& ui = *FUi;
  const auto on = [this](QAction* action, std::function<void()> run) {
    QObject::connect(action, &QAction::triggered, this, kboGuardedSlot(std::move(run)));
  };
  on(ui.UndoCmd, [this] { FEditCommands->UndoCmdExecute(); });
  on(ui.RedoCmd, [this] { FEditCommands->RedoCmdExecute(); });
  // The common key of redo beside the menu's command.
  ui.RedoCmd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  on(ui.CutCmd, [this] { FEditCommands->CutCmdExecute(); });
  on(ui.CopyCmd, [this] { FEditCommands->CopyCmdExecute(); });
  on(ui.PasteCmd, [this] { FEditCommands->PasteCmdExecute(); });
  on(ui.DeleteCmd, [this] { FEditCommands->DeleteCmdExecute(); });
  on(ui.EditCmd, [this] { FEditCommands->EditCmdExecute(); });
  on(ui.GroupCmd, [this] { FEditCommands->GroupCmdExecute(); });
  on(ui.UngroupCmd, [this] { FEditCommands->UngroupCmdExecute(); });
  on(ui.SelectAllCmd, [this] { FEditCommands->SelectAllCmdExecute(); });
  // The handler takes a flag, and the menu command passes false.
  on(ui.SelectAllOfTypeCmd, [this] { FEditCommands->SelectAllOfTypeCmdExecute(false); });
  on(ui.BringToFrontCmd, [this] { FEditCommands->BringToFrontCmdExecute(); });
  on(ui.SendToBackCmd, [this] { FEditCommands->SendToBackCmdExecute(); });
  on(ui.FindCmd, [this] { FFindCommands->Find(false); });
  // Find and replace share one method; the flag alone tells them apart.
  on(ui.ReplaceCmd, [this] { FFindCommands->Find(true); });
  on(ui.FindNextCmd, [this] { FFindCommands->FindNext(); });
  // Starts disabled, and nothing in this function enables it again.
  ui.FindNextCmd->setEnabled(false);
  on(ui.NewPageCmd, [this] { FPageCommands->NewPageCmdExecute(); });
  on(ui.NewDialogCmd, [this] { FPageCommands->NewDialogCmdExecute(); });
  on(ui.DeletePageCmd, [this] { FPageCommands->DeletePageCmdExecute(); });
  on(ui.PageSettingsCmd, [this] { FPageCommands->PageSettingsCmdExecute(); });
  FViewCommands->Connect();
  FReportCommands->Connect();
  FPopupCommands->CreatePagePopup();
}
