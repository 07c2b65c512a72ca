// Routes a dialog control's widget events to the control's handlers.
#pragma once

#include "model/data/kboDialogComponent.h"
#include "model/data/kboEventRouter.h"
#include "platform/kernel/kboWeak.h"

class TkboDialogControl::TEventRouter : public TkboEventRouter {
 public:
  TEventRouter(TkboDialogControl* owner, bool windowed);

 protected:
  void Click() override {
    if (TkboDialogControl* owner = FOwner.get()) owner->DoClick();
  }
  void DblClick() override {
    if (TkboDialogControl* owner = FOwner.get()) owner->DoDblClick();
  }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    if (TkboDialogControl* owner = FOwner.get()) owner->DoMouseDown(button, shift, x, y);
  }
  void MouseMove(TShiftState shift, int x, int y) override {
    if (TkboDialogControl* owner = FOwner.get()) owner->DoMouseMove(shift, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    if (TkboDialogControl* owner = FOwner.get()) owner->DoMouseUp(button, shift, x, y);
  }
  void Enter() override {
    if (TkboDialogControl* owner = FOwner.get()) owner->DoEnter();
  }
  void Exit() override {
    if (TkboDialogControl* owner = FOwner.get()) owner->DoExit();
  }
  // A control without ShowHint shows no tool tip.
  bool RouteOther(QEvent* event) override {
    const TkboDialogControl* owner = FOwner.get();
    return event->type() == QEvent::ToolTip && owner && !owner->ShowHint();
  }

 private:
  // One Qt event runs several handlers (a double click is DblClick and
  // MouseDown, a key is KeyDown and KeyPress): the first may free the
  // control, and the rest then find none.
  kbo::Weak<TkboDialogControl> FOwner;
};
