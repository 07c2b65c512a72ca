// Paired calls that an exception must not leave open: BeginUpdate/EndUpdate,
// Lock/Unlock, loading flags, disabled windows, painter save and restore.
// The second call of a pair runs when the scope ends, however it ends:
//
//   const auto update = kbo::UpdateScope(list);   // BeginUpdate ... EndUpdate
//   const auto lock = kbo::LockScope(*canvas);    // Lock ... Unlock
//   const auto done = kbo::ScopeGuard([&] { form->setEnabled(true); });
#pragma once

#include <exception>
#include <utility>

namespace kbo {

// Runs a function when the scope ends. While an exception unwinds the stack,
// a failure of the function itself is dropped so that the first one reaches
// the caller; on a normal exit it propagates.
template <class F>
class [[nodiscard]] ScopeGuard {
 public:
  explicit ScopeGuard(F onExit) : FOnExit(std::move(onExit)), FExceptions(std::uncaught_exceptions()) {}
  ScopeGuard(const ScopeGuard&) = delete;
  ScopeGuard& operator=(const ScopeGuard&) = delete;
  ~ScopeGuard() noexcept(false) {
    if (!FActive) return;
    if (std::uncaught_exceptions() == FExceptions) {
      FOnExit();
      return;
    }
    try {
      FOnExit();
    } catch (...) {
    }
  }
  // The function does not run: the pair was closed some other way.
  void Dismiss() { FActive = false; }

 private:
  F FOnExit;
  int FExceptions;
  bool FActive = true;
};

// Calls Begin of Obj now and End when the scope ends:
// kbo::PairScope(*painter, &QPainter::save, &QPainter::restore).
template <class T, class Begin, class End>
[[nodiscard]] auto PairScope(T& obj, Begin begin, End end) {
  (obj.*begin)();
  return ScopeGuard([&obj, end] { (obj.*end)(); });
}

// BeginUpdate now, EndUpdate when the scope ends.
template <class T>
[[nodiscard]] auto UpdateScope(T& obj) {
  return PairScope(obj, &T::BeginUpdate, &T::EndUpdate);
}

// Sets Var to Value now and back to what it held when the scope ends (a
// form's updating flag, which nested fills must not clear early).
template <class T>
[[nodiscard]] auto ValueScope(T& var, T value) {
  return ScopeGuard([&var, old = std::exchange(var, std::move(value))] { var = old; });
}

// Lock now, Unlock when the scope ends.
template <class T>
[[nodiscard]] auto LockScope(T& obj) {
  return PairScope(obj, &T::Lock, &T::Unlock);
}

}  // namespace kbo
