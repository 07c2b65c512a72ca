// Synthetic key and mouse input for the designer's widget tests, sent
// through the application so that event filters see it as they see a user's.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace synthetic_input {

inline void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

// Types each character of Text.
inline void KeyClicks(QWidget* w, const QString& text) {
  for (const QChar c : text) KeyClick(w, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(c));
}

inline void MouseClick(QWidget* w, Qt::MouseButton button, QPointF local) {
  QMouseEvent press(QEvent::MouseButtonPress, local, w->mapToGlobal(local), button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, w->mapToGlobal(local), button, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

inline void MouseClick(QWidget* w, Qt::MouseButton button) {
  MouseClick(w, button, QPointF(w->width() / 2.0, w->height() / 2.0));
}

}  // namespace synthetic_input
