#include "designtools/components/kboMemoEditors.h"

#include "designer/seams/kboDialogOpeners.h"
#include "model/objects/kboMemoView.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboMemoEditor, c) {}
KBO_CLASS_INFO(TkboSysMemoEditor, c) {}

bool TkboMemoEditor::Edit() {
  auto* memo = kbo::As<TkboCustomMemoView>(Component());
  if (!memo || !Designer()) return false;
  const QString before = memo->GetText();
  if (!kboOpenDialog(TkboDesignerDialog::ddMemo, *Designer(), memo)) return false;
  // A text typed here is what the object prints from now on; OK alone keeps
  // the field.
  if (memo->GetText() != before) memo->SetDataField(QString());
  return true;
}

bool TkboSysMemoEditor::Edit() {
  return Designer() && kbo::As<TkboCustomMemoView>(Component()) &&
         kboOpenDialog(TkboDesignerDialog::ddSysMemo, *Designer(), Component());
}
