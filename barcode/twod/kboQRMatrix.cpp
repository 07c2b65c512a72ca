#include "barcode/twod/kboQRMatrix.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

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

// The cells left for data, in placement order: column pairs from the right,
// upwards and downwards in turn, right cell before left, skipping the
// vertical timing column.
std::vector<int> DataCells(const TByteMatrix& m) {
  const int n = m.Width();
  std::vector<int> cells;
  cells.reserve(size_t(n) * n);
  int direction = -1;
  int y = n - 1;
  for (int x = n - 1; x > 0; x -= 2) {
    if (x == 6) x = 5;
    for (; y >= 0 && y < n; y += direction) {
      for (int xx = x; xx > x - 2; --xx) {
        if (m.Get(xx, y) == -1) cells.push_back(y * n + xx);
      }
    }
    direction = -direction;
    y += direction;
  }
  return cells;
}

// Puts the codeword bits (0 after the last) into Cells under Mask. False when
// the cells cannot take every bit.
bool PlaceData(const TBitArray& bits, int mask, const std::vector<int>& cells, TByteMatrix& m) {
  const int n = m.Width();
  const int count = static_cast<int>(cells.size());
  for (int k = 0; k < count; ++k) {
    const int x = cells[k] % n, y = cells[k] / n;
    int bit = k < bits.Size() && bits.Get(k) ? 1 : 0;
    if (DataMaskBit(mask, x, y)) bit ^= 1;
    m.Set(x, y, bit);
  }
  return count >= bits.Size();
}

// Rule 1 along rows (Horizontal) or columns.
int RunPenalty(const TByteMatrix& m, bool horizontal) {
  const int n = m.Width();
  int penalty = 0;
  for (int i = 0; i < n; ++i) {
    int run = 0, prev = -1;
    for (int j = 0; j < n; ++j) {
      const int v = horizontal ? m.Get(j, i) : m.Get(i, j);
      if (v == prev) {
        ++run;
      } else {
        if (run >= 5) penalty += 3 + (run - 5);
        run = 1;
        prev = v;
      }
    }
    if (run >= 5) penalty += 3 + (run - 5);
  }
  return penalty;
}

}  // namespace

bool DataMaskBit(int mask, int x, int y) {
  const int i = y, j = x;
  switch (mask) {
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

int PenaltyRule1(const TByteMatrix& m) { return RunPenalty(m, true) + RunPenalty(m, false); }

int PenaltyRule2(const TByteMatrix& m) {
  int penalty = 0;
  for (int y = 0; y + 1 < m.Height(); ++y) {
    const uint8_t* r0 = m.Row(y);
    const uint8_t* r1 = m.Row(y + 1);
    for (int x = 0; x + 1 < m.Width(); ++x) {
      const uint8_t v = r0[x];
      if (v == r0[x + 1] && v == r1[x] && v == r1[x + 1]) penalty += 3;
    }
  }
  return penalty;
}

int PenaltyRule3(const TByteMatrix& m) {
  static constexpr int Finder[7] = {1, 0, 1, 1, 1, 0, 1};
  const int n = m.Width();
  int penalty = 0;
  for (int horizontal = 0; horizontal < 2; ++horizontal) {
    for (int i = 0; i < n; ++i) {
      auto at = [&](int p) { return horizontal ? m.Get(p, i) : m.Get(i, p); };
      // Four light modules from P on, all inside the symbol.
      auto lightRun = [&](int p) {
        if (p < 0 || p + 4 > n) return false;
        for (int k = p; k < p + 4; ++k) {
          if (at(k) != 0) return false;
        }
        return true;
      };
      for (int p = 0; p + 6 < n; ++p) {
        bool match = true;
        for (int k = 0; k < 7 && match; ++k) match = at(p + k) == Finder[k];
        if (match && (lightRun(p + 7) || lightRun(p - 4))) penalty += 40;
      }
    }
  }
  return penalty;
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
  bool ok = EmbedFixedPatterns(version, matrix);
  EmbedFormatInfo(level, mask, matrix);
  return PlaceData(bits, mask, DataCells(matrix), matrix) && ok;
}

int ChooseMask(const TBitArray& bits, const TErrorCorrectionLevel& level, int version, TByteMatrix& matrix) {
  // The patterns and the data cells are the same under every mask: lay them
  // out once and place the data eight times.
  EmbedFixedPatterns(version, matrix);
  EmbedFormatInfo(level, 0, matrix);
  const std::vector<int> cells = DataCells(matrix);
  const TByteMatrix fixed = matrix;
  int best = INT_MAX, bestMask = -1;
  for (int mask = 0; mask < 8; ++mask) {
    matrix = fixed;
    EmbedFormatInfo(level, mask, matrix);
    PlaceData(bits, mask, cells, matrix);
    const int penalty = MaskPenalty(matrix);
    if (penalty < best) {
      best = penalty;
      bestMask = mask;
    }
  }
  return bestMask;
}

}  // namespace kbo::qr
