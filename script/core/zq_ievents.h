// Event adapters: what a host object calls when an event fires whose
// handler a script set. The host holds only a callable that finds its
// adapter, and the adapter its procedure, through their handles: once
// either is gone the event does nothing.
#pragma once

#include <any>
#include <functional>
#include <vector>

#include "platform/kernel/kboClasses.h"
#include "platform/values/kboVariant.h"

class TzqProcVariable;

class TzqCustomEvent : public TObject {
  KBO_CLASS(TzqCustomEvent, TObject)
 public:
  TzqCustomEvent(TObject* sender, TzqProcVariable* handler);

  // The host handler (a std::function of the event's type) bound weakly to
  // this adapter.
  virtual std::any GetMethod() = 0;
  // Fills the procedure's parameters that have an argument and runs it;
  // nothing while the procedure is already running, or once it is gone.
  void CallHandler(const std::vector<Variant>& args);
  // The procedure, null once it is gone.
  TzqProcVariable* Handler() const;

  TObject* const Sender;

 protected:
  // A handler of the event type F (a std::function) that runs
  // Body(adapter, arguments...) while the adapter lives.
  template <class F, class Self, class Body>
  static F Bound(Self* self, Body body) {
    return BindEvent<F>::template Make<Self>(self->Handle(), body);
  }
  Variant Handle();

 public:
  // The adapter of a handle, null once it is gone.
  static TzqCustomEvent* Find(const Variant& handle);

 private:
  template <class F>
  struct BindEvent;
  template <class... Args>
  struct BindEvent<std::function<void(Args...)>> {
    template <class Self, class Body>
    static std::function<void(Args...)> Make(const Variant& handle, Body body) {
      return [handle, body](Args... args) {
        if (auto* adapter = static_cast<Self*>(TzqCustomEvent::Find(handle))) body(adapter, args...);
      };
    }
  };

  Variant FHandler;  // the procedure's handle
};

// The factory of an adapter class T.
template <class T>
TzqCustomEvent* zqMakeEvent(TObject* sender, TzqProcVariable* handler) {
  return kbo::Create<T>(sender, handler);
}
