// A growable buffer of bits, the data and codewords of a QR symbol on their
// way to the matrix. Bit I lives in word I / 32 at bit I % 32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kbo::qr {

class TBitArray {
 public:
  int Size() const { return FSize; }
  int SizeInBytes() const { return (FSize + 7) / 8; }
  bool Get(int i) const { return (FWords[i >> 5] >> (i & 31)) & 1; }
  void AppendBit(bool bit);
  // The low NumBits bits of Value, the most significant of them first.
  void AppendBits(uint32_t value, int numBits);
  void AppendBitArray(const TBitArray& other);
  // NumBytes bytes into Out at Offset, from bit BitOffset on, each byte's
  // first bit its most significant.
  void ToBytes(int bitOffset, uint8_t* out, int offset, int numBytes) const;
  void Clear() {
    FSize = 0;
    FWords.clear();
  }

 private:
  void EnsureCapacity(int bits);

  int FSize = 0;
  std::vector<uint32_t> FWords;
};

}  // namespace kbo::qr
