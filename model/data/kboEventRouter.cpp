/*
 * Watches one widget as an event filter and turns its Qt events into the virtual calls that a
 * derived router fills in. Mouse and focus events are reported and still go on to the widget; only
 * the key emulation and RouteOther can swallow one. For widgets other than buttons a click is put
 * together from a left press and a release, with FClickPending carrying the state between the two.
 */
#include "model/data/kboEventRouter.h"

#include <QAbstractButton>
#include <QMouseEvent>

#include "model/util/kboErrorGuard.h"
#include "platform/values/kboMath.h"

namespace {

int X(const QMouseEvent* e) { return int(Round(e->position().x())); }
int Y(const QMouseEvent* e) { return int(Round(e->position().y())); }

}  // namespace

TkboEventRouter::TkboEventRouter(QWidget* widget, bool windowed, QObject* parent)
    : QObject(parent), FWidget(widget), FWindowed(windowed) {
  // Every movement, not only those with a button held.
  widget->setMouseTracking(true);
  widget->installEventFilter(this);
  // A button clicks by mouse and by keyboard alike.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    // Shuts off the click made from press and release, or one mouse click on a button would run
    // Click twice.
    FButton = true;
    connect(button, &QAbstractButton::clicked, this, kboGuardedSlot([this] { Click(); }));
  }
}

bool TkboEventRouter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FWidget || kboIsResentBy(event, this)) return false;
  // A script's error becomes the library's message.
  bool handled = false;
  // The result is set only when Route returns, so an event whose handler failed still reaches the
  // widget.
  kboGuarded([&] { handled = Route(event); });
  return handled;
}

bool TkboEventRouter::Route(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return MousePress(static_cast<QMouseEvent*>(event), false);
    case QEvent::MouseButtonDblClick:
      return MousePress(static_cast<QMouseEvent*>(event), true);
    case QEvent::MouseButtonRelease:
      return MouseRelease(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      MouseMove(kboShiftState(e->modifiers(), e->buttons()), X(e), Y(e));
      return false;
    }
    case QEvent::FocusIn:
      if (FWindowed) Enter();
      return false;
    case QEvent::FocusOut:
      if (FWindowed) Exit();
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return FWindowed && kboEmulateKey(FWidget, static_cast<QKeyEvent*>(event), FKeys, this);
    default:
      return RouteOther(event);
  }
}

bool TkboEventRouter::MousePress(QMouseEvent* e, bool doubleClick) {
  TMouseButton button;
  if (!kboMouseButton(e->button(), button)) return false;
  const bool left = button == mbLeft;
  // Qt reports a double click as press, release, double click, release. The first release clicks;
  // the second finds nothing pending and gives only MouseUp.
  FClickPending = left && !doubleClick;
  if (left && doubleClick) DblClick();
  MouseDown(button, kboShiftState(e->modifiers(), e->buttons(), doubleClick), X(e), Y(e));
  return false;
}

bool TkboEventRouter::MouseRelease(QMouseEvent* e) {
  TMouseButton button;
  if (!kboMouseButton(e->button(), button)) return false;
  if (button == mbLeft) {
    // The release must fall inside the widget: at a width of 80, x = 79 clicks and x = 80 does
    // not.
    const bool click = FClickPending && !FButton && FWidget->rect().contains(X(e), Y(e));
    // Cleared even without a click, so that a press released outside is not completed by a later
    // release.
    FClickPending = false;
    if (click) Click();
  }
  MouseUp(button, kboShiftState(e->modifiers(), e->buttons()), X(e), Y(e));
  return false;
}
