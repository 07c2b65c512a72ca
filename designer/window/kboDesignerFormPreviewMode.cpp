// Prepared-page mode: while one page of a prepared report is designed, the
// window makes its own options component with the restrictions of the mode
// (and those of the component it found), and gives the found one back when
// it closes.
#include "designer/window/kboDesignerForm.h"

namespace {

// New reports, loading, pages, preview, variables and report options.
const TkboDesignerRestrictions PreviewModeRestrictions{
    drDontDeletePage,    drDontCreatePage,    drDontCreateReport,       drDontLoadReport,
    drDontPreviewReport, drDontEditVariables, drDontChangeReportOptions};

}  // namespace

void TkboDesignerForm::EnterPreviewMode() {
  if (!IsPreviewDesigner() || FPreviewOptions) return;
  FSavedDesignerOptions = kboDesignerOptions();
  FPreviewOptions = kbo::MakeOwned<TkboDesigner>(nullptr);
  FPreviewOptions->Restrictions = FSavedDesignerOptions
                                      ? PreviewModeRestrictions + FSavedDesignerOptions->Restrictions
                                      : PreviewModeRestrictions;
}

void TkboDesignerForm::LeavePreviewMode() {
  if (!FPreviewOptions) return;
  FPreviewOptions.reset();
  kboSetDesignerOptions(FSavedDesignerOptions);
  FSavedDesignerOptions = nullptr;
}
