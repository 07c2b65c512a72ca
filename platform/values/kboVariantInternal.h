// What the parts of the Variant share: the array representation, access to
// the value's representation, the value categories and the conversions.
#pragma once

#include <QByteArray>
#include <memory>
#include <vector>

#include "platform/values/kboVariant.h"

struct VarArrayData {
  TVarType ElemType = varVariant;
  std::vector<VarArrayBound> Bounds;
  std::vector<Variant> Items;  // the first index varies fastest
};

// Access to the representation for the free functions of the Variant.
struct VariantAccess {
  static TVarType& Type(Variant& v) { return v.FType; }
  static TVarType Type(const Variant& v) { return v.FType; }
  static int64_t Int(const Variant& v) { return v.FValue.i; }
  static double Dbl(const Variant& v) { return v.FValue.d; }
  static bool Bool(const Variant& v) { return v.FValue.b; }
  static const QByteArray& Str(const Variant& v) { return v.FStr; }
  // The text of a string, for changing it in place.
  static QByteArray& StrRef(Variant& v) { return v.FStr; }
  static VarArrayData* Arr(const Variant& v) { return v.FArr.get(); }
  static Variant MakeInt(int64_t i, TVarType t) {
    Variant v;
    v.FType = t;
    v.FValue.i = i;
    return v;
  }
  // Overwrites an integer in place; only for a value that holds no text or
  // array (an integer, float, Boolean, Empty or Null kind).
  static void SetInt(Variant& v, int64_t i, TVarType t) {
    v.FType = t;
    v.FValue.i = i;
  }
  static Currency Cur(const Variant& v) { return Currency::FromScaled(v.FValue.i); }
  static Variant MakeCur(Currency c) { return MakeInt(c.Scaled, varCurrency); }
  static Variant MakeDbl(double d, TVarType t) {
    Variant v;
    v.FType = t;
    v.FValue.d = d;
    return v;
  }
  static Variant MakeStr(QByteArray s) {
    Variant v;
    v.FType = varString;
    v.FStr = std::move(s);
    return v;
  }
  static Variant MakeArray(std::shared_ptr<VarArrayData> a) {
    Variant v;
    v.FType = varArray;
    v.FArr = std::move(a);
    return v;
  }
  // The array, unshared first (copy on write).
  static VarArrayData& MutableArr(Variant& v) {
    if (v.FArr.use_count() > 1) v.FArr = std::make_shared<VarArrayData>(*v.FArr);
    return *v.FArr;
  }
};

using VA = VariantAccess;

namespace kbo::variant {

[[noreturn]] void CastError();
[[noreturn]] void OverflowError(TVarType from, TVarType to);
[[noreturn]] void InvalidOp();
[[noreturn]] void DivByZero();
[[noreturn]] void BoundsError();

enum class Cat { Empty, Null, Int, Int64, Float, Currency, Date, Bool, Str, Array, Other };

Cat CatOf(const Variant& v);
bool IsIntCode(TVarType t);
// The range of an integer type; false for other types.
bool RangeOf(TVarType t, int64_t& lo, int64_t& hi);
// An integer result: Integer when it fits, else Int64.
Variant NarrowInt(int64_t i);
bool ParseIntText(const QByteArray& s, int64_t& out);
double StrToDoubleOrCast(const QByteArray& s);
int64_t StrToInt64OrCast(const QByteArray& s);
int64_t DoubleToInt64(double d, TVarType from, TVarType to);
int64_t ToInt64(const Variant& v, TVarType target);
double ToDouble(const Variant& v);
double ToDate(const Variant& v);
bool ToBool(const Variant& v);
// A value as currency, range-checked.
Currency ToCurrency(const Variant& v);
// A number in extended precision: exact for every integer and currency.
long double Wide(const Variant& v);

}  // namespace kbo::variant
