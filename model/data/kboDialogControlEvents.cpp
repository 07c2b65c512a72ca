/*
 * Passes a dialog control's input events to the report's script. The router's overrides and key
 * lambdas call the control's Do methods, which pack the sender and the event data into variants
 * and run the procedure named in the matching On property through the report. Key handlers work in
 * both directions: what the script leaves in the key argument travels back by reference to the key
 * emulation, which then decides what the widget gets. With no report or no procedure name nothing
 * runs and the key comes back as it went in.
 */
#include "model/data/kboDialogControlEvents.h"

#include "model/report/kboReport.h"
#include "platform/kernel/kboHold.h"
#include "platform/ui/kboHints.h"
#include "script/core/zq_iobjects.h"

// ---- Handlers ---------------------------------------------------------

// Qt goes on with the control once its handler returns, whatever the
// script freed: the control is held until then.
void TkboDialogControl::RunNotifyEvent(const QString& procName) {
  const kbo::Hold<TkboDialogControl> self(this);
  TkboReport* report = Report();
  if (report && !procName.isEmpty()) report->DoNotifyEvent(this, procName, true);
}

void TkboDialogControl::RunParamEvent(const QString& procName, std::vector<Variant>& args) {
  const kbo::Hold<TkboDialogControl> self(this);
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
  // Argument 0 is the sender and 1 the key, so a script that sets its key argument to 0 drops the
  // key. The vector went out by reference, hence the size check before reading it back.
  if (args.size() > 1) key = args[1].AsInteger();
}

void TkboDialogControl::DoKeyPress(QString& key) {
  std::vector<Variant> args{zqObjectToVariant(this), key};
  RunParamEvent(OnKeyPress, args);
  // Cut to one character: "ab" comes back as "a", and an empty text as the character 0, which
  // cancels the key.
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
  // Shows the hint through the report's progress call whether or not OnMouseMove names a
  // procedure.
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
    : TkboEventRouter(owner->Control(), windowed), FOwner(owner) {
  // The base takes the owner's widget on construction, so the control must have its widget before
  // the router is made. The lambdas look the owner up on each call instead of capturing it, since
  // KeyDown's script may free it before KeyPress runs.
  FKeys.KeyDown = [this](int& key, TShiftState shift) {
    if (TkboDialogControl* control = FOwner.get()) control->DoKeyDown(key, shift);
  };
  FKeys.KeyPress = [this](QString& key) {
    if (TkboDialogControl* control = FOwner.get()) control->DoKeyPress(key);
  };
  FKeys.KeyUp = [this](int& key, TShiftState shift) {
    if (TkboDialogControl* control = FOwner.get()) control->DoKeyUp(key, shift);
  };
}
