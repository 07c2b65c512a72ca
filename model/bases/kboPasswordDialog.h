// The password question of a report. The dialog itself lives in the preview
// layer, which installs its factory at start-up; the model only shows it
// through the dialog service and reads back what was typed.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QDialog;

class TkboPasswordDialog {
 public:
  virtual ~TkboPasswordDialog() = default;
  // The modal dialog, owned by the application.
  virtual QDialog& Dialog() = 0;
  // The text of its masked password field.
  virtual QString Password() const = 0;
};

// Makes the password dialog; null until the preview layer installs it.
using TkboPasswordDialogClass = std::unique_ptr<TkboPasswordDialog> (*)();
extern TkboPasswordDialogClass kboPasswordDialogClass;

// Shows the dialog modally through the dialog service: the typed text when it
// is confirmed, nothing when it is cancelled or no dialog is installed.
std::optional<QString> kboAskPassword();
