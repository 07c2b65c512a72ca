// The four report wizards of the "New Items" list: the standard and the
// dot-matrix report, each empty or built step by step in the wizard dialog.
#pragma once

#include "model/bases/kboCustomWizard.h"

// Replaces the report by an empty one: a data page and "Page1".
class TkboStdEmptyWizard : public TkboCustomWizard {
  KBO_CLASS(TkboStdEmptyWizard, TkboCustomWizard)
 public:
  using TkboCustomWizard::TkboCustomWizard;
  QString GetDescription() const override;
  // False, with the report kept, when the user keeps it at the save
  // question.
  bool Execute() override;

 protected:
  virtual bool IsDotMatrix() const { return false; }
};

class TkboDMPEmptyWizard : public TkboStdEmptyWizard {
  KBO_CLASS(TkboDMPEmptyWizard, TkboStdEmptyWizard)
 public:
  using TkboStdEmptyWizard::TkboStdEmptyWizard;
  QString GetDescription() const override;

 protected:
  bool IsDotMatrix() const override { return true; }
};

// Runs the wizard dialog; true when it built a report (Finish).
class TkboStdWizard : public TkboCustomWizard {
  KBO_CLASS(TkboStdWizard, TkboCustomWizard)
 public:
  using TkboCustomWizard::TkboCustomWizard;
  QString GetDescription() const override;
  bool Execute() override;

 protected:
  virtual bool IsDotMatrix() const { return false; }
};

class TkboDotMatrixWizard : public TkboStdWizard {
  KBO_CLASS(TkboDotMatrixWizard, TkboStdWizard)
 public:
  using TkboStdWizard::TkboStdWizard;
  QString GetDescription() const override;

 protected:
  bool IsDotMatrix() const override { return true; }
};

// Lists the four in kboWizards, and takes them out again.
void kboRegisterStdWizards();
void kboUnregisterStdWizards();
