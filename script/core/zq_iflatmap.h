// A hash map of integer or pointer keys held in one array, by linear
// probing: what the object table looks up on every member a script reaches,
// and inserts and erases for every object a script makes and frees, with
// no allocation of its own once the array has grown.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class K, class V>
class TzqFlatMap {
 public:
  // The value of Key; null for none. Good until the next insert or erase.
  V* Find(K key) {
    if (FCount == 0) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & FMask) {
      Slot& s = FSlots[i];
      if (!s.Used) return nullptr;
      if (s.Key == key) return &s.Value;
    }
  }
  const V* Find(K key) const { return const_cast<TzqFlatMap*>(this)->Find(key); }
  bool Contains(K key) const { return Find(key) != nullptr; }

  // Key's value, default-made when Key is new.
  V& operator[](K key) {
    if (V* v = Find(key)) return *v;
    return InsertNew(key);
  }
  // The value of a Key that is not in the map yet, default-made.
  V& InsertNew(K key) {
    if ((FCount + 1) * 2 > FSlots.size()) Grow();
    size_t i = Home(key);
    while (FSlots[i].Used) i = (i + 1) & FMask;
    FSlots[i] = Slot{key, V(), true};
    ++FCount;
    return FSlots[i].Value;
  }

  // Removes Key; whether it was there. The keys after it in its run move
  // back, so that a lookup never meets a hole before its key.
  bool Erase(K key) {
    if (FCount == 0) return false;
    size_t hole = Home(key);
    for (;; hole = (hole + 1) & FMask) {
      if (!FSlots[hole].Used) return false;
      if (FSlots[hole].Key == key) break;
    }
    for (size_t i = (hole + 1) & FMask; FSlots[i].Used; i = (i + 1) & FMask) {
      // A key stays unless the hole lies on its way from its home to it.
      const size_t home = Home(FSlots[i].Key);
      if (((i - home) & FMask) >= ((i - hole) & FMask)) {
        FSlots[hole] = std::move(FSlots[i]);
        hole = i;
      }
    }
    FSlots[hole] = Slot();
    --FCount;
    return true;
  }

  bool Empty() const { return FCount == 0; }
  void Clear() {
    FSlots.clear();
    FMask = 0;
    FShift = 63;
    FCount = 0;
  }

 private:
  struct Slot {
    K Key{};
    V Value{};
    bool Used = false;
  };

  // Fibonacci hashing: the top bits of the key times 2^64 over the golden
  // ratio, which spread both counted handles and aligned addresses.
  size_t Home(K key) const { return size_t((Bits(key) * 0x9E3779B97F4A7C15ULL) >> FShift); }
  static uint64_t Bits(const void* key) { return uint64_t(reinterpret_cast<uintptr_t>(key)); }
  static uint64_t Bits(int64_t key) { return uint64_t(key); }

  void Grow() {
    std::vector<Slot> old = std::exchange(FSlots, std::vector<Slot>(std::max<size_t>(16, FSlots.size() * 2)));
    FMask = FSlots.size() - 1;
    FShift = 64 - std::countr_zero(FSlots.size());
    FCount = 0;
    for (Slot& s : old)
      if (s.Used) InsertNew(s.Key) = std::move(s.Value);
  }

  std::vector<Slot> FSlots;
  size_t FMask = 0;
  int FShift = 63;
  size_t FCount = 0;
};
