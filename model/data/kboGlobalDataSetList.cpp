#include "model/data/kboGlobalDataSetList.h"

#include <memory>

namespace {
std::unique_ptr<TkboGlobalDataSetList>& Instance() {
  static std::unique_ptr<TkboGlobalDataSetList> list;
  return list;
}
}  // namespace

TkboGlobalDataSetList* kboGlobalDataSetList() { return Instance().get(); }

void kboCreateGlobalDataSetList() {
  if (!Instance()) Instance() = std::make_unique<TkboGlobalDataSetList>();
}

void kboFreeGlobalDataSetList() { Instance().reset(); }
