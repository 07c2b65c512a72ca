// Closing the designer: the save question, the save, and what the window
// hands back to its report.
#include <QCloseEvent>

#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDialogPageHost.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboPreparedPageOptions.h"
#include "designer/window/kboSettingsCommands.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"

int TkboDesignerForm::AskSaveChanges() {
  // The resource text ends in its own blank.
  const QString text = IsPreviewDesigner() ? kboResources().Get(QStringLiteral("dsSavePreviewChanges"))
                                           : kboResources().Get(QStringLiteral("dsSaveChangesTo")) +
                                                 GetReportName() + QStringLiteral("?");
  switch (kboConfirmMsg(text, MB_YESNOCANCEL)) {
    case IDYES:
      return mrYes;
    case IDNO:
      return mrNo;
    default:
      return mrCancel;
  }
}

bool TkboDesignerForm::FormCloseQuery() {
  if (FInspector) FInspector->FormDeactivate();
  if (FCore->ScriptRunning()) return false;
  if (FCodeWindow) Report()->SetScriptText(&FCodeWindow->GetLines());
  if (const TkboDesigner* options = kboDesignerOptions(); options && !options->CloseQuery) return true;
  const bool designedElsewhere = Report()->ComponentState().Contains(csDesigning);
  if (!Modified() || designedElsewhere || !kboIsOperationAllowed(drDontSaveReport)) return true;
  const int answer = AskSaveChanges();
  if (IsPreviewDesigner()) {
    if (answer == mrNo) SetModified(false);
    return answer != mrCancel;
  }
  // A failed save keeps the window open, whatever the question answered.
  if (answer == mrYes && !FCommands->File().SaveFile(false, true)) return false;
  SetModified(answer != mrNo);
  return answer != mrCancel;
}

void TkboDesignerForm::FormClose() {
  FClosed = true;
  FCommands->DialogPageHost().DetachDialogForm();
  FPreparedPageOptions->Leave();
  LockSelectionChanged = true;
  Report()->SetModified(Modified());
  // A settings file that cannot be written costs the settings, not the close.
  kboGuarded([this] { FCommands->Settings().SaveState(); });
  if (Report()->Designer() == this) Report()->SetDesigner(nullptr);
}

void TkboDesignerForm::closeEvent(QCloseEvent* event) {
  if (FClosed) return;
  bool canClose = false;
  kboGuarded([&] { canClose = FormCloseQuery(); });
  if (!canClose) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}
