// Creating an object from a class reference whose constructor would take more
// than an owner: the class's factory constructs it, the caller hands it the
// other arguments, then its construction finishes.
#pragma once

#include "platform/kernel/kboClasses.h"

// Creates an object of Cls, which must be T or derive from it; Prepare(T&)
// sets what T's constructor arguments would. A class of another kind raises
// EComponentError.
template <class T, class Prepare>
T* kboCreateFromClass(const kbo::ClassInfo& cls, TComponent* owner, Prepare prepare) {
  if (!cls.InheritsFrom(T::StaticClassInfo()))
    throw EComponentError(
        QStringLiteral("%1 does not derive from %2").arg(cls.Name(), T::StaticClassInfo().Name()));
  T* obj = static_cast<T*>(cls.NewInstance(owner));
  prepare(*obj);
  return kbo::Constructed(obj);
}
