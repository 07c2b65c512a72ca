// Shared helpers of the script engine's tests.
#pragma once

#include <memory>

#include "platform/kernel/kboClasses.h"

// An owning pointer that frees through TObject::Free.
struct ZqFreer {
  void operator()(TObject* o) const { TObject::Free(o); }
};
template <class T>
using Owned = std::unique_ptr<T, ZqFreer>;
