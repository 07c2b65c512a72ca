// QR versions 1-40: the error-correction block structure of each version at
// each level and the centres of its alignment patterns. The table is fixed
// data; a version is looked up, never built.
#pragma once

#include <span>

namespace kbo::qr {

// An error-correction level: its two format-information bits (L 1, M 0, Q 3,
// H 2) and its ordinal (L 0, M 1, Q 2, H 3), which picks its entry in a version.
struct TErrorCorrectionLevel {
  int FormatBits = 1;
  int Ordinal = 0;
};
// The level of ordinal 0-3 (L, M, Q, H).
TErrorCorrectionLevel LevelOfOrdinal(int ordinal);

// One group of blocks of equal size.
struct TECB {
  int Count = 0;
  int DataCodewords = 0;
};

// The error-correction structure of one version at one level.
struct TECBlocks {
  int ECCodewordsPerBlock = 0;
  TECB Groups[2];

  int NumBlocks() const { return Groups[0].Count + Groups[1].Count; }
  int TotalECCodewords() const { return ECCodewordsPerBlock * NumBlocks(); }
  int DataCodewords() const {
    return Groups[0].Count * Groups[0].DataCodewords + Groups[1].Count * Groups[1].DataCodewords;
  }
};

class TVersion {
 public:
  static constexpr int MinNumber = 1;
  static constexpr int MaxNumber = 40;
  // Version Number, 1 to 40; anything else raises std::out_of_range.
  static const TVersion& Get(int number);

  int Number() const { return FNumber; }
  // The side in modules.
  int Dimension() const { return 17 + 4 * FNumber; }
  std::span<const int> AlignmentCentres() const { return {FCentres, static_cast<size_t>(FCentreCount)}; }
  const TECBlocks& ECBlocksFor(const TErrorCorrectionLevel& level) const { return FBlocks[level.Ordinal]; }
  // All codewords of the symbol, data and error correction.
  int TotalCodewords() const { return FTotalCodewords; }
  // The data codewords at Level.
  int DataCodewords(const TErrorCorrectionLevel& level) const {
    return FTotalCodewords - ECBlocksFor(level).TotalECCodewords();
  }

  // The blocks in the order L, M, Q, H.
  TVersion(int number, std::initializer_list<int> centres, const TECBlocks (&blocks)[4]);

 private:
  int FNumber;
  int FCentres[7] = {};
  int FCentreCount = 0;
  TECBlocks FBlocks[4];
  int FTotalCodewords = 0;
};

}  // namespace kbo::qr
