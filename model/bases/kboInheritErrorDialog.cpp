/*
 * Runs the modal clash question through an installable factory, turning a missing factory, a null
 * dialog and any result but mrOk into nullopt.
 */
#include "model/bases/kboInheritErrorDialog.h"

#include "platform/ui/kboDialogs.h"

TkboInheritErrorDialogClass kboInheritErrorDialogClass = nullptr;

std::optional<bool> kboAskInheritClash() {
  if (!kboInheritErrorDialogClass) return std::nullopt;
  std::unique_ptr<TkboInheritErrorDialog> dialog = kboInheritErrorDialogClass();
  if (!dialog || Dialogs().ShowModal(dialog->Dialog()) != mrOk) return std::nullopt;
  return dialog->DeleteDuplicates();
}
