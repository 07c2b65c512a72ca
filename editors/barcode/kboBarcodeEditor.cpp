/*
 * Connects barcode objects to the designer: opening their dialog, adding their check items to the
 * context menu and applying a chosen item to the selection. BarcodeItems feeds both GetMenuItems
 * and Execute, so a tag means the same in both.
 */
#include "editors/barcode/kboBarcodeEditor.h"

#include "designtools/components/kboCheckItems.h"
#include "editors/barcode/kboBarcodeEditorForm.h"
#include "model/bases/kboRegistries.h"
#include "model/objects/kboBarcode.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBarcodeEditor, c) {}

namespace {

constexpr TkboCheckItem BarcodeItems[] = {
    {1, "bcCalcChecksum", "CalcCheckSum"},
    {2, "bcShowText", "ShowText"},
};

}  // namespace

bool TkboBarcodeEditor::Edit() { return Designer() && kboOpenBarcodeEditor(*Designer(), Component()); }

void TkboBarcodeEditor::GetMenuItems() {
  kboAddCheckItems(*this, BarcodeItems);
  TkboViewEditor::GetMenuItems();
}

bool TkboBarcodeEditor::Execute(int tag, bool checked) {
  // The base result is stored rather than tested, so the barcode pass below runs even when the
  // view items already reported a change.
  const bool viewChanged = TkboViewEditor::Execute(tag, checked);
  const bool barcodeSelected = kboForEachModifiable(
      *this, TkboBarCodeView::StaticClassInfo(),
      [&](TkboComponent& barcode) { kboApplyCheckItem(&barcode, BarcodeItems, tag, checked); });
  return viewChanged || barcodeSelected;
}

void kboRegisterBarcodeEditor() {
  kboComponentEditors().Register(TkboBarCodeView::StaticClassInfo(), TkboBarcodeEditor::StaticClassInfo());
}

void kboUnregisterBarcodeEditor() { kboComponentEditors().Unregister(TkboBarcodeEditor::StaticClassInfo()); }
