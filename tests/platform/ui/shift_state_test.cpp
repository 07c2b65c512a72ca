#include <gtest/gtest.h>
#include <QKeyEvent>

#include "platform/ui/kboShiftState.h"

// X11 reports a key's shift state from before the key: a modifier key's own
// press must count it as held, its release as let go.
TEST(KeyShiftState, AModifierKeyCountsOnItsPressAndNotOnItsRelease) {
  struct Case {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers reported;
    TShiftState expected;
  };
  const Case cases[] = {
      {QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, {ssAlt}},
      {QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, {ssAlt}},
      {QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier, {}},
      {QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier, {ssShift, ssCtrl}},
      {QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier, {ssShift}},
      {QEvent::KeyPress, Qt::Key_Meta, Qt::NoModifier, {ssMeta}},
      {QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, {ssAlt}},
      {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, {}},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(c.type, c.key, c.reported);
    EXPECT_EQ(kboKeyShiftState(event), c.expected) << c.key << " " << int(c.type);
  }
}
