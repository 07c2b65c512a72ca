// Key handlers that may change or drop a key. Qt delivers a key once, as one
// event that can't be changed in place: the handlers run on the event and,
// when one changed the key, the event is swallowed and the changed key is
// sent in its place, marked with the one who sent it so that it does not run
// the same handlers twice.
#pragma once

#include <QKeyEvent>
#include <functional>

#include "platform/ui/kboShiftState.h"

class TkboResentKeyEvent : public QKeyEvent {
 public:
  TkboResentKeyEvent(const QKeyEvent& original, int qtKey, const QString& text, const void* sender);
  const void* Sender;
};

// Keys as virtual-key numbers (0 drops the key) and characters as texts of
// one character (the character 0 drops the key).
struct TkboKeyHandlers {
  std::function<void(int& key, TShiftState shift)> KeyDown;
  std::function<void(QString& key)> KeyPress;
  std::function<void(int& key, TShiftState shift)> KeyUp;
};

// Runs the handlers on a key press (key down, then key press for a key with
// text) or a key release; answers whether Event is swallowed. A changed key
// goes to Receiver at once, so that it keeps its place before the keys that
// follow it.
bool kboEmulateKey(QObject* receiver, QKeyEvent* event, const TkboKeyHandlers& handlers, const void* sender);
// Whether Event is a key that Sender sent itself.
bool kboIsResentBy(const QEvent* event, const void* sender);
// Whether Event is a key any handler sent.
bool kboIsResentKey(const QEvent* event);

// The first character (code point) of a text; the character 0 for none.
QString kboFirstChar(const QString& text);
