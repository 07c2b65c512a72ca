// Reflection: the descriptors of classes and published properties that the
// serializer, the object inspector and the script registration walk.
//
// A class declares itself with KBO_CLASS(Self, Base) in its body and
// describes its properties once in its .cpp:
//
//   KBO_CLASS_INFO(TkboMemoView, c) {
//     c.prop("AutoWidth", &TkboMemoView::FAutoWidth).def(false);
//     c.prop("Left", &TkboMemoView::GetLeft, &TkboMemoView::SetLeft);
//     c.publish("Visible");          // declared by a base, published here
//   }
//
// Descriptors are built on first use; the registry of classes by name is
// filled explicitly by each library's start-up.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/kernel/kboException.h"
#include "platform/kernel/kboNameMap.h"

class TObject;
class TComponent;
class Variant;

namespace kbo {

enum class TypeKind {
  Integer,
  Char,
  Enumeration,
  Boolean,
  Set,
  Float,
  String,
  Variant,
  Int64,
  Class,
  Method
};

// Names and ordinals of an enumeration; ordinals run from 0.
class EnumInfo {
 public:
  EnumInfo(const char* typeName, const char* commaSeparatedNames);
  const QString& Name() const { return FName; }
  int Count() const { return int(FNames.size()); }
  QString NameOf(int ordinal) const;  // empty when out of range
  QByteArrayView Utf8NameOf(int ordinal) const;
  int ValueOf(const QString& name) const;  // case-insensitive; -1 when unknown
  const QStringList& Names() const { return FNames; }

 private:
  QString FName;
  QStringList FNames;
  QList<QByteArray> FUtf8Names;
};

// A set of enumeration values held as the bits of their ordinals.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> values) {
    for (E v : values) FBits |= Bit(v);
  }
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E v) {
    FBits |= Bit(v);
    return *this;
  }
  constexpr TSet& Exclude(E v) {
    FBits &= ~Bit(v);
    return *this;
  }
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr uint64_t Bit(E v) { return uint64_t(1) << int(v); }
  uint64_t FBits = 0;
};

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
  using Element = E;
};

// An enumeration with registered names: KBO_ENUM(TkboAlign, baNone, baLeft, ...)
// declares the unscoped enumeration and its EnumInfo (found by argument lookup).
#define KBO_ENUM(Type, ...)                                 \
  enum Type : int { __VA_ARGS__ };                          \
  inline const ::kbo::EnumInfo& kboEnumInfo(const Type*) {  \
    static const ::kbo::EnumInfo info(#Type, #__VA_ARGS__); \
    return info;                                            \
  }

template <class E>
concept RegisteredEnum = std::is_enum_v<E> && requires {
  kboEnumInfo(static_cast<const E*>(nullptr));
};

template <RegisteredEnum E>
const EnumInfo& EnumOf() {
  return kboEnumInfo(static_cast<const E*>(nullptr));
}

class ClassInfo;
template <class T>
class ClassBuilder;

// One property: its kind, how it is read and written, whether and when it is
// stored, and its declared default.
struct PropInfo {
  QString Name;
  QByteArray Utf8Name;  // the name as texts that name the property hold it
  TypeKind Kind = TypeKind::Integer;
  QString TypeName;
  const EnumInfo* Enum = nullptr;  // enumeration, or element type of a set
  // Class of a class-kind property; a function so that a class can publish
  // references to itself while its own descriptor is being built.
  const ClassInfo& (*PropClassOf)() = nullptr;
  std::optional<int64_t> Default;  // ordinal kinds only
  // String kind: the empty text is the declared default, left out of files.
  // A property whose objects start with a text has none, so that an empty
  // value is written and does not read back as that text.
  bool EmptyIsDefault = true;
  bool StoredFlag = true;
  std::function<bool(const TObject*)> StoredFn;
  // Class kind: a reader starts the object from another object's values (a
  // component's own font from its parent's), not from its declared
  // defaults, so that its values are all written, defaults too, unless
  // compared with an ancestor's.
  bool WrittenWhole = false;
  // An event: a method pointer, or the name of a script procedure; TypeName
  // is then a registered event type.
  bool IsEvent = false;

  std::function<int64_t(const TObject*)> GetOrd;
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<double(const TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<QString(const TObject*)> GetStr;
  std::function<void(TObject*, const QString&)> SetStr;
  std::function<Variant(const TObject*)> GetVar;
  std::function<void(TObject*, const Variant&)> SetVar;
  std::function<TObject*(const TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  // An event of the method kind declared with ClassBuilder::event: sets the
  // handler from a std::any holding a handler of exactly the event's type
  // (an empty std::any clears it); raises EPropertyError for another type.
  std::function<void(TObject*, const std::any&)> SetEvent;

  bool IsWritable() const { return SetOrd || SetFloat || SetStr || SetVar || SetObj; }
  bool IsStored(const TObject* obj) const { return StoredFn ? StoredFn(obj) : StoredFlag; }
  bool IsOrdinal() const;
  const ClassInfo* PropClass() const { return PropClassOf ? &PropClassOf() : nullptr; }
  // The type's name; for a class kind, the class's name.
  QString Type() const;
};

using PropPtr = std::shared_ptr<PropInfo>;

// The type name of an event handler type (a std::function); the event types
// specialise it (platform/ui/kboEvents.h).
template <class F>
struct EventTraits;

// One class: its name, parent, factory and published properties in order,
// the base class's first.
class ClassInfo {
 public:
  using Factory = std::function<TObject*(TComponent* owner)>;

  ClassInfo(QString name, const ClassInfo* parent, Factory factory);

  const QString& Name() const { return FName; }
  const ClassInfo* Parent() const { return FParent; }
  // In constant time: an ancestor sits at its own depth in the chain.
  bool InheritsFrom(const ClassInfo& ancestor) const {
    const size_t depth = ancestor.FAncestors.size();
    return &ancestor == this || (depth < FAncestors.size() && FAncestors[depth] == &ancestor);
  }
  bool IsAbstract() const { return !FFactory; }

  // Constructs an instance and runs its AfterConstruction; raises for an
  // abstract class.
  TObject* Create(TComponent* owner) const;
  // Constructs only: the caller finishes the set-up and calls AfterConstruction.
  TObject* NewInstance(TComponent* owner) const;

  const std::vector<PropPtr>& Properties() const { return FPublished; }
  // Published property by name, ASCII letter case ignored; null when there
  // is none. The second takes the name in UTF-8.
  const PropInfo* FindProperty(const QString& name) const;
  const PropInfo* FindPropertyUtf8(QByteArrayView name) const;
  // Any declared property, published or not.
  const PropInfo* FindDeclared(const QString& name) const;

 private:
  template <class T>
  friend class ClassBuilder;
  friend void RegisterClass(const ClassInfo& info);
  PropInfo& AddDeclared(PropPtr prop);
  PropInfo& AddPublished(PropPtr prop);
  PropInfo& PublishDeclared(const QString& name);
  void Publish(PropPtr prop);

  QString FName;
  const ClassInfo* FParent;
  std::vector<const ClassInfo*> FAncestors;  // the root first, the parent last
  Factory FFactory;
  std::vector<PropPtr> FPublished;
  std::vector<PropPtr> FDeclared;  // declared here and in the bases
  NameMap<PropPtr> FPublishedByName;
};

// The event types that properties may name. A library registers its own at
// start-up, before its classes; registering a class whose events name an
// unknown type raises EPropertyError, so that a misspelt name fails at once.
void RegisterEventTypes(std::initializer_list<const char*> names);
bool IsEventType(const QString& name);

// The registry of classes that can be created by name.
void RegisterClass(const ClassInfo& info);
void UnRegisterClass(const ClassInfo& info);
// By name, ASCII letter case ignored; null when unknown. The second takes the
// name in UTF-8.
const ClassInfo* GetClass(const QString& name);
const ClassInfo* GetClassUtf8(QByteArrayView name);
const ClassInfo& FindClass(const QString& name);  // raises EClassNotFound
// Every registered class, in no particular order.
std::vector<const ClassInfo*> RegisteredClasses();

}  // namespace kbo

KBO_EXCEPTION(EClassNotFound, Exception);
