/*
 * Computes the Reed-Solomon codewords of a symbol and merges them with the data into the final
 * sequence. InterleaveWithECBytes drives it: BlockSize cuts the data, one TReedSolomonEncoder
 * serves all blocks, and the codewords are then taken from the blocks in turn. The arithmetic
 * rests on the tables of the shared TGenericGF field, in which adding and subtracting are both
 * XOR.
 */
#include "barcode/twod/kboQRErrorCorrection.h"

#include <algorithm>

namespace kbo::qr {

TGenericGF::TGenericGF() {
  int x = 1;
  for (int i = 0; i < 255; ++i) {
    FExp[i] = FExp[i + 255] = static_cast<uint8_t>(x);
    FLog[x] = i;
    x <<= 1;
    // Doubling that leaves the byte range is reduced: 128 becomes 256, and 256 ^ 0x11D is 29.
    // FLog[0] is never set here, as zero has no logarithm.
    if (x >= 256) x ^= 0x11D;
  }
  FExp[510] = FExp[0];
  FExp[511] = FExp[1];
}

const TGenericGF& TGenericGF::QRField() {
  static const TGenericGF field;
  return field;
}

TReedSolomonEncoder::TReedSolomonEncoder(int ecCount) : FGenerator{1} {
  const TGenericGF& gf = TGenericGF::QRField();
  // The product of (x - alpha^i) for i = 0 .. ECCount - 1.
  for (int i = 0; i < ecCount; ++i) {
    const int root = gf.Exp(i);
    FGenerator.push_back(0);
    // Going downwards reads each lower coefficient before it changes. For two codewords, {1}
    // becomes {1, 1} and then {1, 3, 2}.
    for (size_t j = FGenerator.size() - 1; j > 0; --j) FGenerator[j] ^= gf.Multiply(FGenerator[j - 1], root);
  }
}

std::vector<uint8_t> TReedSolomonEncoder::Encode(const uint8_t* data, int count) const {
  const int n = static_cast<int>(FGenerator.size()) - 1;
  std::vector<uint8_t> rem(n, 0);
  if (n <= 0 || count <= 0) return rem;
  const TGenericGF& gf = TGenericGF::QRField();
  int logGen[256];
  // -1 marks a zero coefficient, which has no logarithm and adds nothing.
  for (int j = 1; j <= n; ++j) logGen[j] = FGenerator[j] == 0 ? -1 : gf.Log(FGenerator[j]);
  // Long division as a shift register: the remainder after each data byte.
  for (int i = 0; i < count; ++i) {
    const int factor = data[i] ^ rem[0];
    std::move(rem.begin() + 1, rem.end(), rem.begin());
    rem[n - 1] = 0;
    // A zero factor has no logarithm either; the shift alone completes the step.
    if (factor == 0) continue;
    const int logFactor = gf.Log(factor);
    for (int j = 0; j < n; ++j) {
      if (logGen[j + 1] >= 0) rem[j] ^= gf.Exp(logGen[j + 1] + logFactor);
    }
  }
  return rem;
}

// The last blocks take one data codeword more: 134 codewords, 62 of them data, in 4 blocks give
// 15, 15, 16 and 16 data codewords with 18 for correction each.
TBlockSize BlockSize(int totalCodewords, int dataCodewords, int numBlocks, int blockId) {
  const int longBlocks = totalCodewords % numBlocks;
  const int shortBlocks = numBlocks - longBlocks;
  const int shortTotal = totalCodewords / numBlocks;
  const int shortData = dataCodewords / numBlocks;
  const int ec = shortTotal - shortData;
  return {blockId < shortBlocks ? shortData : shortData + 1, ec};
}

bool InterleaveWithECBytes(const TBitArray& data, int totalCodewords, int dataCodewords, int numBlocks,
                           TBitArray& out) {
  out.Clear();
  if (numBlocks <= 0 || data.SizeInBytes() != dataCodewords || data.Size() != 8 * dataCodewords) return false;
  std::vector<uint8_t> bytes(dataCodewords);
  data.ToBytes(0, bytes.data(), 0, dataCodewords);
  // Every block has the same number of error-correction codewords.
  const TReedSolomonEncoder rs(BlockSize(totalCodewords, dataCodewords, numBlocks, 0).EC);
  struct TBlockPair {
    const uint8_t* Data;
    int DataCount;
    std::vector<uint8_t> EC;
  };
  std::vector<TBlockPair> blocks;
  blocks.reserve(numBlocks);
  int offset = 0, maxData = 0, maxEC = 0;
  for (int k = 0; k < numBlocks; ++k) {
    const TBlockSize size = BlockSize(totalCodewords, dataCodewords, numBlocks, k);
    // Tested before Encode reads the block, so that it stays inside the buffer.
    if (offset + size.Data > dataCodewords) return false;
    // The blocks point into bytes, which must not be resized while they are in use.
    blocks.push_back({bytes.data() + offset, size.Data, rs.Encode(bytes.data() + offset, size.Data)});
    offset += size.Data;
    maxData = std::max(maxData, size.Data);
    maxEC = std::max(maxEC, size.EC);
  }
  if (offset != dataCodewords) return false;
  for (int i = 0; i < maxData; ++i) {
    for (const TBlockPair& b : blocks) {
      // Short blocks have run out in the last round, where only the long ones still give a
      // codeword.
      if (i < b.DataCount) out.AppendBits(b.Data[i], 8);
    }
  }
  for (int i = 0; i < maxEC; ++i) {
    for (const TBlockPair& b : blocks) {
      if (i < static_cast<int>(b.EC.size())) out.AppendBits(b.EC[i], 8);
    }
  }
  return out.SizeInBytes() == totalCodewords;
}

}  // namespace kbo::qr
