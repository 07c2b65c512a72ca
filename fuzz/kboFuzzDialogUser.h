// A user at the modal dialogs a report shows (a dialog page, a script's
// form): the input's choices say which of the dialog's widgets the user
// works and how (a click, another item of a list, a letter typed), as the
// window system would deliver it, so that the controls' events run the
// script while the widget is still in its own signal; then the dialog is
// closed with OK or Cancel.
#pragma once

#include <QByteArray>

class QDialog;

namespace kbofuzz {

class TDialogUser {
 public:
  // The steps of the next dialogs, one byte each; a zero byte ends a dialog.
  void SetSteps(QByteArray steps) { FSteps = std::move(steps), FNext = 0; }
  // Works the dialog; the modal result.
  int Work(QDialog& dialog);

 private:
  QByteArray FSteps;
  qsizetype FNext = 0;
};

}  // namespace kbofuzz
