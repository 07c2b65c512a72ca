// Helpers shared by the XML item, reader and writer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include "model/xml/kboXML.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The first byte of [From, To) that is A or B; To when there is none. Tags
// and attributes are short: sixteen bytes are looked at together, without
// the cost of a library call.
inline const char* kboFindEither(const char* from, const char* to, char a, char b) {
#ifdef __SSE2__
  const __m128i wantA = _mm_set1_epi8(a), wantB = _mm_set1_epi8(b);
  for (; to - from >= 16; from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const int hits =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB)));
    if (hits) return from + __builtin_ctz(unsigned(hits));
  }
#endif
  for (; from < to; ++from)
    if (*from == a || *from == b) return from;
  return to;
}

// Names compare with ASCII letters upper-cased and every other byte as it is.
bool kboSameNameNoCase(QByteArrayView a, QByteArrayView b);
// True when an unload marker ld="0" (any letter case) starts an attribute:
// at the start of the text or after a blank.
bool kboHasUnloadMarker(QByteArrayView text);
// Removes every unload marker ld="0" (any letter case) that starts an
// attribute (at the start of the text or after a blank), each with the blank
// before it; true when there was one.
bool kboRemoveUnloadMarkers(QByteArray& text);

// Room for items made one after another: one allocation for many. A block
// goes when its last item does and its reader has moved on. Blocks are
// aligned to their size, so that an item finds its block from its address.
// Under the address sanitizer the room of an item is out of bounds before it
// is made and after it is gone, as memory of its own would be.
struct alignas(4096) TkboXMLItemBlock {
  static constexpr size_t Capacity = (4096 - 2 * sizeof(size_t)) / sizeof(TkboXMLItem);
  std::atomic<size_t> Refs{1};  // the items in it, and the reader that fills it
  size_t Used = 0;
  alignas(TkboXMLItem) unsigned char Storage[Capacity * sizeof(TkboXMLItem)];

  TkboXMLItemBlock() { ASAN_POISON_MEMORY_REGION(Storage, sizeof Storage); }
  TkboXMLItemBlock(const TkboXMLItemBlock&) = delete;
  TkboXMLItemBlock& operator=(const TkboXMLItemBlock&) = delete;
  ~TkboXMLItemBlock() { ASAN_UNPOISON_MEMORY_REGION(Storage, sizeof Storage); }

  static TkboXMLItemBlock* Of(const TkboXMLItem* item) {
    return reinterpret_cast<TkboXMLItemBlock*>(reinterpret_cast<uintptr_t>(item) & ~uintptr_t(4095));
  }
  // Room for one more item; null when the block is full.
  void* Take() {
    if (Used == Capacity) return nullptr;
    void* room = Storage + Used++ * sizeof(TkboXMLItem);
    ASAN_UNPOISON_MEMORY_REGION(room, sizeof(TkboXMLItem));
    Refs.fetch_add(1, std::memory_order_relaxed);
    return room;
  }
  // Gives back the room of an item that is gone.
  void Release(void* room) {
    ASAN_POISON_MEMORY_REGION(room, sizeof(TkboXMLItem));
    Release();
  }
  void Release() {
    if (Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
};
static_assert(sizeof(TkboXMLItemBlock) == 4096);

// Values made from short byte strings that repeat (element and attribute
// names), each made once while it stays in the cache. A name may take any of
// four slots from the one its bytes pick, so that the few dozen names of a
// document seldom push one another out.
template <class V, size_t Size>
class TkboNameCache {
 public:
  template <class Make>
  const V& Get(QByteArrayView name, Make make) {
    if (!FSlots) FSlots = std::make_unique<Slot[]>(Size);
    const size_t n = size_t(name.size());
    uint32_t h = 2166136261u;  // FNV-1a: names are short
    for (size_t i = 0; i < n; ++i) h = (h ^ uchar(name[qsizetype(i)])) * 16777619u;
    size_t unused = Size;  // a slot never used, taken before a used one
    for (size_t probe = 0; probe < Ways; ++probe) {
      const Slot& slot = FSlots[(h + probe) % Size];
      if (size_t(slot.Name.size()) == n && std::memcmp(slot.Name.constData(), name.data(), n) == 0)
        return slot.Value;
      if (unused == Size && slot.Name.isNull()) unused = (h + probe) % Size;
    }
    Slot& slot = FSlots[unused != Size ? unused : (h + FNextWay++ % Ways) % Size];
    slot.Name = name.toByteArray();
    slot.Value = make(slot.Name);
    return slot.Value;
  }

 private:
  static constexpr size_t Ways = 4;
  size_t FNextWay = 0;
  struct Slot {
    QByteArray Name;
    V Value;
  };
  std::unique_ptr<Slot[]> FSlots;
};
