// Turns the Qt events of a control's widget into the library's control
// events: presses, double clicks, releases with the click they make,
// movements, focus and keys. Keys go through the key emulation, so that a
// handler may change or drop them. Each kind of control says where the
// events go; a script's error never reaches Qt.
#pragma once

#include <QObject>

#include "model/data/kboKeyEmulation.h"

class QMouseEvent;
class QWidget;

class TkboEventRouter : public QObject {
 public:
  // Windowed: the control takes the focus and the keys.
  TkboEventRouter(QWidget* widget, bool windowed, QObject* parent = nullptr);
  bool eventFilter(QObject* watched, QEvent* event) override;

 protected:
  virtual void Click() = 0;
  virtual void DblClick() = 0;
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y) = 0;
  virtual void MouseMove(TShiftState shift, int x, int y) = 0;
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y) = 0;
  virtual void Enter() = 0;
  virtual void Exit() = 0;
  // Another event of the widget; answers whether it is swallowed.
  virtual bool RouteOther(QEvent*) { return false; }

  TkboKeyHandlers FKeys;

 private:
  // Each answers whether the event is swallowed.
  bool Route(QEvent* event);
  bool MousePress(QMouseEvent* event, bool doubleClick);
  bool MouseRelease(QMouseEvent* event);

  QWidget* FWidget;
  bool FWindowed;
  bool FClickPending = false;  // a left press that a release makes a click
  bool FButton = false;        // buttons click through their own signal
};
