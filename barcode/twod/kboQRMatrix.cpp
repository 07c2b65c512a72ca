#include "barcode/twod/kboQRMatrix.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <type_traits>

namespace kbo::qr {

namespace {

// The bit length of V (0 for 0).
int BitLength(int v) {
  int n = 0;
  for (; v != 0; v >>= 1) ++n;
  return n;
}

// The BCH code of Value with generator Poly: the remainder of Value shifted
// by the generator's degree.
int BchCode(int value, int poly) {
  const int polyBits = BitLength(poly);
  value <<= polyBits - 1;
  while (BitLength(value) >= polyBits) value ^= poly << (BitLength(value) - polyBits);
  return value;
}

template <int Mask>
bool MaskBit(int x, int y) {
  const int i = y, j = x;
  switch (Mask) {
    case 0:
      return (i + j) % 2 == 0;
    case 1:
      return i % 2 == 0;
    case 2:
      return j % 3 == 0;
    case 3:
      return (i + j) % 3 == 0;
    case 4:
      return (i / 2 + j / 3) % 2 == 0;
    case 5:
      return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
      return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7:
      return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
    default:
      return false;
  }
}

// Calls F with Mask as a compile-time constant (-1 for no mask), so that the
// mask's condition is worked out without a switch per module.
template <class F>
auto WithMask(int mask, F f) {
  switch (mask) {
    case 0:
      return f(std::integral_constant<int, 0>{});
    case 1:
      return f(std::integral_constant<int, 1>{});
    case 2:
      return f(std::integral_constant<int, 2>{});
    case 3:
      return f(std::integral_constant<int, 3>{});
    case 4:
      return f(std::integral_constant<int, 4>{});
    case 5:
      return f(std::integral_constant<int, 5>{});
    case 6:
      return f(std::integral_constant<int, 6>{});
    case 7:
      return f(std::integral_constant<int, 7>{});
    default:
      return f(std::integral_constant<int, -1>{});
  }
}

// Function patterns go only into empty cells; a taken cell marks the build failed.
struct TFunctionWriter {
  TByteMatrix& M;
  bool Failed = false;

  void Put(int x, int y, int value) {
    if (M.Get(x, y) != -1) {
      Failed = true;
      return;
    }
    M.Set(x, y, value);
  }

  // A square ring pattern of Size (7 or 5) with its top-left at X, Y: dark
  // ring, light ring, dark centre.
  void RingPattern(int x0, int y0, int size) {
    for (int dy = 0; dy < size; ++dy) {
      for (int dx = 0; dx < size; ++dx) {
        const int ring = std::min(std::min(dx, dy), std::min(size - 1 - dx, size - 1 - dy));
        Put(x0 + dx, y0 + dy, ring == 1 ? 0 : 1);
      }
    }
  }

  void LightRun(int x, int y, int dx, int dy, int count) {
    for (int i = 0; i < count; ++i) Put(x + i * dx, y + i * dy, 0);
  }
};

// Everything but the format information and the data: finders, separators,
// the dark module, alignment and timing patterns, version information.
bool EmbedFixedPatterns(int version, TByteMatrix& m) {
  const int n = m.Width();
  TFunctionWriter w{m};
  m.Clear(TByteMatrix::Empty);
  w.RingPattern(0, 0, 7);
  w.RingPattern(n - 7, 0, 7);
  w.RingPattern(0, n - 7, 7);
  w.LightRun(0, 7, 1, 0, 8);
  w.LightRun(n - 8, 7, 1, 0, 8);
  w.LightRun(0, n - 8, 1, 0, 8);
  w.LightRun(7, 0, 0, 1, 7);
  w.LightRun(n - 8, 0, 0, 1, 7);
  w.LightRun(7, n - 7, 0, 1, 7);
  if (m.Get(8, n - 8) == 0) {
    w.Failed = true;
  } else {
    m.Set(8, n - 8, 1);
  }
  const auto centres = TVersion::Get(version).AlignmentCentres();
  for (int y : centres) {
    for (int x : centres) {
      // Centres inside a finder pattern are taken already.
      if (m.Get(x, y) == -1) w.RingPattern(x - 2, y - 2, 5);
    }
  }
  for (int i = 8; i < n - 8; ++i) {
    if (m.Get(i, 6) == -1) m.Set(i, 6, i % 2 == 0 ? 1 : 0);
    if (m.Get(6, i) == -1) m.Set(6, i, i % 2 == 0 ? 1 : 0);
  }
  if (version >= 7) {
    int bits = VersionInfoBits(version);
    for (int i = 0; i < 6; ++i) {
      for (int j = 0; j < 3; ++j, bits >>= 1) {
        m.Set(i, n - 11 + j, bits & 1);
        m.Set(n - 11 + j, i, bits & 1);
      }
    }
  }
  return !w.Failed;
}

void EmbedFormatInfo(const TErrorCorrectionLevel& level, int mask, TByteMatrix& m) {
  static constexpr int Cells[15][2] = {{8, 0}, {8, 1}, {8, 2}, {8, 3}, {8, 4}, {8, 5}, {8, 7}, {8, 8},
                                       {7, 8}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}};
  const int n = m.Width();
  const int bits = FormatInfoBits(level, mask);
  for (int i = 0; i < 15; ++i) {
    const int bit = (bits >> i) & 1;
    m.Set(Cells[i][0], Cells[i][1], bit);
    if (i < 8) {
      m.Set(n - 1 - i, 8, bit);
    } else {
      m.Set(8, n - 15 + i, bit);
    }
  }
}

// The data cells of a matrix in placement order (column pairs from the
// right, upwards and downwards in turn, right cell before left, skipping the
// vertical timing column), each with the codeword bit it takes (0 after the
// last bit).
struct TDataCells {
  // Sides are at most 177: a coordinate fits a byte.
  std::vector<uint8_t> X, Y, Bit;
  // False when the cells cannot take every codeword bit.
  bool Fits = true;

  TDataCells(const TByteMatrix& m, const TBitArray& bits) {
    const int n = m.Width();
    X.reserve(size_t(n) * n);
    Y.reserve(size_t(n) * n);
    int direction = -1;
    int y = n - 1;
    for (int x = n - 1; x > 0; x -= 2) {
      if (x == 6) x = 5;
      for (; y >= 0 && y < n; y += direction) {
        for (int xx = x; xx > x - 2; --xx) {
          if (m.Get(xx, y) != -1) continue;
          X.push_back(static_cast<uint8_t>(xx));
          Y.push_back(static_cast<uint8_t>(y));
        }
      }
      direction = -direction;
      y += direction;
    }
    const int count = static_cast<int>(X.size());
    Bit.resize(count);
    for (int k = 0; k < count && k < bits.Size(); ++k) Bit[k] = bits.Get(k) ? 1 : 0;
    Fits = count >= bits.Size();
  }

  template <int Mask>
  void PlaceMasked(TByteMatrix& m) const {
    for (size_t k = 0; k < Bit.size(); ++k) m.Set(X[k], Y[k], Bit[k] ^ (MaskBit<Mask>(X[k], Y[k]) ? 1 : 0));
  }

  // Puts the bits into the matrix under Mask.
  void Place(int mask, TByteMatrix& m) const {
    WithMask(mask, [&](auto k) { PlaceMasked<decltype(k)::value>(m); });
  }
};

// Calls F with every row and then every column of the matrix as a line of cells.
template <class F>
void ForEachLine(const TByteMatrix& m, F f) {
  const int w = m.Width(), h = m.Height();
  if (w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y) f(m.Row(y), w);
  std::vector<uint8_t> column(static_cast<size_t>(h));
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) column[y] = m.Row(y)[x];
    f(column.data(), h);
  }
}

}  // namespace

bool DataMaskBit(int mask, int x, int y) {
  return WithMask(mask, [&](auto k) { return MaskBit<decltype(k)::value>(x, y); });
}

// The rules below take no branch on the module values where it would be
// hard to predict: the data modules are random.

int PenaltyRule1(const TByteMatrix& m) {
  int penalty = 0;
  ForEachLine(m, [&](const uint8_t* line, int n) {
    // A run of L >= 5 costs 3 when it reaches 5 and 1 for each module beyond.
    int run = 1;
    for (int j = 1; j < n; ++j) {
      run = run * (line[j] == line[j - 1]) + 1;
      penalty += 3 * (run == 5) + (run > 5);
    }
  });
  return penalty;
}

int PenaltyRule2(const TByteMatrix& m) {
  int blocks = 0;
  for (int y = 0; y + 1 < m.Height(); ++y) {
    const uint8_t* r0 = m.Row(y);
    const uint8_t* r1 = m.Row(y + 1);
    for (int x = 0; x + 1 < m.Width(); ++x)
      blocks += !((r0[x] ^ r0[x + 1]) | (r0[x] ^ r1[x]) | (r0[x] ^ r1[x + 1]));
  }
  return 3 * blocks;
}

int PenaltyRule3(const TByteMatrix& m) {
  // The last 15 modules of the line as bits, the newest lowest. Ending at J:
  // dark-light-dark-dark-dark-light-dark with four light modules after it
  // (0x5D0, the pattern at J - 10) or before it (0x05D, the pattern at J - 6);
  // a pattern with light modules on both sides (0x05D0 in 15 bits) counts once.
  int patterns = 0;
  ForEachLine(m, [&](const uint8_t* line, int n) {
    uint32_t w = 0;
    for (int j = 0; j < n; ++j) {
      w = ((w << 1) | line[j]) & 0x7FFF;
      // Rare in data: this branch is well predicted.
      if ((w & 0x7F) != 0x5D && ((w >> 4) & 0x7F) != 0x5D) continue;
      patterns += (j >= 10) * (((w & 0x7FF) == 0x5D0) + ((w & 0x7FF) == 0x05D)) - (j >= 14) * (w == 0x05D0);
    }
  });
  return 40 * patterns;
}

int PenaltyRule4(const TByteMatrix& m) {
  long dark = 0;
  for (int y = 0; y < m.Height(); ++y) {
    const uint8_t* row = m.Row(y);
    for (int x = 0; x < m.Width(); ++x) dark += row[x] == 1;
  }
  const long total = long(m.Width()) * m.Height();
  // floor(|100 dark / total - 50| / 5) in integers.
  return static_cast<int>(std::labs(dark * 2 - total) * 10 / total) * 10;
}

int MaskPenalty(const TByteMatrix& m) {
  return PenaltyRule1(m) + PenaltyRule2(m) + PenaltyRule3(m) + PenaltyRule4(m);
}

int FormatInfoBits(const TErrorCorrectionLevel& level, int mask) {
  const int value = (level.FormatBits << 3) | mask;
  return ((value << 10) | BchCode(value, 0x537)) ^ 0x5412;
}

int VersionInfoBits(int version) { return (version << 12) | BchCode(version, 0x1F25); }

bool BuildMatrix(const TBitArray& bits, const TErrorCorrectionLevel& level, int version, int mask,
                 TByteMatrix& matrix) {
  const bool ok = EmbedFixedPatterns(version, matrix);
  EmbedFormatInfo(level, mask, matrix);
  const TDataCells cells(matrix, bits);
  cells.Place(mask, matrix);
  return ok && cells.Fits;
}

int ChooseMask(const TBitArray& bits, const TErrorCorrectionLevel& level, int version, TByteMatrix& matrix) {
  // The patterns and the data cells are the same under every mask: lay them
  // out once and place the data eight times.
  EmbedFixedPatterns(version, matrix);
  EmbedFormatInfo(level, 0, matrix);
  const TDataCells cells(matrix, bits);
  const TByteMatrix fixed = matrix;
  int best = INT_MAX, bestMask = -1;
  for (int mask = 0; mask < 8; ++mask) {
    matrix = fixed;
    EmbedFormatInfo(level, mask, matrix);
    cells.Place(mask, matrix);
    const int penalty = MaskPenalty(matrix);
    if (penalty < best) {
      best = penalty;
      bestMask = mask;
    }
  }
  return bestMask;
}

}  // namespace kbo::qr
