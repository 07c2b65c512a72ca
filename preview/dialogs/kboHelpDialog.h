// A modal dialog of the library whose F1 goes to the resource manager's
// help hook; every other key is handled as usual.
#pragma once

#include <QDialog>

class TkboHelpDialog : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
