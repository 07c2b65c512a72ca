/*
 * Appends bits to a zero-filled word buffer and packs a range of it back into bytes; storage grows
 * before a bit is written, and only one bits are stored.
 */
#include "barcode/twod/kboQRBitArray.h"

namespace kbo::qr {

void TBitArray::EnsureCapacity(int bits) {
  // Doubling the need keeps repeated appends cheap. New words must be 0, since appending a zero
  // bit merely moves the size on.
  const size_t words = (static_cast<size_t>(bits) + 31) / 32;
  if (words > FWords.size()) FWords.resize(words * 2, 0);
}

void TBitArray::AppendBit(bool bit) {
  EnsureCapacity(FSize + 1);
  if (bit) FWords[FSize >> 5] |= 1u << (FSize & 31);
  ++FSize;
}

void TBitArray::AppendBits(uint32_t value, int numBits) {
  if (numBits <= 0) return;
  if (numBits > 32) numBits = 32;
  EnsureCapacity(FSize + numBits);
  for (int i = numBits - 1; i >= 0; --i) {
    if ((value >> i) & 1) FWords[FSize >> 5] |= 1u << (FSize & 31);
    ++FSize;
  }
}

void TBitArray::AppendBitArray(const TBitArray& other) {
  EnsureCapacity(FSize + other.FSize);
  for (int i = 0; i < other.FSize; ++i) AppendBit(other.Get(i));
}

void TBitArray::ToBytes(int bitOffset, uint8_t* out, int offset, int numBytes) const {
  for (int i = 0; i < numBytes; ++i) {
    int byte = 0;
    for (int j = 0; j < 8; ++j, ++bitOffset) {
      // Positions past the end read as zeros, so a partial last byte is filled up: the bits 101
      // give 0xA0.
      if (bitOffset < FSize && Get(bitOffset)) byte |= 1 << (7 - j);
    }
    out[offset + i] = static_cast<uint8_t>(byte);
  }
}

}  // namespace kbo::qr
