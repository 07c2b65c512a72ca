/*
 * Reads and writes plain text through Qt's application clipboard; without one, reading gives an
 * empty string and writing does nothing.
 */
#include "designer/clipboard/kboClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

QString TkboSystemClipboardText::Text() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text() : QString();
}

void TkboSystemClipboardText::SetText(const QString& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}
