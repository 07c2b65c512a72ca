// The user at a dialog that the dialog service runs: the dialog is shown
// offscreen, the user acts on it, and its result is what it closed with
// (Cancel when it is still open).
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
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

// The field's whole text typed over.
inline void Retype(QLineEdit* field, const QString& text) {
  field->selectAll();
  Type(field, text);
}

// Run once on a system printer of the recording backend ("Office") and once
// on the virtual printer that stands in when the system has none.
inline void OnEachPrinter(const std::function<void()>& run) {
  for (const bool system : {true, false}) {
    SCOPED_TRACE(system ? "system printer" : "virtual printer");
    kboSetPrinterBackend(system
                             ? std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office")
                             : std::make_unique<TkboRecordingPrinterBackend>());
    run();
  }
}

// The user picks a paper of the current printer in a paper box.
inline void ChoosePaper(QComboBox* box, int paper) {
  const int index = kboPrinters().Printer()->PaperIndex(paper);
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// A paper dialog's width and height fields, as shown.
template <class D>
QStringList PaperSizes(const D& d) {
  return {d.WidthE->text(), d.HeightE->text()};
}

}  // namespace kbotest
