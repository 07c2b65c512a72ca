#include "model/data/kboDialogControlEvents.h"

#include <QAbstractButton>
#include <QMouseEvent>

#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "platform/kernel/kboException.h"
#include "platform/ui/kboHints.h"
#include "platform/values/kboMath.h"
#include "script/core/zq_iobjects.h"

namespace {

int X(const QMouseEvent* e) { return int(Round(e->position().x())); }
int Y(const QMouseEvent* e) { return int(Round(e->position().y())); }

}  // namespace

// ---- Handlers ---------------------------------------------------------

void TkboDialogControl::RunNotifyEvent(const QString& procName) {
  TkboReport* report = Report();
  if (report && !procName.isEmpty()) report->DoNotifyEvent(this, procName, true);
}

void TkboDialogControl::RunParamEvent(const QString& procName, std::vector<Variant>& args) {
  TkboReport* report = Report();
  if (report && !procName.isEmpty()) report->DoParamEvent(procName, args, true);
}

void TkboDialogControl::DoClick() { RunNotifyEvent(OnClick); }
void TkboDialogControl::DoDblClick() { RunNotifyEvent(OnDblClick); }
void TkboDialogControl::DoEnter() { RunNotifyEvent(OnEnter); }
void TkboDialogControl::DoExit() { RunNotifyEvent(OnExit); }

void TkboDialogControl::DoKeyDown(int& key, TShiftState shift) {
  std::vector<Variant> args{zqObjectToVariant(this), key, kboShiftToByte(shift)};
  RunParamEvent(OnKeyDown, args);
  if (args.size() > 1) key = args[1].AsInteger();
}

void TkboDialogControl::DoKeyPress(QString& key) {
  std::vector<Variant> args{zqObjectToVariant(this), key};
  RunParamEvent(OnKeyPress, args);
  if (args.size() > 1) key = kboFirstChar(args[1].AsString());
}

void TkboDialogControl::DoKeyUp(int& key, TShiftState shift) {
  std::vector<Variant> args{zqObjectToVariant(this), key, kboShiftToByte(shift)};
  RunParamEvent(OnKeyUp, args);
  if (args.size() > 1) key = args[1].AsInteger();
}

void TkboDialogControl::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  std::vector<Variant> args{zqObjectToVariant(this), int(button), kboShiftToByte(shift), x, y};
  RunParamEvent(OnMouseDown, args);
}

void TkboDialogControl::DoMouseMove(TShiftState shift, int x, int y) {
  TkboReport* report = Report();
  if (report && FShowHint && !Hint().isEmpty()) report->InternalOnProgress(GetShortHint(Hint()), true);
  std::vector<Variant> args{zqObjectToVariant(this), kboShiftToByte(shift), x, y};
  RunParamEvent(OnMouseMove, args);
}

void TkboDialogControl::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  std::vector<Variant> args{zqObjectToVariant(this), int(button), kboShiftToByte(shift), x, y};
  RunParamEvent(OnMouseUp, args);
}

// ---- Router -----------------------------------------------------------

TkboDialogControl::TEventRouter::TEventRouter(TkboDialogControl* owner, bool windowed)
    : FOwner(owner), FWindowed(windowed) {
  FKeys.KeyDown = [this](int& key, TShiftState shift) { FOwner->DoKeyDown(key, shift); };
  FKeys.KeyPress = [this](QString& key) { FOwner->DoKeyPress(key); };
  FKeys.KeyUp = [this](int& key, TShiftState shift) { FOwner->DoKeyUp(key, shift); };
  QWidget* control = owner->Control();
  // Every movement, not only those with a button held.
  control->setMouseTracking(true);
  control->installEventFilter(this);
  auto* button = qobject_cast<QAbstractButton*>(control);
  FButton = button != nullptr;
  // A button clicks by mouse and by keyboard alike.
  if (button) connect(button, &QAbstractButton::clicked, this, kboGuardedSlot([this] { FOwner->DoClick(); }));
}

bool TkboDialogControl::TEventRouter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FOwner->Control() || kboIsResentBy(event, this)) return false;
  // An error of a script never reaches Qt: it becomes the library's message.
  bool handled = false;
  kboGuarded([&] { handled = Route(event); });
  return handled;
}

bool TkboDialogControl::TEventRouter::Route(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return MouseDown(static_cast<QMouseEvent*>(event), false);
    case QEvent::MouseButtonDblClick:
      return MouseDown(static_cast<QMouseEvent*>(event), true);
    case QEvent::MouseButtonRelease:
      return MouseUp(static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      FOwner->DoMouseMove(kboShiftState(e->modifiers(), e->buttons()), X(e), Y(e));
      return false;
    }
    case QEvent::ToolTip:
      return !FOwner->ShowHint();
    default:
      break;
  }
  if (!FWindowed) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      FOwner->DoEnter();
      return false;
    case QEvent::FocusOut:
      FOwner->DoExit();
      return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return kboEmulateKey(FOwner->Control(), static_cast<QKeyEvent*>(event), FKeys, this);
    default:
      return false;
  }
}

bool TkboDialogControl::TEventRouter::MouseDown(QMouseEvent* e, bool doubleClick) {
  TMouseButton button;
  if (!kboMouseButton(e->button(), button)) return false;
  const bool left = button == mbLeft;
  FClickPending = left && !doubleClick;
  if (left && doubleClick) FOwner->DoDblClick();
  FOwner->DoMouseDown(button, kboShiftState(e->modifiers(), e->buttons(), doubleClick), X(e), Y(e));
  return false;
}

bool TkboDialogControl::TEventRouter::MouseUp(QMouseEvent* e) {
  TMouseButton button;
  if (!kboMouseButton(e->button(), button)) return false;
  if (button == mbLeft) {
    const bool click = FClickPending && !FButton && FOwner->Control()->rect().contains(X(e), Y(e));
    FClickPending = false;
    if (click) FOwner->DoClick();
  }
  FOwner->DoMouseUp(button, kboShiftState(e->modifiers(), e->buttons()), X(e), Y(e));
  return false;
}
