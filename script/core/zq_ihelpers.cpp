// The member helpers: published and handled properties, methods and indexed
// properties, components, and the string and array indexers.
#include <algorithm>
#include <memory>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboUtf8.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"
#include "script/tools/zq_itools.h"

KBO_CLASS_INFO(TzqCustomHelper, c) {}
KBO_CLASS_INFO(TzqPropertyHelper, c) {}
KBO_CLASS_INFO(TzqMethodHelper, c) {}
KBO_CLASS_INFO(TzqComponentHelper, c) {}
KBO_CLASS_INFO(TzqStringHelper, c) {}
KBO_CLASS_INFO(TzqArrayHelper, c) {}

// Without a class any TObject is accepted.
TObject* TzqCustomHelper::Instance(const kbo::ClassInfo* cls) const {
  return zqVariantToObject(ParentValue, cls ? *cls : TObject::StaticClassInfo());
}

// ---- published properties ----

namespace {

// Ordinal kinds all come back as plain integers, booleans included; GetValue turns those into a
// Boolean when the helper's type asks for it. Kinds a script can't read give Null.
Variant ReadPublished(const TObject* obj, const kbo::PropInfo& p) {
  using kbo::TypeKind;
  switch (p.Kind) {
    case TypeKind::Integer:
    case TypeKind::Enumeration:
    case TypeKind::Set:
    case TypeKind::Boolean:
      return zqIntToVariant(p.GetOrd(obj));
    case TypeKind::Char:
      return Variant(QString(QChar(char16_t(p.GetOrd(obj)))));
    case TypeKind::Float:
      return Variant(p.GetFloat(obj));
    case TypeKind::String:
      return Variant(p.GetStr(obj));
    case TypeKind::Variant:
      return p.GetVar(obj);
    case TypeKind::Class:
      return zqObjectToVariant(p.GetObj(obj));
    case TypeKind::Int64:  // beyond what scripts read
    case TypeKind::Method:
      break;
  }
  return Null();
}

// With asBoolean, a value equal to True stores 1 and every other value stores 0, instead of going
// through the integer conversion.
void WritePublished(TObject* obj, const kbo::PropInfo& p, const Variant& v, bool asBoolean) {
  using kbo::TypeKind;
  // Tested before the read-only check, so writing one of these kinds does nothing rather than
  // throw.
  if (p.Kind == TypeKind::Int64 || p.Kind == TypeKind::Method) return;
  if (!p.IsWritable()) throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(p.Name));
  switch (p.Kind) {
    case TypeKind::Integer:
    case TypeKind::Enumeration:
    case TypeKind::Set:
    case TypeKind::Boolean:
      p.SetOrd(obj, asBoolean ? (v == Variant(true) ? 1 : 0) : v.AsInteger());
      break;
    case TypeKind::Char: {
      const QString text = v.AsString();
      if (text.isEmpty()) throw EPropertyError(QStringLiteral("Property %1 needs a character").arg(p.Name));
      // Only the first UTF-16 unit is stored; the rest of the text is ignored.
      p.SetOrd(obj, text[0].unicode());
      break;
    }
    case TypeKind::Float:
      p.SetFloat(obj, v.AsDouble());
      break;
    case TypeKind::String:
      p.SetStr(obj, v.AsString());
      break;
    case TypeKind::Variant:
      p.SetVar(obj, v);
      break;
    case TypeKind::Class:
      // The conversion is given the property's own class where one is known, and TObject
      // otherwise.
      p.SetObj(obj, zqVariantToObject(v, p.PropClass() ? *p.PropClass() : TObject::StaticClassInfo()));
      break;
    default:
      break;
  }
}

}  // namespace

// The value comes from the first source that applies: the published property, then OnGetValue,
// then OnGetValueNew. With no object, no such property or no handler the result stays Null.
Variant TzqPropertyHelper::GetValue() {
  const TzqNativeCall call;
  Variant result = Null();
  if (IsPublished) {
    if (const TObject* obj = Instance(ClassRef))
      if (const kbo::PropInfo* p = obj->ClassType().FindProperty(Name)) result = ReadPublished(obj, *p);
  } else if (OnGetValue) {
    result = OnGetValue(Instance(ClassRef), ClassRef, UppercaseName);
  } else if (OnGetValueNew) {
    result = OnGetValueNew(Instance(ClassRef), ClassRef, UppercaseName, this);
  }
  // Turns the ordinal into a real Boolean: a stored 1 differs from 0, so it reads as True. Null is
  // left as it is, so that a missing value doesn't read as False.
  if (Typ == fvtBool && !result.IsNull()) result = Variant(!(result == Variant(0)));
  return result;
}

void TzqPropertyHelper::SetValue(const Variant& value) {
  // A helper marked read-only ignores the write, while a published property that is itself not
  // writable throws in WritePublished.
  if (IsReadOnly) return;
  const TzqNativeCall call;
  if (IsPublished) {
    TObject* obj = Instance(ClassRef);
    if (!obj) throw EzqObjectError(QStringLiteral("Property %1 written without an object").arg(Name));
    // The lookup goes by the object's actual class; a property it doesn't have is skipped without
    // an error.
    if (const kbo::PropInfo* p = obj->ClassType().FindProperty(Name))
      WritePublished(obj, *p, value, Typ == fvtBool);
  } else if (OnSetValue) {
    OnSetValue(Instance(ClassRef), ClassRef, UppercaseName, value);
  } else if (OnSetValueNew) {
    OnSetValueNew(Instance(ClassRef), ClassRef, UppercaseName, value, this);
  }
}

// ---- methods ----

TzqMethodHelper::TzqMethodHelper(const QString& syntax, TzqScript* script)
    : TzqMethodHelper(zqParseDeclaration(syntax, script), syntax) {}

// Takes over the parsed declaration: its name, type and flags are copied, its parameters are moved
// here, and the emptied declaration is freed on return, also when something throws.
TzqMethodHelper::TzqMethodHelper(TzqCustomVariable* parsed, const QString& syntax)
    : TzqCustomHelper(parsed->Name, parsed->Typ, parsed->TypeName), Syntax(syntax) {
  const kbo::Owned<TzqCustomVariable> owner(parsed);
  IsMacro = parsed->IsMacro;
  IsReadOnly = true;
  // Each Remove shortens the list, so the front item is the next one and the parameters keep their
  // order.
  while (parsed->Count()) {
    TObject* param = parsed->Items(0);
    parsed->Remove(param);
    Add(param);
  }
}

// Reads from the innermost running call, or from the parameters themselves when no frame is there.
// The index Count() means the value being assigned: with one index parameter, a ".SET" frame holds
// two values and index 1 gives the assigned one, while a ".GET" frame holds one and index 1 gives
// Null.
Variant TzqMethodHelper::ParamValue(int index) const {
  if (!FFrames.empty()) {
    const std::vector<Variant>& frame = FFrames.back();
    if (index == int(frame.size()) && index == Count()) return Null();  // no value assigned
    if (index < 0 || index >= int(frame.size()))
      throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
    return frame[size_t(index)];
  }
  return index == Count() ? Null() : Params(index)->Value;
}

// Within a call the write goes to the frame only. Call copies it to the parameter afterwards, and
// only if that is a var parameter.
void TzqMethodHelper::SetParamValue(int index, const Variant& value) {
  if (!FFrames.empty()) {
    std::vector<Variant>& frame = FFrames.back();
    if (index < 0 || index >= int(frame.size()))
      throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
    frame[size_t(index)] = value;
  } else {
    Params(index)->Value = value;
  }
}

// Runs the handler, OnCall being preferred to OnCallNew. The arguments are taken by value, because
// they are moved into a frame or packed into an array and then come back with whatever the handler
// changed.
Variant TzqMethodHelper::Call(TObject* instance, const QString& name, std::vector<Variant> args) {
  // No arguments, no frame: ParamValue reads the parameters, of which
  // there are none, as it would read an empty frame.
  if (!OnCall && OnCallNew && args.empty() && Count() == 0) return OnCallNew(instance, ClassRef, name, this);
  // This is the result when neither handler is set.
  Variant result = 0;
  if (OnCall) {
    Variant array = VarArrayOf(args);
    result = OnCall(instance, ClassRef, name, array);
    // The handler wrote to the array, so its elements are read back before the var parameters are
    // updated.
    for (int i = 0; i < int(args.size()); ++i) args[size_t(i)] = array.GetElement({i});
  } else if (OnCallNew) {
    // The frame lives while the handler runs: a call of this member from
    // within it pushes its own.
    FFrames.push_back(std::move(args));
    struct Pop {
      std::vector<std::vector<Variant>>& Frames;
      std::vector<Variant>& Out;
      // Runs on an exception too, so a failed call can't leave its frame on top for the next
      // ParamValue. The values are moved out before the frame goes.
      ~Pop() {
        Out = std::move(Frames.back());
        Frames.pop_back();
      }
    };
    {
      // The inner block matters: args is refilled only when pop is destroyed, and the loop after
      // it reads args.
      Pop pop{FFrames, args};
      result = OnCallNew(instance, ClassRef, name, this);
    }
  }
  // What the handler wrote to var parameters goes back to them.
  for (int i = 0; i < Count() && i < int(args.size()); ++i)
    if (Params(i)->IsVarParam) Params(i)->Value = args[size_t(i)];
  return result;
}

// Creates the object first and runs the registered handler on it afterwards. The script gets the
// object's handle; what the handler returns is dropped.
Variant TzqMethodHelper::Construct(const kbo::ClassInfo& cls) {
  const TzqNativeCall call;
  // The class written (TStringList in "TStringList.Create") is built, even
  // when the constructor was registered on an ancestor.
  TComponent* owner = nullptr;
  // Only a component class with at least one parameter has an owner, taken from the first
  // argument.
  if (Count() > 0 && cls.InheritsFrom(TComponent::StaticClassInfo()))
    owner = zqVariantToObject<TComponent>(Params(0)->Value);
  // An owner frees what it owns level by level, by recursion: a chain of
  // owners deeper than this would exhaust the stack when the first goes.
  constexpr int MaxOwnerDepth = 4096;
  // The owner itself counts as 1, so a chain of 4095 passes and one of 4096 throws. This happens
  // before anything is created, so there is nothing to undo.
  int depth = 0;
  for (const TComponent* c = owner; c; c = c->Owner())
    if (++depth >= MaxOwnerDepth)
      throw EzqScriptError(QStringLiteral("Components owned more than %1 deep").arg(MaxOwnerDepth));
  TObject* obj = cls.Create(owner);
  const Variant handle = zqConstructed(ParentValue, obj, Script);
  // With BuildsOnly set the object is complete once created, and the handler is skipped.
  if ((OnCall || OnCallNew) && !BuildsOnly) {
    const TzqNativeCall made(obj);
    std::vector<Variant> args;
    for (int i = 0; i < Count(); ++i) args.push_back(Params(i)->Value);
    // A constructor that fails (a file that can't be opened) leaves no
    // object behind: nothing else would ever free it.
    try {
      Call(obj, UppercaseName, std::move(args));
    } catch (...) {
      TObject::Free(obj);
      throw;
    }
  }
  return handle;
}

// A constructor reached through a class still waiting to be built goes to Construct. In all other
// cases, a constructor called on an existing object included, the member runs as an ordinary
// method.
Variant TzqMethodHelper::GetValue() {
  if (Typ == fvtConstructor)
    if (const kbo::ClassInfo* pending = zqPendingClass(ParentValue)) return Construct(*pending);
  const TzqNativeCall call;
  // A Null parent means a call without an object, so no conversion is tried.
  TObject* instance = ParentValue.IsNull() ? nullptr : Instance(ClassRef);
  std::vector<Variant> args;
  args.reserve(size_t(Count()));
  // The values are copied out, so a nested call that sets the same parameters can't change the
  // arguments of this one.
  for (int i = 0; i < Count(); ++i) args.push_back(Params(i)->Value);
  if (IsIndexProperty) return Call(instance, UppercaseName + QStringLiteral(".GET"), std::move(args));
  return Call(instance, UppercaseName, std::move(args));
}

// Only indexed properties can be assigned to; for other methods the write is ignored.
void TzqMethodHelper::SetValue(const Variant& value) {
  if (!IsIndexProperty) return;
  std::vector<Variant> args;
  for (int i = 0; i < Count(); ++i) args.push_back(Params(i)->Value);
  // The assigned value goes last, after the indices, which is where ParamValue(Count()) finds it.
  args.push_back(value);
  const TzqNativeCall call;
  Call(Instance(ClassRef), UppercaseName + QStringLiteral(".SET"), std::move(args));
}

// ---- components ----

TzqComponentHelper::TzqComponentHelper(TComponent* component)
    : TzqCustomHelper(component->Name(), fvtClass, component->ClassName()),
      FHandle(zqObjectToVariant(component)) {}

// ---- strings ----

TzqStringHelper::TzqStringHelper() : TzqCustomHelper(QStringLiteral("__StringHelper"), fvtChar, QString()) {
  Add(kbo::Create<TzqParamItem>(QStringLiteral("Index"), fvtInt, QString(), false, false));
}

// Checks a 1-based index against the length counted in characters, not in QString units. For "abc"
// 1 to 3 pass while 0 and 4 throw; an empty text has no valid index.
int zqCharIndex(const QString& text, const Variant& index) {
  const int i = index.AsInteger();
  const int length = Utf8Length(text);
  if (i < 1 || i > length)
    throw EzqScriptError(QStringLiteral("String index %1 is outside 1..%2").arg(i).arg(length));
  return i;
}

// Works on its own copy of the text and uses only the first character of the value: "xy" put at 2
// in "abc" deletes the b, inserts x and gives "axc". The index must have passed zqCharIndex.
QString zqReplaceChar(QString text, int index, const Variant& value) {
  const QString c = Utf8Copy(value.AsString(), 1, 1);
  if (c.isEmpty()) throw EzqScriptError(QStringLiteral("A character cannot be empty"));
  Utf8Delete(text, index, 1);
  Utf8Insert(c, text, index);
  return text;
}

Variant TzqStringHelper::GetValue() {
  const QString text = ParentValue.AsString();
  return Variant(Utf8Copy(text, zqCharIndex(text, Params(0)->Value), 1));
}

// A character can't be changed in place: the whole text is rebuilt and assigned to the parent
// through its SetValue. Without a parent object the index and value are still checked, but nothing
// is stored.
void TzqStringHelper::SetValue(const Variant& value) {
  const QString text = ParentValue.AsString();
  const QString changed = zqReplaceChar(text, zqCharIndex(text, Params(0)->Value), value);
  if (ParentObject) ParentObject->SetValue(Variant(changed));
}

// ---- arrays ----

TzqArrayHelper::TzqArrayHelper(const QString& name, int dimCount, TzqVarType elementType,
                               const QString& elementTypeName)
    : TzqCustomHelper(name, elementType, elementTypeName) {
  // With -1 the number of dimensions is not fixed: three index parameters are made, and the
  // array's own dimensions decide how many of them are read.
  const int params = dimCount == -1 ? 3 : dimCount;
  for (int i = 0; i < params; ++i)
    Add(kbo::Create<TzqParamItem>(QStringLiteral("Index%1").arg(i), fvtInt, QString(),
                                  dimCount == -1 && i > 0, false));
}

// Takes the first dims parameters. An array with more dimensions than the helper has parameters
// throws here instead of reading past the list.
std::vector<int> TzqArrayHelper::Indices(int dims) const {
  if (dims > Count()) throw EzqScriptError(QStringLiteral("Not enough indices for %1 dimensions").arg(dims));
  std::vector<int> indices;
  for (int i = 0; i < dims; ++i) indices.push_back(Params(i)->Value.AsInteger());
  return indices;
}

Variant TzqArrayHelper::GetValue() {
  if (!ParentObject) return Null();
  const Variant& array = ParentObject->Value;
  // The dimensions of the array held now count, not those declared. Anything outside 1 to 3 reads
  // as Null.
  const int dims = VarArrayDimCount(array);
  return dims >= 1 && dims <= 3 ? array.GetElement(Indices(dims)) : Null();
}

void TzqArrayHelper::SetValue(const Variant& value) {
  if (!ParentObject) return;
  // Must be a reference: the element is put straight into the parent's Value, and in a copy the
  // write would be lost.
  Variant& array = ParentObject->Value;
  const int dims = VarArrayDimCount(array);
  // Outside 1 to 3 dimensions the write is dropped, matching the Null that GetValue gives.
  if (dims >= 1 && dims <= 3) array.PutElement(Indices(dims), value);
}
