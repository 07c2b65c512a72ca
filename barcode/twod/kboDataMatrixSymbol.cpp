// The Data Matrix ECC 200 symbol: its 30 sizes, the Reed-Solomon code over
// GF(256) and the placement of the codewords in the data area.
#include <array>

#include "barcode/twod/kboBarcodeDataMatrix.h"

namespace kbo::datamatrix {

namespace {

// One row per symbol: its rows and columns, the rows and columns of one region, then the data
// codewords, and the data and error codewords of one block. 52 x 52 holds 204 data codewords in
// two blocks of 102, each with 42 error codewords. The order matters, since Symbol finds a row by
// its position.
constexpr SymbolInfo Symbols[] = {
    {10, 10, 10, 10, 3, 3, 5},         {12, 12, 12, 12, 5, 5, 7},         {8, 18, 8, 18, 5, 5, 7},
    {14, 14, 14, 14, 8, 8, 10},        {8, 32, 8, 16, 10, 10, 11},        {16, 16, 16, 16, 12, 12, 12},
    {12, 26, 12, 26, 16, 16, 14},      {18, 18, 18, 18, 18, 18, 14},      {20, 20, 20, 20, 22, 22, 18},
    {12, 36, 12, 18, 22, 22, 18},      {22, 22, 22, 22, 30, 30, 20},      {16, 36, 16, 18, 32, 32, 24},
    {24, 24, 24, 24, 36, 36, 24},      {26, 26, 26, 26, 44, 44, 28},      {16, 48, 16, 24, 49, 49, 28},
    {32, 32, 16, 16, 62, 62, 36},      {36, 36, 18, 18, 86, 86, 42},      {40, 40, 20, 20, 114, 114, 48},
    {44, 44, 22, 22, 144, 144, 56},    {48, 48, 24, 24, 174, 174, 68},    {52, 52, 26, 26, 204, 102, 42},
    {64, 64, 16, 16, 280, 140, 56},    {72, 72, 18, 18, 368, 92, 36},     {80, 80, 20, 20, 456, 114, 48},
    {88, 88, 22, 22, 576, 144, 56},    {96, 96, 24, 24, 696, 174, 68},    {104, 104, 26, 26, 816, 136, 56},
    {120, 120, 20, 20, 1050, 175, 68}, {132, 132, 22, 22, 1304, 163, 62}, {144, 144, 24, 24, 1558, 156, 62},
};

// GF(256) with the field polynomial 0x12D.
struct Field {
  // Log[0] stays 0 but means nothing, as zero is no power of 2; Mul tests for it first.
  std::array<int, 256> Log{};
  std::array<int, 255> Exp{};
  Field() {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      Exp[size_t(i)] = x;
      Log[size_t(x)] = i;
      x <<= 1;
      // Brings x back under 256: after 128 comes 256, which becomes 45, so Exp[8] is 45. The
      // powers reach each nonzero value once before they repeat, which fills Log completely.
      if (x & 0x100) x ^= 0x12D;
    }
  }
  // Adds the logarithms modulo 255: 2 times 128 is Exp[1 + 7], or 45.
  int Mul(int a, int b) const { return a && b ? Exp[size_t((Log[size_t(a)] + Log[size_t(b)]) % 255)] : 0; }
};

const Field& GF() {
  // Built on the first call and shared from then on.
  static const Field field;
  return field;
}

// The coefficients of (x - 2)(x - 2^2)...(x - 2^k), lowest first, without
// the leading 1.
std::vector<int> Generator(int k) {
  std::vector<int> g{1};
  for (int i = 1; i <= k; ++i) {
    const int root = GF().Exp[size_t(i)];
    std::vector<int> next(g.size() + 1, 0);
    // Multiplies g by (x - root); subtraction is XOR in this field. For k = 2 the roots are 2 and
    // 4, and g goes from {1} over {2, 1} to {8, 6, 1}, which is returned as {8, 6}.
    for (size_t j = 0; j < g.size(); ++j) {
      next[j + 1] ^= g[j];
      next[j] ^= GF().Mul(g[j], root);
    }
    g = next;
  }
  g.pop_back();
  return g;
}

// The remainder of Data * x^k by the generator, highest first.
std::vector<int> Remainder(const std::vector<int>& data, const std::vector<int>& g) {
  const size_t k = g.size();
  std::vector<int> r(k, 0);  // r[0] the highest
  for (int d : data) {
    // Long division, one data codeword at a time: t is the leading coefficient to cancel and has
    // to be taken before r[0] is overwritten. Data {1} with g {8, 6} leaves {6, 8}. The index into
    // g runs backwards because g is lowest first and r highest first.
    const int t = d ^ r[0];
    for (size_t j = 0; j + 1 < k; ++j) r[j] = r[j + 1] ^ GF().Mul(t, g[k - 1 - j]);
    r[k - 1] = GF().Mul(t, g[0]);
  }
  return r;
}

// The placement of ECC 200: codewords in the nominal eight-module shape
// along diagonals, with the four corner shapes.
class Placer {
 public:
  // FRows and FColumns are those of the data area without the region borders. A cell is -1 while
  // free, 10 * codeword + bit once placed, and 0 or 1 where it is fixed. Codewords count from 1,
  // so the smallest placed value is 11 and cannot be mistaken for a fixed one.
  Placer(int rows, int columns) : FRows(rows), FColumns(columns), FCells(size_t(rows * columns), -1) {}

  std::vector<int> Run() {
    int codeword = 1, row = 4, col = 0;
    do {
      // The corner shapes are tested once per pair of sweeps, before the upward one, and draw on
      // the same codeword count as the diagonals, so their place in this order decides which
      // codeword they hold.
      if (row == FRows && col == 0)
        Corner({{FRows - 1, 0},
                {FRows - 1, 1},
                {FRows - 1, 2},
                {0, FColumns - 2},
                {0, FColumns - 1},
                {1, FColumns - 1},
                {2, FColumns - 1},
                {3, FColumns - 1}},
               codeword++);
      // This shape and the next fill (FRows - 2, 0) themselves, so the sweep that starts there
      // finds the cell taken and places nothing on it.
      if (row == FRows - 2 && col == 0 && FColumns % 4)
        Corner({{FRows - 3, 0},
                {FRows - 2, 0},
                {FRows - 1, 0},
                {0, FColumns - 4},
                {0, FColumns - 3},
                {0, FColumns - 2},
                {0, FColumns - 1},
                {1, FColumns - 1}},
               codeword++);
      if (row == FRows - 2 && col == 0 && FColumns % 8 == 4)
        Corner({{FRows - 3, 0},
                {FRows - 2, 0},
                {FRows - 1, 0},
                {0, FColumns - 2},
                {0, FColumns - 1},
                {1, FColumns - 1},
                {2, FColumns - 1},
                {3, FColumns - 1}},
               codeword++);
      if (row == FRows + 4 && col == 2 && FColumns % 8 == 0)
        Corner({{FRows - 1, 0},
                {FRows - 1, FColumns - 1},
                {0, FColumns - 3},
                {0, FColumns - 2},
                {0, FColumns - 1},
                {1, FColumns - 3},
                {1, FColumns - 2},
                {1, FColumns - 1}},
               codeword++);
      // Up and to the right, then down and to the left.
      do {
        // A sweep may start outside the area, hence the bounds test before Free. In an 8 x 8 area
        // codewords 1, 2 and 3 go to (4, 0), (2, 2) and (0, 4), and the downward sweep then puts
        // codeword 4 at (1, 7).
        if (row < FRows && col >= 0 && Free(row, col)) Utah(row, col, codeword++);
        row -= 2;
        col += 2;
      } while (row >= 0 && col < FColumns);
      row += 1;
      col += 3;
      do {
        if (row >= 0 && col < FColumns && Free(row, col)) Utah(row, col, codeword++);
        row += 2;
        col -= 2;
      } while (row < FRows && col >= 0);
      row += 3;
      col += 1;
    } while (row < FRows || col < FColumns);
    // An unfilled lower-right corner takes its fixed pattern.
    if (Free(FRows - 1, FColumns - 1)) {
      // A 10 x 10 area has 100 modules, but its 12 codewords take only 96; these four are the
      // rest.
      Set(FRows - 1, FColumns - 1, 1);
      Set(FRows - 2, FColumns - 2, 1);
      Set(FRows - 1, FColumns - 2, 0);
      Set(FRows - 2, FColumns - 1, 0);
    }
    for (int& cell : FCells)
      if (cell < 0) cell = 0;
    return FCells;
  }

 private:
  struct At {
    int Row, Col;
  };
  bool Free(int row, int col) const { return FCells[size_t(row * FColumns + col)] < 0; }
  void Set(int row, int col, int value) { FCells[size_t(row * FColumns + col)] = value; }
  void Module(int row, int col, int codeword, int bit) {
    // A module above the top edge or left of the left edge folds over to the opposite side with a
    // shift that depends on the size: with 8 rows it is 0, with 10 rows it is -2. The row is
    // folded first, because its shift can push the column below 0.
    if (row < 0) {
      row += FRows;
      col += 4 - (FRows + 4) % 8;
    }
    if (col < 0) {
      col += FColumns;
      row += 4 - (FColumns + 4) % 8;
    }
    Set(row, col, 10 * codeword + bit);
  }
  void Utah(int row, int col, int codeword) {
    // Row and column name the lower right module of the shape, which is bit 8; bit 1 is at the
    // upper left.
    const At at[] = {{row - 2, col - 2}, {row - 2, col - 1}, {row - 1, col - 2}, {row - 1, col - 1},
                     {row - 1, col},     {row, col - 2},     {row, col - 1},     {row, col}};
    for (int bit = 0; bit < 8; ++bit) Module(at[bit].Row, at[bit].Col, codeword, bit + 1);
  }
  void Corner(std::initializer_list<At> at, int codeword) {
    int bit = 1;
    for (const At& a : at) Module(a.Row, a.Col, codeword, bit++);
  }

  int FRows, FColumns;
  std::vector<int> FCells;
};

}  // namespace

// Index runs from 1 to 30 and is not checked.
const SymbolInfo& Symbol(int index) { return Symbols[index - 1]; }

std::vector<int> WithErrorCorrection(const std::vector<int>& data, const SymbolInfo& size) {
  const int count = int(data.size());
  // The 2 matters for 144 x 144 alone: 1558 data codewords in blocks of 156 would give 9 blocks,
  // 1560 gives the right 10. Data is expected to fill the symbol already, padding included.
  const int blocks = (size.DataCodewords + 2) / size.BlockData;
  const std::vector<int> g = Generator(size.BlockError);
  std::vector<int> out = data;
  out.resize(size_t(count + blocks * size.BlockError), 0);
  for (int b = 0; b < blocks; ++b) {
    std::vector<int> block;
    // Neighbouring codewords go to different blocks: with two blocks, the first takes 0, 2, 4 and
    // so on. The error codewords are interleaved with the same step.
    for (int i = b; i < count; i += blocks) block.push_back(data[size_t(i)]);
    const std::vector<int> ec = Remainder(block, g);
    // The round of the blocks goes on where the data left it: in 144 x 144,
    // whose last two blocks are shorter, the first error codeword is block 8's.
    const int place = (b - count % blocks + blocks) % blocks;
    for (int j = 0; j < size.BlockError; ++j) out[size_t(count + place + j * blocks)] = ec[size_t(j)];
  }
  return out;
}

std::vector<int> Placement(int rows, int columns) { return Placer(rows, columns).Run(); }

}  // namespace kbo::datamatrix
