#include "preview/kboPreviewInit.h"

#include "pages/kboPagesInit.h"
#include "platform/kernel/kboLayerStartup.h"
#include "preview/control/kboPreviewSearch.h"
#include "preview/dialogs/kboPassw.h"
#include "preview/dialogs/kboSearchDialog.h"

namespace kbo {

namespace {

// The report's password question shows the preview's dialog.
void StartPreview() {
  InitPages();
  kboPasswordDialogClass = kboCreatePasswordForm;
}

// The search of the run ends with it.
void StopPreview() {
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
