/*
 * Binds a start and a stop routine to one TkboLayerStartup object, and InitBarcode and DoneBarcode
 * only forward to it. StopBarcode takes its steps in the reverse order of StartBarcode, so the
 * script modules go before the class and the factory, and the pages layer goes last.
 */
#include "barcode/kboBarcodeInit.h"

#include "barcode/linear/kboBarcod.h"
#include "barcode/linear/kboBarcodeRTTI.h"
#include "barcode/twod/kboBarcode2D.h"
#include "barcode/twod/kboBarcode2DRTTI.h"
#include "barcode/twod/kboQRProperties.h"
#include "pages/kboPagesInit.h"
#include "platform/kernel/kboLayerStartup.h"
#include "script/core/zq_imodules.h"

namespace kbo {

namespace {

// The return type is the base class, so that this function fits the kboBarcodeClass factory
// pointer.
TkboCustomBarcode* MakeBarcode(TComponent* owner) { return Create<TkboBarcode>(owner); }

void StartBarcode() {
  InitPages();
  RegisterClass(TkboBarcode::StaticClassInfo());
  kboBarcodeClass = MakeBarcode;
  InitBarcode2DView();
  RegisterBarcodeQR();
  zqRegisterRTTIModule(zmrReportObjects, zqMakeModule<kboBarcodeRTTI::TFunctions>);
  zqRegisterRTTIModule(zmrReportObjects, zqMakeModule<kboBarcode2DRTTI::TFunctions>);
}

void StopBarcode() {
  zqUnregisterRTTIModule(zqMakeModule<kboBarcode2DRTTI::TFunctions>);
  zqUnregisterRTTIModule(zqMakeModule<kboBarcodeRTTI::TFunctions>);
  DoneBarcode2DView();
  kboBarcodeClass = nullptr;
  UnRegisterClass(TkboBarcode::StaticClassInfo());
  DonePages();
}

TkboLayerStartup BarcodeLayer(StartBarcode, StopBarcode);

}  // namespace

void InitBarcode() { BarcodeLayer.Init(); }
void DoneBarcode() { BarcodeLayer.Done(); }

}  // namespace kbo
