// Keyboard and mouse state as report scripts and event handlers receive it:
// the shift state of the component library and its mouse buttons, taken from
// Qt's modifiers and buttons.
#pragma once

#include <Qt>

class QKeyEvent;

#include "platform/kernel/kboReflection.h"

KBO_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssMeta)
using TShiftState = kbo::TSet<TShiftStateItem>;
KBO_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2)

// The modifier keys, the buttons held and whether this is a double click.
TShiftState kboShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton,
                          bool doubleClick = false);
// The shift state of a key event as the key leaves it: a modifier key counts
// as held on its own press and as let go on its release (X11 reports the
// state from before the key, without the modifier being pressed).
TShiftState kboKeyShiftState(const QKeyEvent& event);
// The button of a mouse event; false for a button the library has no name for.
bool kboMouseButton(Qt::MouseButton button, TMouseButton& result);
