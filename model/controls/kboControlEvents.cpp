#include "model/controls/kboControlEvents.h"

#include <QComboBox>

#include "model/controls/kboControls.h"
#include "model/controls/kboStdCtrls.h"
#include "model/data/kboEventRouter.h"
#include "model/util/kboErrorGuard.h"
#include "platform/kernel/kboHold.h"
#include "platform/kernel/kboWeak.h"

namespace {

void KeyDown(const TKeyEvent& handler, TObject* sender, int& key, TShiftState shift) {
  if (!handler) return;
  auto k = uint16_t(key);
  handler(sender, k, shift);
  key = k;
}

// The control is weakly referenced: a script may free it from any of its
// events, and its widget then routes nothing more (RetireWidget). Each event
// holds the control while its handler runs, so that the handler, which lives
// in the control, outlives a script that frees the control from it.
class TkboControlEventRouter : public TkboEventRouter {
 public:
  TkboControlEventRouter(TControl* control, QWidget* widget)
      : TkboEventRouter(widget, kbo::As<TWinControl>(control) != nullptr, widget), FControl(control) {
    if (auto* win = kbo::As<TWinControl>(control)) {
      const kbo::Weak<TWinControl> weak(win);
      FKeys.KeyDown = [weak](int& key, TShiftState shift) {
        if (const kbo::Hold<TWinControl> w = weak.get()) KeyDown(w->OnKeyDown, w.get(), key, shift);
      };
      FKeys.KeyUp = [weak](int& key, TShiftState shift) {
        if (const kbo::Hold<TWinControl> w = weak.get()) KeyDown(w->OnKeyUp, w.get(), key, shift);
      };
      FKeys.KeyPress = [weak](QString& key) {
        const kbo::Hold<TWinControl> w = weak.get();
        // Scripts get characters of one byte: others pass unseen.
        if (!w || !w->OnKeyPress || key.size() != 1 || key[0].unicode() > 0x7F) return;
        char c = char(key[0].unicode());
        w->OnKeyPress(w.get(), c);
        key = QString(QChar(char16_t(c)));
      };
    }
    if (auto* combo = kbo::As<TCustomComboBox>(control))
      connect(static_cast<QComboBox*>(widget), &QComboBox::currentIndexChanged, this,
              kboGuardedSlot([weak = kbo::Weak<TCustomComboBox>(combo)] {
                if (const kbo::Hold<TCustomComboBox> c = weak.get(); c && c->OnChange) c->OnChange(c.get());
              }));
  }

 protected:
  void Click() override {
    With([](TControl& c) { c.Click(); });
  }
  void DblClick() override {
    With([](TControl& c) {
      if (c.OnDblClick) c.OnDblClick(&c);
    });
  }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    With([&](TControl& c) {
      if (c.OnMouseDown) c.OnMouseDown(&c, button, shift, x, y);
    });
  }
  void MouseMove(TShiftState shift, int x, int y) override {
    With([&](TControl& c) {
      if (c.OnMouseMove) c.OnMouseMove(&c, shift, x, y);
    });
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    With([&](TControl& c) {
      if (c.OnMouseUp) c.OnMouseUp(&c, button, shift, x, y);
    });
  }
  void Enter() override {
    With([](TControl& c) {
      auto& win = static_cast<TWinControl&>(c);
      if (win.OnEnter) win.OnEnter(&win);
    });
  }
  void Exit() override {
    With([](TControl& c) {
      auto& win = static_cast<TWinControl&>(c);
      if (win.OnExit) win.OnExit(&win);
    });
  }
  bool RouteOther(QEvent* event) override {
    if (event->type() == QEvent::Resize)
      With([](TControl& c) {
        if (c.OnResize) c.OnResize(&c);
      });
    return false;
  }

 private:
  // Event on the control while it lives, held for the call.
  template <class F>
  void With(F event) {
    if (const kbo::Hold<TControl> control = FControl.get()) event(*control);
  }

  kbo::Weak<TControl> FControl;
};

}  // namespace

QObject* kboRouteControlEvents(TControl* control, QWidget* widget) {
  return new TkboControlEventRouter(control, widget);
}
