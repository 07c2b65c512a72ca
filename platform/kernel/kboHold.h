// Counted holds on objects of the object model, and the rule they keep: the
// memory of an object goes when it has been freed and no hold is left on it.
//
// Every object's end goes through TObject::Free (a plain delete and the
// owning pointers end in it too): BeforeDestruction runs at once, so the
// object leaves its owner, parent and collection, references to it (and
// its own to its partners) are cleared by free notification, what could
// call it (a window, a timer) stops and its script handle stops resolving.
// Its own parts (options, fonts, collections, an engine) are not touched
// there: they go with its memory, in its destructor. Its memory goes at
// that moment unless code holds it; then it goes, whole, when the last
// hold lets go. Code that keeps an object across anything that may run
// script code (an event, an expression, a native method a script calls)
// takes a hold for that time, checks Freed() when the script code returns
// and leaves a freed object alone: its members are still there, but it is
// no longer in any tree. Nothing waits for a scope, so nothing piles up
// with records or iterations: what a script makes and frees per record or
// per loop goes as it is freed.
//
// A hold is an increment and a decrement of a counter in the object; code
// that keeps an object longer than that (a member, a cache) keeps it
// through a weak reference or its owning pointer instead.
#pragma once

#include <QVarLengthArray>
#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/kernel/kboClasses.h"

namespace kbo {

// The counter of holds inside TObject.
struct HoldCount {
  static void Add(const TObject* obj) noexcept { ++obj->FHolds; }
  static void Release(const TObject* obj) noexcept {
    if (--obj->FHolds == 0 && obj->FMemoryWaits) GiveBackHeld(const_cast<TObject*>(obj));
  }
  static uint32_t Of(const TObject* obj) noexcept { return obj->FHolds; }
  // The memory of a freed object whose last hold let go.
  static void GiveBackHeld(TObject* obj) noexcept;
};

// Keeps an object's memory while it lives, however the object is freed
// meanwhile: a counted reference, copyable and movable like a pointer.
template <class T>
class Hold {
 public:
  Hold() noexcept = default;
  // Holds Obj; null holds nothing.
  Hold(T* obj) noexcept : FObj(obj) {  // NOLINT(google-explicit-constructor): a hold stands for its pointer
    if (FObj) HoldCount::Add(FObj);
  }
  Hold(const Hold& other) noexcept : Hold(other.FObj) {}
  Hold(Hold&& other) noexcept : FObj(std::exchange(other.FObj, nullptr)) {}
  Hold& operator=(Hold other) noexcept {
    std::swap(FObj, other.FObj);
    return *this;
  }
  ~Hold() {
    if (FObj) HoldCount::Release(FObj);
  }

  T* get() const noexcept { return FObj; }
  T* operator->() const noexcept { return FObj; }
  T& operator*() const noexcept { return *FObj; }
  explicit operator bool() const noexcept { return FObj != nullptr; }
  // The object while it is not freed; null once it is (or for none).
  T* Live() const noexcept { return FObj && !FObj->Freed() ? FObj : nullptr; }

 private:
  T* FObj = nullptr;
};

template <class T>
Hold(T*) -> Hold<T>;

// Holds on the objects of a range, in order: the copy to walk while script
// code may change where they came from (a few stay on the stack).
template <class T>
using Holds = QVarLengthArray<Hold<T>, 16>;
template <class T, class Range>
Holds<T> HoldEach(const Range& objects) {
  Holds<T> held;
  held.reserve(qsizetype(std::size(objects)));
  for (auto* obj : objects) held.append(Hold<T>(static_cast<T*>(obj)));
  return held;
}

}  // namespace kbo
