// Number helpers of the runtime, independent of the locale: rounding with
// halves to even, truncation, MulDiv, the 15-significant-digit general float
// text that every file and difference text uses, and the lenient float parser.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/kernel/kboException.h"

// Floating-point failures: a value that does not fit an integer, NaN or an
// infinity where a number is needed ("Invalid floating point operation").
KBO_EXCEPTION(EMathError, Exception);
KBO_EXCEPTION(EInvalidOp, EMathError);

namespace kbo::detail {
// Below 2^52 in magnitude a double's fraction is exact and its integer part
// fits an int64: the roundings below take it inline, in integers, and leave
// every other value (huge, infinite, NaN) to the general code out of line.
constexpr double kRoundInline = 4503599627370496.0;
inline bool RoundsInline(double value) { return value > -kRoundInline && value < kRoundInline; }
// The nearest integer of such a value, a half going to the even neighbour.
inline int64_t RoundInline(double value) {
  int64_t r = static_cast<int64_t>(value);  // toward zero
  if (double(r) > value) --r;               // the floor
  const double diff = value - double(r);
  if (diff > 0.5 || (diff == 0.5 && (r & 1) != 0)) ++r;
  return r;
}
int64_t RoundOutOfLine(double value);
double RoundFloatOutOfLine(double value);
int HeldPxOutOfLine(double value);
}  // namespace kbo::detail

// Round: the nearest integer, a half going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). Raises EInvalidOp for NaN, infinities and values
// outside the 64-bit range. Layout rounds every character's place: the
// common case stays inline.
inline int64_t Round(double value) {
  return kbo::detail::RoundsInline(value) ? kbo::detail::RoundInline(value)
                                          : kbo::detail::RoundOutOfLine(value);
}
// A device coordinate: Round to an int.
inline int RoundPx(double value) { return int(Round(value)); }
// Round's rounding of any double, kept a double: nothing is out of range
// (NaN and the infinities stay as they are).
inline double RoundFloat(double value) {
  return kbo::detail::RoundsInline(value) ? double(kbo::detail::RoundInline(value))
                                          : kbo::detail::RoundFloatOutOfLine(value);
}
// A device size or place worked out from sizes of any magnitude (a file's,
// a script's): rounded as Round and held to +-kboMaxHeldPx, far beyond any
// page at any resolution, so that a sum of three such stays an int.
// EInvalidOp for NaN.
constexpr int kboMaxHeldPx = 1 << 29;
inline int HeldPx(double value) {
  if (value > -kboMaxHeldPx && value < kboMaxHeldPx) return int(kbo::detail::RoundInline(value));
  return kbo::detail::HeldPxOutOfLine(value);
}
// Trunc: the integer part toward zero (-2.7 -> -2); EInvalidOp as Round.
int64_t Trunc(double value);
// Int and Frac of the runtime: the integer part toward zero as a double, and
// the rest with the sign of the value (Frac(-2.5) = -0.5).
double Int(double value);
double Frac(double value);
// MulDiv: a * b / c computed in 64 bits, rounded to the nearest integer with
// halves away from zero; -1 for a zero divisor or a result outside 32 bits
// (as the Windows function does).
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// The general float text: at most `precision` (1..17, default 15) significant
// digits, no trailing zeros, a point, an exponent only when the decimal
// exponent is below -4 or at least `precision` ("37.7953", "100", "1E-5",
// "-0.5", "1.5E20"); "Nan", "+Inf" and "-Inf" for the special values.
// This is FloatToStr's form with the fixed settings.
QString FloatToStr(double value);
QString FloatToStrPrec(double value, int precision);
QByteArray FloatToUtf8(double value, int precision = 15);
// The same text written to Buf, which holds at least FloatTextSize bytes;
// answers its length.
constexpr int FloatTextSize = 32;
int FloatToText(char* buf, double value, int precision = 15);

// The strict C-locale parser: optional blanks around, a sign, digits with
// one optional point, an optional exponent ("1e5", "-.5", "2.") and nothing
// else. False (value untouched) when the text is not such a number.
bool TryStrToFloatC(const QString& text, double& value);
bool TryStrToFloatC(const char* begin, const char* end, double& value);

// The lenient parser of file and user texts: every blank is removed (spaces,
// tabs, no-break spaces), both "." and "," are taken as the decimal point,
// then the strict rule applies. "1 234,5" -> 1234.5; "1.234,5" fails (two
// separators). StrToFloatLenient raises EConvertError ("\"x\" is an invalid
// float") on bad text.
bool TryStrToFloatLenient(const QString& text, double& value);
double StrToFloatLenient(const QString& text);

// Currency of the runtime: a 64-bit integer of ten-thousandths, so that sums
// of money are exact and the whole range keeps its last digit. Numbers become
// currency rounded to four decimals, halves to even; one that does not fit
// (NaN and the infinities too) is refused.
struct Currency {
  int64_t Scaled = 0;  // the value times 10000

  static constexpr Currency FromScaled(int64_t scaled) { return Currency{scaled}; }
  // False (result untouched) when the value does not fit. A double is scaled
  // in double precision, as the runtime does (0.00005 is half a unit, which
  // goes to the even 0); results of extended-precision sums in extended.
  static bool TryFrom(double value, Currency& result);
  static bool TryFrom(long double value, Currency& result);
  double ToDouble() const { return static_cast<double>(Scaled) / 10000.0; }
  long double ToLongDouble() const { return static_cast<long double>(Scaled) / 10000.0L; }
  // The whole number nearest to the value, halves to even.
  int64_t Rounded() const;
  // The exact decimal text: a point and up to four decimals, trailing zeros
  // dropped ("-1.5", "922337203685477.5807", "0").
  QByteArray ToUtf8() const;
  friend constexpr bool operator==(Currency a, Currency b) { return a.Scaled == b.Scaled; }
};
