// Arithmetic, logical and bitwise operators of the Variant.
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

using namespace kbo::variant;

namespace {

// ---- binary operations ------------------------------------------------------

enum class Op { Add, Sub, Mul, Div, IntDiv, Mod, Shl, Shr, And, Or, Xor };

// The bitwise operators on unsigned integers of one width; shifts count
// modulo the width.
template <class U>
U Bitwise(Op op, U x, U y) {
  // 31 for 32-bit and 63 for 64-bit operands. Without the mask, a shift by the width or more would
  // be undefined in C++; with it, a 32-bit shift by 33 moves by 1.
  constexpr U mask = sizeof(U) * 8 - 1;
  switch (op) {
    case Op::Shl:
      return U(x << (y & mask));
    case Op::Shr:
      // U is unsigned, so zeros come in from the left even for a negative operand: -1 shifted
      // right by 28 in 32 bits gives 15.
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
  // BinaryOp converts the operands of these operators to integers whatever their kinds, except
  // where two Boolean-like operands take the logical path first.
  return op == Op::IntDiv || op == Op::Mod || op == Op::Shl || op == Op::Shr || op == Op::And ||
         op == Op::Or || op == Op::Xor;
}

Variant CheckedDouble(double r, double a, double b) {
  // Raises only when finite operands produced the infinity, as 1e308 * 10 does. An infinite
  // operand passes its infinity on, and a NaN result is returned as it is.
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
      // Tested before dividing, so a zero divisor raises instead of giving an infinity or NaN;
      // this holds for 0 / 0 and for negative zero too.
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
      // The builtins report whether the exact result fits in 64 bits, which avoids the undefined
      // behaviour of signed overflow.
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
        // 9223372036854775807 + 1 thus gives the Double 9223372036854775808, with the precision of
        // a double.
        return VA::MakeDbl(op == Op::Add ? da + db : op == Op::Sub ? da - db : da * db, varDouble);
      }
      // narrow32 plays no part in sums, differences and products: 2147483647 + 1 becomes the Int64
      // 2147483648 instead of wrapping.
      return NarrowInt(r);
    }
    case Op::Div:
      if (b == 0) DivByZero();
      // Always a Double, even when the quotient is whole. BinaryOp sends only two Booleans here;
      // other integers divide through FloatArith.
      return VA::MakeDbl(static_cast<double>(a) / static_cast<double>(b), varDouble);
    case Op::IntDiv:
    case Op::Mod: {
      if (b == 0) DivByZero();
      // The one quotient that does not fit: the lowest Int64 divided by -1 is 2^63. C++ leaves
      // both / and % undefined for this pair, so the remainder 0 and the quotient as a Double are
      // given without dividing.
      if (a == std::numeric_limits<int64_t>::min() && b == -1) {
        if (op == Op::Mod) return NarrowInt(0);
        return VA::MakeDbl(9223372036854775808.0, varDouble);
      }
      // Division truncates toward zero and the remainder takes the sign of the dividend: -7 and 2
      // give -3 and -1.
      return NarrowInt(op == Op::IntDiv ? a / b : a % b);
    }
    case Op::Shl:
    case Op::Shr:
    case Op::And:
    case Op::Or:
    case Op::Xor:
      // The casts keep the low 32 bits, and the result is reread as signed: 1 shifted left by 31
      // gives -2147483648 here, but 2147483648 on the 64-bit path.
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
  // Xor, arithmetic and shifts cannot be decided by one operand, so a Null makes them Null.
  if (op != Op::And && op != Op::Or) return Null();
  if (an && bn) return Null();
  // BinaryOp calls this only with a Null on at least one side, and both sides Null has returned
  // above, so this picks the one operand with a value.
  const Variant& other = an ? b : a;
  const bool ob = ToBool(other);
  // False decides an And: Null and False gives False, Null and True gives Null. Or works the other
  // way round. The operand keeps its type, so Null or 5 gives 5 and not True.
  if (op == Op::And) return ob ? Null() : other;
  return ob ? other : Null();
}

[[noreturn]] void CurrencyOverflow() { throw EVariantOverflowError(QStringLiteral("Currency overflow")); }

Variant CurrencyResult(long double r) {
  Currency c;
  // A result outside the currency range raises; it does not fall back to a double as integer
  // overflow does.
  if (!Currency::TryFrom(r, c)) CurrencyOverflow();
  return VA::MakeCur(c);
}

Variant CurrencyArith(Op op, const Variant& a, const Variant& b, bool aCur) {
  switch (op) {
    case Op::Add:
    case Op::Sub: {
      // Both sides become scaled integers, so sums and differences are exact once the operands are
      // converted.
      const int64_t x = ToCurrency(a).Scaled, y = ToCurrency(b).Scaled;
      int64_t r = 0;
      if (op == Op::Add ? __builtin_add_overflow(x, y, &r) : __builtin_sub_overflow(x, y, &r))
        CurrencyOverflow();
      return VA::MakeCur(Currency::FromScaled(r));
    }
    case Op::Mul:
      // Multiplied as plain values in extended precision; the product of the scaled integers would
      // carry the scale twice.
      return CurrencyResult(Wide(a) * Wide(b));
    case Op::Div: {
      if (Wide(b) == 0) DivByZero();
      if (!aCur) {
        // A number divided by a currency is a plain double (both as currency).
        const long double xs = static_cast<long double>(ToCurrency(a).Scaled);
        // Both values carry the same scale, so it cancels out in the quotient below.
        const long double ys = static_cast<long double>(ToCurrency(b).Scaled);
        if (ys == 0) DivByZero();
        return VA::MakeDbl(static_cast<double>(xs / ys), varDouble);
      }
      // A currency as dividend keeps the quotient a currency, whatever the kind of the divisor.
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
    // The divisor is tested before the other side and before Null, so Empty / Empty and Null /
    // Empty raise as well.
    if (IsDivision(op)) DivByZero();
    return Variant();
  }
  // Comes before the Null rule: Empty + Null gives Empty, not Null.
  if (ca == Cat::Empty) return Variant();
  if (ca == Cat::Null || cb == Cat::Null) return NullLogic(a, b, op);

  // Booleans.
  if (ca == Cat::Bool || cb == Cat::Bool) {
    // One Boolean is enough to make and, or and xor logical: the other operand is converted to
    // Boolean and the result is a Boolean, not a bit pattern.
    if (IsLogical(op)) return LogicalOp(op, ToBool(a), ToBool(b));
    // Otherwise the Boolean counts as the number -1 or 0.
    const Variant na = ca == Cat::Bool ? Variant(VA::Bool(a) ? -1 : 0) : a;
    const Variant nb = cb == Cat::Bool ? Variant(VA::Bool(b) ? -1 : 0) : b;
    // Two Booleans, or a Boolean with a string, work on 32 bits as the
    // runtime's Integer does (a Boolean with an Integer does so anyway).
    if (ca == Cat::Bool && cb == Cat::Bool)
      return IntArith(op, ToInt64(na, varInteger), ToInt64(nb, varInteger), true);
    // The logical operators have returned above, which leaves integer division, remainder and
    // shifts; only the shifts depend on the 32-bit width.
    if ((ca == Cat::Str || cb == Cat::Str) && IsIntOnly(op))
      return IntArith(op, ToInt64(na, varInt64), ToInt64(nb, varInt64), true);
    // Neither operand is a Boolean any more, so this recurses only once. True + 2.5 becomes -1 +
    // 2.5 and gives 1.5.
    return BinaryOp(na, nb, op);
  }

  // Two strings.
  if (ca == Cat::Str && cb == Cat::Str) {
    // Two strings are joined, so "1" + "2" gives "12"; the other operators below read them as
    // numbers. A string plus a number is a numeric sum.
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
    // Strings have no integer width of their own, so their shifts and bitwise operators work on 64
    // bits.
    return IntArith(op, ToInt64(a, varInt64), ToInt64(b, varInt64), false);
  }

  // Numbers, or a number with a string.
  const bool narrow32 = ca == Cat::Int && cb == Cat::Int;
  // Settled before the date, currency and float cases, so those see only +, -, * and /.
  if (IsIntOnly(op)) return IntArith(op, ToInt64(a, varInt64), ToInt64(b, varInt64), narrow32);

  if (ca == Cat::Date || cb == Cat::Date) {
    if (op == Op::Mul || op == Op::Div) {
      // A product or quotient of a date is a plain number.
      const double x = ToDouble(a), y = ToDouble(b);
      return CheckedDouble(FloatArith(op, x, y), x, y);
    }
    const double x = ToDate(a), y = ToDate(b);
    if (op == Op::Add) return VA::MakeDbl(x + y, varDate);
    // Two dates subtract to a plain count of days: 45000 - 44990 gives the Double 10. With a date
    // on one side only, the difference remains a date.
    return VA::MakeDbl(x - y, ca == Cat::Date && cb == Cat::Date ? varDouble : varDate);
  }
  // The order of the cases sets the result type: a date with a currency has been handled as a
  // date, while a currency with a float or a string is computed as a currency.
  if (ca == Cat::Currency || cb == Cat::Currency) return CurrencyArith(op, a, b, ca == Cat::Currency);
  if (ca == Cat::Float || cb == Cat::Float || ca == Cat::Str || cb == Cat::Str || op == Op::Div) {
    const double x = ToDouble(a), y = ToDouble(b);
    return CheckedDouble(FloatArith(op, x, y), x, y);
  }
  // Only the integer kinds are left, so the stored integers can be read without conversion.
  return IntArith(op, VA::Int(a), VA::Int(b), narrow32);
}

}  // namespace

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
      // Empty counts as 0 here, unlike in the binary operators, where it makes the result Empty.
      return VA::MakeInt(0, varSmallint);
    case Cat::Null:
      return a;
    case Cat::Int:
    case Cat::Int64: {
      const int64_t i = VA::Int(a);
      // The lowest Int64 has no positive counterpart in 64 bits, and negating it would overflow.
      if (i == std::numeric_limits<int64_t>::min()) return VA::MakeDbl(9223372036854775808.0, varDouble);
      const int64_t r = -i;
      // Keep the signed type when the result fits it; Byte and Word become
      // Smallint and Integer as in the runtime.
      TVarType t = VA::Type(a);
      if (t == varByte) t = varSmallint;
      // Only a first choice of type: a LongWord 3000000000 negates to a value below the Integer
      // range and becomes an Int64 through NarrowInt.
      if (t == varWord || t == varLongWord) t = varInteger;
      int64_t lo = 0, hi = 0;
      RangeOf(t, lo, hi);
      // The Smallint -32768 negates to 32768, which fails this test and comes back as an Integer.
      if (r >= lo && r <= hi) return VA::MakeInt(r, t);
      return NarrowInt(r);
    }
    case Cat::Currency: {
      int64_t r = 0;
      // Guards the lowest scaled value, whose negation does not fit in 64 bits.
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
      // All bits of zero inverted give -1.
      return VA::MakeInt(-1, varShortInt);
    case Cat::Null:
      return a;
    case Cat::Bool:
      return Variant(!VA::Bool(a));
    case Cat::Int:
    case Cat::Int64: {
      // Bitwise within the width of the type, which stays.
      const TVarType t = VA::Type(a);
      // Inverted in 64 bits; the casts below then cut the result to the width of the type, which
      // also sets its sign. 5 becomes 250 as a Byte and -6 as a Smallint.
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
      // Converted to an integer first, so the result is an Integer or Int64 and no longer a float,
      // currency or date.
      return NarrowInt(~ToInt64(a, varInt64));
    case Cat::Str: {
      int64_t i = 0;
      // Integer text is tried before Boolean text, so "1" gives -2 and not False. Text that is
      // neither raises.
      if (ParseIntText(VA::Str(a), i)) return NarrowInt(~i);
      bool b = false;
      if (TryStrToBool(a.AsString(), b)) return Variant(!b);
      InvalidOp();
    }
    default:
      InvalidOp();
  }
}

Variant VarAdd(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Add); }
Variant VarSub(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Sub); }
Variant VarMul(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Mul); }
Variant VarDivide(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Div); }
// Integer division has no operator of its own here, since / yields a quotient with a fraction;
// this function is the way to reach it.
Variant VarIntDiv(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::IntDiv); }
Variant VarMod(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Mod); }
Variant VarShl(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Shl); }
Variant VarShr(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Shr); }
Variant VarAnd(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::And); }
Variant VarOr(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Or); }
Variant VarXor(const Variant& a, const Variant& b) { return BinaryOp(a, b, Op::Xor); }
// Logical for a Boolean but bitwise for a number, so the result for 1 is -2, not False.
Variant VarNot(const Variant& a) { return !a; }
Variant VarNeg(const Variant& a) { return -a; }
