#include "designer/window/kboPreparedPageOptions.h"

namespace {

// New reports, loading, pages, preview, variables and report options.
const TkboDesignerRestrictions PreviewModeRestrictions{
    drDontDeletePage,    drDontCreatePage,    drDontCreateReport,       drDontLoadReport,
    drDontPreviewReport, drDontEditVariables, drDontChangeReportOptions};

}  // namespace

// A new options component makes itself the current one.
void TkboPreparedPageOptions::Enter() {
  if (FOwnOptions) return;
  FSavedOptions = kboDesignerOptions();
  FOwnOptions = kbo::MakeOwned<TkboDesigner>(nullptr);
  FOwnOptions->Restrictions =
      FSavedOptions ? PreviewModeRestrictions + FSavedOptions->Restrictions : PreviewModeRestrictions;
}

void TkboPreparedPageOptions::Leave() {
  if (!FOwnOptions) return;
  FOwnOptions.reset();
  kboSetDesignerOptions(FSavedOptions);
  FSavedOptions = nullptr;
}
