/*
 * Turns Qt's modifier and button flags into shift-state sets and button names. A key event starts
 * from the set of its modifiers and is then corrected for the key itself, since that key may be a
 * modifier too. Mouse buttons are mapped one at a time, apart from the set.
 */
#include "platform/ui/kboShiftState.h"

#include <QKeyEvent>

TShiftState kboShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick) {
  TShiftState s;
  if (modifiers & Qt::ShiftModifier) s.Include(ssShift);
  if (modifiers & Qt::AltModifier) s.Include(ssAlt);
  if (modifiers & Qt::ControlModifier) s.Include(ssCtrl);
  if (modifiers & Qt::MetaModifier) s.Include(ssMeta);
  if (buttons & Qt::LeftButton) s.Include(ssLeft);
  if (buttons & Qt::RightButton) s.Include(ssRight);
  if (buttons & Qt::MiddleButton) s.Include(ssMiddle);
  if (doubleClick) s.Include(ssDouble);
  return s;
}

TShiftState kboKeyShiftState(const QKeyEvent& event) {
  TShiftState s = kboShiftState(event.modifiers());
  TShiftStateItem own;
  switch (event.key()) {
    case Qt::Key_Shift:
      own = ssShift;
      break;
    case Qt::Key_Alt:
      own = ssAlt;
      break;
    case Qt::Key_Control:
      own = ssCtrl;
      break;
    case Qt::Key_Meta:
      own = ssMeta;
      break;
    default:
      return s;
  }
  // Works whether or not the platform already counted the key: pressing Ctrl with Shift held gives
  // ssShift and ssCtrl, and releasing Ctrl leaves ssShift.
  if (event.type() == QEvent::KeyPress)
    s.Include(own);
  else
    s.Exclude(own);
  return s;
}

bool kboMouseButton(Qt::MouseButton button, TMouseButton& result) {
  switch (button) {
    case Qt::LeftButton:
      result = mbLeft;
      return true;
    case Qt::RightButton:
      result = mbRight;
      return true;
    case Qt::MiddleButton:
      result = mbMiddle;
      return true;
    case Qt::XButton1:
      result = mbExtra1;
      return true;
    case Qt::XButton2:
      result = mbExtra2;
      return true;
    // The result keeps its old value here, so callers must test the answer first.
    default:
      return false;
  }
}
