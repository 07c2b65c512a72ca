// Routes a dialog control's widget events to the control's handlers.
#pragma once

#include <QObject>

#include "model/data/kboDialogComponent.h"

class QKeyEvent;
class QMouseEvent;

// Qt delivers a key once, as one event that can't be changed in place; the
// router runs the key-down and key-press handlers on it and, when a handler
// changed the key, swallows the event and sends the changed key instead.
class TkboDialogControl::TEventRouter : public QObject {
 public:
  TEventRouter(TkboDialogControl* owner, bool windowed);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Each answers whether the event is swallowed.
  bool Route(QEvent* event);
  bool KeyDown(QKeyEvent* event);
  bool KeyUp(QKeyEvent* event);
  bool MouseDown(QMouseEvent* event, bool doubleClick);
  bool MouseUp(QMouseEvent* event);
  void Resend(QKeyEvent* event, int qtKey, const QString& text);

  TkboDialogControl* FOwner;
  bool FWindowed;
  bool FClickPending = false;  // a left press that a release makes a click
  bool FButton = false;        // buttons click through their own signal
};
