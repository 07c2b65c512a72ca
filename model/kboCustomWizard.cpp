/*
 * Creates a wizard of a class known only at run time and hands it the designer and its report,
 * both null without a designer.
 */
#include "model/kboCustomWizard.h"

#include "model/kboClassRef.h"
#include "model/kboCustomDesigner.h"
#include "platform/kboClassBuilder.h"

KBO_CLASS_INFO(TkboCustomWizard, c) {}

TkboCustomWizard* TkboCustomWizard::Create(const kbo::ClassInfo& wizardClass, TkboCustomDesigner* designer) {
  return kboCreateFromClass<TkboCustomWizard>(wizardClass, nullptr, [designer](TkboCustomWizard& w) {
    w.FDesigner = designer;
    w.FReport = designer ? designer->Report() : nullptr;
  });
}
