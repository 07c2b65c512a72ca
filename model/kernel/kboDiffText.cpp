#include "model/kernel/kboDiffText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "model/kernel/kboComponent.h"
#include "model/xml/kboXML.h"
#include "platform/kernel/kboClasses.h"
#include "platform/values/kboMath.h"
#include "platform/values/kboVariant.h"

namespace kbo {

namespace {

// A published property, or one a base class declared without publishing it.
const PropInfo& LookUpProperty(const ClassInfo& cls, const char* name) {
  if (const PropInfo* prop = cls.FindPropertyUtf8(QByteArrayView(name))) return *prop;
  const QString key = QString::fromLatin1(name);
  if (const PropInfo* prop = cls.FindDeclared(key)) return *prop;
  throw EPropertyError(QStringLiteral("%1 has no property %2").arg(cls.Name(), key));
}

// What a class and a name's address found. A table whose slots are keyed by
// the addresses loses an entry to each collision, and so costs a search per
// call in one build and none in another; here a key goes to the next free
// slot instead, and is kept: a lookup costs about one probe wherever the
// classes and names land in memory. The keys, a class with each property name
// the code spells for it, are far fewer than the slots; should they fill half
// of them, the table starts again.
class TFoundProperties {
 public:
  // The property kept for that class and name, null when none is.
  const PropInfo* Find(const ClassInfo& cls, const char* name) const {
    for (size_t i = Index(&cls, name);; i = (i + 1) % kSlots) {
      const TFound& slot = FSlots[i];
      if (slot.Class == &cls && slot.Name == name) return slot.Prop;
      if (!slot.Class) return nullptr;
    }
  }

  void Keep(const ClassInfo& cls, const char* name, const PropInfo* prop) {
    if (2 * (FCount + 1) > kSlots) {
      FSlots = {};
      FCount = 0;
    }
    size_t i = Index(&cls, name);
    while (FSlots[i].Class && (FSlots[i].Class != &cls || FSlots[i].Name != name)) i = (i + 1) % kSlots;
    if (!FSlots[i].Class) ++FCount;
    FSlots[i] = {&cls, name, prop};
  }

 private:
  static constexpr int kBits = 10;
  static constexpr size_t kSlots = size_t(1) << kBits;
  struct TFound {
    const ClassInfo* Class = nullptr;
    const char* Name = nullptr;
    const PropInfo* Prop = nullptr;
  };

  // Fibonacci hashing: the high bits of the product spread neighbouring
  // literals and classes over the table.
  static size_t Index(const ClassInfo* cls, const char* name) {
    const uint64_t key = (reinterpret_cast<uintptr_t>(cls) ^ (reinterpret_cast<uintptr_t>(name) << 7)) *
                         UINT64_C(0x9E3779B97F4A7C15);
    return size_t(key >> (64 - kBits));
  }

  std::array<TFound, kSlots> FSlots{};
  size_t FCount = 0;
};

constinit thread_local TFoundProperties tFound;

// A lookup the table does not hold yet, out of the callers' way. What a hit
// could not confirm (a name spelt in another case, text at a passing
// address) is not kept.
[[gnu::noinline]] const PropInfo& LookUpAndKeep(const ClassInfo& cls, const char* name) {
  const PropInfo& prop = LookUpProperty(cls, name);
  if (std::strcmp(prop.Utf8Name.constData(), name) == 0) tFound.Keep(cls, name, &prop);
  return prop;
}

// Every object a page stores comes through here, naming its properties with
// string literals. A hit is checked against the name's bytes, as other text
// may come to stand at an address.
inline const PropInfo& PropertyOf(const ClassInfo& cls, const char* name) {
  const PropInfo* prop = tFound.Find(cls, name);
  return prop && std::strcmp(prop->Utf8Name.constData(), name) == 0 ? *prop : LookUpAndKeep(cls, name);
}

QByteArray ValueText(const PropInfo& prop, const TObject& obj) {
  switch (prop.Kind) {
    case TypeKind::Float:
      return FloatToUtf8(prop.GetFloat(&obj));
    case TypeKind::String:
      return kboStrToXML(prop.GetStr(&obj).toUtf8());
    case TypeKind::Variant:
      return kboStrToXML(VarToStr(prop.GetVar(&obj)).toUtf8());
    default:
      return QByteArray::number(qlonglong(prop.GetOrd(&obj)));
  }
}

bool SameValue(const PropInfo& prop, const TObject& obj, const PropInfo& otherProp, const TObject& other,
               TkboFloatCompare floats) {
  if (prop.Kind != otherProp.Kind) return false;
  switch (prop.Kind) {
    case TypeKind::Float: {
      const double a = prop.GetFloat(&obj), b = otherProp.GetFloat(&other);
      return floats == TkboFloatCompare::Exact ? a == b : !kboFloatDiff(a, b);
    }
    case TypeKind::String:
      return prop.GetStr(&obj) == otherProp.GetStr(&other);
    case TypeKind::Variant:
      return VarSameValue(prop.GetVar(&obj), otherProp.GetVar(&other));
    default:
      return prop.GetOrd(&obj) == otherProp.GetOrd(&other);
  }
}

// The name as bytes; a property that is declared but published by no class
// has no UTF-8 name of its own.
QByteArray NameBytes(const PropInfo& prop) {
  return prop.Utf8Name.isEmpty() ? prop.Name.toLatin1() : prop.Utf8Name;
}

bool IsValueKind(TypeKind kind) { return kind != TypeKind::Class && kind != TypeKind::Method; }

}  // namespace

void AppendDiff(QByteArray& out, QByteArrayView prefix, const char* name, const QByteArray& value) {
  out += ' ';
  if (!prefix.isEmpty()) {
    out += prefix;
    out += '.';
  }
  out += name;
  out += "=\"";
  out += value;
  out += '"';
}

TkboDiffText::TkboDiffText(const TObject& obj, const TObject* ref, QByteArrayView prefix,
                           TkboFloatCompare floats)
    : FObj(obj), FClass(obj.ClassType()), FRef(ref), FPrefix(prefix), FFloats(floats) {}

bool TkboDiffText::Add(const char* name, const char* attr, bool always) {
  return Write(PropertyOf(FClass, name), attr ? attr : name, FRef, always);
}

bool TkboDiffText::AddAgainst(const char* name, const TObject* other) {
  return Write(PropertyOf(FClass, name), name, other, false);
}

void TkboDiffText::Add(std::initializer_list<const char*> names) {
  for (const char* name : names) Add(name);
}

void TkboDiffText::AppendEntry(const char* name, const QByteArray& value) {
  AppendDiff(FText, FPrefix, name, value);
}

void TkboDiffText::AddPublished() {
  for (const PropPtr& p : FClass.Properties())
    if (IsValueKind(p->Kind)) Write(*p, p->Utf8Name.constData(), FRef, false);
}

bool TkboDiffText::Wrote(const char* name) const {
  return std::any_of(FWritten.begin(), FWritten.end(),
                     [&](const PropInfo* p) { return NameBytes(*p) == name; });
}

bool TkboDiffText::Write(const PropInfo& prop, const char* attr, const TObject* other, bool always) {
  if (!always && other) {
    // An object of another class may hold the property at another place.
    if (other != FOther) {
      FOther = other;
      FOtherShares = other->InheritsFrom(FClass);
    }
    const PropInfo& otherProp =
        FOtherShares ? prop : PropertyOf(other->ClassType(), NameBytes(prop).constData());
    if (SameValue(prop, FObj, otherProp, *other, FFloats)) return false;
  }
  AppendDiff(FText, FPrefix, attr, ValueText(prop, FObj));
  FWritten.push_back(&prop);
  return true;
}

}  // namespace kbo
