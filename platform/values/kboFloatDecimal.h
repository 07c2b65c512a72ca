// Internal to the platform: the decimal digits of a double, as the runtime's
// FloatToDecimal gives them, for the formatting routines.
#pragma once

#include <string>

namespace kbo::detail {

struct FloatRec {
  bool Negative = false;
  bool NaN = false;
  bool Inf = false;
  // Significant digits without trailing zeros; the value is 0.Digits x 10^Exponent.
  // Empty for zero (and for a value that rounds to zero), Exponent then 0.
  std::string Digits;
  int Exponent = 0;
};

// The exact value of `value` rounded, halves away from zero, to at most
// `precision` significant digits and at most `decimals` digits after the
// point (either may be large for "no limit").
FloatRec FloatToDecimal(double value, int precision, int decimals);

}  // namespace kbo::detail
