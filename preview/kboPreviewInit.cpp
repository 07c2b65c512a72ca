#include "preview/kboPreviewInit.h"

#include "pages/kboPagesInit.h"
#include "platform/kernel/kboLayerStartup.h"
#include "preview/control/kboPreviewSearch.h"
#include "preview/dialogs/kboPassw.h"
#include "preview/dialogs/kboSearchDialog.h"
#include "preview/window/kboPreviewForm.h"

namespace kbo {

namespace {

TkboCustomPreviewForm* CreatePreviewForm() { return new TkboPreviewForm(); }

// The report's password question shows the preview's dialog, and a report
// shows itself in the preview window.
void StartPreview() {
  InitPages();
  kboPasswordDialogClass = kboCreatePasswordForm;
  kboPreviewFormClass = CreatePreviewForm;
}

// The search of the run ends with it.
void StopPreview() {
  kboPreviewFormClass = nullptr;
  kboPasswordDialogClass = nullptr;
  kboSearch = TkboSearchState();
  TkboSearchDialog::SetLastText(QString());
  DonePages();
}

TkboLayerStartup PreviewLayer(StartPreview, StopPreview);

}  // namespace

void InitPreview() { PreviewLayer.Init(); }
void DonePreview() { PreviewLayer.Done(); }

}  // namespace kbo
