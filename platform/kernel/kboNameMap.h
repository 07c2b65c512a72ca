// Names of classes, properties and components compare without regard to
// ASCII letter case, as the runtime's identifiers do. These keys hash and
// compare such names as they stand, so that a look-up builds no upper-cased
// copy: NameMap for names looked up from text or from UTF-8 bytes, NameKey
// for Qt's hashes of component names.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kbo {

// A code unit of UTF-16 text or of UTF-8 bytes, ASCII letters upper-cased.
constexpr char16_t AsciiUpperOf(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
constexpr char16_t AsciiUpperOf(char c) { return AsciiUpperOf(char16_t(static_cast<unsigned char>(c))); }
constexpr char16_t AsciiUpperOf(QChar c) { return AsciiUpperOf(c.unicode()); }

// FNV-1a over the code units with ASCII letters upper-cased: an ASCII text
// hashes as its bytes do.
template <class Units>
size_t AsciiNoCaseHash(const Units& units, size_t seed = 0) {
  size_t h = 14695981039346656037ull ^ seed;
  for (auto c : units) h = (h ^ AsciiUpperOf(c)) * 1099511628211ull;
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

// Names to values, looked up from text or from UTF-8 bytes.
template <class V>
class NameMap {
 public:
  // Adds the name, or gives the value to the equal name already there.
  void Set(QByteArrayView name, V value) {
    FMap.insert_or_assign(std::string(Bytes(name)), std::move(value));
  }
  void Erase(QByteArrayView name) {
    const auto it = FMap.find(Bytes(name));
    if (it != FMap.end()) FMap.erase(it);
  }
  const V* Find(QByteArrayView name) const { return Found(FMap.find(Bytes(name))); }
  const V* Find(QStringView name) const {
    for (QChar c : name)
      if (c.unicode() >= 0x80) return Find(QByteArrayView(name.toUtf8()));
    return Found(FMap.find(Ascii{name}));
  }
  template <class F>
  void ForEach(F f) const {
    for (const auto& [name, value] : FMap) f(value);
  }

 private:
  // A text known to be ASCII, which compares with bytes unit by unit.
  struct Ascii {
    QStringView text;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return AsciiNoCaseHash(s); }
    size_t operator()(Ascii a) const { return AsciiNoCaseHash(a.text); }
  };
  struct Equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return AsciiNoCaseEqual(a, b); }
    bool operator()(std::string_view a, Ascii b) const { return AsciiNoCaseEqual(a, b.text); }
    bool operator()(Ascii a, std::string_view b) const { return AsciiNoCaseEqual(b, a.text); }
  };
  using Map = std::unordered_map<std::string, V, Hash, Equal>;

  static std::string_view Bytes(QByteArrayView name) { return {name.data(), size_t(name.size())}; }
  const V* Found(typename Map::const_iterator it) const { return it == FMap.end() ? nullptr : &it->second; }

  Map FMap;
};

// A component name as a key of Qt's hashes; its hash is made once, not at
// every growth of the table.
struct NameKey {
  NameKey(const QString& text) : Text(text), Hash(AsciiNoCaseHash(QStringView(text))) {}
  QString Text;
  size_t Hash;
  friend bool operator==(const NameKey& a, const NameKey& b) {
    return a.Hash == b.Hash && AsciiNoCaseEqual(a.Text, b.Text);
  }
  friend size_t qHash(const NameKey& key, size_t seed = 0) { return key.Hash ^ seed; }
};

}  // namespace kbo
