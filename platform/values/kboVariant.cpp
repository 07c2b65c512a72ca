#include "platform/values/kboVariant.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"

struct VarArrayData {
  TVarType ElemType = varVariant;
  std::vector<VarArrayBound> Bounds;
  std::vector<Variant> Items;  // the first index varies fastest
};

// Access to the representation for the free functions of this file.
struct VariantAccess {
  static TVarType& Type(Variant& v) { return v.FType; }
  static TVarType Type(const Variant& v) { return v.FType; }
  static int64_t Int(const Variant& v) { return v.FValue.i; }
  static double Dbl(const Variant& v) { return v.FValue.d; }
  static bool Bool(const Variant& v) { return v.FValue.b; }
  static const QByteArray& Str(const Variant& v) { return v.FStr; }
  static VarArrayData* Arr(const Variant& v) { return v.FArr.get(); }
  static Variant MakeInt(int64_t i, TVarType t) {
    Variant v;
    v.FType = t;
    v.FValue.i = i;
    return v;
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

namespace {

// ---- errors ---------------------------------------------------------------

[[noreturn]] void CastError() { throw EVariantTypeCastError(QStringLiteral("Invalid variant type cast")); }

[[noreturn]] void OverflowError(TVarType from, TVarType to) {
  throw EVariantOverflowError(QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
                                  .arg(VarTypeAsText(from), VarTypeAsText(to)));
}

[[noreturn]] void InvalidOp() { throw EVariantInvalidOpError(QStringLiteral("Invalid variant operation")); }

[[noreturn]] void DivByZero() { throw EDivByZero(QStringLiteral("Division by zero.")); }

[[noreturn]] void BoundsError() { throw EVariantBoundsError(QStringLiteral("Variant array bounds error")); }

// ---- categories -----------------------------------------------------------

enum class Cat { Empty, Null, Int, Int64, Float, Currency, Date, Bool, Str, Array, Other };

Cat CatOf(const Variant& v) {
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
    ++p;
  } else if (e - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (p == e) return false;
  uint64_t v = 0;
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
    if (v > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) {
      // Hexadecimal texts may give the full 64-bit pattern ($FFFFFFFFFFFFFFFF = -1).
      if (base == 16 && !neg && v <= (UINT64_MAX - static_cast<uint64_t>(d)) / 16) {
        v = v * 16 + static_cast<uint64_t>(d);
        continue;
      }
      return false;
    }
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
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
  if (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t')) CastError();
  if (ParseIntText(s, i)) return i;
  // A decimal integer beyond 64 bits is an overflow, not a bad text.
  const QByteArray t = s.trimmed();
  bool digits = !t.isEmpty();
  for (qsizetype k = 0; k < t.size(); ++k)
    if (!((t[k] >= '0' && t[k] <= '9') || (k == 0 && (t[k] == '-' || t[k] == '+') && t.size() > 1)))
      digits = false;
  if (digits) OverflowError(varString, varInt64);
  CastError();
}

int64_t DoubleToInt64(double d, TVarType from, TVarType to) {
  if (!std::isfinite(d)) OverflowError(from, to);
  // Halves to even, as Round.
  double fl = std::floor(d);
  const double diff = d - fl;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(fl, 2.0) != 0.0)) fl += 1.0;
  if (!(fl >= -9223372036854775808.0 && fl < 9223372036854775808.0)) OverflowError(from, to);
  return static_cast<int64_t>(fl);
}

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
      return VA::Int(v) != 0;
    case Cat::Float:
    case Cat::Date:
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

// ---- binary operations ------------------------------------------------------

enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, Shl, Shr, And, Or, Xor };

// The bitwise operators on unsigned integers of one width; shifts count
// modulo the width.
template <class U>
U Bitwise(Op op, U x, U y) {
  constexpr U mask = sizeof(U) * 8 - 1;
  switch (op) {
    case Op::Shl:
      return U(x << (y & mask));
    case Op::Shr:
      return U(x >> (y & mask));
    case Op::And:
      return x & y;
    case Op::Or:
      return x | y;
    default:
      return x ^ y;
  }
}

bool IsDivision(Op op) { return op == Op::Div || op == Op::IntDiv || op == Op::Mod; }
bool IsLogical(Op op) { return op == Op::And || op == Op::Or || op == Op::Xor; }
bool IsIntOnly(Op op) {
  return op == Op::IntDiv || op == Op::Mod || op == Op::Shl || op == Op::Shr || op == Op::And ||
         op == Op::Or || op == Op::Xor;
}

Variant CheckedDouble(double r, double a, double b) {
  if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
    throw EVariantOverflowError(QStringLiteral("Floating point overflow"));
  return VA::MakeDbl(r, varDouble);
}

double FloatArith(Op op, double a, double b) {
  switch (op) {
    case Op::Add:
      return a + b;
    case Op::Sub:
      return a - b;
    case Op::Mul:
      return a * b;
    case Op::Div:
      if (b == 0) DivByZero();
      return a / b;
    default:
      InvalidOp();
  }
}

// Integer operations. `narrow32`: both operands are of the 32-bit kinds
// (Smallint, Integer, ShortInt, Byte, Word, Boolean), so shl, shr, and, or and
// xor work on 32 bits as the runtime's Integer does; otherwise on 64 bits.
Variant IntArith(Op op, int64_t a, int64_t b, bool narrow32) {
  switch (op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul: {
      int64_t r = 0;
      bool overflow = false;
      if (op == Op::Add)
        overflow = __builtin_add_overflow(a, b, &r);
      else if (op == Op::Sub)
        overflow = __builtin_sub_overflow(a, b, &r);
      else
        overflow = __builtin_mul_overflow(a, b, &r);
      if (overflow) {
        // A 64-bit overflow continues in double precision.
        const double da = static_cast<double>(a), db = static_cast<double>(b);
        return VA::MakeDbl(op == Op::Add ? da + db : op == Op::Sub ? da - db : da * db, varDouble);
      }
      return NarrowInt(r);
    }
    case Op::Div:
      if (b == 0) DivByZero();
      return VA::MakeDbl(static_cast<double>(a) / static_cast<double>(b), varDouble);
    case Op::IntDiv:
    case Op::Mod: {
      if (b == 0) DivByZero();
      if (a == std::numeric_limits<int64_t>::min() && b == -1) {
        if (op == Op::Mod) return NarrowInt(0);
        return VA::MakeDbl(9223372036854775808.0, varDouble);
      }
      return NarrowInt(op == Op::IntDiv ? a / b : a % b);
    }
    case Op::Shl:
    case Op::Shr:
    case Op::And:
    case Op::Or:
    case Op::Xor:
      if (narrow32)
        return VA::MakeInt(static_cast<int32_t>(Bitwise<uint32_t>(op, uint32_t(a), uint32_t(b))), varInteger);
      return NarrowInt(static_cast<int64_t>(Bitwise<uint64_t>(op, uint64_t(a), uint64_t(b))));
  }
  InvalidOp();
}

Variant LogicalOp(Op op, bool a, bool b) {
  switch (op) {
    case Op::And:
      return Variant(a && b);
    case Op::Or:
      return Variant(a || b);
    default:
      return Variant(a != b);
  }
}

// Three-valued and / or with Null on one side (or both): the operand that
// decides is the result as it stands; otherwise Null.
Variant NullLogic(const Variant& a, const Variant& b, Op op) {
  const bool an = VA::Type(a) == varNull, bn = VA::Type(b) == varNull;
  if (op != Op::And && op != Op::Or) return Null();
  if (an && bn) return Null();
  const Variant& other = an ? b : a;
  const bool ob = ToBool(other);
  if (op == Op::And) return ob ? Null() : other;
  return ob ? other : Null();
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

[[noreturn]] void CurrencyOverflow() { throw EVariantOverflowError(QStringLiteral("Currency overflow")); }

Variant CurrencyResult(long double r) {
  Currency c;
  if (!Currency::TryFrom(r, c)) CurrencyOverflow();
  return VA::MakeCur(c);
}

Variant CurrencyArith(Op op, const Variant& a, const Variant& b, bool aCur) {
  switch (op) {
    case Op::Add:
    case Op::Sub: {
      const int64_t x = ToCurrency(a).Scaled, y = ToCurrency(b).Scaled;
      int64_t r = 0;
      if (op == Op::Add ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r))
        CurrencyOverflow();
      return VA::MakeCur(Currency::FromScaled(r));
    }
    case Op::Mul:
      return CurrencyResult(Wide(a) * Wide(b));
    case Op::Div: {
      if (Wide(b) == 0) DivByZero();
      if (!aCur) {
        // A number divided by a currency is a plain double (both as currency).
        const long double xs = static_cast<long double>(ToCurrency(a).Scaled);
        const long double ys = static_cast<long double>(ToCurrency(b).Scaled);
        if (ys == 0) DivByZero();
        return VA::MakeDbl(static_cast<double>(xs / ys), varDouble);
      }
      return CurrencyResult(VA::Cur(a).ToLongDouble() / Wide(b));
    }
    default:
      InvalidOp();
  }
}

Variant BinaryOp(const Variant& a, const Variant& b, Op op) {
  const Cat ca = CatOf(a), cb = CatOf(b);
  if (ca == Cat::Array || cb == Cat::Array || ca == Cat::Other || cb == Cat::Other) InvalidOp();
  // Empty: an Empty divisor raises; otherwise Empty on either side gives Empty.
  if (cb == Cat::Empty) {
    if (IsDivision(op)) DivByZero();
    return Variant();
  }
  if (ca == Cat::Empty) return Variant();
  if (ca == Cat::Null || cb == Cat::Null) return NullLogic(a, b, op);

  // Booleans.
  if (ca == Cat::Bool || cb == Cat::Bool) {
    if (IsLogical(op)) return LogicalOp(op, ToBool(a), ToBool(b));
    // Otherwise the Boolean counts as the number -1 or 0.
    const Variant na = ca == Cat::Bool ? Variant(VA::Bool(a) ? -1 : 0) : a;
    const Variant nb = cb == Cat::Bool ? Variant(VA::Bool(b) ? -1 : 0) : b;
    // Two Booleans, or a Boolean with a string, work on 32 bits as the
    // runtime's Integer does (a Boolean with an Integer does so anyway).
    if (ca == Cat::Bool && cb == Cat::Bool)
      return IntArith(op, ToInt64(na, varInteger), ToInt64(nb, varInteger), true);
    if ((ca == Cat::Str || cb == Cat::Str) && IsIntOnly(op))
      return IntArith(op, ToInt64(na, varInt64), ToInt64(nb, varInt64), true);
    return BinaryOp(na, nb, op);
  }

  // Two strings.
  if (ca == Cat::Str && cb == Cat::Str) {
    if (op == Op::Add) {
      // An OleStr on either side makes the sum an OleStr, as in the runtime.
      Variant r = VA::MakeStr(VA::Str(a) + VA::Str(b));
      if (VA::Type(a) == varOleStr || VA::Type(b) == varOleStr) VA::Type(r) = varOleStr;
      return r;
    }
    if (op == Op::Sub || op == Op::Mul || op == Op::Div) {
      const double x = ToDouble(a), y = ToDouble(b);
      return CheckedDouble(FloatArith(op, x, y), x, y);
    }
    return IntArith(op, ToInt64(a, varInt64), ToInt64(b, varInt64), false);
  }

  // Numbers, or a number with a string.
  const bool narrow32 = ca == Cat::Int && cb == Cat::Int;
  if (IsIntOnly(op)) return IntArith(op, ToInt64(a, varInt64), ToInt64(b, varInt64), narrow32);

  if (ca == Cat::Date || cb == Cat::Date) {
    if (op == Op::Mul || op == Op::Div) {
      // A product or quotient of a date is a plain number.
      const double x = ToDouble(a), y = ToDouble(b);
      return CheckedDouble(FloatArith(op, x, y), x, y);
    }
    const double x = ToDate(a), y = ToDate(b);
    if (op == Op::Add) return VA::MakeDbl(x + y, varDate);
    return VA::MakeDbl(x - y, ca == Cat::Date && cb == Cat::Date ? varDouble : varDate);
  }
  if (ca == Cat::Currency || cb == Cat::Currency) return CurrencyArith(op, a, b, ca == Cat::Currency);
  if (ca == Cat::Float || cb == Cat::Float || ca == Cat::Str || cb == Cat::Str || op == Op::Div) {
    const double x = ToDouble(a), y = ToDouble(b);
    return CheckedDouble(FloatArith(op, x, y), x, y);
  }
  return IntArith(op, VA::Int(a), VA::Int(b), narrow32);
}

// ---- comparison ---------------------------------------------------------------

int Sign(double x, double y) {
  if (x == y) return 0;
  if (x < y) return -1;
  return 1;  // also NaN: unequal, and not smaller
}

int CompareBytes(const QByteArray& x, const QByteArray& y) {
  const qsizetype n = std::min(x.size(), y.size());
  const int c = n ? std::memcmp(x.constData(), y.constData(), static_cast<size_t>(n)) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (x.size() == y.size()) return 0;
  return x.size() < y.size() ? -1 : 1;
}

int CompareImpl(const Variant& a, const Variant& b) {
  const Cat ca = CatOf(a), cb = CatOf(b);
  if (ca == Cat::Array || cb == Cat::Array || ca == Cat::Other || cb == Cat::Other) InvalidOp();
  if (ca == Cat::Empty || cb == Cat::Empty) {
    if (ca == cb) return 0;
    return ca == Cat::Empty ? -1 : 1;
  }
  if (ca == Cat::Null || cb == Cat::Null) {
    if (ca == cb) return 0;
    return ca == Cat::Null ? -1 : 1;
  }
  if (ca == Cat::Str && cb == Cat::Str) return CompareBytes(VA::Str(a), VA::Str(b));
  if (ca == Cat::Bool || cb == Cat::Bool) {
    // A Boolean against a string compares the texts ("True", "False");
    // against a number (or a Boolean), the number converted to Boolean.
    if (ca == Cat::Str || cb == Cat::Str) return CompareBytes(a.AsUtf8(), b.AsUtf8());
    const int x = ToBool(a) ? 1 : 0, y = ToBool(b) ? 1 : 0;
    return x == y ? 0 : (x < y ? -1 : 1);
  }
  // Integers with integers and currencies with currencies: exactly.
  if (((ca == Cat::Int || ca == Cat::Int64) && (cb == Cat::Int || cb == Cat::Int64)) ||
      (ca == Cat::Currency && cb == Cat::Currency)) {
    const int64_t x = VA::Int(a), y = VA::Int(b);
    return x == y ? 0 : (x < y ? -1 : 1);
  }
  if (ca == Cat::Date || cb == Cat::Date) return Sign(ToDate(a), ToDate(b));
  // Integers against doubles: compare in long double, exact for both.
  const long double x = Wide(a), y = Wide(b);
  if (x == y) return 0;
  if (x < y) return -1;
  return 1;
}

// ---- arrays -------------------------------------------------------------------

Variant InitialElement(TVarType elem) {
  if (elem == varVariant || elem == varEmpty) return Variant();
  if (elem == varString || elem == varOleStr) {
    Variant v = VA::MakeStr(QByteArray());
    VA::Type(v) = elem;
    return v;
  }
  if (elem == varBoolean) return Variant(false);
  if (IsIntCode(elem) || elem == varCurrency) return VA::MakeInt(0, elem);
  return VA::MakeDbl(0, elem);
}

bool ValidElementType(TVarType t) {
  return t == varVariant || t == varSmallint || t == varInteger || t == varSingle || t == varDouble ||
         t == varCurrency || t == varDate || t == varOleStr || t == varBoolean || t == varShortInt ||
         t == varByte || t == varWord || t == varLongWord || t == varInt64 || t == varString;
}

const VarArrayData& ArrOf(const Variant& v) {
  if (VA::Type(v) != varArray) throw EVariantInvalidOpError(QStringLiteral("Variant is not an array"));
  return *VA::Arr(v);
}

size_t Offset(const VarArrayData& a, std::span<const int> idx) {
  if (idx.size() != a.Bounds.size()) BoundsError();
  size_t off = 0, stride = 1;
  for (size_t d = 0; d < idx.size(); ++d) {
    const VarArrayBound& bd = a.Bounds[d];
    if (idx[d] < bd.Low || idx[d] > bd.High) BoundsError();
    off += static_cast<size_t>(idx[d] - bd.Low) * stride;
    stride *= static_cast<size_t>(bd.High - bd.Low + 1);
  }
  return off;
}

}  // namespace

// ---- Variant members ------------------------------------------------------------

Variant::Variant(unsigned long v) : FType(varInt64) {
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

Variant Variant::FromInt(int64_t value, TVarType type) {
  int64_t lo = 0, hi = 0;
  if (!RangeOf(type, lo, hi)) CastError();
  if (value < lo || value > hi) OverflowError(varInt64, type);
  return VA::MakeInt(value, type);
}

Variant Variant::FromDouble(double value, TVarType type) {
  switch (type) {
    case varSingle:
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
  if (FType == varArray) return static_cast<TVarType>(varArray | FArr->ElemType);
  return FType;
}

bool Variant::IsOrdinal() const { return IsIntCode(FType); }

bool Variant::IsFloat() const { return FType == varSingle || FType == varDouble || FType == varCurrency; }

bool Variant::IsNumeric() const { return IsOrdinal() || IsFloat(); }

bool Variant::AsBoolean() const { return ToBool(*this); }

int32_t Variant::AsInteger() const {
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

Variant Variant::GetElement(std::span<const int> indices) const {
  const VarArrayData& a = ArrOf(*this);
  return a.Items[Offset(a, indices)];
}

Variant Variant::GetElement(std::initializer_list<int> indices) const {
  return GetElement(std::span<const int>(indices.begin(), indices.size()));
}

void Variant::PutElement(std::span<const int> indices, const Variant& value) {
  const size_t off = Offset(ArrOf(*this), indices);
  const TVarType elem = FArr->ElemType;
  Variant converted = elem == varVariant ? value : VarAsType(value, elem);
  VA::MutableArr(*this).Items[off] = std::move(converted);
}

void Variant::PutElement(std::initializer_list<int> indices, const Variant& value) {
  PutElement(std::span<const int>(indices.begin(), indices.size()), value);
}

Variant& Variant::ElementRef(std::span<const int> indices) {
  const size_t off = Offset(ArrOf(*this), indices);
  return VA::MutableArr(*this).Items[off];
}

Variant& Variant::ElementRef(std::initializer_list<int> indices) {
  return ElementRef(std::span<const int>(indices.begin(), indices.size()));
}

TVarType Variant::ArrayElementType() const { return ArrOf(*this).ElemType; }

int Variant::ArrayDimCount() const { return FType == varArray ? static_cast<int>(FArr->Bounds.size()) : 0; }

int Variant::ArrayLowBound(int dim) const {
  const VarArrayData& a = ArrOf(*this);
  if (dim < 1 || dim > static_cast<int>(a.Bounds.size())) BoundsError();
  return a.Bounds[static_cast<size_t>(dim - 1)].Low;
}

int Variant::ArrayHighBound(int dim) const {
  const VarArrayData& a = ArrOf(*this);
  if (dim < 1 || dim > static_cast<int>(a.Bounds.size())) BoundsError();
  return a.Bounds[static_cast<size_t>(dim - 1)].High;
}

int Variant::ArrayElementCount() const { return static_cast<int>(ArrOf(*this).Items.size()); }

const std::vector<Variant>& Variant::ArrayElements() const { return ArrOf(*this).Items; }

bool Variant::SameAs(const Variant& other) const {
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
      return FValue.d == other.FValue.d || (std::isnan(FValue.d) && std::isnan(other.FValue.d));
    case Cat::Bool:
      return FValue.b == other.FValue.b;
    case Cat::Str:
      return FStr == other.FStr;
    case Cat::Array: {
      if (FArr == other.FArr) return true;
      if (FArr->ElemType != other.FArr->ElemType || FArr->Bounds.size() != other.FArr->Bounds.size())
        return false;
      for (size_t d = 0; d < FArr->Bounds.size(); ++d)
        if (FArr->Bounds[d].Low != other.FArr->Bounds[d].Low ||
            FArr->Bounds[d].High != other.FArr->Bounds[d].High)
          return false;
      for (size_t i = 0; i < FArr->Items.size(); ++i)
        if (!FArr->Items[i].SameAs(other.FArr->Items[i])) return false;
      return true;
    }
    default:
      return false;
  }
}

// ---- operators ------------------------------------------------------------------

Variant operator+(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Add); }
Variant operator-(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Sub); }
Variant operator*(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Mul); }
Variant operator/(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Div); }
Variant operator%(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Mod); }
Variant operator<<(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Shl); }
Variant operator>>(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Shr); }
Variant operator&(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::And); }
Variant operator|(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Or); }
Variant operator^(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Xor); }

Variant operator-(const Variant& a) {
  switch (CatOf(a)) {
    case Cat::Empty:
      return VA::MakeInt(0, varSmallint);
    case Cat::Null:
      return a;
    case Cat::Int:
    case Cat::Int64: {
      const int64_t i = VA::Int(a);
      if (i == std::numeric_limits<int64_t>::min()) return VA::MakeDbl(9223372036854775808.0, varDouble);
      const int64_t r = -i;
      // Keep the signed type when the result fits it; Byte and Word become
      // Smallint and Integer as in the runtime.
      TVarType t = VA::Type(a);
      if (t == varByte) t = varSmallint;
      if (t == varWord || t == varLongWord) t = varInteger;
      int64_t lo = 0, hi = 0;
      RangeOf(t, lo, hi);
      if (r >= lo && r <= hi) return VA::MakeInt(r, t);
      return NarrowInt(r);
    }
    case Cat::Currency: {
      int64_t r = 0;
      if (__builtin_sub_overflow(int64_t(0), VA::Int(a), &r)) CurrencyOverflow();
      return VA::MakeCur(Currency::FromScaled(r));
    }
    case Cat::Float:
    case Cat::Date:
      return VA::MakeDbl(-VA::Dbl(a), VA::Type(a));
    case Cat::Bool:
      // True counts as -1, so its negation is 1.
      return VA::MakeInt(VA::Bool(a) ? 1 : 0, varSmallint);
    case Cat::Str:
      return VA::MakeDbl(-ToDouble(a), varDouble);
    default:
      InvalidOp();
  }
}

Variant operator!(const Variant& a) {
  switch (CatOf(a)) {
    case Cat::Empty:
      return VA::MakeInt(-1, varShortInt);
    case Cat::Null:
      return a;
    case Cat::Bool:
      return Variant(!VA::Bool(a));
    case Cat::Int:
    case Cat::Int64: {
      // Bitwise within the width of the type, which stays.
      const TVarType t = VA::Type(a);
      const uint64_t x = ~static_cast<uint64_t>(VA::Int(a));
      switch (t) {
        case varSmallint:
          return VA::MakeInt(static_cast<int16_t>(x), t);
        case varShortInt:
          return VA::MakeInt(static_cast<int8_t>(x), t);
        case varByte:
          return VA::MakeInt(static_cast<uint8_t>(x), t);
        case varWord:
          return VA::MakeInt(static_cast<uint16_t>(x), t);
        case varLongWord:
          return VA::MakeInt(static_cast<uint32_t>(x), t);
        case varInteger:
          return VA::MakeInt(static_cast<int32_t>(x), t);
        default:
          return VA::MakeInt(static_cast<int64_t>(x), t);
      }
    }
    case Cat::Float:
    case Cat::Currency:
    case Cat::Date:
      return NarrowInt(~ToInt64(a, varInt64));
    case Cat::Str: {
      int64_t i = 0;
      if (ParseIntText(VA::Str(a), i)) return NarrowInt(~i);
      bool b = false;
      if (TryStrToBool(a.AsString(), b)) return Variant(!b);
      InvalidOp();
    }
    default:
      InvalidOp();
  }
}

bool operator==(const Variant& a, const Variant& b) { return CompareImpl(a, b) == 0; }
bool operator<(const Variant& a, const Variant& b) { return CompareImpl(a, b) < 0; }
bool operator<=(const Variant& a, const Variant& b) { return CompareImpl(a, b) <= 0; }

// ---- free functions -----------------------------------------------------------------

TVarType VarType(const Variant& v) { return v.VType(); }
bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
bool VarIsClear(const Variant& v) { return v.IsEmpty(); }
bool VarIsStr(const Variant& v) { return v.IsString(); }
bool VarIsNumeric(const Variant& v) { return v.IsNumeric() || v.IsBoolean(); }
bool VarIsOrdinal(const Variant& v) { return v.IsOrdinal(); }
bool VarIsFloat(const Variant& v) { return v.IsFloat(); }
bool VarIsArray(const Variant& v) { return v.IsArray(); }
QString VarToStr(const Variant& v) { return v.AsString(); }
QString VarToStrDef(const Variant& v, const QString& def) {
  return v.IsNull() || v.IsEmpty() ? def : v.AsString();
}

Variant VarAsType(const Variant& v, TVarType type) {
  if (type == varVariant) return v;
  if (type == varEmpty) return Variant();
  if (type == varNull) return Null();
  if (v.IsArray()) CastError();
  if (v.IsNull()) CastError();
  if (IsIntCode(type)) {
    const int64_t i = ToInt64(v, type);
    int64_t lo = 0, hi = 0;
    RangeOf(type, lo, hi);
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
      VA::Type(r) = type;
      return r;
    }
    default:
      CastError();
  }
}

QString VarTypeAsText(TVarType type) {
  QString name;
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

Variant VarAdd(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Add); }
Variant VarSub(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Sub); }
Variant VarMul(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Mul); }
Variant VarDivide(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Div); }
Variant VarIntDiv(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::IntDiv); }
Variant VarMod(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Mod); }
Variant VarShl(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Shl); }
Variant VarShr(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Shr); }
Variant VarAnd(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::And); }
Variant VarOr(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Or); }
Variant VarXor(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Xor); }
Variant VarNot(const Variant& a) { return !a; }
Variant VarNeg(const Variant& a) { return -a; }
int VarCompare(const Variant& a, const Variant& b) { return CompareImpl(a, b); }
bool VarSameValue(const Variant& a, const Variant& b) { return a == b; }

Variant VarFromPointer(const void* p) {
  return VA::MakeInt(static_cast<int64_t>(reinterpret_cast<intptr_t>(p)), varInt64);
}

void* VarToPointer(const Variant& v) {
  if (v.IsEmpty() || v.IsNull()) return nullptr;
  return reinterpret_cast<void*>(static_cast<intptr_t>(v.AsInt64()));
}

Variant VarArrayCreate(std::span<const int> bounds, TVarType elementType) {
  if (bounds.empty() || bounds.size() % 2 != 0 || !ValidElementType(elementType))
    throw EVariantArgError(QStringLiteral("Invalid variant argument"));
  auto data = std::make_shared<VarArrayData>();
  data->ElemType = elementType;
  size_t count = 1;
  for (size_t i = 0; i < bounds.size(); i += 2) {
    VarArrayBound b{bounds[i], bounds[i + 1]};
    if (b.High < b.Low - 1) throw EVariantArgError(QStringLiteral("Invalid variant argument"));
    data->Bounds.push_back(b);
    count *= static_cast<size_t>(b.High - b.Low + 1);
  }
  if (count > 100000000) throw EVariantArgError(QStringLiteral("Variant array too large"));
  data->Items.assign(count, InitialElement(elementType));
  return VA::MakeArray(std::move(data));
}

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType) {
  return VarArrayCreate(std::span<const int>(bounds.begin(), bounds.size()), elementType);
}

Variant VarArrayOf(const std::vector<Variant>& values) {
  auto data = std::make_shared<VarArrayData>();
  data->ElemType = varVariant;
  data->Bounds.push_back({0, static_cast<int>(values.size()) - 1});
  data->Items = values;
  return VA::MakeArray(std::move(data));
}

Variant VarArrayOf(std::initializer_list<Variant> values) { return VarArrayOf(std::vector<Variant>(values)); }

int VarArrayDimCount(const Variant& v) { return v.ArrayDimCount(); }
int VarArrayLowBound(const Variant& v, int dim) { return v.ArrayLowBound(dim); }
int VarArrayHighBound(const Variant& v, int dim) { return v.ArrayHighBound(dim); }

void VarArrayRedim(Variant& v, int highBound) {
  ArrOf(v);
  VarArrayData& a = VA::MutableArr(v);
  VarArrayBound& last = a.Bounds.back();
  if (highBound < last.Low - 1) throw EVariantArgError(QStringLiteral("Invalid variant argument"));
  size_t slice = 1;  // elements per index of the last dimension
  for (size_t d = 0; d + 1 < a.Bounds.size(); ++d)
    slice *= static_cast<size_t>(a.Bounds[d].High - a.Bounds[d].Low + 1);
  last.High = highBound;
  a.Items.resize(slice * static_cast<size_t>(highBound - last.Low + 1), InitialElement(a.ElemType));
}

Variant VarArrayGet(const Variant& v, std::initializer_list<int> indices) { return v.GetElement(indices); }

void VarArrayPut(Variant& v, const Variant& value, std::initializer_list<int> indices) {
  v.PutElement(indices, value);
}

Variant VarFromDateTime(double days) { return Variant::FromDate(days); }
double VarToDateTime(const Variant& v) { return v.AsDate(); }

// ---- Qt boundary ----------------------------------------------------------------------

namespace {

const QDate kEpoch(1899, 12, 30);

QDateTime DaysToQDateTime(double days) {
  int y, m, d, h, n, s, z;
  DecodeDateTime(days, y, m, d, h, n, s, z);
  return QDateTime(QDate(y, m, d), QTime(h, n, s, z));
}

QVariant ArrayToQVariant(const VarArrayData& a, size_t dim, size_t offset, size_t stride) {
  // Nested lists, the outermost for the first dimension.
  QVariantList list;
  const VarArrayBound& b = a.Bounds[dim];
  const size_t n = static_cast<size_t>(b.High - b.Low + 1);
  for (size_t i = 0; i < n; ++i) {
    const size_t off = offset + i * stride;
    if (dim + 1 == a.Bounds.size())
      list.append(a.Items[off].ToQVariant());
    else
      list.append(ArrayToQVariant(a, dim + 1, off, stride * n));
  }
  return list;
}

}  // namespace

QVariant Variant::ToQVariant() const {
  switch (CatOf(*this)) {
    case Cat::Empty:
      return QVariant();
    case Cat::Null:
      return QVariant(QMetaType::fromType<std::nullptr_t>());
    case Cat::Int:
      return QVariant(static_cast<int>(FValue.i));
    case Cat::Int64:
      return QVariant(static_cast<qlonglong>(FValue.i));
    case Cat::Float:
      return QVariant(FValue.d);
    case Cat::Currency:
      return QVariant(VA::Cur(*this).ToDouble());
    case Cat::Date:
      return QVariant(DaysToQDateTime(FValue.d));
    case Cat::Bool:
      return QVariant(FValue.b);
    case Cat::Str:
      return QVariant(QString::fromUtf8(FStr));
    case Cat::Array:
      return ArrayToQVariant(*FArr, 0, 0, 1);
    default:
      return QVariant();
  }
}

Variant Variant::FromQVariant(const QVariant& v) {
  if (!v.isValid()) return Variant();
  if (v.isNull() && v.metaType().id() != QMetaType::QString && v.metaType().id() != QMetaType::QByteArray)
    return Null();
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return Variant(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
      return Variant(v.toInt());
    case QMetaType::UShort:
    case QMetaType::UChar:
      return Variant(v.toInt());
    case QMetaType::UInt:
      return Variant(v.toUInt());
    case QMetaType::Long:
    case QMetaType::LongLong:
      return Variant(static_cast<long long>(v.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return Variant(static_cast<unsigned long long>(v.toULongLong()));
    case QMetaType::Float:
      return Variant(v.toFloat());
    case QMetaType::Double:
      return Variant(v.toDouble());
    case QMetaType::QString:
      return Variant(v.toString());
    case QMetaType::QByteArray:
      return Variant::FromUtf8(v.toByteArray());
    case QMetaType::QChar:
      return Variant(v.toChar());
    case QMetaType::QDate:
      return FromDate(static_cast<double>(kEpoch.daysTo(v.toDate())));
    case QMetaType::QTime: {
      const QTime t = v.toTime();
      return FromDate(t.msecsSinceStartOfDay() / MSecsPerDay);
    }
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      const double days = static_cast<double>(kEpoch.daysTo(dt.date()));
      const double frac = dt.time().msecsSinceStartOfDay() / MSecsPerDay;
      return FromDate(days >= 0 ? days + frac : days - frac);
    }
    case QMetaType::QStringList: {
      std::vector<Variant> items;
      for (const QString& s : v.toStringList()) items.emplace_back(s);
      return VarArrayOf(items);
    }
    case QMetaType::QVariantList: {
      std::vector<Variant> items;
      for (const QVariant& e : v.toList()) items.push_back(FromQVariant(e));
      return VarArrayOf(items);
    }
    default:
      if (v.canConvert<QString>()) return Variant(v.toString());
      CastError();
  }
}

QVariant VarToQVariant(const Variant& v) { return v.ToQVariant(); }
Variant VarFromQVariant(const QVariant& v) { return Variant::FromQVariant(v); }
