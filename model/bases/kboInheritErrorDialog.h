// The question asked when a report is made to inherit from a template that
// holds objects of the same names: delete the report's duplicates, rename
// them, or give up. The dialog belongs to the designer, which installs its
// factory; the model shows it through the dialog service.
#pragma once

#include <memory>
#include <optional>

class QDialog;

class TkboInheritErrorDialog {
 public:
  virtual ~TkboInheritErrorDialog() = default;
  // The modal dialog, owned by the application.
  virtual QDialog& Dialog() = 0;
  // The choice made: delete the duplicates (else rename them).
  virtual bool DeleteDuplicates() const = 0;
};

// Makes the dialog; null until the designer installs it.
using TkboInheritErrorDialogClass = std::unique_ptr<TkboInheritErrorDialog> (*)();
extern TkboInheritErrorDialogClass kboInheritErrorDialogClass;

// Whether the duplicates are to be deleted; nothing when the question is
// cancelled or no dialog is installed, which leaves the report alone.
std::optional<bool> kboAskInheritClash();
