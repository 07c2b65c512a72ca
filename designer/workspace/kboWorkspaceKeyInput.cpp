// The workspace widget's keys and the inplace editor: keys go to the model
// as virtual-key codes, and Tab is a key here, not a focus move.
#include <QCursor>
#include <QKeyEvent>

#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/util/kboErrorGuard.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {
Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
  Qt::KeyboardModifiers result;
  if (shift.Contains(ssShift)) result |= Qt::ShiftModifier;
  if (shift.Contains(ssCtrl)) result |= Qt::ControlModifier;
  if (shift.Contains(ssAlt)) result |= Qt::AltModifier;
  return result;
}
}  // namespace

void TkboDesignerWorkspace::SetUpKeyboard() {
  setFocusPolicy(Qt::StrongFocus);
  FModel->RefreshMouse = [this](TShiftState shift) {
    const QPointF at = mapFromGlobal(QCursor::pos());
    QMouseEvent move(QEvent::MouseMove, at, mapToGlobal(at), Qt::NoButton, Qt::NoButton, ModifiersOf(shift));
    QCoreApplication::sendEvent(this, &move);
  };
}

void TkboDesignerWorkspace::keyPressEvent(QKeyEvent* event) {
  kboGuarded([&] { FModel->KeyDown(kboQtKeyToVirtualKey(event->key()), kboKeyShiftState(*event)); });
}

void TkboDesignerWorkspace::keyReleaseEvent(QKeyEvent* event) {
  kboGuarded([&] { FModel->KeyUp(kboQtKeyToVirtualKey(event->key()), kboKeyShiftState(*event)); });
}

bool TkboDesignerWorkspace::focusNextPrevChild(bool) { return false; }
