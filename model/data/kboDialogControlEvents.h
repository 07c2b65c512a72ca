// Routes a dialog control's widget events to the control's handlers.
#pragma once

#include "model/data/kboDialogComponent.h"
#include "model/data/kboEventRouter.h"

class TkboDialogControl::TEventRouter : public TkboEventRouter {
 public:
  TEventRouter(TkboDialogControl* owner, bool windowed);

 protected:
  void Click() override { FOwner->DoClick(); }
  void DblClick() override { FOwner->DoDblClick(); }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    FOwner->DoMouseDown(button, shift, x, y);
  }
  void MouseMove(TShiftState shift, int x, int y) override { FOwner->DoMouseMove(shift, x, y); }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    FOwner->DoMouseUp(button, shift, x, y);
  }
  void Enter() override { FOwner->DoEnter(); }
  void Exit() override { FOwner->DoExit(); }
  // A control without ShowHint shows no tool tip.
  bool RouteOther(QEvent* event) override { return event->type() == QEvent::ToolTip && !FOwner->ShowHint(); }

 private:
  TkboDialogControl* FOwner;
};
