// Unit kboBarcod: the generator of the 25 one-dimensional symbologies. It
// turns Text into a module pattern, a string in which every character is one
// bar or space:
//   "0".."3"  space of width W0..W3
//   "5".."8"  full-height bar of width W0..W3
//   "A".."D"  bar of two fifths of the height, standing on the bottom line
// and measures and draws that pattern. Several symbologies rewrite Text (and
// Ratio) while they build; what is stored before a failure stays.
#pragma once

#include <QString>
#include <array>

#include "model/bases/kboCustomBarcode.h"

KBO_ENUM(TkboBarLineType, white, black, black_half)
KBO_ENUM(TkboCheckSumMethod, csmNone, csmModulo10)

// The most pattern units a symbol may take along or across its bars, so that
// every coordinate of its drawing stays well inside the integer range.
constexpr int kboMaxBarcodeUnits = 1 << 28;

// One entry of the table of symbologies: the name the generator shows and
// whether the symbology takes digits only.
struct TkboBarcodeTypeInfo {
  const char* Name;
  bool Numeric;
};
const TkboBarcodeTypeInfo& kboBarcodeTypeInfo(TkboBarcodeType typ);

class TkboBarcode : public TkboCustomBarcode {
  KBO_CLASS(TkboBarcode, TkboCustomBarcode)
 public:
  explicit TkboBarcode(TComponent* owner);

  // Copies the settings of another generator (not its font); any other
  // source is ignored.
  void Assign(TPersistent* source) override;

  // Builds the module pattern of Text; raises Exception for a text the
  // symbology can't encode.
  void MakePattern(QString& pattern);
  void GetModuleProps(QChar code, int& width, TkboBarLineType& kind) const;
  // The width of the pattern in units; raises for a symbol wider than
  // kboMaxBarcodeUnits.
  int GetWidth() override;
  // Data with its check digit appended (csmModulo10) or unchanged (csmNone).
  QString ApplyCheckSum(const QString& data) const;
  void DrawBarcode(TCanvas* canvas, const TRect& rect, bool showText) override;

  // Width of the narrow element in pattern units.
  int Modul() const { return FModul; }
  void SetModul(int value) { FModul = value; }
  TkboCheckSumMethod CheckSumMethod() const { return FCheckSumMethod; }
  void SetCheckSumMethod(TkboCheckSumMethod value) { FCheckSumMethod = value; }
  // Bar height in pattern units, set by DrawBarcode.
  int Height() const { return FHeight; }
  void SetHeight(int value) { FHeight = value; }
  TColor ColorBar() const { return FColorBar; }
  void SetColorBar(TColor value) { FColorBar = value; }
  // The drawing origin in pattern units, set by DrawBarcode.
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  // The module widths W0..W3 of the last build.
  const std::array<int, 4>& ModuleWidths() const { return FModules; }

 private:
  // Clamps Ratio for the symbologies that limit it (stored back) and derives
  // the four widths.
  void UpdateModuleWidths();
  int PatternWidth(const QString& pattern) const;
  QString Code_2_5_interleaved();
  QString Code_2_5_industrial() const;
  QString Code_2_5_matrix() const;
  QString Code39(const QString& text) const;
  QString Code39Extended() const;
  QString Code93(const QString& text) const;
  QString Code93Extended() const;
  QString CodeMSI() const;
  QString CodePostNet() const;
  QString CodeCodabar() const;
  QString CodeEAN8() const;
  QString CodeEAN13();
  QString CodeUPC_A();
  QString CodeUPC_E(bool numberSystem1);
  QString CodeUPC_Supp5();
  QString CodeUPC_Supp2();
  QString Code128();
  // The eight digits EAN-8 encodes; Text itself is never rewritten.
  QString Ean8Digits() const;
  // Writes the human-readable text of the last build into the picture of
  // MW x MH units.
  void DrawText(TCanvas* canvas, int mw, int mh, int patternWidth, int th);
  // Raises Format with the class name for %1 and Data for %2.
  [[noreturn]] void Fail(const char* format, const QString& data = QString()) const;

  int FModul = 1;
  TkboCheckSumMethod FCheckSumMethod = csmModulo10;
  int FHeight = 0;
  TColor FColorBar = clBlack;
  int FLeft = 0;
  int FTop = 0;
  std::array<int, 4> FModules{1, 2, 3, 4};
};

namespace kbo {
// Width digits ("1".."4" units, bars and spaces alternating, bar first) to
// module codes.
QString WidthDigitsToPattern(const QString& digits);
// Narrow and wide elements ("0"/"1", bar first) to module codes: "5"/"6"
// for bars, "0"/"1" for spaces.
QString NarrowWideToPattern(const char* wide);
// The value of a decimal digit character.
inline int DigitOf(QChar ch) { return ch.unicode() - u'0'; }
// The modulo-10 check digit of Digits (weights 3, 1, 3 ... from the rightmost
// digit); raises "Barcode must be numeric" for any other character.
int Modulo10CheckDigit(const QString& digits);
// Text padded on the left with "0" to Length; a longer text stays whole.
QString PadLeft(const QString& text, int length);
// Code 128 text: every "&FNC1;" written as "&1;".
QString Code128WithShortFNC1(const QString& text);
// Code 128 text without its code-set and shift codes ("&A;", "&B;", "&C;",
// "&S;", any letter case) and, with FunctionCodes, without "&1;".."&4;".
QString Code128StripControls(const QString& text, bool functionCodes);
}  // namespace kbo
