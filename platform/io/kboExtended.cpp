#include "platform/io/kboExtended.h"

#include <bit>
#include <cstddef>

namespace kbo {

namespace {

constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;
constexpr uint64_t kIntegerBit = uint64_t(1) << 63;
constexpr uint64_t kDoubleFraction = (uint64_t(1) << 52) - 1;

// X shifted right by Shift bits, rounded to nearest with ties to even.
uint64_t RoundShiftRight(uint64_t x, int shift) {
  if (shift <= 0) return x;
  if (shift > 64) return 0;
  const uint64_t kept = shift == 64 ? 0 : x >> shift;
  const uint64_t rest = shift == 64 ? x : x & ((uint64_t(1) << shift) - 1);
  const uint64_t half = uint64_t(1) << (shift - 1);
  return rest > half || (rest == half && (kept & 1)) ? kept + 1 : kept;
}

double FromBits(bool negative, uint64_t bits) {
  return std::bit_cast<double>(bits | (negative ? kIntegerBit : 0));
}

}  // namespace

Extended80 DoubleToExtended(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int exponent = int((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & kDoubleFraction;
  uint64_t significand = 0;
  int biased = 0;
  if (exponent == 0x7FF) {
    biased = 0x7FFF;
    significand = kIntegerBit | (fraction << 11);
  } else if (exponent != 0) {
    biased = exponent - kDoubleBias + kExtendedBias;
    significand = kIntegerBit | (fraction << 11);
  } else if (fraction != 0) {
    // A double denormal is a normal extended number.
    const int lead = std::countl_zero(fraction);
    significand = fraction << lead;
    biased = 1 - kDoubleBias + kExtendedBias - (lead - 11);
  }
  Extended80 out{};
  for (int i = 0; i < 8; ++i) out[std::size_t(i)] = uint8_t(significand >> (8 * i));
  const uint16_t top = uint16_t(biased | (negative ? 0x8000 : 0));
  out[8] = uint8_t(top);
  out[9] = uint8_t(top >> 8);
  return out;
}

double ExtendedToDouble(const Extended80& bytes) {
  uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[std::size_t(i)];
  const uint16_t top = uint16_t(bytes[8] | (bytes[9] << 8));
  const bool negative = (top & 0x8000) != 0;
  const int biased = top & 0x7FFF;
  if (biased == 0x7FFF) {
    const uint64_t payload = (significand & ~kIntegerBit) >> 11;
    if ((significand & ~kIntegerBit) == 0) return FromBits(negative, uint64_t(0x7FF) << 52);
    // Quiet, and never mistaken for an infinity.
    return FromBits(negative, (uint64_t(0x7FF) << 52) | (uint64_t(1) << 51) | payload);
  }
  if (significand == 0) return FromBits(negative, 0);
  // Normals, denormals and unnormals alike: significand * 2^(e - bias - 63)
  // with the denormal exponent 1; then the top bit is made the leading one.
  const int lead = std::countl_zero(significand);
  significand <<= lead;
  const int exponent = (biased == 0 ? 1 : biased) - kExtendedBias - lead;
  if (exponent > kDoubleBias) return FromBits(negative, uint64_t(0x7FF) << 52);
  if (exponent >= 1 - kDoubleBias) {
    uint64_t rounded = RoundShiftRight(significand, 11);
    int e = exponent;
    if (rounded >> 53) {
      rounded >>= 1;
      ++e;
    }
    if (e > kDoubleBias) return FromBits(negative, uint64_t(0x7FF) << 52);
    return FromBits(negative, (uint64_t(e + kDoubleBias) << 52) | (rounded & kDoubleFraction));
  }
  // Below the smallest normal: the units of 2^-1074, where a carry into bit
  // 52 gives the smallest normal number by itself.
  const int shift = 11 + (1 - kDoubleBias - exponent);
  return FromBits(negative, RoundShiftRight(significand, shift));
}

}  // namespace kbo
