#include "preview/kboPreviewInit.h"

#include "pages/kboPagesInit.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

// The preview's controls register nothing yet; the layer only holds the
// pages layer up while it runs.
void StartPreview() { InitPages(); }
void StopPreview() { DonePages(); }

TkboLayerStartup PreviewLayer(StartPreview, StopPreview);

}  // namespace

void InitPreview() { PreviewLayer.Init(); }
void DonePreview() { PreviewLayer.Done(); }

}  // namespace kbo
