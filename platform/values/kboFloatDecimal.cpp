/*
 * Breaks a double into a sign, decimal digits and an exponent, with the value read as 0.DIGITS
 * times ten to the exponent. It prints more digits than needed, cuts them where the tighter limit
 * falls and rounds half up on the next digit.
 */
#include "platform/values/kboFloatDecimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kbo::detail {

FloatRec FloatToDecimal(double value, int precision, int decimals) {
  FloatRec r;
  if (std::isnan(value)) {
    r.NaN = true;
    return r;
  }
  r.Negative = std::signbit(value);
  if (std::isinf(value)) {
    r.Inf = true;
    return r;
  }
  if (value == 0) {
    r.Negative = false;
    return r;
  }
  // 41 correctly rounded significant digits: enough to round the exact value
  // at any position a caller asks for (halves are decided on these digits).
  char buf[128];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 40);
  std::string s(buf, res.ptr);
  const auto epos = s.find('e');
  const int exp10 = std::atoi(s.c_str() + epos + 1);
  std::string digits;
  for (size_t i = 0; i < epos; ++i)
    if (s[i] != '.') digits += s[i];
  int exponent = exp10 + 1;
  // Number of digits to keep.
  long keep = precision;
  // The tighter limit wins: 1234.567 has exponent 4, so with precision 15 and 2 decimals 6 digits
  // are kept, giving 123457.
  if (static_cast<long>(decimals) + exponent < keep) keep = static_cast<long>(decimals) + exponent;
  // Leaves one digit beyond the cut for the rounding test.
  if (keep >= static_cast<long>(digits.size())) keep = static_cast<long>(digits.size()) - 1;
  std::string out;
  if (keep < 0) {
    out.clear();
  } else if (keep == 0) {
    // The first digit lies just past the cut: 0.007 at 2 decimals rounds up to 0.01.
    if (digits[0] >= '5') {
      out = "1";
      ++exponent;
    }
  } else {
    out = digits.substr(0, static_cast<size_t>(keep));
    if (digits[static_cast<size_t>(keep)] >= '5') {
      int i = static_cast<int>(keep) - 1;
      while (i >= 0) {
        if (out[static_cast<size_t>(i)] == '9') {
          out[static_cast<size_t>(i)] = '0';
          --i;
        } else {
          ++out[static_cast<size_t>(i)];
          break;
        }
      }
      // All kept digits were nines: 99.96 at precision 3 becomes 1000 with exponent 3, so 100.
      if (i < 0) {
        out.insert(out.begin(), '1');
        ++exponent;
      }
    }
    while (!out.empty() && out.back() == '0') out.pop_back();
  }
  if (out.empty()) {
    // A value rounded away to zero loses its minus sign.
    r.Negative = false;
    r.Exponent = 0;
    return r;
  }
  r.Digits = out;
  r.Exponent = exponent;
  return r;
}

}  // namespace kbo::detail
