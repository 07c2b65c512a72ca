#include "model/kernel/kboDiffText.h"

#include <algorithm>
#include <array>
#include <cstdint>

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
const PropInfo& PropertyOf(const TObject& obj, const char* name) {
  struct TFound {
    const ClassInfo* Class = nullptr;
    const char* Name = nullptr;
    const PropInfo* Prop = nullptr;
  };
  thread_local std::array<TFound, 512> found;
  const ClassInfo& cls = obj.ClassType();
  const auto key = (reinterpret_cast<uintptr_t>(&cls) >> 4) * 31 + reinterpret_cast<uintptr_t>(name);
  TFound& slot = found[key % found.size()];
  if (slot.Class == &cls && slot.Name == name && slot.Prop->Utf8Name == name) return *slot.Prop;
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
    : FObj(obj), FRef(ref), FPrefix(prefix), FFloats(floats) {}

bool TkboDiffText::Add(const char* name, const char* attr, bool always) {
  return Write(PropertyOf(FObj, name), attr ? attr : name, FRef, always);
}

bool TkboDiffText::AddAgainst(const char* name, const TObject* other) {
  return Write(PropertyOf(FObj, name), name, other, false);
}

void TkboDiffText::Add(std::initializer_list<const char*> names) {
  for (const char* name : names) Add(name);
}

void TkboDiffText::AppendEntry(const char* name, const QByteArray& value) {
  AppendDiff(FText, FPrefix, name, value);
}

void TkboDiffText::AddPublished() {
  for (const PropPtr& p : FObj.ClassType().Properties())
    if (IsValueKind(p->Kind)) Write(*p, p->Utf8Name.constData(), FRef, false);
}

bool TkboDiffText::Wrote(const char* name) const {
  return std::any_of(FWritten.begin(), FWritten.end(),
                     [&](const PropInfo* p) { return NameBytes(*p) == name; });
}

bool TkboDiffText::Write(const PropInfo& prop, const char* attr, const TObject* other, bool always) {
  if (!always && other) {
    // An object of another class may hold the property at another place.
    const PropInfo& otherProp =
        other->InheritsFrom(FObj.ClassType()) ? prop : PropertyOf(*other, NameBytes(prop).constData());
    if (SameValue(prop, FObj, otherProp, *other, FFloats)) return false;
  }
  AppendDiff(FText, FPrefix, attr, ValueText(prop, FObj));
  FWritten.push_back(&prop);
  return true;
}

}  // namespace kbo
