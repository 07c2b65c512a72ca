#include "platform/kernel/kboWeak.h"

#include "platform/kernel/kboClasses.h"

namespace kbo {

WeakLink::WeakLink(const TObject* obj) {
  // An object whose free began has none to give: the reference is null.
  if (!obj || obj->FFreed) return;
  if (!obj->FWeak) {
    obj->FWeak = new WeakBlock{const_cast<TObject*>(obj), 1};
  }
  FBlock = obj->FWeak;
  ++FBlock->Refs;
}

void WeakLink::Forget(TObject* obj) noexcept {
  WeakBlock* block = std::exchange(obj->FWeak, nullptr);
  if (!block) return;
  block->Target = nullptr;
  if (--block->Refs == 0) Drop(block);
}

void WeakLink::Drop(WeakBlock* block) noexcept { delete block; }

}  // namespace kbo
