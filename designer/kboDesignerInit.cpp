/*
 * Brings the designer layer up and down through one TkboLayerStartup object built from the two
 * routines. Starting brings up the lower layers first and then hands the model its factories for
 * the designer window and the inheritance question. Stopping withdraws these before it ends the
 * lower layers.
 */
#include "designer/kboDesignerInit.h"

#include "barcode/kboBarcodeInit.h"
#include "designer/dialogs/kboInheritErrorForm.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerWindowClass.h"
#include "engine/kboEngineInit.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboInheritErrorDialog.h"
#include "platform/kernel/kboLayerStartup.h"
#include "preview/kboPreviewInit.h"

namespace kbo {

namespace {

void StartDesigner() {
  InitPreview();
  InitEngine();
  InitBarcode();
  kboDesignerClass = kboCreateDesignerWindow;
  kboInheritErrorDialogClass = TkboInheritErrorForm::Create;
}

// The window's factory and the seams the layers above filled go with it.
void StopDesigner() {
  kboDesignerClass = nullptr;
  kboInheritErrorDialogClass = nullptr;
  kboClearDialogOpeners();
  kboToolFactories() = TkboToolFactories();
  // The reverse of the start order: barcode, then engine, then preview.
  DoneBarcode();
  DoneEngine();
  DonePreview();
}

TkboLayerStartup DesignerLayer(StartDesigner, StopDesigner);

}  // namespace

void InitDesigner() { DesignerLayer.Init(); }
void DoneDesigner() { DesignerLayer.Done(); }

}  // namespace kbo
