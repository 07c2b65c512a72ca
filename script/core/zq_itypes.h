// The static value types of script items and the record in which the engine
// passes a static type around.
#pragma once

#include <QString>
#include <functional>

#include "platform/kernel/kboReflection.h"
#include "platform/values/kboVariant.h"

KBO_ENUM(TzqVarType, fvtInt, fvtBool, fvtFloat, fvtChar, fvtString, fvtClass, fvtArray, fvtVariant, fvtEnum,
         fvtConstructor, fvtInt64)

// A static type: the value type and a type name of at most 64 characters
// (code points; longer names are cut).
struct TzqTypeDesc {
  TzqVarType Typ = fvtVariant;
  QString TypeName;
  TzqTypeDesc() = default;
  TzqTypeDesc(TzqVarType typ, const QString& typeName);
};

// Asked for a variable's value on every read; Null means "the stored value".
using TzqGetVariableValueEvent =
    std::function<Variant(const QString& varName, TzqVarType varTyp, const Variant& oldValue)>;
