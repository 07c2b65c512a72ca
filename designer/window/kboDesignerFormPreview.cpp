// The preview command: the report runs from the designer in a modal preview
// window of its own and comes back exactly as it was, whatever its script
// changed and however the run ended.
#include "designer/debug/kboScriptDebugger.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "model/data/kboVariables.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/core/zq_iinterpreter.h"
#include "script/tools/zq_itools.h"

namespace {

// What the run changes on the report besides its objects, given back when
// it goes.
class TPreviewSettings {
 public:
  explicit TPreviewSettings(TkboReport* report)
      : FReport(report),
        FModal(report->PreviewOptions()->Modal),
        FMDIChild(report->PreviewOptions()->MDIChild),
        FDestroyForms(report->EngineOptions()->DestroyForms()),
        FPreview(report->Preview()),
        FVariables(kbo::MakeOwned<TkboVariables>()) {
    FVariables->Assign(report->Variables());
  }
  ~TPreviewSettings() {
    FReport->SetPreview(FPreview);
    FReport->PreviewOptions()->Modal = FModal;
    FReport->PreviewOptions()->MDIChild = FMDIChild;
    FReport->EngineOptions()->SetDestroyForms(FDestroyForms);
    FReport->Variables()->Assign(FVariables.get());
  }
  TPreviewSettings(const TPreviewSettings&) = delete;
  TPreviewSettings& operator=(const TPreviewSettings&) = delete;

 private:
  TkboReport* FReport;
  bool FModal, FMDIChild, FDestroyForms;
  TkboCustomPreview* FPreview;
  kbo::Owned<TkboVariables> FVariables;
};

}  // namespace

void TkboDesignerForm::PreviewCmdExecute() {
  // During a debugging run the command only resumes it.
  if (FCodeCommands->ScriptRunning) {
    FCodeCommands->DebugCommand(TkboDebugCommand::dcRun);
    return;
  }
  RunPreview();
}

void TkboDesignerForm::RunPreview() {
  // A pending edit of the inspector is taken first.
  if (FInspector) FInspector->SetItemIndex(FInspector->ItemIndex());
  if (!IsOperationAllowed(drDontPreviewReport)) return;
  TkboReport* report = Report();
  if (Page()) SaveScrollPosition();
  if (FCodeWindow) report->SetScriptText(&FCodeWindow->GetLines());
  if (!report->PrepareScript()) {
    SwitchToCodeWindow();
    if (FCodeWindow) {
      const TPoint at = zqPosToPoint(report->Script()->ErrorPos);
      FCodeWindow->SetPos(at.X, at.Y);
      FCodeWindow->SetErrorText(report->Script()->ErrorMsg);
    }
    return;
  }
  // The run shows a dialog page's live form itself.
  DetachDialogForm();
  const int index = PageIndex();
  QString failure;
  {
    const TPreviewSettings settings(report);
    FCore->UndoBuffer().AddUndo(report);
    try {
      report->SetPreview(nullptr);
      report->PreviewOptions()->Modal = true;
      report->EngineOptions()->SetDestroyForms(false);
      report->PreviewOptions()->MDIChild = false;
      if (FWatchWindow) FWatchWindow->SetScriptRunning(true);
      report->ShowReport(true);
    } catch (...) {
      failure = kboCurrentExceptionText();
    }
    if (FWatchWindow) FWatchWindow->SetScriptRunning(false);
    // Nothing the script did to the objects survives the run.
    RunLocked([&] {
      FCore->UndoBuffer().GetShown(report);
      report->Script()->ClearItems(report);
      if (index == -1) {
        ReloadPages(-2);
        SwitchToCodeWindow();
      } else {
        ReloadPages(index);
      }
    });
  }
  FCodeCommands->RefreshWatches();
  // The failure shows once the designer holds its report again.
  if (!failure.isEmpty()) kboErrorMsg(failure);
}
