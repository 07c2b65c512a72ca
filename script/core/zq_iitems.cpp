/*
 * Implements the items a script can name and the child list they own, through which an item holds
 * its parameters. A write goes through the virtual SetValue, which in a plain variable converts
 * the value by the declared type and in the base class stores it as given. A read goes through
 * GetValue, where variables let the host's hook answer before the stored value does.
 * AfterConstruction decides whether the interpreter may skip both calls and work on Value itself.
 */
#include "script/core/zq_iitems.h"

#include <algorithm>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboUtf8.h"
#include "script/core/zq_ivalues.h"

KBO_CLASS_INFO(TzqItemList, c) {}
KBO_CLASS_INFO(TzqCustomVariable, c) {}
KBO_CLASS_INFO(TzqVariable, c) {}
KBO_CLASS_INFO(TzqStringVariable, c) {}
KBO_CLASS_INFO(TzqTypeVariable, c) {}
KBO_CLASS_INFO(TzqParamItem, c) {}

TzqTypeDesc::TzqTypeDesc(TzqVarType typ, const QString& typeName)
    : Typ(typ), TypeName(Utf8Length(typeName) > 64 ? Utf8Copy(typeName, 1, 64) : typeName) {}

// ---- TzqItemList ----

TzqItemList::~TzqItemList() { TzqItemList::Clear(); }

void TzqItemList::Clear() {
  // First to last, taken out of the list before they go.
  std::vector<TObject*> items;
  // With the list already empty, a child whose destructor calls Remove on it finds nothing and
  // cannot disturb the loop below.
  items.swap(FItems);
  for (TObject* item : items) TObject::Free(item);
}

void TzqItemList::Remove(TObject* item) {
  const auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it != FItems.end()) FItems.erase(it);
}

void TzqItemList::OutOfBounds(int index) {
  throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
}

// ---- TzqCustomVariable ----

TzqCustomVariable::TzqCustomVariable(const QString& name, TzqVarType typ, const QString& typeName)
    : Name(name), UppercaseName(Utf8UpperCase(name)), Typ(typ), TypeName(typeName) {}

void TzqCustomVariable::AfterConstruction() {
  TzqItemList::AfterConstruction();
  const kbo::ClassInfo& cls = ClassType();
  // The class must match exactly: a derived one such as TzqStringVariable keeps its text outside
  // Value, so reading Value in place would miss it.
  DirectValue = &cls == &TzqVariable::StaticClassInfo() || &cls == &TzqParamItem::StaticClassInfo();
}

void TzqCustomVariable::SetValue(const Variant& value) {
  if (!IsReadOnly) zqStore(Value, value);
}

Variant TzqCustomVariable::GetValue() { return Value; }

int TzqCustomVariable::RequiredParamCount() const {
  int n = 0;
  // Adds 1 for each parameter that is not optional: with two required and one optional the result
  // is 2.
  for (int i = 0; i < Count(); ++i) n += !Params(i)->IsOptional;
  return n;
}

QString TzqCustomVariable::FullTypeName() const {
  switch (Typ) {
    case fvtInt:
      return QStringLiteral("Integer");
    case fvtBool:
      return QStringLiteral("Boolean");
    case fvtFloat:
      return QStringLiteral("Extended");
    case fvtChar:
      return QStringLiteral("Char");
    case fvtString:
      return QStringLiteral("String");
    case fvtClass:
    case fvtEnum:
      return TypeName;
    case fvtArray:
      return QStringLiteral("Array");
    case fvtInt64:
      return QStringLiteral("Int64");
    case fvtVariant:
    case fvtConstructor:
      break;
  }
  return QStringLiteral("Variant");
}

// ---- TzqVariable ----

void TzqVariable::SetValue(const Variant& value) {
  if (IsReadOnly) return;
  // Converted first, so that a failing conversion leaves the old value.
  switch (Typ) {
    case fvtInt:
      // An integer is stored unconverted; an empty value becomes 0 without AsInteger being asked.
      if (zqIsInteger(value))
        zqStore(Value, value);
      else
        Value = Variant(value.IsEmpty() ? 0 : value.AsInteger());
      break;
    case fvtBool:
      Value = Variant(value.AsBoolean());
      break;
    case fvtFloat:
      // A date keeps its varDate type here instead of becoming a plain number.
      Value = VarType(value) == varDate ? value : Variant(value.AsDouble());
      break;
    case fvtString:
      Value = Variant::FromUtf8(value.AsUtf8());
      break;
    default:
      zqStore(Value, value);
  }
}

namespace {

// The host's answer, or the stored value when it answers Null.
Variant Hooked(const TzqCustomVariable& item, const Variant& stored) {
  // The hook is handed the stored value, and since Null means no answer, a host cannot make a
  // variable read as Null this way.
  if (!item.OnGetVarValue) return stored;
  Variant answer = item.OnGetVarValue(item.Name, item.Typ, stored);
  return answer.IsNull() ? stored : answer;
}

}  // namespace

Variant TzqVariable::GetValue() { return Hooked(*this, Value); }

// ---- TzqStringVariable ----

void TzqStringVariable::SetValue(const Variant& value) { Str = value.AsUtf8(); }

// Value plays no part here: the text lives in Str, which SetValue fills.
Variant TzqStringVariable::GetValue() { return Hooked(*this, Variant::FromUtf8(Str)); }

// ---- TzqParamItem ----

TzqParamItem::TzqParamItem(const QString& name, TzqVarType typ, const QString& typeName, bool optional,
                           bool varParam)
    : TzqCustomVariable(name, typ, typeName), IsOptional(optional), IsVarParam(varParam) {}

bool zqIsStoredValue(const TzqCustomVariable* item) {
  return kbo::As<const TzqVariable>(item) || kbo::As<const TzqParamItem>(item);
}
