// The 10-byte extended floating-point format of the x87 (64-bit significand
// with an explicit integer bit, 15-bit exponent, sign), converted from and to
// double without relying on the compiler's long double.
#pragma once

#include <array>
#include <cstdint>

namespace kbo {

// Little-endian bytes: significand in 0..7, sign and exponent in 8..9.
using Extended80 = std::array<uint8_t, 10>;

// Exact: every double has an extended form.
Extended80 DoubleToExtended(double value);
// Rounds to nearest, ties to even; too large values become infinities, too
// small ones double denormals or zero. NaNs stay NaNs with their sign.
double ExtendedToDouble(const Extended80& bytes);

}  // namespace kbo
