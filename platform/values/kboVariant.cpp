/*
 * Converts Variants between their stored kinds and gives the class its checked constructors, type
 * queries, text form and identity test. CatOf reduces a type code to a category, and the To...
 * functions switch on that category to reach the value. The As... members and VarAsType are built
 * on these functions, so a conversion rule changed there reaches both. The conversions to numbers,
 * dates and Booleans read Empty as zero or False and refuse Null and arrays with a cast error.
 * Failures leave through the throwing helpers at the top, which separate a value of the wrong kind
 * from one that is out of range.
 */
#include "platform/values/kboVariant.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariantInternal.h"

namespace kbo::variant {

// ---- errors ---------------------------------------------------------------

[[noreturn]] void CastError() { throw EVariantTypeCastError(QStringLiteral("Invalid variant type cast")); }

// The codes serve only to name both types in the message. As with the other helpers here,
// [[noreturn]] lets a value-returning function end a branch with the call and no return statement.
[[noreturn]] void OverflowError(TVarType from, TVarType to) {
  throw EVariantOverflowError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
                                  .arg(VarTypeAsText(from), VarTypeAsText(to)));
}

[[noreturn]] void InvalidOp() { throw EVariantInvalidOpError(QStringLiteral("Invalid variant operation")); }

[[noreturn]] void DivByZero() { throw EDivByZero(QStringLiteral("Division by zero.")); }

[[noreturn]] void BoundsError() { throw EVariantBoundsError(QStringLiteral("Variant array bounds error")); }

// ---- categories -----------------------------------------------------------

Cat CatOf(const Variant& v) {
  // LongWord goes with Int64 because its values reach 4294967295, beyond a signed 32-bit Integer.
  // An array matches varArray exactly, since its element type is kept in the array data and not in
  // this code.
  switch (VA::Type(v)) {
    case varEmpty:
      return Cat::Empty;
    case varNull:
      return Cat::Null;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
      return Cat::Int;
    case varLongWord:
    case varInt64:
      return Cat::Int64;
    case varSingle:
    case varDouble:
      return Cat::Float;
    case varCurrency:
      return Cat::Currency;
    case varDate:
      return Cat::Date;
    case varBoolean:
      return Cat::Bool;
    case varString:
    case varOleStr:
      return Cat::Str;
    case varArray:
      return Cat::Array;
    default:
      return Cat::Other;
  }
}

bool IsIntCode(TVarType t) {
  return t == varSmallint || t == varInteger || t == varShortInt || t == varByte || t == varWord ||
         t == varLongWord || t == varInt64;
}

bool RangeOf(TVarType t, int64_t& lo, int64_t& hi) {
  // Covers the same seven codes as IsIntCode, and the two must stay in step: VarAsType tests
  // IsIntCode and then ignores this result, so a code missing here would leave its limits at 0..0.
  // For other codes lo and hi stay untouched.
  switch (t) {
    case varSmallint:
      lo = -32768, hi = 32767;
      return true;
    case varInteger:
      lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
      return true;
    case varShortInt:
      lo = -128, hi = 127;
      return true;
    case varByte:
      lo = 0, hi = 255;
      return true;
    case varWord:
      lo = 0, hi = 65535;
      return true;
    case varLongWord:
      lo = 0, hi = 4294967295LL;
      return true;
    case varInt64:
      lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
      return true;
    default:
      return false;
  }
}

// An integer result: Integer when it fits, else Int64.
Variant NarrowInt(int64_t i) {
  if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
    return VA::MakeInt(i, varInteger);
  return VA::MakeInt(i, varInt64);
}

// ---- text to numbers --------------------------------------------------------

bool ParseIntText(const QByteArray& s, int64_t& out) {
  // Reads blanks, an optional sign, an optional base prefix, then digits up to the end. It drops
  // blanks on both sides, so a caller that forbids trailing ones must test for them itself. out is
  // written only on success.
  const char* p = s.constData();
  const char* e = p + s.size();
  while (p < e && (*p == ' ' || *p == '\t')) ++p;
  while (e > p && (e[-1] == ' ' || e[-1] == '\t')) --e;
  if (p == e) return false;
  bool neg = false;
  if (*p == '+' || *p == '-') {
    neg = *p == '-';
    ++p;
  }
  int base = 10;
  if (p < e && *p == '$') {
    base = 16;
    // The sign comes before the prefix, so "-$10" gives -16. A bare "0x" is too short for the
    // hexadecimal branch and fails as decimal at the "x"; a bare "$" or sign fails at the empty
    // test below.
    ++p;
  } else if (e - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (p == e) return false;
  uint64_t v = 0;
  // The negative side reaches one further, so that -9223372036854775808 can be read.
  const uint64_t limit = neg ? 9223372036854775808ull : 9223372036854775807ull;
  for (; p < e; ++p) {
    int d;
    if (*p >= '0' && *p <= '9')
      d = *p - '0';
    else if (base == 16 && *p >= 'a' && *p <= 'f')
      d = *p - 'a' + 10;
    else if (base == 16 && *p >= 'A' && *p <= 'F')
      d = *p - 'A' + 10;
    else
      return false;
    // Tests before multiplying, so v itself cannot wrap. With v = 922337203685477580 in decimal, a
    // next digit 7 gives the quotient 922337203685477580 and passes, while 8 gives
    // 922337203685477579 and is refused.
    if (v > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) {
      // Hexadecimal texts may give the full 64-bit pattern ($FFFFFFFFFFFFFFFF = -1).
      if (base == 16 && !neg && v <= (UINT64_MAX - static_cast<uint64_t>(d)) / 16) {
        // Only unsigned hexadecimal gets here: $8000000000000000 becomes the smallest Int64. A
        // further digit after a full 64-bit pattern fails both tests.
        v = v * 16 + static_cast<uint64_t>(d);
        continue;
      }
      return false;
    }
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  // The negation is done unsigned, because 2^63 has no positive int64_t to negate.
  out = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

// A string as a double: the C locale, blanks allowed before the number only
// (as the runtime's Val); no hexadecimal, no thousands separators.
double StrToDoubleOrCast(const QByteArray& s) {
  double d = 0;
  if (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t')) CastError();
  if (TryStrToFloatC(s.constData(), s.constData() + s.size(), d)) return d;
  CastError();
}

// A string as an integer: decimal, or hexadecimal after "$" or "0x"; blanks
// allowed before the number only; no fractions or exponents.
int64_t StrToInt64OrCast(const QByteArray& s) {
  int64_t i = 0;
  // ParseIntText would accept a trailing blank, so it has to be refused before the call.
  if (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t')) CastError();
  if (ParseIntText(s, i)) return i;
  // A decimal integer beyond 64 bits is an overflow, not a bad text.
  const QByteArray t = s.trimmed();
  // Tells the two failures apart: "9223372036854775808" is all digits and raises the overflow
  // error, while "1.5" or a hexadecimal text of too many digits stays a cast error.
  bool digits = !t.isEmpty();
  for (qsizetype k = 0; k < t.size(); ++k)
    if (!((t[k] >= '0' && t[k] <= '9') || (k == 0 && (t[k] == '-' || t[k] == '+') && t.size() > 1)))
      digits = false;
  if (digits) OverflowError(varString, varInt64);
  CastError();
}

int64_t DoubleToInt64(double d, TVarType from, TVarType to) {
  // NaN and the infinities are reported as overflow, not as a bad cast.
  if (!std::isfinite(d)) OverflowError(from, to);
  // Halves to even, as Round.
  double fl = std::floor(d);
  // An exact half moves up only from an odd floor: 2.5 has floor 2 and stays 2, 3.5 has floor 3
  // and becomes 4, -2.5 has floor -3 and becomes -2.
  const double diff = d - fl;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(fl, 2.0) != 0.0)) fl += 1.0;
  // The upper bound is exclusive because 2^63 - 1 has no exact double; the nearest one is 2^63,
  // which the cast below could not hold. The test follows the rounding, so it sees the final
  // value.
  if (!(fl >= -9223372036854775808.0 && fl < 9223372036854775808.0)) OverflowError(from, to);
  return static_cast<int64_t>(fl);
}

// The result is checked against 64 bits only. target just names the wanted type in the message for
// a double or date, so callers such as AsInteger and VarAsType must check the narrower range
// themselves.
int64_t ToInt64(const Variant& v, TVarType target) {
  switch (CatOf(v)) {
    case Cat::Empty:
      return 0;
    case Cat::Int:
    case Cat::Int64:
      return VA::Int(v);
    case Cat::Currency:
      return VA::Cur(v).Rounded();
    case Cat::Float:
    case Cat::Date:
      return DoubleToInt64(VA::Dbl(v), VA::Type(v), target);
    case Cat::Bool:
      return VA::Bool(v) ? -1 : 0;
    case Cat::Str:
      return StrToInt64OrCast(VA::Str(v));
    default:
      CastError();
  }
}

// A date gives its day count and True gives -1, as in ToInt64. Integers beyond 2^53 may lose their
// last digits here; Wide and ToCurrency therefore take integers directly.
double ToDouble(const Variant& v) {
  switch (CatOf(v)) {
    case Cat::Empty:
      return 0;
    case Cat::Int:
    case Cat::Int64:
      return static_cast<double>(VA::Int(v));
    case Cat::Currency:
      return VA::Cur(v).ToDouble();
    case Cat::Float:
    case Cat::Date:
      return VA::Dbl(v);
    case Cat::Bool:
      return VA::Bool(v) ? -1 : 0;
    case Cat::Str:
      return StrToDoubleOrCast(VA::Str(v));
    default:
      CastError();
  }
}

// The range of dates: 0001-01-01 to 9999-12-31 23:59:59.999.
constexpr double kMinDate = -693593.0;
// Exclusive: 9999-12-31 is day 2958465, and any time on that day is a fraction below this bound.
constexpr double kMaxDate = 2958466.0;

// A value as a date: a string is read as date-time text (a number text is
// no date), anything else as its number of days.
double ToDate(const Variant& v) {
  double d = 0;
  if (CatOf(v) == Cat::Str) {
    if (!TryStrToDateTime(QString::fromUtf8(VA::Str(v)), d)) CastError();
  } else {
    d = ToDouble(v);
  }
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. A day
  // count out of range is a cast error here, not an overflow.
  if (!(d >= kMinDate && d < kMaxDate)) CastError();
  return d;
}

bool ToBool(const Variant& v) {
  switch (CatOf(v)) {
    case Cat::Empty:
      return false;
    case Cat::Int:
    case Cat::Int64:
      return VA::Int(v) != 0;
    case Cat::Currency:
      // Tests the stored ten-thousandths, so 0.0001, held as 1, is True without any rounding.
      return VA::Int(v) != 0;
    case Cat::Float:
    case Cat::Date:
      // NaN is unequal to 0 and so counts as True.
      return VA::Dbl(v) != 0;
    case Cat::Bool:
      return VA::Bool(v);
    case Cat::Str: {
      bool b = false;
      if (TryStrToBool(QString::fromUtf8(VA::Str(v)), b)) return b;
      CastError();
    }
    default:
      CastError();
  }
}

// Currency: the runtime's 64-bit integer of ten-thousandths. + and - turn
// both operands into currency and add exactly; * and / work in extended
// precision and round the result into a currency. Every step is range-checked.
Currency ToCurrency(const Variant& v) {
  Currency c;
  switch (CatOf(v)) {
    case Cat::Currency:
      return VA::Cur(v);
    case Cat::Int:
    case Cat::Int64:
      // Scales in integers to stay exact, with no detour through double. The largest whole number
      // that fits is 922337203685477.
      if (__builtin_mul_overflow(VA::Int(v), int64_t(10000), &c.Scaled))
        OverflowError(VA::Type(v), varCurrency);
      return c;
    default:
      if (!Currency::TryFrom(ToDouble(v), c)) OverflowError(varDouble, varCurrency);
      return c;
  }
}

// A number in extended precision: exact for every integer and currency.
long double Wide(const Variant& v) {
  const Cat c = CatOf(v);
  if (c == Cat::Int || c == Cat::Int64) return static_cast<long double>(VA::Int(v));
  if (c == Cat::Currency) return VA::Cur(v).ToLongDouble();
  return ToDouble(v);
}

}  // namespace kbo::variant

using namespace kbo::variant;

// ---- Variant members ------------------------------------------------------------

Variant::Variant(unsigned long v) : FType(varInt64) {
  // The comparison is made unsigned, before the value is stored as signed. Where unsigned long has
  // 32 bits it cannot fail.
  if (v > static_cast<unsigned long>(std::numeric_limits<int64_t>::max()))
    OverflowError(varLongWord, varInt64);
  FValue.i = static_cast<int64_t>(v);
}

Variant::Variant(unsigned long long v) : FType(varInt64) {
  if (v > static_cast<unsigned long long>(std::numeric_limits<int64_t>::max()))
    OverflowError(varLongWord, varInt64);
  FValue.i = static_cast<int64_t>(v);
}

Variant Variant::MakeNull() {
  Variant v;
  v.FType = varNull;
  return v;
}

Variant Variant::FromUtf8(const QByteArray& utf8) { return VA::MakeStr(utf8); }

Variant Variant::FromDate(double days) { return VA::MakeDbl(days, varDate); }

Variant Variant::FromCurrency(double value) {
  Currency c;
  if (!Currency::TryFrom(value, c)) OverflowError(varDouble, varCurrency);
  return VA::MakeCur(c);
}

Variant Variant::FromCurrency(Currency value) { return VA::MakeCur(value); }

Currency Variant::AsCurrency() const { return ToCurrency(*this); }

// The code is checked before the value: 300 as varByte raises an overflow error, 300 as varDate a
// cast error.
Variant Variant::FromInt(int64_t value, TVarType type) {
  int64_t lo = 0, hi = 0;
  if (!RangeOf(type, lo, hi)) CastError();
  if (value < lo || value > hi) OverflowError(varInt64, type);
  return VA::MakeInt(value, type);
}

Variant Variant::FromDouble(double value, TVarType type) {
  switch (type) {
    case varSingle:
      // Going through float drops the digits a Single cannot hold. The value is still stored as a
      // double, and AsUtf8 asks for 7 digits instead of 15 so that the leftover of the widening
      // does not show.
      return VA::MakeDbl(static_cast<float>(value), varSingle);
    case varDouble:
    case varDate:
      return VA::MakeDbl(value, type);
    case varCurrency:
      return FromCurrency(value);
    default:
      CastError();
  }
}

TVarType Variant::VType() const {
  // FType of an array is the bare varArray; the element code is added only here, so an array of
  // Integer reports 0x2003. Tests on FType, such as IsArray, rely on the bare form.
  if (FType == varArray) return static_cast<TVarType>(varArray | FArr->ElemType);
  return FType;
}

bool Variant::IsOrdinal() const { return IsIntCode(FType); }

// Currency counts as a float although it is stored as an integer.
bool Variant::IsFloat() const { return FType == varSingle || FType == varDouble || FType == varCurrency; }

bool Variant::IsNumeric() const { return IsOrdinal() || IsFloat(); }

bool Variant::AsBoolean() const { return ToBool(*this); }

int32_t Variant::AsInteger() const {
  // ToInt64 rounds first, so 2147483647.5 becomes 2147483648 and then fails the 32-bit check.
  const int64_t i = ToInt64(*this, varInteger);
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
    OverflowError(VType(), varInteger);
  return static_cast<int32_t>(i);
}

int64_t Variant::AsInt64() const { return ToInt64(*this, varInt64); }

double Variant::AsDouble() const { return ToDouble(*this); }

double Variant::AsDate() const { return ToDate(*this); }

QString Variant::AsString() const {
  if (IsString()) return QString::fromUtf8(FStr);
  return QString::fromUtf8(AsUtf8());
}

QByteArray Variant::AsUtf8() const {
  switch (CatOf(*this)) {
    case Cat::Empty:
    case Cat::Null:
      return QByteArray();
    case Cat::Int:
    case Cat::Int64:
      return QByteArray::number(static_cast<qlonglong>(FValue.i));
    case Cat::Float:
      return FloatToUtf8(FValue.d, FType == varSingle ? 7 : 15);
    case Cat::Currency:
      return VA::Cur(*this).ToUtf8();
    // The day part decides the form: 0.75 is shown by TimeToStr, 1.75 by DateTimeToStr.
    case Cat::Date:
      // A date without a day (a time of day) shows as the time alone.
      if (std::trunc(FValue.d) == 0) return TimeToStr(FValue.d).toUtf8();
      return DateTimeToStr(FValue.d).toUtf8();
    case Cat::Bool:
      return FValue.b ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
    case Cat::Str:
      return FStr;
    default:
      CastError();
  }
}

bool Variant::SameAs(const Variant& other) const {
  // The codes must match exactly, so an Integer 5 and an Int64 5 are not the same here.
  if (FType != other.FType) return false;
  switch (CatOf(*this)) {
    case Cat::Empty:
    case Cat::Null:
      return true;
    case Cat::Int:
    case Cat::Int64:
    case Cat::Currency:
      return FValue.i == other.FValue.i;
    case Cat::Float:
    case Cat::Date:
      // Two NaNs count as identical, which a plain == would deny; otherwise a value holding NaN
      // would not even match its own copy.
      return FValue.d == other.FValue.d || (std::isnan(FValue.d) && std::isnan(other.FValue.d));
    case Cat::Bool:
      return FValue.b == other.FValue.b;
    case Cat::Str:
      return FStr == other.FStr;
    case Cat::Array: {
      // Copies that share one array are equal without a walk through the elements.
      if (FArr == other.FArr) return true;
      if (FArr->ElemType != other.FArr->ElemType || FArr->Bounds.size() != other.FArr->Bounds.size())
        return false;
      for (size_t d = 0; d < FArr->Bounds.size(); ++d)
        if (FArr->Bounds[d].Low != other.FArr->Bounds[d].Low ||
            FArr->Bounds[d].High != other.FArr->Bounds[d].High)
          return false;
      // Indexing the other array by i relies on the equal bounds checked above, which give both
      // the same number of items. Elements that are arrays themselves are compared by recursion.
      for (size_t i = 0; i < FArr->Items.size(); ++i)
        if (!FArr->Items[i].SameAs(other.FArr->Items[i])) return false;
      return true;
    }
    default:
      return false;
  }
}

// ---- free functions -----------------------------------------------------------------

TVarType VarType(const Variant& v) { return v.VType(); }
bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
// Same test as VarIsEmpty; Null is not clear.
bool VarIsClear(const Variant& v) { return v.IsEmpty(); }
bool VarIsStr(const Variant& v) { return v.IsString(); }
// Booleans count as numeric here, unlike in the member IsNumeric.
bool VarIsNumeric(const Variant& v) { return v.IsNumeric() || v.IsBoolean(); }
bool VarIsOrdinal(const Variant& v) { return v.IsOrdinal(); }
bool VarIsFloat(const Variant& v) { return v.IsFloat(); }
bool VarIsArray(const Variant& v) { return v.IsArray(); }
QString VarToStr(const Variant& v) { return v.AsString(); }
QString VarToStrDef(const Variant& v, const QString& def) {
  return v.IsNull() || v.IsEmpty() ? def : v.AsString();
}

Variant VarAsType(const Variant& v, TVarType type) {
  // These three targets come before the array and Null tests, so they accept any value, arrays
  // included.
  if (type == varVariant) return v;
  if (type == varEmpty) return Variant();
  if (type == varNull) return Null();
  if (v.IsArray()) CastError();
  // Needed for the string targets above all: AsUtf8 would turn Null into "" without an error.
  if (v.IsNull()) CastError();
  if (IsIntCode(type)) {
    const int64_t i = ToInt64(v, type);
    int64_t lo = 0, hi = 0;
    RangeOf(type, lo, hi);
    // ToInt64 guarantees only 64 bits, so the target's own range is applied here. True converts to
    // -1 and therefore overflows as a Byte but fits a ShortInt.
    if (i < lo || i > hi) OverflowError(v.VType(), type);
    return VA::MakeInt(i, type);
  }
  switch (type) {
    case varSingle:
    case varDouble:
      return Variant::FromDouble(ToDouble(v), type);
    case varCurrency:
      return VA::MakeCur(ToCurrency(v));
    case varDate:
      return Variant::FromDate(ToDate(v));
    case varBoolean:
      return Variant(ToBool(v));
    case varString:
    case varOleStr: {
      Variant r = VA::MakeStr(v.AsUtf8());
      // MakeStr sets its own string code; overwriting it makes an OleStr when that was asked for.
      // Both codes hold the same UTF-8 bytes.
      VA::Type(r) = type;
      return r;
    }
    default:
      CastError();
  }
}

QString VarTypeAsText(TVarType type) {
  QString name;
  // The mask removes the array and by-reference bits, so 0x200C is looked up as 0x000C, "Variant";
  // the array bit then adds the prefix at the end.
  switch (type & varTypeMask) {
    case varEmpty:
      name = QStringLiteral("Empty");
      break;
    case varNull:
      name = QStringLiteral("Null");
      break;
    case varSmallint:
      name = QStringLiteral("Smallint");
      break;
    case varInteger:
      name = QStringLiteral("Integer");
      break;
    case varSingle:
      name = QStringLiteral("Single");
      break;
    case varDouble:
      name = QStringLiteral("Double");
      break;
    case varCurrency:
      name = QStringLiteral("Currency");
      break;
    case varDate:
      name = QStringLiteral("Date");
      break;
    case varOleStr:
      name = QStringLiteral("OleStr");
      break;
    case varBoolean:
      name = QStringLiteral("Boolean");
      break;
    case varVariant:
      name = QStringLiteral("Variant");
      break;
    case varShortInt:
      name = QStringLiteral("ShortInt");
      break;
    case varByte:
      name = QStringLiteral("Byte");
      break;
    case varWord:
      name = QStringLiteral("Word");
      break;
    case varLongWord:
      name = QStringLiteral("LongWord");
      break;
    case varInt64:
      name = QStringLiteral("Int64");
      break;
    case varString:
      name = QStringLiteral("String");
      break;
    default:
      name = QStringLiteral("Unknown");
      break;
  }
  if (type & varArray) name = QStringLiteral("Array of ") + name;
  return name;
}

Variant VarFromPointer(const void* p) {
  // Only the address is stored, so the Variant neither owns the object nor keeps it alive.
  return VA::MakeInt(static_cast<int64_t>(reinterpret_cast<intptr_t>(p)), varInt64);
}

void* VarToPointer(const Variant& v) {
  // Null has to be caught here, since AsInt64 would raise a cast error for it.
  if (v.IsEmpty() || v.IsNull()) return nullptr;
  return reinterpret_cast<void*>(static_cast<intptr_t>(v.AsInt64()));
}

Variant VarFromDateTime(double days) { return Variant::FromDate(days); }
// Unlike a plain read of the day count, this parses date-time text and applies the range check of
// ToDate.
double VarToDateTime(const Variant& v) { return v.AsDate(); }
