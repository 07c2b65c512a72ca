// The compact form in which a class describes its published properties; see
// kboReflection.h for an example. Included by the .cpp files that describe
// classes.
#pragma once

#include <QChar>
#include <type_traits>

#include "platform/kernel/kboClasses.h"

namespace kbo {

template <class T>
class ClassBuilder;

template <class T>
ClassInfo::Factory MakeFactory() {
  if constexpr (std::is_abstract_v<T>) {
    return {};
  } else if constexpr (std::is_constructible_v<T, TComponent*>) {
    return [](TComponent* owner) -> TObject* { return new T(owner); };
  } else if constexpr (std::is_default_constructible_v<T>) {
    return [](TComponent*) -> TObject* { return new T(); };
  } else {
    return {};
  }
}

namespace detail {

template <class M>
struct MemberTraits;
template <class V, class C>
struct MemberTraits<V C::*> {
  using Value = std::remove_cvref_t<V>;
};
template <class V, class C>
struct MemberTraits<V (C::*)() const> {
  using Value = std::remove_cvref_t<V>;
};
template <class V, class C>
struct MemberTraits<V (C::*)() const noexcept> {
  using Value = std::remove_cvref_t<V>;
};

template <class T>
struct ClassOfPointer {
  using Type = void;
};
template <class C>
struct ClassOfPointer<C*> {
  using Type = C;
};

// Reads a value of an object through a field or a const member function.
template <class T, class R>
auto Read(const T& obj, R reader) {
  if constexpr (std::is_member_object_pointer_v<R>)
    return obj.*reader;
  else
    return (obj.*reader)();
}

template <class T, class V, class W>
void Write(T& obj, const V& value, W writer) {
  if constexpr (std::is_member_object_pointer_v<W>)
    obj.*writer = value;
  else
    (obj.*writer)(value);
}

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : FInfo(info) {}

  // Chained settings of the property just declared.
  class Prop {
   public:
    explicit Prop(PropInfo& p) : FProp(p) {}
    template <class V>
    Prop& def(V value) {
      if constexpr (IsSet<V>::value)
        FProp.Default = int64_t(value.Bits());
      else
        FProp.Default = int64_t(value);
      return *this;
    }
    // No declared default: the value is always written, an empty text too.
    Prop& nodefault() {
      FProp.Default.reset();
      FProp.EmptyIsDefault = false;
      return *this;
    }
    Prop& stored(bool flag) {
      FProp.StoredFlag = flag;
      FProp.StoredFn = nullptr;
      return *this;
    }
    Prop& stored(bool (T::*pred)() const) {
      FProp.StoredFn = [pred](const TObject* o) { return (static_cast<const T*>(o)->*pred)(); };
      return *this;
    }
    // Class kind: its object's values are all written (PropInfo::WrittenWhole).
    Prop& whole() {
      FProp.WrittenWhole = true;
      return *this;
    }
    Prop& type(const char* typeName) {
      FProp.TypeName = QString::fromLatin1(typeName);
      return *this;
    }
    // A script event: the property holds the name of a script procedure run
    // for an event of the registered type TypeName.
    Prop& event(const char* typeName) {
      FProp.IsEvent = true;
      return type(typeName);
    }

   private:
    PropInfo& FProp;
  };

  // Declares and publishes a property read through a field or const member
  // function and written through a field, a member function or not at all.
  template <class R, class W = std::nullptr_t>
  Prop prop(const char* name, R reader, W writer = nullptr) {
    return Prop(FInfo.AddPublished(Make(name, reader, writer)));
  }
  // Declares a property without publishing it; a descendant may publish it.
  template <class R, class W = std::nullptr_t>
  Prop decl(const char* name, R reader, W writer = nullptr) {
    return Prop(FInfo.AddDeclared(Make(name, reader, writer)));
  }
  // Publishes a property that a base class declared.
  Prop publish(const char* name) { return Prop(FInfo.PublishDeclared(QString::fromLatin1(name))); }
  // An event whose handler a script can set: a field holding one of the
  // event types of platform/ui/kboEvents.h; published, never stored. Its
  // type name comes from the field's type, so it is known without asking.
  template <class F>
  Prop event(const char* name, F T::*field) {
    RegisterEventTypes({EventTraits<F>::Name});
    PropPtr p = MethodProp(name, EventTraits<F>::Name);
    p->SetEvent = [field, typeName = p->TypeName, propName = p->Name](TObject* o, const std::any& handler) {
      if (!handler.has_value()) {
        static_cast<T*>(o)->*field = F();
      } else if (const F* f = std::any_cast<F>(&handler)) {
        static_cast<T*>(o)->*field = *f;
      } else {
        throw EPropertyError(
            QStringLiteral("Event %1 takes a handler of the type %2").arg(propName, typeName));
      }
    };
    return Prop(FInfo.AddPublished(p));
  }
  // An event of the method kind for the inspector only; never stored.
  Prop method(const char* name, const char* typeName) {
    return Prop(FInfo.AddPublished(MethodProp(name, typeName)));
  }

 private:
  static PropPtr MethodProp(const char* name, const char* typeName) {
    auto p = std::make_shared<PropInfo>();
    p->Name = QString::fromLatin1(name);
    p->Kind = TypeKind::Method;
    p->TypeName = QString::fromLatin1(typeName);
    p->IsEvent = true;
    p->StoredFlag = false;
    return p;
  }

  template <class R, class W>
  static PropPtr Make(const char* name, R reader, W writer) {
    using V = typename detail::MemberTraits<R>::Value;
    auto p = std::make_shared<PropInfo>();
    p->Name = QString::fromLatin1(name);
    constexpr bool writable = !std::is_same_v<W, std::nullptr_t>;
    auto get = [reader](const TObject* o) { return detail::Read(*static_cast<const T*>(o), reader); };

    if constexpr (std::is_same_v<V, bool>) {
      Ordinal(*p, TypeKind::Boolean, "Boolean", get, writer, [](int64_t v) { return v != 0; });
    } else if constexpr (std::is_enum_v<V>) {
      p->Enum = &EnumOf<V>();
      Ordinal(*p, TypeKind::Enumeration, nullptr, get, writer, [](int64_t v) { return V(v); });
      p->TypeName = p->Enum->Name();
    } else if constexpr (IsSet<V>::value) {
      using E = typename IsSet<V>::Element;
      p->Enum = &EnumOf<E>();
      p->Kind = TypeKind::Set;
      p->TypeName = QStringLiteral("set of ") + p->Enum->Name();
      p->GetOrd = [get](const TObject* o) { return int64_t(get(o).Bits()); };
      if constexpr (writable)
        p->SetOrd = [writer](TObject* o, int64_t v) {
          detail::Write(*static_cast<T*>(o), V::FromBits(uint64_t(v)), writer);
        };
    } else if constexpr (std::is_same_v<V, QChar>) {
      Ordinal(
          *p, TypeKind::Char, "Char", get, writer, [](int64_t v) { return QChar(char16_t(v)); },
          [](QChar c) { return int64_t(c.unicode()); });
    } else if constexpr (std::is_integral_v<V>) {
      const bool wide = sizeof(V) == 8;
      Ordinal(*p, wide ? TypeKind::Int64 : TypeKind::Integer, wide ? "Int64" : "Integer", get, writer,
              [](int64_t v) { return V(v); });
    } else if constexpr (std::is_floating_point_v<V>) {
      p->Kind = TypeKind::Float;
      p->TypeName = std::is_same_v<V, float> ? QStringLiteral("Single") : QStringLiteral("Extended");
      p->GetFloat = [get](const TObject* o) { return double(get(o)); };
      if constexpr (writable)
        p->SetFloat = [writer](TObject* o, double v) { detail::Write(*static_cast<T*>(o), V(v), writer); };
    } else if constexpr (std::is_same_v<V, QString>) {
      p->Kind = TypeKind::String;
      p->TypeName = QStringLiteral("String");
      p->GetStr = [get](const TObject* o) { return QString(get(o)); };
      if constexpr (writable)
        p->SetStr = [writer](TObject* o, const QString& v) { detail::Write(*static_cast<T*>(o), v, writer); };
    } else if constexpr (std::is_same_v<V, Variant>) {
      p->Kind = TypeKind::Variant;
      p->TypeName = QStringLiteral("Variant");
      p->GetVar = [get](const TObject* o) { return Variant(get(o)); };
      if constexpr (writable)
        p->SetVar = [writer](TObject* o, const Variant& v) { detail::Write(*static_cast<T*>(o), v, writer); };
    } else if constexpr (std::is_pointer_v<V>) {
      using C = std::remove_cv_t<typename detail::ClassOfPointer<V>::Type>;
      static_assert(std::is_base_of_v<TObject, C>, "class properties hold TObject descendants");
      p->Kind = TypeKind::Class;
      p->PropClassOf = &C::StaticClassInfo;
      p->TypeName = QString();  // filled from the class on first use by the registry
      p->GetObj = [get](const TObject* o) -> TObject* { return const_cast<C*>(get(o)); };
      if constexpr (writable) {
        p->SetObj = [writer](TObject* o, TObject* v) {
          C* value = v ? kbo::As<C>(v) : nullptr;
          if (v && !value) throw EPropertyError(QStringLiteral("Invalid property value"));
          T& self = *static_cast<T*>(o);
          // A field of an owned persistent object takes a copy of the value; a
          // setter or a component reference takes the value itself.
          if constexpr (std::is_member_object_pointer_v<W> && !std::is_base_of_v<TComponent, C>) {
            if (value) (self.*writer)->Assign(value);
          } else {
            detail::Write(self, value, writer);
          }
        };
      }
    } else {
      static_assert(sizeof(V) == 0, "unsupported property type");
    }
    return p;
  }

  template <class Get, class W, class FromOrd, class ToOrd = std::nullptr_t>
  static void Ordinal(PropInfo& p, TypeKind kind, const char* typeName, Get get, W writer, FromOrd fromOrd,
                      ToOrd toOrd = nullptr) {
    p.Kind = kind;
    if (typeName) p.TypeName = QString::fromLatin1(typeName);
    if constexpr (std::is_same_v<ToOrd, std::nullptr_t>)
      p.GetOrd = [get](const TObject* o) { return int64_t(get(o)); };
    else
      p.GetOrd = [get, toOrd](const TObject* o) { return toOrd(get(o)); };
    if constexpr (!std::is_same_v<W, std::nullptr_t>)
      p.SetOrd = [writer, fromOrd](TObject* o, int64_t v) {
        detail::Write(*static_cast<T*>(o), fromOrd(v), writer);
      };
  }

  ClassInfo& FInfo;
};

// Builds the descriptor of T (parent: T::inherited) and lets T describe its
// properties.
template <class T>
ClassInfo MakeClassInfo(const char* name) {
  ClassInfo info(QString::fromLatin1(name), &T::inherited::StaticClassInfo(), MakeFactory<T>());
  ClassBuilder<T> builder(info);
  T::DescribeClass(builder);
  return info;
}

}  // namespace kbo

// Defines Self::StaticClassInfo; the braces that follow describe the
// properties through the builder named Var.
#define KBO_CLASS_INFO(Self, Var)                                           \
  const ::kbo::ClassInfo& Self::StaticClassInfo() {                         \
    static const ::kbo::ClassInfo info = ::kbo::MakeClassInfo<Self>(#Self); \
    return info;                                                            \
  }                                                                         \
  void Self::DescribeClass([[maybe_unused]] ::kbo::ClassBuilder<Self>& Var)
