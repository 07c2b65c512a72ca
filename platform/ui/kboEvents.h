// The event types of controls and forms whose handlers scripts can set
// (ClassBuilder::event). A handler is a std::function; var arguments are
// references.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/kernel/kboReflection.h"
#include "platform/ui/kboShiftState.h"

class TObject;

KBO_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
// The key is one byte, as the handlers of the original runtime got it.
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
using TCloseQueryEvent = std::function<void(TObject* sender, bool& canClose)>;
using TCanResizeEvent = std::function<void(TObject* sender, int& newWidth, int& newHeight, bool& resize)>;

namespace kbo {
#define KBO_EVENT_NAME(Type)                   \
  template <>                                  \
  struct EventTraits<Type> {                   \
    static constexpr const char* Name = #Type; \
  };
KBO_EVENT_NAME(TNotifyEvent)
KBO_EVENT_NAME(TMouseEvent)
KBO_EVENT_NAME(TMouseMoveEvent)
KBO_EVENT_NAME(TKeyEvent)
KBO_EVENT_NAME(TKeyPressEvent)
KBO_EVENT_NAME(TCloseEvent)
KBO_EVENT_NAME(TCloseQueryEvent)
KBO_EVENT_NAME(TCanResizeEvent)
#undef KBO_EVENT_NAME
}  // namespace kbo
