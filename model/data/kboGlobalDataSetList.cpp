/*
 * Holds the single dataset list in a function-local static pointer: creating it again while one
 * exists changes nothing, and freeing it resets the pointer to null.
 */
#include "model/data/kboGlobalDataSetList.h"

#include <memory>

namespace {
std::unique_ptr<TkboGlobalDataSetList>& GlobalDataSetListInstance() {
  static std::unique_ptr<TkboGlobalDataSetList> list;
  return list;
}
}  // namespace

TkboGlobalDataSetList* kboGlobalDataSetList() { return GlobalDataSetListInstance().get(); }

void kboCreateGlobalDataSetList() {
  if (!GlobalDataSetListInstance()) GlobalDataSetListInstance() = std::make_unique<TkboGlobalDataSetList>();
}

void kboFreeGlobalDataSetList() { GlobalDataSetListInstance().reset(); }
