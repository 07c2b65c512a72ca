/*
 * Starts a new report for each of four wizard entries, either at once as an empty report or
 * through the step-by-step dialog. The dot-matrix classes inherit Execute and differ by
 * IsDotMatrix, which passes the kind of report on. One table drives both registration and removal,
 * so the two handle the same entries.
 */
#include "editors/wizard/kboStdWizard.h"

#include "designer/dialogs/kboDialogBase.h"
#include "editors/wizard/kboNewReport.h"
#include "editors/wizard/kboStdWizardForm.h"
#include "editors/wizard/kboStdWizardReport.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboRegistries.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboDialogs.h"

KBO_CLASS_INFO(TkboStdEmptyWizard, c) {}
KBO_CLASS_INFO(TkboDMPEmptyWizard, c) {}
KBO_CLASS_INFO(TkboStdWizard, c) {}
KBO_CLASS_INFO(TkboDotMatrixWizard, c) {}

namespace {

// In the order of the "New Items" list, with their images.
const struct {
  // A function, called at registration and removal, so filling the table does not touch the class
  // info itself.
  const kbo::ClassInfo& (*Class)();
  int ImageIndex;
} Wizards[] = {
    {TkboStdWizard::StaticClassInfo, 1},
    {TkboStdEmptyWizard::StaticClassInfo, 0},
    {TkboDotMatrixWizard::StaticClassInfo, 1},
    {TkboDMPEmptyWizard::StaticClassInfo, 0},
};

}  // namespace

QString TkboStdEmptyWizard::GetDescription() const { return kboGet("wzStdEmpty"); }
QString TkboDMPEmptyWizard::GetDescription() const { return kboGet("wzDMPEmpty"); }
QString TkboStdWizard::GetDescription() const { return kboGet("wzStd"); }
QString TkboDotMatrixWizard::GetDescription() const { return kboGet("wzDMP"); }

bool TkboStdEmptyWizard::Execute() {
  if (!Designer() || !kboMayReplaceReport(*Designer())) return false;
  kboRebuildReport(*Designer(), [this] { kboMakeEmptyReport(*Report(), IsDotMatrix()); });
  return true;
}

// The save question is not asked here but in the dialog's FinishBClick, so the user can look
// through the pages and cancel without being asked.
bool TkboStdWizard::Execute() {
  if (!Designer()) return false;
  TkboStdWizardForm dialog(*Designer(), IsDotMatrix());
  dialog.FormShow();
  return kboShowDialog(dialog) == mrOk;
}

void kboRegisterStdWizards() {
  for (const auto& wizard : Wizards) kboWizards().Register(wizard.Class(), wizard.ImageIndex);
}

void kboUnregisterStdWizards() {
  for (const auto& wizard : Wizards) kboWizards().Unregister(wizard.Class());
}
