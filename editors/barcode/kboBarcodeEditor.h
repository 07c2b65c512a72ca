// The component editor of one-dimensional barcodes: a double click opens
// the barcode dialog; the context menu offers Calc Checksum and Show Text
// ahead of the view items. The unit registers it at the editors' start-up.
#pragma once

#include "designtools/components/kboViewEditor.h"

class TkboBarcodeEditor : public TkboViewEditor {
  KBO_CLASS(TkboBarcodeEditor, TkboViewEditor)
 public:
  bool HasEditor() const override { return true; }
  bool Edit() override;
  void GetMenuItems() override;
  // The view items, then the barcode items on every unprotected selected
  // barcode; any such barcode reports a change, whatever the tag.
  bool Execute(int tag, bool checked) override;
};

void kboRegisterBarcodeEditor();
void kboUnregisterBarcodeEditor();
