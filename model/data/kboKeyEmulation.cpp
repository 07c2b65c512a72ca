/*
 * Runs the key handlers on a Qt key event and compares the outcome with the original to choose
 * between three results: let the event pass, swallow it, or swallow it and send a changed one. A
 * press may go through two handlers, and their changes are combined into one replacement; a
 * release has one handler. The replacement carries its sender's pointer, by which the event filter
 * tells its own keys from fresh ones.
 */
#include "model/data/kboKeyEmulation.h"

#include <QCoreApplication>

#include "platform/ui/kboVirtualKeys.h"

TkboResentKeyEvent::TkboResentKeyEvent(const QKeyEvent& original, int qtKey, const QString& text,
                                       const void* sender)
    : QKeyEvent(original.type(), qtKey, original.modifiers(), text, original.isAutoRepeat(),
                ushort(original.count())),
      Sender(sender) {}

QString kboFirstChar(const QString& text) {
  if (text.isEmpty()) return QString(QChar(0));
  // A character outside the basic plane takes two UTF-16 units, so an emoji gives 2 units where
  // "ab" gives 1.
  return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

bool kboIsResentKey(const QEvent* event) { return dynamic_cast<const TkboResentKeyEvent*>(event) != nullptr; }

bool kboIsResentBy(const QEvent* event, const void* sender) {
  const auto* resent = dynamic_cast<const TkboResentKeyEvent*>(event);
  return resent && resent->Sender == sender;
}

namespace {

void Resend(QObject* receiver, QKeyEvent* e, int qtKey, const QString& text, const void* sender) {
  TkboResentKeyEvent replacement(*e, qtKey, text, sender);
  // sendEvent returns only after delivery, which is why the replacement can live on the stack.
  QCoreApplication::sendEvent(receiver, &replacement);
}

bool KeyDown(QObject* receiver, QKeyEvent* e, const TkboKeyHandlers& handlers, const void* sender) {
  const int oldKey = kboQtKeyToVirtualKey(e->key());
  int key = oldKey;
  if (handlers.KeyDown) handlers.KeyDown(key, kboKeyShiftState(*e));
  // A key without a virtual-key number starts as 0; it doesn't count as dropped and its text still
  // reaches KeyPress.
  if (key == 0 && oldKey != 0) return true;  // the handler took the key
  QString text = e->text();
  if (!text.isEmpty() && handlers.KeyPress) {
    const QString oldChar = kboFirstChar(text);
    QString ch = oldChar;
    handlers.KeyPress(ch);
    // Reading the first unit requires the handler to leave at least one character.
    if (ch.at(0).unicode() == 0) return true;  // character 0 cancels the key
    // An unchanged first character keeps the whole text; a changed one replaces all of it, so "ab"
    // with a turned into x is sent as "x".
    if (ch != oldChar) text = ch;
  }
  if (key == oldKey && text == e->text()) return false;
  // When only the character changed, the original Qt key is reused, sparing it the conversion to a
  // virtual key and back.
  Resend(receiver, e, key == oldKey ? e->key() : kboVirtualKeyToQtKey(key), text, sender);
  return true;
}

bool KeyUp(QObject* receiver, QKeyEvent* e, const TkboKeyHandlers& handlers, const void* sender) {
  const int oldKey = kboQtKeyToVirtualKey(e->key());
  int key = oldKey;
  if (handlers.KeyUp) handlers.KeyUp(key, kboKeyShiftState(*e));
  if (key == oldKey) return false;
  if (key != 0) Resend(receiver, e, kboVirtualKeyToQtKey(key), e->text(), sender);
  return true;
}

}  // namespace

bool kboEmulateKey(QObject* receiver, QKeyEvent* event, const TkboKeyHandlers& handlers, const void* sender) {
  return event->type() == QEvent::KeyRelease ? KeyUp(receiver, event, handlers, sender)
                                             : KeyDown(receiver, event, handlers, sender);
}
