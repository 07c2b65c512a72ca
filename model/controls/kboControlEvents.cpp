#include "model/controls/kboControlEvents.h"

#include <QComboBox>

#include "model/controls/kboControls.h"
#include "model/controls/kboStdCtrls.h"
#include "model/data/kboEventRouter.h"
#include "model/util/kboErrorGuard.h"

namespace {

void KeyDown(const TKeyEvent& handler, TObject* sender, int& key, TShiftState shift) {
  if (!handler) return;
  auto k = uint16_t(key);
  handler(sender, k, shift);
  key = k;
}

class TkboControlEventRouter : public TkboEventRouter {
 public:
  TkboControlEventRouter(TControl* control, QWidget* widget)
      : TkboEventRouter(widget, kbo::As<TWinControl>(control) != nullptr, widget), FControl(control) {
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
    if (auto* combo = kbo::As<TCustomComboBox>(control))
      connect(static_cast<QComboBox*>(widget), &QComboBox::currentIndexChanged, this, kboGuardedSlot([combo] {
                if (combo->OnChange) combo->OnChange(combo);
              }));
  }

 protected:
  void Click() override { FControl->Click(); }
  void DblClick() override {
    if (FControl->OnDblClick) FControl->OnDblClick(FControl);
  }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    if (FControl->OnMouseDown) FControl->OnMouseDown(FControl, button, shift, x, y);
  }
  void MouseMove(TShiftState shift, int x, int y) override {
    if (FControl->OnMouseMove) FControl->OnMouseMove(FControl, shift, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    if (FControl->OnMouseUp) FControl->OnMouseUp(FControl, button, shift, x, y);
  }
  void Enter() override {
    auto* win = static_cast<TWinControl*>(FControl);
    if (win->OnEnter) win->OnEnter(win);
  }
  void Exit() override {
    auto* win = static_cast<TWinControl*>(FControl);
    if (win->OnExit) win->OnExit(win);
  }
  bool RouteOther(QEvent* event) override {
    if (event->type() == QEvent::Resize && FControl->OnResize) FControl->OnResize(FControl);
    return false;
  }

 private:
  TControl* FControl;
};

}  // namespace

QObject* kboRouteControlEvents(TControl* control, QWidget* widget) {
  return new TkboControlEventRouter(control, widget);
}
