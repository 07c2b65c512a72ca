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

// Every object a page stores comes through here, naming its properties with
// string literals: what a class and a name's address found is kept, and a
// hit is checked against the name's bytes, as other text may come to stand
// at an address.
const PropInfo& PropertyOf(const ClassInfo& cls, const char* name) {
  struct TFound {
    const ClassInfo* Class = nullptr;
    const char* Name = nullptr;
    const PropInfo* Prop = nullptr;
  };
  thread_local std::array<TFound, 1024> found;
  // Fibonacci hashing: the high bits of the product spread neighbouring
  // literals and classes over the table.
  const uint64_t key = (reinterpret_cast<uintptr_t>(&cls) ^ (reinterpret_cast<uintptr_t>(name) << 7)) *
                       UINT64_C(0x9E3779B97F4A7C15);
  TFound& slot = found[key >> 54];
  if (slot.Class == &cls && slot.Name == name && std::strcmp(slot.Prop->Utf8Name.constData(), name) == 0)
    return *slot.Prop;
  const PropInfo& prop = LookUpProperty(cls, name);
  slot = {&cls, name, &prop};
  return prop;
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
