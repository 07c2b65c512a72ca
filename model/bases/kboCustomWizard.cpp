/*
 * Creates wizards from class information and ties each to its designer.
 */
#include "model/bases/kboCustomWizard.h"

#include "model/bases/kboClassRef.h"
#include "model/bases/kboCustomDesigner.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboCustomWizard, c) {}

TkboCustomWizard* TkboCustomWizard::Create(const kbo::ClassInfo& wizardClass, TkboCustomDesigner* designer) {
  return kboCreateFromClass<TkboCustomWizard>(wizardClass, nullptr, [designer](TkboCustomWizard& w) {
    w.FDesigner = designer;
    // The report is read once, here; a null designer leaves both null.
    w.FReport = designer ? designer->Report() : nullptr;
  });
}
