// The small modal dialog that asks for the password of a protected report.
// It compares nothing: the report's password check shows it and reads the
// typed text. The preview library's start-up installs it as the password
// dialog of the document model.
#pragma once

#include <QDialog>

#include "model/bases/kboPasswordDialog.h"
#include "ui_kboPassw.h"

class TkboPasswordForm : public QDialog, public TkboPasswordDialog, public Ui::kboPassw {
 public:
  explicit TkboPasswordForm(QWidget* parent = nullptr);

  QDialog& Dialog() override { return *this; }
  QString Password() const override { return PasswordE->text(); }
};

// The factory the start-up installs.
std::unique_ptr<TkboPasswordDialog> kboCreatePasswordForm();
