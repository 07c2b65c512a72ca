#include "barcode/kboBarcodeInit.h"

#include "barcode/linear/kboBarcod.h"
#include "pages/kboPagesInit.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

TkboCustomBarcode* MakeBarcode(TComponent* owner) { return Create<TkboBarcode>(owner); }

void StartBarcode() {
  InitPages();
  RegisterClass(TkboBarcode::StaticClassInfo());
  kboBarcodeClass = MakeBarcode;
}

void StopBarcode() {
  kboBarcodeClass = nullptr;
  UnRegisterClass(TkboBarcode::StaticClassInfo());
  DonePages();
}

TkboLayerStartup BarcodeLayer(StartBarcode, StopBarcode);

}  // namespace

void InitBarcode() { BarcodeLayer.Init(); }
void DoneBarcode() { BarcodeLayer.Done(); }

}  // namespace kbo
