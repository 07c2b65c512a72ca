// The one guard at Qt's entry points (slots, event handlers, event filters,
// timers): a failure never escapes into Qt. Exceptions of the library and
// anything else thrown become the library's error message box (through the
// dialog service); EAbort, the silent exception, shows nothing.
//
//   connect(button, &QPushButton::clicked, this, kboGuardedSlot([this] { Run(); }));
//   void TkboSomeForm::keyPressEvent(QKeyEvent* e) { kboGuarded([&] { ... }); }
//
// Both programs run on TkboApplication, whose event dispatch is guarded the
// same way, so that a handler a window forgot to guard is still caught.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

#include "model/util/kboWidgetRelease.h"

// The text of the failure that is being handled (call inside a catch
// block): the library's message, the standard exception's text, "Out of
// memory", or a plain text for anything else; empty for EAbort, the silent
// exception.
QString kboCurrentExceptionText();
// Shows that text in the library's error box, unless it is empty.
void kboShowCurrentException() noexcept;

// Runs F; answers false when it failed, after showing the failure.
template <class F>
bool kboGuarded(F&& f) noexcept {
  const kbo::QtCallInProgress call;
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    kboShowCurrentException();
    return false;
  }
}

namespace kbo::detail {
// Calls F with the arguments it takes: all of them, or none. The choice is
// made here, in a function template of its own, as not every compiler drops
// the branch not taken inside a lambda nested in a generic one.
template <class F, class... A>
void CallWithArgsItTakes(F& f, A&&... args) {
  if constexpr (std::is_invocable_v<F&, A...>)
    f(std::forward<A>(args)...);
  else
    f();
}
}  // namespace kbo::detail

// F as a slot whose failures are shown instead of reaching Qt. Arguments of
// the signal that F does not take are dropped, as Qt does for any slot.
template <class F>
auto kboGuardedSlot(F f) {
  return [f = std::move(f)](auto&&... args) mutable -> void requires(
                                                        std::is_invocable_v<F&, decltype(args)...> ||
                                                        std::is_invocable_v<F&>) {
    kboGuarded([&] { kbo::detail::CallWithArgsItTakes(f, std::forward<decltype(args)>(args)...); });
  };
}

class TkboApplication : public QApplication {
  Q_OBJECT
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override;
};
