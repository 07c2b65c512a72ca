// Routes a dialog control's widget events to the control's handlers.
#pragma once

#include <QObject>

#include "model/data/kboDialogComponent.h"
#include "model/data/kboKeyEmulation.h"

class QMouseEvent;

// Keys go through the key emulation, so that a script may change or drop them.
class TkboDialogControl::TEventRouter : public QObject {
 public:
  TEventRouter(TkboDialogControl* owner, bool windowed);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Each answers whether the event is swallowed.
  bool Route(QEvent* event);
  bool MouseDown(QMouseEvent* event, bool doubleClick);
  bool MouseUp(QMouseEvent* event);

  TkboDialogControl* FOwner;
  bool FWindowed;
  TkboKeyHandlers FKeys;
  bool FClickPending = false;  // a left press that a release makes a click
  bool FButton = false;        // buttons click through their own signal
};
