// The borderless window of the designer's drop-down pickers (colours, line
// styles, the inspector's value lists, code completion). The host puts its
// control on it, places and shows it; the form only knows how to go: it
// closes when it loses activation or is hidden, frees itself when it was
// shown without a modal loop, and stamps the moment it closed, so that the
// host can ignore the click that merely closed it.
//
// A self-freeing popup: a host that keeps a reference after showing one
// holds a QPointer, never a raw pointer.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class TkboPopupForm : public QWidget {
 public:
  explicit TkboPopupForm(QWidget* owner = nullptr);

 protected:
  bool event(QEvent* e) override;
  void hideEvent(QHideEvent* e) override;
};

// The moment (in milliseconds of the popup clock) the last popup closed;
// unset until one has. The clock is monotonic and 64 bits wide, so unlike a
// 32-bit tick count it never wraps.
struct TkboPopupCloseTick {
  bool Set = false;
  int64_t Ms = 0;
};
extern TkboPopupCloseTick PopupCloseTick;
// The popup clock; a steady clock unless a test installs its own.
extern std::function<int64_t()> kboPopupClock;

// True when a popup closed no more than ThresholdMs ago (or "in the future",
// should the clock have been reset): a host ignores the click that would
// open its popup again. The colour buttons use 50, the inspector 99.
bool PopupJustClosed(int64_t thresholdMs);
