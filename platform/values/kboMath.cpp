#include "platform/values/kboMath.h"

#include "platform/values/kboFloatDecimal.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

[[noreturn]] void InvalidOp() { throw EInvalidOp(QStringLiteral("Invalid floating point operation")); }

// 2^63 as a double: values at or above it do not fit an int64.
constexpr double kTwo63 = 9223372036854775808.0;

int64_t ToInt64Checked(double v) {
  if (!(v >= -kTwo63 && v < kTwo63)) InvalidOp();  // also NaN
  return static_cast<int64_t>(v);
}

}  // namespace

int64_t Round(double value) {
  if (!std::isfinite(value)) InvalidOp();
  // std::nearbyint rounds in the current mode, which is round-to-nearest-even
  // unless someone changed it; compute explicitly to be independent of that.
  double r = std::floor(value);
  const double diff = value - r;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return ToInt64Checked(r);
}

int64_t Trunc(double value) {
  if (!std::isfinite(value)) InvalidOp();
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

QByteArray FloatToUtf8(double value, int precision) {
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  const kbo::detail::FloatRec rec = kbo::detail::FloatToDecimal(value, precision, 9999);
  if (rec.NaN) return QByteArrayLiteral("Nan");
  if (rec.Inf) return rec.Negative ? QByteArrayLiteral("-Inf") : QByteArrayLiteral("+Inf");
  if (rec.Digits.empty()) return QByteArrayLiteral("0");
  const std::string& digits = rec.Digits;
  const int exp10 = rec.Exponent - 1;
  std::string out;
  if (rec.Negative) out += '-';
  if (exp10 < -4 || exp10 >= precision) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    out += 'E';
    out += std::to_string(exp10);
  } else if (exp10 < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exp10 - 1), '0');
    out += digits;
  } else {
    const size_t intDigits = static_cast<size_t>(exp10) + 1;
    if (digits.size() <= intDigits) {
      out += digits;
      out.append(intDigits - digits.size(), '0');
    } else {
      out.append(digits, 0, intDigits);
      out += '.';
      out.append(digits, intDigits, std::string::npos);
    }
  }
  return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

QString FloatToStrPrec(double value, int precision) {
  return QString::fromLatin1(FloatToUtf8(value, precision));
}

QString FloatToStr(double value) { return QString::fromLatin1(FloatToUtf8(value, 15)); }

bool TryStrToFloatC(const char* begin, const char* end, double& value) {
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
