// Script items: everything a script can name (variables, constants, type
// names, parameters, procedures, classes and their members) derives from
// TzqCustomVariable; items and statements share the owned child list
// TzqItemList.
//
// Values are Variants; an object reference travels as an integer handle
// (0 = none).
#pragma once

#include <QString>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/kernel/kboClasses.h"
#include "script/core/zq_itypes.h"

class TzqParamItem;

// A run-time error of the script engine itself (a bad index, a missing
// class, a call nested too deep); try ... except in a script catches it.
KBO_EXCEPTION(EzqScriptError, Exception);
// Memory that a script asked for and could not get ("Out of memory").
KBO_EXCEPTION(EOutOfMemory, EzqScriptError);

// F's result, an allocation failure in it raised as EOutOfMemory: the host
// and try ... except meet a script error, never the bare C++ one.
template <class F>
decltype(auto) zqWithMemoryErrors(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  throw EOutOfMemory(QStringLiteral("Out of memory"));
}

// An owned list of child objects.
class TzqItemList : public TObject {
  KBO_CLASS(TzqItemList, TObject)
 public:
  TzqItemList() = default;
  ~TzqItemList() override;

  // Frees the children, first to last.
  virtual void Clear();
  void Add(TObject* item) { FItems.push_back(item); }
  // Exchanges the children of the two lists.
  void Exchange(TzqItemList& other) { FItems.swap(other.FItems); }
  // Takes the item out without freeing it; nothing when it is not here.
  void Remove(TObject* item);
  int Count() const { return int(FItems.size()); }
  // Raises EListError outside 0..Count-1.
  TObject* Items(int index) const {
    if (index < 0 || index >= Count()) OutOfBounds(index);
    return FItems[size_t(index)];
  }

 protected:
  // The children themselves, for the walks that run most.
  const std::vector<TObject*>& ItemVector() const { return FItems; }

 private:
  [[noreturn]] static void OutOfBounds(int index);

  std::vector<TObject*> FItems;
};

// The base of every item. Its children are its parameters, in order.
class TzqCustomVariable : public TzqItemList {
  KBO_CLASS(TzqCustomVariable, TzqItemList)
 public:
  TzqCustomVariable(const QString& name, TzqVarType typ, const QString& typeName);
  void AfterConstruction() override;

  virtual void SetValue(const Variant& value);
  virtual Variant GetValue();

  // The parameter at Index (a TzqParamItem); raises EListError outside.
  TzqParamItem* Params(int index) const;
  // Parameters that are not optional.
  int RequiredParamCount() const;
  // The type as a script author writes it ("Integer", "Extended", the class
  // or enumeration name ...).
  QString FullTypeName() const;
  TzqTypeDesc TypeDesc() const { return TzqTypeDesc(Typ, TypeName); }

  const QString Name;
  // Name upper-cased once, Unicode-aware: the lookup key, and the form in
  // which handlers receive member names.
  const QString UppercaseName;
  TzqVarType Typ;
  QString TypeName;
  Variant Value = Null();  // the stored value, read and written directly too
  // An item this one stands for (a function's Result, a designator's variable).
  TzqCustomVariable* RefItem = nullptr;
  // Stamped by the script when the item is added; ClearItems removes by it.
  const void* OwnerTag = nullptr;
  bool IsReadOnly = false;
  bool IsMacro = false;  // arguments are passed as source text
  QString SourcePos;
  QString SourceUnit;
  TzqGetVariableValueEvent OnGetVarValue;
  // Set for the plain variables and parameters (exactly those classes) and
  // for constants: reading gives Value unless OnGetVarValue is set, writing
  // runs nothing but the type's conversion. The interpreter then reads and
  // updates Value in place (zqDirectValue, zqStoreInteger).
  bool DirectValue = false;
};

// A variable, constant or enumeration value: writes convert by Typ, reads ask
// the host's hook first.
class TzqVariable : public TzqCustomVariable {
  KBO_CLASS(TzqVariable, TzqCustomVariable)
 public:
  using TzqCustomVariable::TzqCustomVariable;
  // Ignored when read-only; a conversion that fails keeps the old value.
  void SetValue(const Variant& value) override;
  Variant GetValue() override;
};

// A script variable of type String or Char, holding its text.
class TzqStringVariable : public TzqVariable {
  KBO_CLASS(TzqStringVariable, TzqVariable)
 public:
  using TzqVariable::TzqVariable;
  // Stores the value as text, read-only or not.
  void SetValue(const Variant& value) override;
  Variant GetValue() override;

  QByteArray Str;  // UTF-8
};

// A type name registered with AddType.
class TzqTypeVariable : public TzqCustomVariable {
  KBO_CLASS(TzqTypeVariable, TzqCustomVariable)
 public:
  using TzqCustomVariable::TzqCustomVariable;
};

// A parameter of a procedure or method; it stores what it is given, without
// conversion.
class TzqParamItem : public TzqCustomVariable {
  KBO_CLASS(TzqParamItem, TzqCustomVariable)
 public:
  TzqParamItem(const QString& name, TzqVarType typ, const QString& typeName, bool optional, bool varParam);

  Variant DefaultValue = Null();
  bool IsOptional;
  bool IsVarParam;
};

inline TzqParamItem* TzqCustomVariable::Params(int index) const {
  return static_cast<TzqParamItem*>(Items(index));
}

// A variable, constant or parameter: reading its value runs nothing (no
// script procedure, no host method).
bool zqIsStoredValue(const TzqCustomVariable* item);

// The value of an item whose reading runs nothing and no host hook answers;
// null for any other item (and for none).
inline const Variant* zqDirectValue(const TzqCustomVariable& item) {
  return item.DirectValue && !item.OnGetVarValue ? &item.Value : nullptr;
}
inline const Variant* zqDirectValue(const TzqCustomVariable* item) {
  return item ? zqDirectValue(*item) : nullptr;
}
