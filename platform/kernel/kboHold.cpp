/*
 * Destroys a freed object, clearing FMemoryWaits first so that a hold released during destruction
 * cannot destroy it again.
 */
#include "platform/kernel/kboHold.h"

namespace kbo {

void HoldCount::GiveBackHeld(TObject* obj) noexcept {
  obj->FMemoryWaits = false;
  TObject::Destroy(obj);
}

}  // namespace kbo
