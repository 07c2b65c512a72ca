#include "model/controls/kboControlEvents.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMouseEvent>
#include <QResizeEvent>

#include "model/controls/kboControls.h"
#include "model/controls/kboStdCtrls.h"
#include "model/data/kboKeyEmulation.h"
#include "model/util/kboErrorGuard.h"
#include "platform/values/kboMath.h"

namespace {

int X(const QMouseEvent* e) { return int(Round(e->position().x())); }
int Y(const QMouseEvent* e) { return int(Round(e->position().y())); }

class TkboControlEventRouter : public QObject {
 public:
  TkboControlEventRouter(TControl* control, QWidget* widget) : QObject(widget), FControl(control) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    if (auto* win = kbo::As<TWinControl>(control)) {
      FKeys.KeyDown = [win](int& key, TShiftState shift) { KeyDown(win->OnKeyDown, win, key, shift); };
      FKeys.KeyUp = [win](int& key, TShiftState shift) { KeyDown(win->OnKeyUp, win, key, shift); };
      FKeys.KeyPress = [win](QString& key) {
        // Scripts get characters of one byte: others pass unseen.
        if (!win->OnKeyPress || key.size() != 1 || key[0].unicode() > 0x7F) return;
        char c = char(key[0].unicode());
        win->OnKeyPress(win, c);
        key = QString(QChar(char16_t(c)));
      };
    }
    // A button clicks by mouse and by keyboard alike.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      FButton = true;
      connect(button, &QAbstractButton::clicked, this, kboGuardedSlot([this] { FControl->Click(); }));
    }
    if (auto* combo = kbo::As<TCustomComboBox>(control))
      connect(static_cast<QComboBox*>(widget), &QComboBox::currentIndexChanged, this, kboGuardedSlot([combo] {
                if (combo->OnChange) combo->OnChange(combo);
              }));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != parent() || kboIsResentBy(event, this)) return false;
    // A script's error never reaches Qt: it becomes the library's message.
    bool handled = false;
    kboGuarded([&] { handled = Route(event); });
    return handled;
  }

 private:
  static void KeyDown(const TKeyEvent& handler, TObject* sender, int& key, TShiftState shift) {
    if (!handler) return;
    auto k = uint16_t(key);
    handler(sender, k, shift);
    key = k;
  }

  bool Route(QEvent* event) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        return MouseDown(static_cast<QMouseEvent*>(event), false);
      case QEvent::MouseButtonDblClick:
        return MouseDown(static_cast<QMouseEvent*>(event), true);
      case QEvent::MouseButtonRelease:
        return MouseUp(static_cast<QMouseEvent*>(event));
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (FControl->OnMouseMove)
          FControl->OnMouseMove(FControl, kboShiftState(e->modifiers(), e->buttons()), X(e), Y(e));
        return false;
      }
      case QEvent::Resize:
        if (FControl->OnResize) FControl->OnResize(FControl);
        return false;
      default:
        break;
    }
    auto* win = kbo::As<TWinControl>(FControl);
    if (!win) return false;
    switch (event->type()) {
      case QEvent::FocusIn:
        if (win->OnEnter) win->OnEnter(win);
        return false;
      case QEvent::FocusOut:
        if (win->OnExit) win->OnExit(win);
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return kboEmulateKey(parent(), static_cast<QKeyEvent*>(event), FKeys, this);
      default:
        return false;
    }
  }

  bool MouseDown(QMouseEvent* e, bool doubleClick) {
    TMouseButton button;
    if (!kboMouseButton(e->button(), button)) return false;
    const bool left = button == mbLeft;
    FClickPending = left && !doubleClick;
    if (left && doubleClick && FControl->OnDblClick) FControl->OnDblClick(FControl);
    if (FControl->OnMouseDown)
      FControl->OnMouseDown(FControl, button, kboShiftState(e->modifiers(), e->buttons(), doubleClick), X(e),
                            Y(e));
    return false;
  }

  bool MouseUp(QMouseEvent* e) {
    TMouseButton button;
    if (!kboMouseButton(e->button(), button)) return false;
    if (button == mbLeft) {
      const bool click =
          FClickPending && !FButton && static_cast<QWidget*>(parent())->rect().contains(X(e), Y(e));
      FClickPending = false;
      if (click) FControl->Click();
    }
    if (FControl->OnMouseUp)
      FControl->OnMouseUp(FControl, button, kboShiftState(e->modifiers(), e->buttons()), X(e), Y(e));
    return false;
  }

  TControl* FControl;
  TkboKeyHandlers FKeys;
  bool FClickPending = false;
  bool FButton = false;
};

}  // namespace

void kboRouteControlEvents(TControl* control, QWidget* widget) {
  new TkboControlEventRouter(control, widget);
}
