/*
 * Turns Text into a PDF417 module image. A setter that changes a value stores it and runs the
 * base's Reencode, which calls Encode. There InputBytes picks the bytes and character set, Compact
 * appends codewords behind a reserved first place, Shape settles columns and rows, and padding and
 * error correction fill the symbol. BuildImage comes last because it reads the FCodeColumns,
 * FErrorLevel and FCodewords that the earlier steps leave behind.
 */
#include "barcode/twod/kboBarcodePDF417.h"

#include <algorithm>
#include <cmath>

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBarcodePDF417, c) {
  using G = TkboBarcodePDF417;
  c.prop("AspectRatio", &G::AspectRatio, &G::SetAspectRatio);
  c.prop("Columns", &G::Columns, &G::SetColumns);
  c.prop("Rows", &G::Rows, &G::SetRows);
  c.prop("ErrorCorrection", &G::ErrorCorrection, &G::SetErrorCorrection);
  c.prop("CodePage", &G::CodePage, &G::SetCodePage);
  c.prop("CompactionMode", &G::CompactionMode, &G::SetCompactionMode);
}

namespace {

constexpr int MaxCodewords = 928;
constexpr int MaxInputBytes = 5420;
constexpr int EciDesignator = 927;
constexpr int EciLatin1 = 3;
constexpr int EciUTF8 = 26;
constexpr int PadCodeword = 900;
constexpr int StartPattern = 0x1fea8;  // 17 modules
constexpr int StopPattern = 0x3fa29;   // 18 modules

// The highest level whose error-correction codewords fit into Room.
int MaxFit(int room) {
  // Level L takes 2 << L codewords, from 2 at level 0 to 512 at level 8. A room of 100 gives level
  // 5 (64), as level 6 would need 128.
  for (int level = 8; level >= 1; --level)
    if ((2 << level) <= room) return level;
  return 0;
}

bool IsAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

}  // namespace

TkboBarcodePDF417::TkboBarcodePDF417() {
  // Set before AfterConstruction first encodes, since the automatic shape uses their ratio, here 8
  // / 2 = 4.
  SetPixelWidth(2);
  SetPixelHeight(8);
}

void TkboBarcodePDF417::AfterConstruction() {
  TkboBarcode2DBase::AfterConstruction();
  Reencode();
}

void TkboBarcodePDF417::SetText(const QString& value) {
  if (value == Text()) return;
  SetTextField(value);
  Reencode();
}

// The field keeps its new value even when Reencode raises, and setting the same value again
// returns without another attempt.
template <class T>
void TkboBarcodePDF417::Change(T& field, T value) {
  if (field == value) return;
  field = value;
  Reencode();
}

// Held to the range the shape can aim at when it is set, not when a symbol
// is next made, so that the value does not hang on whether one was made.
void TkboBarcodePDF417::SetAspectRatio(double value) {
  // NaN would pass through clamp unchanged, so it is replaced first. The lower bound keeps the
  // divisor 34 * a in Shape above zero.
  Change(FAspectRatio, std::isnan(value) ? 0.5 : std::clamp(value, 0.001, 1000.0));
}
void TkboBarcodePDF417::SetColumns(int value) { Change(FColumns, value); }
void TkboBarcodePDF417::SetRows(int value) { Change(FRows, value); }
void TkboBarcodePDF417::SetErrorCorrection(PDF417ErrorCorrection value) { Change(FErrorCorrection, value); }
void TkboBarcodePDF417::SetCodePage(int value) { Change(FCodePage, value); }
void TkboBarcodePDF417::SetCompactionMode(PDF417CompactionMode value) { Change(FCompactionMode, value); }

void TkboBarcodePDF417::Assign(TPersistent* source) {
  TkboBarcode2DBase::Assign(source);
  auto* s = kbo::As<TkboBarcodePDF417>(source);
  try {
    if (s) {
      SetAspectRatio(s->FAspectRatio);
      SetColumns(s->FColumns);
      SetRows(s->FRows);
      SetCodePage(s->FCodePage);
      SetCompactionMode(s->FCompactionMode);
      SetErrorCorrection(s->FErrorCorrection);
    }
    // The text came over without its symbol.
    if (kbo::As<TkboBarcode2DBase>(source)) Reencode();
  } catch (const Exception&) {
    // The failure is the copy's ErrorText, as it was the source's.
  }
}

QByteArray TkboBarcodePDF417::InputBytes(int& eci) const {
  const QString& text = Text();
  eci = 0;
  if (IsAscii(text)) return text.toLatin1();
  // Readers take bytes as ISO 8859-1 unless told otherwise, so any other
  // character set is named.
  const bool latin1 = FCodePage != kboCodePageUTF8 &&
                      std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
  // With code page 437, U+00E9 alone becomes one byte under ECI 3; a single U+20AC, being above
  // 255, moves the whole text to UTF-8 under ECI 26.
  eci = latin1 ? EciLatin1 : EciUTF8;
  return latin1 ? text.toLatin1() : text.toUtf8();
}

int TkboBarcodePDF417::Shape(int n, int level, int& rows) {
  int e = 2 << level;
  int tot = n + e;
  // Any nonzero value counts as set, so a negative one is clamped up to 1 column or 3 rows.
  const bool fixed = FColumns != 0 && FRows != 0;
  FCodeColumns = std::clamp(FColumns, 1, 30);
  rows = std::clamp(FRows, 3, 90);
  bool square = false;
  if (fixed) {
    tot = FCodeColumns * rows;
    if (tot > MaxCodewords) {
      square = true;
    } else if (tot < n + e) {
      tot = n + e;
      // Too small a request grows in columns first, keeping its rows: 100 codewords in 3 rows
      // would need 34 columns, so it becomes 30 columns and 4 rows, 120 places.
      FCodeColumns = (tot - 1) / rows + 1;
      if (FCodeColumns > 30) {
        FCodeColumns = 30;
        rows = (tot - 1) / 30 + 1;
      }
      tot = rows * FCodeColumns;
    }
  } else {
    const double y = PixelWidth() == 0 ? 3 : double(PixelHeight()) / PixelWidth();
    const double a = FAspectRatio;
    const double b = 73 * a - 4;
    // The positive root of 17a * c * c + b * c = tot * y, which is tot * y / c + 4 = a * (17c +
    // 73), y being module height over width. With a = 0.5, y = 4 and tot = 18, c is about 1.57,
    // giving 2 columns and 9 rows.
    const double c = (std::sqrt(b * b + 68 * a * tot * y) - b) / (34 * a);
    FCodeColumns = std::clamp(int(std::trunc(c + 0.5)), 1, 30);
    rows = (tot - 1) / FCodeColumns + 1;
    if (rows < 3) {
      rows = 3;
    } else if (rows > 90) {
      rows = 90;
      FCodeColumns = (tot - 1) / 90 + 1;
    }
    tot = rows * FCodeColumns;
  }
  // Rounding up to a full rectangle can pass the limit even when the codewords fit. Both
  // replacements, 16 x 58 and 29 x 32, hold exactly 928.
  if (square || tot > MaxCodewords) {
    const bool narrow = FCodeColumns < 22;
    FCodeColumns = narrow ? 16 : 29;
    rows = narrow ? 58 : 32;
    tot = MaxCodewords;
  }
  return tot;
}

void TkboBarcodePDF417::Encode() {
  int eci = 0;
  const QByteArray bytes = InputBytes(eci);
  if (bytes.isEmpty()) throw Exception(QStringLiteral("Text cannot be null."));
  if (bytes.size() > MaxInputBytes) throw Exception(QStringLiteral("The text is too big."));

  std::vector<int> codewords{0};  // the length descriptor's place
  if (eci) codewords.insert(codewords.end(), {EciDesignator, eci});
  kbo::pdf417::Compact(bytes, kbo::pdf417::Segments(bytes, FCompactionMode), codewords);
  const int n = int(codewords.size());

  int level = FErrorCorrection != AutoCorr ? FErrorCorrection - Level0
              : n <= 40                    ? 2
              : n <= 160                   ? 3
              : n <= 320                   ? 4
                                           : 5;
  // Error correction yields to the data: with n = 850 only 78 places remain, so a wish for level 8
  // drops to 5.
  level = std::clamp(level, 0, MaxFit(MaxCodewords - n));
  int rows = 0;
  const int tot = Shape(n, level, rows);

  // The level is the best that fits the shape, whatever was asked.
  FErrorLevel = MaxFit(tot - n);
  const int e = 2 << FErrorLevel;
  // Places left by rounding first raise the level, then take pads. For n = 10 and tot = 20, level
  // 2 uses 8 and two pads bring the data to 12.
  codewords.resize(size_t(tot - e), PadCodeword);
  // The descriptor counts itself, the data and the pads, but not the correction. It must be set
  // before ErrorCorrection, which is computed over it.
  codewords[0] = tot - e;
  const std::vector<int> correction = kbo::pdf417::ErrorCorrection(codewords, e);
  codewords.insert(codewords.end(), correction.begin(), correction.end());
  FCodewords = std::move(codewords);
  BuildImage(rows);
}

void TkboBarcodePDF417::BuildImage(int rows) {
  const int cols = FCodeColumns;
  // The fixed 69 modules are the start pattern (17), two row indicators (17 each) and the stop
  // pattern (18).
  ClearImage(rows, 17 * cols + 69);
  for (int r = 0; r < rows; ++r) {
    int x = 0;
    auto put = [&](int pattern, int modules) {
      // The highest bit is the leftmost module; x also advances over light modules.
      for (int bit = modules - 1; bit >= 0; --bit, ++x)
        if (pattern >> bit & 1) SetDark(r, x);
    };
    const int cluster = r % 3;
    auto codeword = [&](int value) { put(kbo::pdf417::CodewordPattern(cluster, value), 17); };
    const int base = 30 * (r / 3);
    const int rowsPart = (rows - 1) / 3, levelPart = FErrorLevel * 3 + (rows - 1) % 3;
    // Across three rows each side states the row count, column count and level. With 9 rows, 2
    // columns and level 2, row 4 has base 30 and cluster 1, so its indicators are 38 on the left
    // and 32 on the right.
    const int indicators[3][2] = {{rowsPart, cols - 1}, {levelPart, rowsPart}, {cols - 1, levelPart}};
    put(StartPattern, 17);
    codeword(base + indicators[cluster][0]);
    for (int c = 0; c < cols; ++c) codeword(FCodewords[size_t(r * cols + c)]);
    codeword(base + indicators[cluster][1]);
    put(StopPattern, 18);
  }
}
