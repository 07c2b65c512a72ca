// The event adapters: one per event type of the platform (kboEvents.h).
// Each gives the host a handler of exactly its event type, which passes the
// event's arguments to the script procedure (objects as handles, the shift
// state as its low 8 bits, a key character as a one-byte text) and, after
// the procedure, hands the values of its var arguments back to the host in
// the order of the signature. A var argument is handed back only when the
// procedure declares a parameter at its place; the values are those the
// parameters hold, also when the event came while the procedure was still
// running and so did not run it again.
#pragma once

#include "script/core/zq_ievents.h"

#define ZQ_EVENT_ADAPTER(Name)            \
  class Name : public TzqCustomEvent {    \
    KBO_CLASS(Name, TzqCustomEvent)       \
   public:                                \
    using TzqCustomEvent::TzqCustomEvent; \
    std::any GetMethod() override;        \
  };

ZQ_EVENT_ADAPTER(TzqNotifyEvent)      // TNotifyEvent
ZQ_EVENT_ADAPTER(TzqMouseEvent)       // TMouseEvent
ZQ_EVENT_ADAPTER(TzqMouseMoveEvent)   // TMouseMoveEvent
ZQ_EVENT_ADAPTER(TzqKeyEvent)         // TKeyEvent: Key back as a 16-bit number
ZQ_EVENT_ADAPTER(TzqKeyPressEvent)    // TKeyPressEvent: Key back as the first byte, 0 for none
ZQ_EVENT_ADAPTER(TzqCloseEvent)       // TCloseEvent: the action back as its ordinal
ZQ_EVENT_ADAPTER(TzqCloseQueryEvent)  // TCloseQueryEvent: CanClose back
ZQ_EVENT_ADAPTER(TzqCanResizeEvent)   // TCanResizeEvent: width, height and resize back

#undef ZQ_EVENT_ADAPTER
