// The user at a dialog that the dialog service runs: the dialog is shown
// offscreen, the user acts on it, and its result is what it closed with
// (Cancel when it is still open).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <functional>

#include "platform/ui/kboDialogs.h"

namespace kbotest {

template <class D>
void AnswerWith(TestDialogService& dialogs, std::function<void(D&)> user) {
  dialogs.OnShowModal = [user](QDialog& dialog) {
    auto& d = dynamic_cast<D&>(dialog);
    d.show();
    QApplication::processEvents();
    user(d);
    return !d.isVisible() && d.result() == QDialog::Accepted ? mrOk : mrCancel;
  };
}

// A key pressed on Target; keys the widget leaves go on to its parents.
inline void PressKey(QWidget* target, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

inline void Type(QWidget* target, const QString& text) {
  for (const QChar c : text) PressKey(target, 0, QString(c));
}

}  // namespace kbotest
