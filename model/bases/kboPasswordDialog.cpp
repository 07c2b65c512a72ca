/*
 * Asks for the password through an installable factory; confirmed empty text comes back as a
 * string, distinct from nullopt for no answer.
 */
#include "model/bases/kboPasswordDialog.h"

#include "platform/ui/kboDialogs.h"

TkboPasswordDialogClass kboPasswordDialogClass = nullptr;

std::optional<QString> kboAskPassword() {
  if (!kboPasswordDialogClass) return std::nullopt;
  std::unique_ptr<TkboPasswordDialog> dialog = kboPasswordDialogClass();
  if (!dialog || Dialogs().ShowModal(dialog->Dialog()) != mrOk) return std::nullopt;
  return dialog->Password();
}
