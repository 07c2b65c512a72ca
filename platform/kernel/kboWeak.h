// A weak reference to an object of the object model: it resolves to the
// object until the object's Free begins, and to null from then on, whenever
// its memory goes. It is what code keeps of an object it does not own from
// one call to the next (a member, a container, a capture): a script may free
// the object meanwhile through any path (its parent's Clear, its owner's
// Free, an Assign, a reload), and the reference then says so instead of
// pointing at what is gone.
//
// The object points at a small counted block, made the first time a weak
// reference to it is taken; the object's free path clears the block's
// pointer. A reference costs two words and a count on copying; an object
// that never had one costs a null pointer and one test on its free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class TObject;

namespace kbo {

// The block the references to one object share: the object until its free
// begins; the object holds one count while it lives.
struct WeakBlock {
  TObject* Target = nullptr;
  uint32_t Refs = 0;
};

// The counted half of every Weak<T>.
class WeakLink {
 public:
  WeakLink() = default;
  explicit WeakLink(const TObject* obj);
  WeakLink(const WeakLink& other) : FBlock(other.FBlock) {
    if (FBlock) ++FBlock->Refs;
  }
  WeakLink(WeakLink&& other) noexcept : FBlock(std::exchange(other.FBlock, nullptr)) {}
  WeakLink& operator=(WeakLink other) noexcept {
    std::swap(FBlock, other.FBlock);
    return *this;
  }
  ~WeakLink() {
    if (FBlock && --FBlock->Refs == 0) Drop(FBlock);
  }
  bool Alive() const { return FBlock && FBlock->Target; }

  // Called by TObject's free path and destructor: the references stop
  // resolving.
  static void Forget(TObject* obj) noexcept;

 private:
  static void Drop(WeakBlock* block) noexcept;
  WeakBlock* FBlock = nullptr;
};

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}  // NOLINT: null converts as for a pointer
  // T is complete where a reference is taken: its TObject base is found.
  Weak(T* obj) : FLink(obj), FObj(obj) {}  // NOLINT: as a pointer converts
  template <class U>
  Weak(const Weak<U>& other) : FLink(other.FLink), FObj(other.FObj) {}  // NOLINT: upcast

  // The object; null once its free began, or for none.
  T* get() const { return FLink.Alive() ? FObj : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return FLink.Alive(); }
  // Whether this names Obj, alive, as a pointer compares.
  bool Is(const T* obj) const { return obj && get() == obj; }
  void reset() { *this = Weak(); }

 private:
  template <class U>
  friend class Weak;
  WeakLink FLink;
  T* FObj = nullptr;
};

}  // namespace kbo
