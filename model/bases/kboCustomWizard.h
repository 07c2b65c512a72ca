// The base of the designer's wizards: components that build a report or a
// part of one from a dialog. Wizard classes are listed in kboWizards.
#pragma once

#include <QString>

#include "platform/kernel/kboClasses.h"

class TkboCustomDesigner;
class TkboReport;

class TkboCustomWizard : public TComponent {
  KBO_CLASS(TkboCustomWizard, TComponent)
 public:
  explicit TkboCustomWizard(TComponent* owner) : TComponent(owner) {}

  // Makes a wizard of the given class for a designer and its report.
  static TkboCustomWizard* Create(const kbo::ClassInfo& wizardClass, TkboCustomDesigner* designer);

  // The text of the wizard in the "New Items" list.
  virtual QString GetDescription() const { return QString(); }
  // Shows the wizard's dialog; true when it was confirmed.
  virtual bool Execute() = 0;

  TkboCustomDesigner* Designer() const { return FDesigner; }
  TkboReport* Report() const { return FReport; }

 private:
  TkboCustomDesigner* FDesigner = nullptr;
  TkboReport* FReport = nullptr;
};
