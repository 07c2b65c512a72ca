// Reed-Solomon error correction of QR symbols over GF(256) with the primitive
// polynomial 0x11D, and the split of the data codewords into blocks with the
// interleaving of data and error-correction codewords.
#pragma once

#include <cstdint>
#include <vector>

#include "barcode/twod/kboQRBitArray.h"

namespace kbo::qr {

// GF(256): the exponent and logarithm tables, built once for the program.
class TGenericGF {
 public:
  static const TGenericGF& QRField();
  // Alpha to the power A (any A >= 0).
  int Exp(int a) const { return FExp[a % 255]; }
  // The logarithm of a non-zero A.
  int Log(int a) const { return FLog[a]; }
  int Multiply(int a, int b) const { return a == 0 || b == 0 ? 0 : FExp[FLog[a] + FLog[b]]; }

 private:
  TGenericGF();
  // Twice the period, so that a sum of two logarithms needs no reduction.
  uint8_t FExp[512] = {};
  int FLog[256] = {};
};

// The encoder for one number of error-correction codewords.
class TReedSolomonEncoder {
 public:
  explicit TReedSolomonEncoder(int ecCount);
  // The ECCount error-correction codewords of Data: the remainder of
  // Data(x) * x^ECCount divided by the generator polynomial, leading zeros kept.
  std::vector<uint8_t> Encode(const uint8_t* data, int count) const;
  // The generator's coefficients, highest degree first; the first is 1.
  const std::vector<int>& Generator() const { return FGenerator; }

 private:
  std::vector<int> FGenerator;
};

// The sizes of block BlockId of a symbol with TotalCodewords in NumBlocks
// blocks, DataCodewords of them data.
struct TBlockSize {
  int Data = 0;
  int EC = 0;
};
TBlockSize BlockSize(int totalCodewords, int dataCodewords, int numBlocks, int blockId);

// The final codeword sequence: the data codewords of Data cut into blocks,
// each followed by its error correction, interleaved. False when Data does not
// hold exactly DataCodewords bytes (Out is then empty).
bool InterleaveWithECBytes(const TBitArray& data, int totalCodewords, int dataCodewords, int numBlocks,
                           TBitArray& out);

}  // namespace kbo::qr
