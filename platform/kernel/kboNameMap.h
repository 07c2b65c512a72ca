// Names of classes, properties and components compare without regard to
// ASCII letter case, as the runtime's identifiers do. These keys hash and
// compare such names as they stand, so that a look-up builds no upper-cased
// copy: NameMap for names looked up from text or from UTF-8 bytes, NameTable
// for objects by their own names.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace kbo {

// A code unit of UTF-16 text or of UTF-8 bytes, ASCII letters upper-cased.
constexpr char16_t AsciiUpperOf(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
constexpr char16_t AsciiUpperOf(char c) { return AsciiUpperOf(char16_t(static_cast<unsigned char>(c))); }
constexpr char16_t AsciiUpperOf(QChar c) { return AsciiUpperOf(c.unicode()); }

// FNV-1a over the code units with bit 5 set, which makes the two cases of
// an ASCII letter one (and some other pairs too, which equality tells
// apart): an ASCII text hashes as its bytes do.
inline char16_t UnitOf(char c) { return static_cast<unsigned char>(c); }
inline char16_t UnitOf(char16_t c) { return c; }
inline char16_t UnitOf(QChar c) { return c.unicode(); }
template <class Units>
size_t AsciiNoCaseHash(const Units& units, size_t seed = 0) {
  size_t h = 14695981039346656037ull ^ seed;
  for (auto c : units) h = (h ^ (UnitOf(c) | 0x20u)) * 1099511628211ull;
  return h;
}

// Equal but for the letter case of ASCII letters.
template <class A, class B>
bool AsciiNoCaseEqual(const A& a, const B& b) {
  if (qsizetype(a.size()) != qsizetype(b.size())) return false;
  for (qsizetype i = 0; i < qsizetype(a.size()); ++i)
    if (AsciiUpperOf(a[size_t(i)]) != AsciiUpperOf(b[size_t(i)])) return false;
  return true;
}

// Names to values, looked up from text or from UTF-8 bytes: open addressing
// over a power-of-two table of entry indexes, each entry keeping its hash.
template <class V>
class NameMap {
 public:
  // Adds the name, or gives the value to the equal name already there.
  void Set(QByteArrayView name, V value) {
    const size_t hash = AsciiNoCaseHash(name);
    if (const size_t* slot = FindSlot(name, hash)) {
      FEntries[*slot].Value = std::move(value);
      return;
    }
    FEntries.push_back({name.toByteArray(), hash, std::move(value)});
    if (FSlots.size() < 2 * FEntries.size()) return Rebuild();
    Place(FEntries.size() - 1);
  }
  void Erase(QByteArrayView name) {
    const size_t* slot = FindSlot(name, AsciiNoCaseHash(name));
    if (!slot) return;
    FEntries.erase(FEntries.begin() + std::ptrdiff_t(*slot));
    Rebuild();
  }
  const V* Find(QByteArrayView name) const { return Found(FindSlot(name, AsciiNoCaseHash(name))); }
  const V* Find(QStringView name) const {
    for (QChar c : name)
      if (c.unicode() >= 0x80) return Find(QByteArrayView(name.toUtf8()));
    return Found(FindSlot(name, AsciiNoCaseHash(name)));
  }
  template <class F>
  void ForEach(F f) const {
    for (const Entry& e : FEntries) f(e.Value);
  }

 private:
  static constexpr size_t Empty = size_t(-1);
  struct Entry {
    QByteArray Name;
    size_t Hash;
    V Value;
  };

  // The slot holding the entry of that name, null when there is none.
  template <class Units>
  const size_t* FindSlot(const Units& name, size_t hash) const {
    if (FSlots.empty()) return nullptr;
    const size_t mask = FSlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const size_t e = FSlots[i];
      if (e == Empty) return nullptr;
      if (FEntries[e].Hash == hash && AsciiNoCaseEqual(FEntries[e].Name, name)) return &FSlots[i];
    }
  }
  const V* Found(const size_t* slot) const { return slot ? &FEntries[*slot].Value : nullptr; }
  void Place(size_t entry) {
    const size_t mask = FSlots.size() - 1;
    size_t i = FEntries[entry].Hash & mask;
    while (FSlots[i] != Empty) i = (i + 1) & mask;
    FSlots[i] = entry;
  }
  void Rebuild() {
    size_t size = 16;
    while (size < 2 * FEntries.size()) size *= 2;
    FSlots.assign(size, Empty);
    for (size_t e = 0; e < FEntries.size(); ++e) Place(e);
  }

  std::vector<Entry> FEntries;
  std::vector<size_t> FSlots;  // indexes into FEntries, or Empty
};

// Objects by their names (T::Name()), several of one name allowed: open
// addressing over a power-of-two table of slots that keep each object with
// the hash of its name. The name stays the object's own, so adding copies
// nothing and allocates only when the table grows.
template <class T>
class NameTable {
 public:
  NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // Name is the one the object has, or takes right after.
  void Add(QStringView name, T* item) {
    if (2 * (FCount + 1) > FSize) Grow();
    Place({AsciiNoCaseHash(name), item});
    ++FCount;
  }
  // Name is the one the object was added under.
  void Remove(QStringView name, const T* item) {
    if (FCount == 0) return;
    const size_t hash = AsciiNoCaseHash(name);
    const size_t mask = FSize - 1;
    size_t i = hash & mask;
    for (; FSlots[i].Item != item || FSlots[i].Hash != hash; i = (i + 1) & mask)
      if (!FSlots[i].Item) return;
    // The slots after it move back where their probe allows, so that no
    // search stops at the gap.
    for (size_t j = (i + 1) & mask; FSlots[j].Item; j = (j + 1) & mask)
      if (((j - FSlots[j].Hash) & mask) >= ((j - i) & mask)) {
        FSlots[i] = FSlots[j];
        i = j;
      }
    FSlots[i] = {};
    --FCount;
  }
  // Calls f(item) for each object of that name, in no particular order.
  template <class F>
  void ForEach(QStringView name, F f) const {
    if (FCount == 0) return;
    const size_t hash = AsciiNoCaseHash(name);
    const size_t mask = FSize - 1;
    for (size_t i = hash & mask; FSlots[i].Item; i = (i + 1) & mask)
      if (FSlots[i].Hash == hash && AsciiNoCaseEqual(FSlots[i].Item->Name(), name)) f(FSlots[i].Item);
  }
  size_t Count() const { return FCount; }

 private:
  struct Slot {
    size_t Hash = 0;
    T* Item = nullptr;  // null: empty
  };
  void Place(Slot slot) {
    const size_t mask = FSize - 1;
    size_t i = slot.Hash & mask;
    while (FSlots[i].Item) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
  void Grow() {
    std::unique_ptr<Slot[]> old = std::move(FSlots);
    const size_t oldSize = FSize;
    FSize = FSize ? 2 * FSize : 8;
    FSlots = std::make_unique<Slot[]>(FSize);
    for (size_t i = 0; i < oldSize; ++i)
      if (old[i].Item) Place(old[i]);
  }

  std::unique_ptr<Slot[]> FSlots;
  size_t FSize = 0;  // a power of two, or 0 before the first object
  size_t FCount = 0;
};

}  // namespace kbo
