/*
 * Turns host events into calls of script procedures. GetMethod wraps a lambda through Bound as a
 * handler of one event type; when the event fires, the lambda converts the arguments to variants
 * and passes them to CallHandler. For events with reference arguments, CopyBack then reads the
 * procedure's parameters and overwrites the host's variables. The order matters: read before
 * CallHandler, the parameters would not yet hold this event's result.
 */
#include "script/events/zq_ieventadapters.h"

#include <QByteArray>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboEvents.h"
#include "script/core/zq_iobjects.h"
#include "script/core/zq_iprocedure.h"

KBO_CLASS_INFO(TzqNotifyEvent, c) {}
KBO_CLASS_INFO(TzqMouseEvent, c) {}
KBO_CLASS_INFO(TzqMouseMoveEvent, c) {}
KBO_CLASS_INFO(TzqKeyEvent, c) {}
KBO_CLASS_INFO(TzqKeyPressEvent, c) {}
KBO_CLASS_INFO(TzqCloseEvent, c) {}
KBO_CLASS_INFO(TzqCloseQueryEvent, c) {}
KBO_CLASS_INFO(TzqCanResizeEvent, c) {}

namespace {

Variant Object(TObject* obj) { return zqObjectToVariant(obj); }
// A state with bits 0x109 reaches the script as 9.
Variant Shift(TShiftState shift) { return Variant(int(shift.Bits() & 0xFF)); }
// The sized constructor gives one byte even for key 0, where a C string would come out empty.
Variant KeyChar(char key) { return Variant::FromUtf8(QByteArray(1, key)); }

// Hands the procedure's parameter at Index to Store, when the procedure is
// still there and declares it.
template <class Store>
void CopyBack(const TzqCustomEvent* adapter, int index, Store store) {
  // Looked up after the call, not before. Index counts from 0 with the sender first: a procedure
  // declaring only the sender has Count 1, so index 1 is skipped and the host's variable keeps its
  // value.
  const TzqProcVariable* proc = adapter->Handler();
  if (proc && index < proc->Count()) store(proc->Params(index)->Value);
}

}  // namespace

std::any TzqNotifyEvent::GetMethod() {
  return Bound<TNotifyEvent>(this,
                             [](TzqNotifyEvent* a, TObject* sender) { a->CallHandler({Object(sender)}); });
}

std::any TzqMouseEvent::GetMethod() {
  return Bound<TMouseEvent>(
      this, [](TzqMouseEvent* a, TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        // The button goes as its ordinal. Nothing is copied back, as this event has no reference
        // arguments.
        a->CallHandler({Object(sender), int(button), Shift(shift), x, y});
      });
}

std::any TzqMouseMoveEvent::GetMethod() {
  return Bound<TMouseMoveEvent>(this,
                                [](TzqMouseMoveEvent* a, TObject* sender, TShiftState shift, int x, int y) {
                                  a->CallHandler({Object(sender), Shift(shift), x, y});
                                });
}

std::any TzqKeyEvent::GetMethod() {
  return Bound<TKeyEvent>(this, [](TzqKeyEvent* a, TObject* sender, uint16_t& key, TShiftState shift) {
    a->CallHandler({Object(sender), int(key), Shift(shift)});
    // The cast keeps the low 16 bits: 65537 comes back as 1.
    CopyBack(a, 1, [&](const Variant& v) { key = uint16_t(v.AsInt64()); });
  });
}

std::any TzqKeyPressEvent::GetMethod() {
  return Bound<TKeyPressEvent>(this, [](TzqKeyPressEvent* a, TObject* sender, char& key) {
    a->CallHandler({Object(sender), KeyChar(key)});
    CopyBack(a, 1, [&](const Variant& v) {
      const QByteArray text = v.AsUtf8();
      // Empty text has no first byte to read, hence the test before indexing.
      key = text.isEmpty() ? '\0' : text[0];
    });
  });
}

std::any TzqCloseEvent::GetMethod() {
  return Bound<TCloseEvent>(this, [](TzqCloseEvent* a, TObject* sender, TCloseAction& action) {
    a->CallHandler({Object(sender), int(action)});
    CopyBack(a, 1, [&](const Variant& v) { action = TCloseAction(v.AsInteger()); });
  });
}

std::any TzqCloseQueryEvent::GetMethod() {
  return Bound<TCloseQueryEvent>(this, [](TzqCloseQueryEvent* a, TObject* sender, bool& canClose) {
    a->CallHandler({Object(sender), canClose});
    CopyBack(a, 1, [&](const Variant& v) { canClose = v.AsBoolean(); });
  });
}

std::any TzqCanResizeEvent::GetMethod() {
  return Bound<TCanResizeEvent>(
      this, [](TzqCanResizeEvent* a, TObject* sender, int& width, int& height, bool& resize) {
        a->CallHandler({Object(sender), width, height, resize});
        // Each value is copied on its own: a procedure declaring three parameters returns width
        // and height, while index 3 is out of range and resize stays as the host set it.
        CopyBack(a, 1, [&](const Variant& v) { width = v.AsInteger(); });
        CopyBack(a, 2, [&](const Variant& v) { height = v.AsInteger(); });
        CopyBack(a, 3, [&](const Variant& v) { resize = v.AsBoolean(); });
      });
}
