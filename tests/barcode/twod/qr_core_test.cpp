// The pieces under the QR encoder: the version table, the bit buffer,
// Reed-Solomon codes and interleaving, the matrix with its patterns, format
// and version information, and the mask choice.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "barcode/twod/kboQRBitArray.h"
#include "barcode/twod/kboQRErrorCorrection.h"
#include "barcode/twod/kboQRMatrix.h"
#include "barcode/twod/kboQRVersion.h"

using namespace kbo::qr;

namespace {

// Ordinals run in order of strength, L to H. They are not the two-bit level values of the format
// information, where M is 00 and L is 01.
const TErrorCorrectionLevel L = LevelOfOrdinal(0), M = LevelOfOrdinal(1), Q = LevelOfOrdinal(2),
                            H = LevelOfOrdinal(3);

// A buffer of the given bytes.
TBitArray BitsOf(const std::vector<int>& bytes) {
  // Each value takes exactly 8 bits, most significant first, so the buffer always ends on a byte
  // boundary.
  TBitArray bits;
  for (int b : bytes) bits.AppendBits(static_cast<uint32_t>(b), 8);
  return bits;
}

std::vector<int> BytesOf(const TBitArray& bits) {
  // SizeInBytes rounds up, so a partly filled last byte comes back with zeros in its low bits: 9
  // bits give two bytes. The result is widened to int to compare directly with the int lists of
  // the tests.
  std::vector<uint8_t> raw(bits.SizeInBytes());
  bits.ToBytes(0, raw.data(), 0, bits.SizeInBytes());
  return {raw.begin(), raw.end()};
}

// Bytes 0, 1, 2 ... Count - 1.
std::vector<int> Counting(int count) {
  std::vector<int> v(count);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

TEST(QRVersion, EveryLevelSharesTheVersionsCodewordsAndTheMatrixHoldsThemExactly) {
  for (int v = 1; v <= 40; ++v) {
    const TVersion& version = TVersion::Get(v);
    ASSERT_EQ(version.Number(), v);
    for (int level = 0; level < 4; ++level) {
      const TECBlocks& b = version.ECBlocksFor(LevelOfOrdinal(level));
      // Both block groups must add up to the same total at all four levels, as the level only
      // shifts the split between data and error correction. For 5-Q that is 2 * (15 + 18) + 2 *
      // (16 + 18) = 134. A version with one block size has a count of 0 in one group, which then
      // adds nothing.
      const int total = b.Groups[0].Count * (b.Groups[0].DataCodewords + b.ECCodewordsPerBlock) +
                        b.Groups[1].Count * (b.Groups[1].DataCodewords + b.ECCodewordsPerBlock);
      EXPECT_EQ(total, version.TotalCodewords()) << "version " << v << " level " << level;
      EXPECT_EQ(b.DataCodewords(), version.DataCodewords(LevelOfOrdinal(level))) << "version " << v;
    }
    // The free cells take every codeword bit and fewer than 8 bits more.
    TByteMatrix m(version.Dimension(), version.Dimension());
    // BuildMatrix reports whether all bits found a cell. The exact codeword count must fit and one
    // codeword more must not, which pins the number of free cells from both sides.
    EXPECT_TRUE(BuildMatrix(BitsOf(std::vector<int>(version.TotalCodewords(), 0)), L, v, 0, m)) << v;
    EXPECT_FALSE(BuildMatrix(BitsOf(std::vector<int>(version.TotalCodewords() + 1, 0)), L, v, 0, m)) << v;
  }
}

// Spot checks at the ends of the table and on an entry with two block sizes; the loop over all
// versions only proves that the sums agree. The side is 17 + 4 * version modules, so version 40
// has 177.
TEST(QRVersion, TableEntries) {
  const TECBlocks& v1L = TVersion::Get(1).ECBlocksFor(L);
  EXPECT_EQ(v1L.ECCodewordsPerBlock, 7);
  EXPECT_EQ(v1L.NumBlocks(), 1);
  EXPECT_EQ(v1L.DataCodewords(), 19);
  EXPECT_EQ(TVersion::Get(1).TotalCodewords(), 26);
  const TECBlocks& v5Q = TVersion::Get(5).ECBlocksFor(Q);
  EXPECT_EQ(v5Q.ECCodewordsPerBlock, 18);
  EXPECT_EQ(v5Q.Groups[0].Count, 2);
  EXPECT_EQ(v5Q.Groups[0].DataCodewords, 15);
  EXPECT_EQ(v5Q.Groups[1].Count, 2);
  EXPECT_EQ(v5Q.Groups[1].DataCodewords, 16);
  const TECBlocks& v40H = TVersion::Get(40).ECBlocksFor(H);
  EXPECT_EQ(v40H.ECCodewordsPerBlock, 30);
  EXPECT_EQ(v40H.Groups[0].Count, 20);
  EXPECT_EQ(v40H.Groups[1].Count, 61);
  const auto centres = TVersion::Get(40).AlignmentCentres();
  EXPECT_EQ(std::vector<int>(centres.begin(), centres.end()),
            (std::vector<int>{6, 30, 58, 86, 114, 142, 170}));
  EXPECT_TRUE(TVersion::Get(1).AlignmentCentres().empty());
  EXPECT_EQ(TVersion::Get(40).Dimension(), 177);
}

TEST(QRBitArray, AppendsMostSignificantFirstAndCountsBytes) {
  TBitArray bits;
  // 5 in four bits is 0101, so the leading zero has to be stored too.
  bits.AppendBits(5, 4);
  EXPECT_EQ(bits.Size(), 4);
  EXPECT_EQ((std::vector<bool>{bits.Get(0), bits.Get(1), bits.Get(2), bits.Get(3)}),
            (std::vector<bool>{false, true, false, true}));
  // Five ones after 0101 give 0101 1111 1: the first byte is 0x5F, and the ninth bit lands at the
  // top of the second byte as 0x80.
  for (int i = 0; i < 5; ++i) bits.AppendBit(true);
  EXPECT_EQ(bits.Size(), 9);
  EXPECT_EQ(bits.SizeInBytes(), 2);
  EXPECT_EQ(BytesOf(bits), (std::vector<int>{0x5F, 0x80}));
  TBitArray more;
  // 32 bits is the full width of the value. Appending the other array then adds its 9 real bits
  // and not its 2 padded bytes, hence 41 bits and not 48.
  more.AppendBits(0xABCDEF01u, 32);
  more.AppendBitArray(bits);
  EXPECT_EQ(more.Size(), 41);
  EXPECT_EQ(BytesOf(more), (std::vector<int>{0xAB, 0xCD, 0xEF, 0x01, 0x5F, 0x80}));
  more.Clear();
  EXPECT_EQ(more.Size(), 0);
}

// Version 1-M has 26 codewords, 10 of them error correction, which leaves the 16 data bytes here.
// The message ends with 0x80; the alternating 0xEC and 0x11 after it are the standard's padding.
TEST(QRErrorCorrection, ComputesTheCodewordsOfTheStandardsExample) {
  // "01234567" at version 1-M.
  const std::vector<uint8_t> data{0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                  0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const std::vector<uint8_t> ec = TReedSolomonEncoder(10).Encode(data.data(), int(data.size()));
  EXPECT_EQ(ec, (std::vector<uint8_t>{0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55}));
  // Zero data leaves a zero remainder: every place is a leading zero.
  const std::vector<uint8_t> zeros(5, 0);
  EXPECT_EQ(TReedSolomonEncoder(7).Encode(zeros.data(), 5), std::vector<uint8_t>(7, 0));
  // The generator of degree 2 is (x - 1)(x - 2) = x^2 + 3x + 2.
  EXPECT_EQ(TReedSolomonEncoder(2).Generator(), (std::vector<int>{1, 3, 2}));
}

TEST(QRErrorCorrection, OneBlockIsDataThenErrorCorrection) {
  TBitArray out;
  // The numbers are total codewords, data codewords and blocks, here those of version 1-L. Error
  // correction gets the remaining 26 - 19 = 7 bytes, and with a single block interleaving leaves
  // the order unchanged.
  ASSERT_TRUE(InterleaveWithECBytes(BitsOf(Counting(19)), 26, 19, 1, out));
  const std::vector<int> bytes = BytesOf(out);
  ASSERT_EQ(bytes.size(), 26u);
  EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 19), Counting(19));
  std::vector<uint8_t> counting(19);
  std::iota(counting.begin(), counting.end(), 0);
  const std::vector<uint8_t> ec = TReedSolomonEncoder(7).Encode(counting.data(), 19);
  EXPECT_EQ(std::vector<int>(bytes.begin() + 19, bytes.end()), std::vector<int>(ec.begin(), ec.end()));
}

TEST(QRErrorCorrection, InterleavesBlocksOfTwoSizes) {
  // Version 5-Q: blocks of 15, 15, 16 and 16 data codewords, 18 EC each.
  TBitArray out;
  ASSERT_TRUE(InterleaveWithECBytes(BitsOf(Counting(62)), 134, 62, 4, out));
  const std::vector<int> bytes = BytesOf(out);
  ASSERT_EQ(bytes.size(), 134u);
  std::vector<int> expected;
  // The blocks start at bytes 0, 15, 30 and 46, the shorter ones first. Each round takes one byte
  // from each block. After 15 rounds the short blocks are used up, so the last round has only 45
  // and 61, the final bytes of the two long blocks.
  for (int i = 0; i < 15; ++i) expected.insert(expected.end(), {i, 15 + i, 30 + i, 46 + i});
  expected.insert(expected.end(), {45, 61});
  EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 62), expected);
  std::vector<uint8_t> block3(16);
  std::iota(block3.begin(), block3.end(), 46);
  const std::vector<uint8_t> ec3 = TReedSolomonEncoder(18).Encode(block3.data(), 16);
  // Error correction starts after the 62 data bytes and is interleaved too, with 18 bytes for
  // every block. Byte i of block 3 is at 62 + 4 * i + 3, so its last one, at 133, ends the stream.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(bytes[62 + 4 * i + 3], ec3[i]) << i;
}

TEST(QRErrorCorrection, RefusesDataOfTheWrongLength) {
  TBitArray out;
  // One byte too few and one too many are both refused, and the first refusal must leave the
  // output empty.
  EXPECT_FALSE(InterleaveWithECBytes(BitsOf(Counting(18)), 26, 19, 1, out));
  EXPECT_EQ(out.Size(), 0);
  EXPECT_FALSE(InterleaveWithECBytes(BitsOf(Counting(20)), 26, 19, 1, out));
  // Blocks count from 0. 62 data codewords over 4 blocks give 15 each with 2 left over, which go
  // to the last two blocks, so indexes 1 and 3 lie on either side of the split.
  EXPECT_EQ(BlockSize(134, 62, 4, 3).Data, 16);
  EXPECT_EQ(BlockSize(134, 62, 4, 1).Data, 15);
  EXPECT_EQ(BlockSize(134, 62, 4, 1).EC, 18);
}

TEST(QRMatrix, FormatAndVersionInformation) {
  EXPECT_EQ(FormatInfoBits(L, 0), 0x77C4);
  // The standard XORs the format word with 0x5412. Level M with mask 0 has only zero bits before
  // that, so the result is the XOR pattern itself.
  EXPECT_EQ(FormatInfoBits(M, 0), 0x5412);
  EXPECT_EQ(FormatInfoBits(Q, 0), 0x355F);
  EXPECT_EQ(FormatInfoBits(H, 0), 0x1689);
  EXPECT_EQ(FormatInfoBits(H, 7), 0x083B);
  // The top 6 of the 18 bits are the version number: 0x07C94 >> 12 is 7 and 0x28C69 >> 12 is 40.
  EXPECT_EQ(VersionInfoBits(7), 0x07C94);
  EXPECT_EQ(VersionInfoBits(40), 0x28C69);

  // Version 1: the format bits at their cells and their copies.
  TByteMatrix m(21, 21);
  ASSERT_TRUE(BuildMatrix(BitsOf(std::vector<int>(26, 0)), M, 1, 5, m));
  const int bits = FormatInfoBits(M, 5);
  // Cells are column, row, listed from the lowest format bit up. The path turns at (8, 8) and
  // skips (8, 6) and (6, 8), which belong to the timing patterns.
  const int cells[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                            {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
  for (int i = 0; i < 15; ++i) {
    const int bit = (bits >> i) & 1;
    EXPECT_EQ(m.Get(cells[i][0], cells[i][1]), bit) << i;
    if (i < 8) {
      // The copy is split: bits 0 to 7 run leftwards along row 8 from column 20 to 13, and bits 8
      // to 14 run down column 8 from row 14 to 20. That leaves row 13 free for the dark module.
      EXPECT_EQ(m.Get(20 - i, 8), bit) << i;
    } else {
      EXPECT_EQ(m.Get(8, 6 + i), bit) << i;
    }
  }
  EXPECT_EQ(m.Get(8, 13), 1);  // the dark module

  // Version 7: two mirrored 6 x 3 blocks of version bits.
  TByteMatrix m7(45, 45);
  ASSERT_TRUE(BuildMatrix(BitsOf(std::vector<int>(TVersion::Get(7).TotalCodewords(), 0)), L, 7, 0, m7));
  int v = VersionInfoBits(7);
  for (int i = 0; i < 6; ++i) {
    // v is shifted after every cell and is not reset between rows, so the 6 x 3 cells use up all
    // 18 bits, lowest first. The blocks begin at 34 = 45 - 11, just before the separators of the
    // far finders.
    for (int j = 0; j < 3; ++j, v >>= 1) {
      EXPECT_EQ(m7.Get(i, 34 + j), v & 1);
      EXPECT_EQ(m7.Get(34 + j, i), v & 1);
    }
  }
}

TEST(QRMatrix, PlacesFindersTimingAndTheAlignmentPatternsOutsideTheFinders) {
  TByteMatrix m(45, 45);
  ASSERT_TRUE(BuildMatrix(BitsOf(std::vector<int>(TVersion::Get(7).TotalCodewords(), 0)), L, 7, 0, m));
  // Centres 6, 22, 38: six of the nine pairs lie outside the finders.
  const int placed[6][2] = {{6, 22}, {22, 6}, {22, 22}, {22, 38}, {38, 22}, {38, 38}};
  for (const auto& c : placed) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        // The larger of the two distances numbers the square rings: 0 is the dark centre, 1 the
        // light ring, 2 the dark border. Patterns centred on row or column 6 also cover timing
        // modules, whose alternation agrees with these rings.
        const int ring = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(m.Get(c[0] + dx, c[1] + dy), ring == 1 ? 0 : 1) << c[0] << "," << c[1];
      }
    }
  }
  // The finders' rings and their light separators.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(m.Get(i, 0), 1);
    EXPECT_EQ(m.Get(44 - i, 6), 1);
    EXPECT_EQ(m.Get(0, 44 - i), 1);
    EXPECT_EQ(m.Get(7, i), 0);
  }
  EXPECT_EQ(m.Get(1, 1), 0);
  EXPECT_EQ(m.Get(3, 3), 1);
  // Modules 8 to 36 lie between the separators at 7 and 37. Dark falls on even coordinates, also
  // where the line crosses an alignment pattern.
  for (int i = 8; i < 37; ++i) {
    EXPECT_EQ(m.Get(i, 6), i % 2 == 0 ? 1 : 0) << i;
    EXPECT_EQ(m.Get(6, i), i % 2 == 0 ? 1 : 0) << i;
  }
}

TEST(QRMatrix, MaskConditions) {
  // Row 3, column 4 under each mask.
  const bool expected[8] = {false, false, false, false, true, true, true, false};
  // The arguments are mask, column, row. The cell is chosen so that swapping them shows: mask 4
  // gives 3 / 2 + 4 / 3 = 2, which is even and so true, while the swapped 4 / 2 + 3 / 3 = 3 would
  // be false.
  for (int mask = 0; mask < 8; ++mask) EXPECT_EQ(DataMaskBit(mask, 4, 3), expected[mask]) << mask;
  EXPECT_TRUE(DataMaskBit(0, 0, 0));
  EXPECT_TRUE(DataMaskBit(3, 1, 2));
  EXPECT_TRUE(DataMaskBit(7, 1, 0) == false);
}

TEST(QRMatrix, DarkProportionPenalty) {
  // With 100 modules the dark count is the percentage. Each full step of 5 away from 50 costs 10,
  // rounded down: 54 costs nothing, 61 is 11 away, two full steps, and costs 20.
  struct Case {
    int Dark;
    int Penalty;
  } cases[] = {{50, 0}, {54, 0}, {55, 10}, {61, 20}, {45, 10}, {0, 100}};
  for (const Case& c : cases) {
    TByteMatrix m(10, 10);
    for (int i = 0; i < c.Dark; ++i) m.Set(i % 10, i / 10, 1);
    EXPECT_EQ(PenaltyRule4(m), c.Penalty) << c.Dark;
  }
}

TEST(QRMatrix, RunBlockAndFinderPenalties) {
  // One dark row of 7 in a light 7 x 7 matrix: rows: 6 light runs of 7 and one
  // dark run of 7 (5 each); columns: none reach 5.
  TByteMatrix m(7, 7);
  for (int x = 0; x < 7; ++x) m.Set(x, 3, 1);
  // A run of 5 costs 3 and each further module 1, so a run of 7 costs 3 + 2 = 5. The columns are
  // cut into 3 light, 1 dark and 3 light.
  EXPECT_EQ(PenaltyRule1(m), 7 * 5);
  // 2 x 2 blocks: 6 x 6 positions, minus the 12 that touch the dark row.
  EXPECT_EQ(PenaltyRule2(m), 3 * (36 - 12));
  // A finder-like run with four light modules after it.
  TByteMatrix f(11, 1);
  const int run[7] = {1, 0, 1, 1, 1, 0, 1};
  for (int x = 0; x < 7; ++x) f.Set(x, 0, run[x]);
  EXPECT_EQ(PenaltyRule3(f), 40);
  // The same run without room on either side counts nothing, and a column
  // counts like a row.
  TByteMatrix column(1, 11);
  for (int y = 0; y < 7; ++y) column.Set(0, y, run[y]);
  EXPECT_EQ(PenaltyRule3(column), 40);
  TByteMatrix g(7, 1);
  for (int x = 0; x < 7; ++x) g.Set(x, 0, run[x]);
  // The area beyond the edge does not count as light; the four light modules must lie inside the
  // matrix.
  EXPECT_EQ(PenaltyRule3(g), 0);
}

// The rules as plainly as they are stated, module by module.
int PlainRule1(const TByteMatrix& m) {
  int penalty = 0;
  for (int horizontal = 0; horizontal < 2; ++horizontal) {
    for (int i = 0; i < m.Width(); ++i) {
      int run = 0, prev = -1;
      // The loop goes one step past the end. The -2 read there and the initial -1 equal no module
      // value, so the first module always opens a run and the last run is always closed and
      // scored. Width serves for both directions, so the matrix must be square.
      for (int j = 0; j <= m.Width(); ++j) {
        const int v = j == m.Width() ? -2 : horizontal ? m.Get(j, i) : m.Get(i, j);
        if (v == prev) {
          ++run;
          continue;
        }
        if (run >= 5) penalty += 3 + (run - 5);
        run = 1;
        prev = v;
      }
    }
  }
  return penalty;
}

int PlainRule3(const TByteMatrix& m) {
  const int n = m.Width();
  const int finder[7] = {1, 0, 1, 1, 1, 0, 1};
  int penalty = 0;
  for (int horizontal = 0; horizontal < 2; ++horizontal) {
    for (int i = 0; i < n; ++i) {
      auto at = [&](int p) { return horizontal ? m.Get(p, i) : m.Get(i, p); };
      auto light = [&](int from) {
        // Four modules that do not all lie inside the matrix are no light zone; this check also
        // keeps at() within bounds.
        if (from < 0 || from + 4 > n) return false;
        for (int k = from; k < from + 4; ++k) {
          if (at(k) != 0) return false;
        }
        return true;
      };
      for (int p = 0; p + 6 < n; ++p) {
        bool match = true;
        for (int k = 0; k < 7; ++k) match = match && at(p + k) == finder[k];
        // The "or" scores a pattern once even when both sides are light.
        if (match && (light(p + 7) || light(p - 4))) penalty += 40;
      }
    }
  }
  return penalty;
}

TEST(QRMatrix, PenaltiesOfWholeSymbolsMatchThePlainRules) {
  for (int v : {1, 2, 10, 40}) {
    const TVersion& version = TVersion::Get(v);
    std::vector<int> data(version.TotalCodewords());
    // A fixed, uneven byte sequence gives the same symbols on every run, with varied runs for the
    // two implementations to agree on.
    for (size_t i = 0; i < data.size(); ++i) data[i] = int((i * 37 + i / 7) % 256);
    for (int mask = 0; mask < 8; ++mask) {
      TByteMatrix m(version.Dimension(), version.Dimension());
      BuildMatrix(BitsOf(data), H, v, mask, m);
      EXPECT_EQ(PenaltyRule1(m), PlainRule1(m)) << v << " mask " << mask;
      EXPECT_EQ(PenaltyRule3(m), PlainRule3(m)) << v << " mask " << mask;
    }
  }
  // Light modules on both sides count a pattern once.
  TByteMatrix both(15, 15);
  const int run[7] = {1, 0, 1, 1, 1, 0, 1};
  for (int x = 0; x < 7; ++x) both.Set(4 + x, 0, run[x]);
  EXPECT_EQ(PenaltyRule3(both), 40);
  EXPECT_EQ(PlainRule3(both), 40);
}

TEST(QRMatrix, ChoosesTheFirstMaskOfLowestPenalty) {
  for (int v : {1, 7, 21}) {
    const TVersion& version = TVersion::Get(v);
    const TBitArray bits = BitsOf(Counting(version.TotalCodewords()));
    std::vector<int> penalties;
    for (int mask = 0; mask < 8; ++mask) {
      TByteMatrix m(version.Dimension(), version.Dimension());
      ASSERT_TRUE(BuildMatrix(bits, Q, v, mask, m));
      penalties.push_back(MaskPenalty(m));
    }
    TByteMatrix trial(version.Dimension(), version.Dimension());
    const int chosen = ChooseMask(bits, Q, v, trial);
    // min_element returns the first of equal minima, so on a tie the lowest mask number must win.
    EXPECT_EQ(chosen, std::min_element(penalties.begin(), penalties.end()) - penalties.begin()) << v;
  }
}

}  // namespace
