// The module matrix of a QR symbol: function patterns, format and version
// information, data placement under one of the eight data masks, and the
// choice of the mask by penalty scores.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "barcode/twod/kboQRBitArray.h"
#include "barcode/twod/kboQRVersion.h"

namespace kbo::qr {

// Cells 0 (light), 1 (dark) or empty (read back as -1).
class TByteMatrix {
 public:
  static constexpr uint8_t Empty = 255;
  TByteMatrix(int width, int height) : FWidth(width), FHeight(height), FCells(size_t(width) * height, 0) {}
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Get(int x, int y) const {
    const uint8_t v = FCells[size_t(y) * FWidth + x];
    return v == Empty ? -1 : v;
  }
  void Set(int x, int y, int value) { FCells[size_t(y) * FWidth + x] = static_cast<uint8_t>(value); }
  void Clear(uint8_t value) { std::fill(FCells.begin(), FCells.end(), value); }
  const uint8_t* Row(int y) const { return FCells.data() + size_t(y) * FWidth; }

 private:
  int FWidth;
  int FHeight;
  std::vector<uint8_t> FCells;
};

// Whether data mask Mask (0-7) inverts the module at column X, row Y.
bool DataMaskBit(int mask, int x, int y);

// The penalty scores of a built matrix (the whole matrix, function patterns
// included): runs, 2 x 2 blocks, finder-like patterns, dark proportion.
int PenaltyRule1(const TByteMatrix& m);
int PenaltyRule2(const TByteMatrix& m);
int PenaltyRule3(const TByteMatrix& m);
int PenaltyRule4(const TByteMatrix& m);
int MaskPenalty(const TByteMatrix& m);

// The 15 format bits of Level and Mask, BCH-coded and masked with 0x5412.
int FormatInfoBits(const TErrorCorrectionLevel& level, int mask);
// The 18 version bits of Version (7 and above), BCH-coded.
int VersionInfoBits(int version);

// Builds the matrix of the final codewords Bits for Level, Version and Mask
// into Matrix (of the version's side). False when a check failed: a
// function-pattern cell already taken or a data bit count that differs from
// the codeword bits.
bool BuildMatrix(const TBitArray& bits, const TErrorCorrectionLevel& level, int version, int mask,
                 TByteMatrix& matrix);

// The mask of lowest penalty (the lower number on a tie); Matrix receives
// the trial placements.
int ChooseMask(const TBitArray& bits, const TErrorCorrectionLevel& level, int version, TByteMatrix& matrix);

}  // namespace kbo::qr
