#include "designtools/components/kboMemoEditors.h"

#include "designer/seams/kboDialogOpeners.h"
#include "model/objects/kboMemoView.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboMemoEditor, c) {}
KBO_CLASS_INFO(TkboSysMemoEditor, c) {}

bool TkboMemoEditor::Edit() {
  auto* memo = kbo::As<TkboCustomMemoView>(Component());
  if (!memo || !Designer() || !kboOpenDialog(TkboDesignerDialog::ddMemo, *Designer(), memo)) return false;
  memo->SetDataField(QString());
  return true;
}

bool TkboSysMemoEditor::Edit() {
  return Designer() && kbo::As<TkboCustomMemoView>(Component()) &&
         kboOpenDialog(TkboDesignerDialog::ddSysMemo, *Designer(), Component());
}
