#include "platform/values/kboMath.h"

#include "platform/values/kboFloatDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

[[noreturn]] void RaiseInvalidFloatOp() {
  throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
}

// 2^63 as a double: values at or above it do not fit an int64.
constexpr double kTwo63 = 9223372036854775808.0;

int64_t ToInt64Checked(double v) {
  if (!(v >= -kTwo63 && v < kTwo63)) RaiseInvalidFloatOp();  // also NaN
  return static_cast<int64_t>(v);
}

}  // namespace

double kbo::detail::RoundFloatOutOfLine(double value) {
  if (!std::isfinite(value)) return value;
  // std::nearbyint rounds in the current mode, which is round-to-nearest-even
  // unless someone changed it; compute explicitly to be independent of that.
  double r = std::floor(value);
  const double diff = value - r;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return r;
}

int64_t kbo::detail::RoundOutOfLine(double value) {
  if (!std::isfinite(value)) RaiseInvalidFloatOp();
  return ToInt64Checked(RoundFloatOutOfLine(value));
}

int kbo::detail::HeldPxOutOfLine(double value) {
  if (std::isnan(value)) RaiseInvalidFloatOp();
  return int(std::clamp(RoundFloatOutOfLine(value), -double(kboMaxHeldPx), double(kboMaxHeldPx)));
}

int64_t Trunc(double value) {
  if (!std::isfinite(value)) RaiseInvalidFloatOp();
  return ToInt64Checked(std::trunc(value));
}

double Int(double value) { return std::trunc(value); }

double Frac(double value) { return value - std::trunc(value); }

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t p = static_cast<int64_t>(a) * b;
  // Round half away from zero: |p| / |c| with the remainder compared to |c| / 2.
  const bool negative = (p < 0) != (c < 0);
  const uint64_t ap = p < 0 ? 0 - static_cast<uint64_t>(p) : static_cast<uint64_t>(p);
  const uint64_t ac = c < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
  uint64_t q = ap / ac;
  const uint64_t r = ap % ac;
  if (2 * r >= ac) ++q;
  if (q > (negative ? 2147483648ull : 2147483647ull)) return -1;
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(q)) : static_cast<int32_t>(q);
}

namespace {

// The significant digits of a double (no trailing zeros) and the decimal
// exponent of the first, rounded to Precision digits with halves away from
// zero on the exact value.
struct Digits {
  char digits[24];
  int count = 0;
  int exp10 = 0;
};

// The double's digits as to_chars writes them in scientific form.
void ReadScientific(const char* text, const char* end, Digits& d) {
  d.count = 0;
  const char* p = text;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') d.digits[d.count++] = *p;
  const bool negative = p + 1 < end && p[1] == '-';
  int exp10 = 0;
  for (p += 2; p < end; ++p) exp10 = exp10 * 10 + (*p - '0');
  d.exp10 = negative ? -exp10 : exp10;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The numbers of files mostly have few decimals (718, 30.5, 18.8976): when
// M / 10^K is the double for a whole M of at most 15 digits, M's digits are
// the value's, by the reasoning of FastDigits below, and no text form is
// needed to find them.
bool ShortDecimalDigits(double value, int precision, Digits& d) {
  const double limit = kPowersOfTen[precision];
  for (int k = 0; k <= 22 && value * kPowersOfTen[k] < limit; ++k) {
    const double m = std::nearbyint(value * kPowersOfTen[k]);
    if (m == 0 || m / kPowersOfTen[k] != value) continue;
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, uint64_t(m)).ptr;
    d.count = int(end - text);
    std::memcpy(d.digits, text, size_t(d.count));
    d.exp10 = d.count - 1 - k;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return true;
  }
  return false;
}

// Rounded without the exact expansion where the shorter forms decide: the
// shortest text that reads back as the same normal double is the value
// rounded to Precision digits when it has no more than that, up to 15 of them
// (the double is nearer to it than half a unit of the 15th digit, so no tie
// can arise); else the 17 correctly rounded digits decide, unless what
// follows the Precision digits in them is exactly a half. False when neither
// decides.
bool FastDigits(double value, int precision, Digits& d) {
  if (precision > 15) return false;
  char text[40];
  std::to_chars_result res{};
  if (value >= std::numeric_limits<double>::min()) {
    if (ShortDecimalDigits(value, precision, d)) return true;
    res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    ReadScientific(text, res.ptr, d);
    if (d.count <= precision) {
      while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
      return true;
    }
  }
  res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16);
  ReadScientific(text, res.ptr, d);
  bool half = d.digits[precision] == '5';
  for (int i = precision + 1; half && i < d.count; ++i) half = d.digits[i] == '0';
  if (half) return false;
  d.count = precision;
  if (d.digits[precision] >= '5') {
    int i = precision - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits[0] = '1';
      ++d.exp10;
    }
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return true;
}

// A number of at most 15 significant digits and a decimal exponent within
// 22, written in the strict form without blanks: the digits as a whole
// number and the power of ten are both exact doubles, so one multiplication
// or division rounds the value correctly. False for any other text, which
// takes the general way.
bool ReadShortDecimal(const char* p, const char* end, double& value) {
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  uint64_t m = 0;
  int digits = 0, significant = 0, exp10 = 0;
  bool afterPoint = false;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.' && !afterPoint) {
      afterPoint = true;
      continue;
    }
    if (*p < '0' || *p > '9') return false;
    ++digits;
    if (afterPoint) --exp10;
    if (m == 0 && *p == '0') continue;
    if (++significant > 15) return false;
    m = m * 10 + uint64_t(*p - '0');
  }
  if (digits == 0) return false;
  if (p < end) {
    ++p;
    const bool negativeExp = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    if (p == end) return false;
    int e = 0;
    for (; p < end; ++p) {
      if (*p < '0' || *p > '9' || (e = e * 10 + (*p - '0')) > 400) return false;
    }
    exp10 += negativeExp ? -e : e;
  }
  if (m != 0 && (exp10 < -22 || exp10 > 22)) return false;
  const double v = m == 0      ? 0.0
                   : exp10 < 0 ? double(m) / kPowersOfTen[-exp10]
                               : double(m) * kPowersOfTen[exp10];
  value = negative ? -v : v;
  return true;
}

}  // namespace

int FloatToText(char* buf, double value, int precision) {
  auto put = [buf](const char* text) {
    const int n = int(std::strlen(text));
    std::memcpy(buf, text, size_t(n));
    return n;
  };
  if (std::isnan(value)) return put("Nan");
  if (std::isinf(value)) return put(value < 0 ? "-Inf" : "+Inf");
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  Digits d;
  if (value == 0 || !FastDigits(std::fabs(value), precision, d)) {
    const kbo::detail::FloatRec rec = kbo::detail::FloatToDecimal(value, precision, 9999);
    if (rec.Digits.empty()) return put("0");
    d.count = int(rec.Digits.size());
    std::memcpy(d.digits, rec.Digits.data(), rec.Digits.size());
    d.exp10 = rec.Exponent - 1;
  }
  char* out = buf;
  if (value < 0) *out++ = '-';
  const char* digits = d.digits;
  if (d.exp10 < -4 || d.exp10 >= precision) {
    *out++ = digits[0];
    if (d.count > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + d.count, out);
    }
    *out++ = 'E';
    out = std::to_chars(out, buf + FloatTextSize, d.exp10).ptr;
  } else if (d.exp10 < 0) {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -d.exp10 - 1, '0');
    out = std::copy(digits, digits + d.count, out);
  } else {
    const int intDigits = d.exp10 + 1;
    if (d.count <= intDigits) {
      out = std::copy(digits, digits + d.count, out);
      out = std::fill_n(out, intDigits - d.count, '0');
    } else {
      out = std::copy(digits, digits + intDigits, out);
      *out++ = '.';
      out = std::copy(digits + intDigits, digits + d.count, out);
    }
  }
  return int(out - buf);
}

QByteArray FloatToUtf8(double value, int precision) {
  char text[FloatTextSize];
  return QByteArray(text, FloatToText(text, value, precision));
}

QString FloatToStrPrec(double value, int precision) {
  return QString::fromLatin1(FloatToUtf8(value, precision));
}

QString FloatToStr(double value) { return QString::fromLatin1(FloatToUtf8(value, 15)); }

bool TryStrToFloatC(const char* begin, const char* end, double& value) {
  if (ReadShortDecimal(begin, end, value)) return true;
  auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (begin < end && isBlank(*begin)) ++begin;
  while (end > begin && isBlank(end[-1])) --end;
  if (begin == end) return false;
  // Check the shape ourselves: std::from_chars also accepts "inf", "nan" and
  // hexadecimal forms, which the runtime does not.
  const char* p = begin;
  bool neg = false;
  if (*p == '+' || *p == '-') {
    neg = *p == '-';
    ++p;
  }
  const char* numStart = p;
  int digits = 0;
  while (p < end && *p >= '0' && *p <= '9') ++p, ++digits;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && *p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    int expDigits = 0;
    while (p < end && *p >= '0' && *p <= '9') ++p, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (p != end) return false;
  double v = 0;
  auto res = std::from_chars(numStart, end, v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large is no number; too small is 0. Decide by the decimal order of
    // magnitude: the position of the first non-zero digit plus the exponent,
    // which is read saturated far beyond any double, so that the sum can't
    // overflow whatever its length.
    long long order = 0;
    bool seenNonZero = false, afterPoint = false;
    const char* q = numStart;
    for (; q < end && *q != 'e' && *q != 'E'; ++q) {
      if (*q == '.') {
        afterPoint = true;
        continue;
      }
      if (!seenNonZero && *q != '0') seenNonZero = true;
      if (seenNonZero && !afterPoint) ++order;
      if (!seenNonZero && afterPoint) --order;
    }
    if (q < end) {
      const bool negExp = q[1] == '-';
      long long exp = 0;
      for (const char* e = q + 1; e < end; ++e)
        if (*e >= '0' && *e <= '9') exp = std::min(exp * 10 + (*e - '0'), 1000000000000LL);
      order += negExp ? -exp : exp;
    }
    if (seenNonZero && order > 0) return false;
    v = 0;
  } else if (res.ec != std::errc() || res.ptr != end) {
    return false;
  }
  value = neg ? -v : v;
  return true;
}

bool TryStrToFloatC(const QString& text, double& value) {
  const QByteArray b = text.toUtf8();
  return TryStrToFloatC(b.constData(), b.constData() + b.size(), value);
}

bool TryStrToFloatLenient(const QString& text, double& value) {
  QByteArray b;
  b.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0x00A0 || c == 0x2007 || c == 0x202F)
      continue;
    if (c == ',') {
      b += '.';
    } else if (c < 0x80) {
      b += static_cast<char>(c);
    } else {
      return false;
    }
  }
  return TryStrToFloatC(b.constData(), b.constData() + b.size(), value);
}

double StrToFloatLenient(const QString& text) {
  double v = 0;
  if (!TryStrToFloatLenient(text, v))
    throw EConvertError(QStringLiteral("\"%1\" is an invalid float").arg(text));
  return v;
}

namespace {
// Ten-thousandths rounded, halves to even; false when they don't fit an int64.
bool RoundScaled(long double scaled, Currency& result) {
  // Also false for NaN. The 64-bit significand holds every int64 exactly.
  if (!(std::fabs(scaled) < 9223372036854775808.0L)) return false;
  long double r = std::floor(scaled);
  const long double diff = scaled - r;
  if (diff > 0.5L || (diff == 0.5L && std::fmod(r, 2.0L) != 0.0L)) r += 1.0L;
  if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) return false;
  result.Scaled = static_cast<int64_t>(r);
  return true;
}
}  // namespace

bool Currency::TryFrom(double value, Currency& result) { return RoundScaled(value * 10000.0, result); }

bool Currency::TryFrom(long double value, Currency& result) { return RoundScaled(value * 10000.0L, result); }

int64_t Currency::Rounded() const {
  int64_t q = Scaled / 10000;
  const int64_t rest = Scaled % 10000;  // with the sign of Scaled
  if (rest > 5000 || (rest == 5000 && q % 2 != 0)) ++q;
  if (rest < -5000 || (rest == -5000 && q % 2 != 0)) --q;
  return q;
}

QByteArray Currency::ToUtf8() const {
  const bool negative = Scaled < 0;
  // In unsigned arithmetic, so that the lowest value has a magnitude too.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(Scaled) : static_cast<uint64_t>(Scaled);
  QByteArray text = QByteArray::number(static_cast<qulonglong>(magnitude / 10000));
  if (uint64_t fraction = magnitude % 10000) {
    QByteArray decimals = QByteArray::number(static_cast<qulonglong>(fraction)).rightJustified(4, '0');
    while (decimals.endsWith('0')) decimals.chop(1);
    text += '.' + decimals;
  }
  return negative ? '-' + text : text;
}
