#include "fuzz/kboFuzzDialogUser.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include "platform/ui/kboDialogs.h"

namespace kbofuzz {

int TDialogUser::Work(QDialog& dialog) {
  const QPointer<QDialog> shown(&dialog);
  // A script's handler may free the dialog, or any widget in it, meanwhile:
  // the widgets are looked up anew for each step.
  while (FNext < FSteps.size() && shown) {
    const auto step = uint8_t(FSteps[FNext++]);
    if (step == 0) break;
    const QList<QWidget*> widgets = shown->findChildren<QWidget*>();
    if (widgets.isEmpty()) break;
    QWidget* w = widgets[(step >> 2) % widgets.size()];
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      button->click();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (combo->count() > 0)
        combo->setCurrentIndex((combo->currentIndex() + 1 + (step & 3)) % combo->count());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->insert(QStringLiteral("x"));
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
      if (list->count() > 0) list->setCurrentRow((list->currentRow() + 1) % list->count());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
      plain->insertPlainText(QStringLiteral("x"));
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
      text->insertPlainText(QStringLiteral("x"));
    } else if (step & 1) {
      w->setFocus();
    }
  }
  // Now and then the user cancels, which may stop the run.
  const bool cancel = FNext < FSteps.size() && (uint8_t(FSteps[FNext++]) & 7) == 7;
  return !shown || cancel ? mrCancel : mrOk;
}

}  // namespace kbofuzz
