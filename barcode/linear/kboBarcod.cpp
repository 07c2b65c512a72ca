/*
 * Holds what the one-dimensional symbologies share. MakePattern derives the four module widths,
 * checks digits-only text and then hands over to the encoder of the current type. Encoders build
 * their strings with the helpers at the end, which turn width digits or narrow/wide flags into
 * module codes. GetModuleProps maps a code back to a width through FModules, so a pattern must be
 * measured with the widths of its own build; GetWidth therefore builds anew on each call. As a
 * build can store a changed Text or Ratio, even measuring can alter the object.
 */
#include "barcode/linear/kboBarcod.h"

#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"
#include "platform/values/kboUtf8.h"

namespace {

// Indexed directly by TkboBarcodeType, so the rows must stay in the order of the enum.
constexpr TkboBarcodeTypeInfo BarcodeTypes[] = {{"2_5_interleaved", true},
                                                {"2_5_industrial", true},
                                                {"2_5_matrix", true},
                                                {"Code39", false},
                                                {"Code39 Extended", false},
                                                {"Code128", false},
                                                {"Code128A", false},
                                                {"Code128B", false},
                                                {"Code128C", true},
                                                {"Code93", false},
                                                {"Code93 Extended", false},
                                                {"MSI", true},
                                                {"PostNet", true},
                                                {"Codebar", false},
                                                {"EAN8", true},
                                                {"EAN13", true},
                                                {"UPC_A", true},
                                                {"UPC_E0", true},
                                                {"UPC_E1", true},
                                                {"UPC Supp2", true},
                                                {"UPC Supp5", true},
                                                {"EAN128", false},
                                                {"EAN128A", false},
                                                {"EAN128B", false},
                                                {"EAN128C", true}};
// Catches a row added or dropped without the enum, but not two rows that have changed places.
static_assert(std::size(BarcodeTypes) == bcCodeEAN128C + 1);

// The lower bound of the Ratio clamp; 0 for the symbologies that take any
// Ratio (their patterns are written for the default ratio 2).
double RatioFloor(TkboBarcodeType typ) {
  // The types left to the default include those written in width digits 1 to 4, such as Code 128
  // and Code 93: their widths come out as 1, 2, 3 and 4 times Modul only at ratio 2.
  switch (typ) {
    case bcCode_2_5_matrix:
      return 2.25;
    case bcCode_2_5_interleaved:
    case bcCode_2_5_industrial:
    case bcCode39:
    case bcCode39Extended:
    case bcCodeCodabar:
    case bcCodeEAN8:
    case bcCodeEAN13:
    case bcCodeUPC_A:
    case bcCodeUPC_E0:
    case bcCodeUPC_E1:
    case bcCodeUPC_Supp2:
    case bcCodeUPC_Supp5:
      return 2.0;
    default:
      return 0;
  }
}

// The widths stay far inside the integer range, so that no module's sum
// with the symbol's width overflows.
constexpr int64_t MaxModuleWidth = 10000;

}  // namespace

// A type outside the table gets an empty name and Numeric false, so MakePattern skips the digit
// check for it and fails in its default case.
const TkboBarcodeTypeInfo& kboBarcodeTypeInfo(TkboBarcodeType typ) {
  static constexpr TkboBarcodeTypeInfo unknown{"", false};
  return typ >= 0 && typ <= bcCodeEAN128C ? BarcodeTypes[typ] : unknown;
}

KBO_CLASS_INFO(TkboBarcode, c) {
  c.publish("Text");
  c.prop("Modul", &TkboBarcode::Modul, &TkboBarcode::SetModul);
  c.publish("Ratio");
  c.publish("Typ");
  c.publish("Checksum");
  c.prop("CheckSumMethod", &TkboBarcode::CheckSumMethod, &TkboBarcode::SetCheckSumMethod);
  c.publish("Angle");
  c.prop("Width", &TkboBarcode::Width);
  c.prop("Height", &TkboBarcode::Height, &TkboBarcode::SetHeight);
  c.publish("Color");
  c.prop("ColorBar", &TkboBarcode::ColorBar, &TkboBarcode::SetColorBar);
  c.publish("Font");
}

TkboBarcode::TkboBarcode(TComponent* owner) : TkboCustomBarcode(owner) {}

// FModules isn't copied, because the next MakePattern derives it again from Modul and Ratio.
void TkboBarcode::Assign(TPersistent* source) {
  auto* other = kbo::As<TkboBarcode>(source);
  if (!other) return;
  FHeight = other->FHeight;
  SetText(other->Text());
  FLeft = other->FLeft;
  FTop = other->FTop;
  FModul = other->FModul;
  SetRatio(other->Ratio());
  SetTyp(other->Typ());
  SetChecksum(other->Checksum());
  SetAngle(other->Angle());
  SetColor(other->Color());
  FColorBar = other->FColorBar;
  FCheckSumMethod = other->FCheckSumMethod;
}

// Both values go in through one arg call, so a "%1" inside the data is not replaced in its turn.
void TkboBarcode::Fail(const char* format, const QString& data) const {
  const QString message = QString::fromLatin1(format);
  throw Exception(data.isNull() ? message.arg(ClassName()) : message.arg(ClassName(), data));
}

void TkboBarcode::UpdateModuleWidths() {
  const double floor = RatioFloor(Typ());
  // Where a floor applies, Ratio is held between it and 3.0: 2_5_matrix with ratio 2 is stored as
  // 2.25.
  if (floor > 0) {
    if (Ratio() < floor) SetRatio(floor);
    if (Ratio() > 3.0) SetRatio(3.0);
  }
  // A narrow element below one unit would make the symbol's scale infinite.
  const double wide = double(FModul) * Ratio();
  // The test on the product is written as a negated range so that a NaN ratio fails too, since
  // each comparison with NaN is false.
  if (FModul < 1 || FModul > MaxModuleWidth || !(wide >= 0 && wide <= MaxModuleWidth))
    Fail("%1: invalid Modul or Ratio");
  // Modul 2 with ratio 2.5 gives w1 = 5 and the widths 2, 5, 7, 10; the third is cut down from 7.5
  // by the integer division.
  const int w1 = int(Round(wide));
  FModules = {FModul, w1, w1 * 3 / 2, w1 * 2};
}

void TkboBarcode::MakePattern(QString& pattern) {
  // Comes first because it can change Ratio and because the pattern is later measured with these
  // widths.
  UpdateModuleWidths();
  const TkboBarcodeType typ = Typ();
  if (kboBarcodeTypeInfo(typ).Numeric) {
    // The trimmed text is stored, and it stays so even if the digit check below fails.
    SetText(Utf8Trim(Text()));
    QString test = Text();
    // Set C text may carry control codes. They are removed from the test copy only, as Code128
    // still needs them in Text.
    if (typ == bcCode128C || typ == bcCodeEAN128C)
      test = kbo::Code128StripControls(kbo::Code128WithShortFNC1(test), true);
    // Encoders such as the 2 of 5 codes use DigitOf as a table index with no check of their own,
    // so a non-digit has to stop here. An empty text passes.
    for (QChar ch : test)
      if (ch < u'0' || ch > u'9') throw Exception(QStringLiteral("Barcode must be numeric"));
  }
  switch (typ) {
    case bcCode_2_5_interleaved:
      pattern = Code_2_5_interleaved();
      break;
    case bcCode_2_5_industrial:
      pattern = Code_2_5_industrial();
      break;
    case bcCode_2_5_matrix:
      pattern = Code_2_5_matrix();
      break;
    case bcCode39:
      pattern = Code39(Text());
      break;
    case bcCode39Extended:
      pattern = Code39Extended();
      break;
    case bcCode128:
    case bcCode128A:
    case bcCode128B:
    case bcCode128C:
    case bcCodeEAN128:
    case bcCodeEAN128A:
    case bcCodeEAN128B:
    case bcCodeEAN128C:
      pattern = Code128();
      break;
    case bcCode93:
      pattern = Code93(Text());
      break;
    case bcCode93Extended:
      pattern = Code93Extended();
      break;
    case bcCodeMSI:
      pattern = CodeMSI();
      break;
    case bcCodePostNet:
      pattern = CodePostNet();
      break;
    case bcCodeCodabar:
      pattern = CodeCodabar();
      break;
    case bcCodeEAN8:
      pattern = CodeEAN8();
      break;
    case bcCodeEAN13:
      pattern = CodeEAN13();
      break;
    case bcCodeUPC_A:
      pattern = CodeUPC_A();
      break;
    case bcCodeUPC_E0:
      pattern = CodeUPC_E(false);
      break;
    case bcCodeUPC_E1:
      pattern = CodeUPC_E(true);
      break;
    case bcCodeUPC_Supp2:
      pattern = CodeUPC_Supp2();
      break;
    case bcCodeUPC_Supp5:
      pattern = CodeUPC_Supp5();
      break;
    default:
      Fail("%1: wrong BarcodeType");
  }
}

// The codes form three runs of four, each starting at W0: "6" is a bar of FModules[1], "C" a low
// bar of FModules[2]. "4" and "9" lie between the runs and fail.
void TkboBarcode::GetModuleProps(QChar code, int& width, TkboBarLineType& kind) const {
  const char16_t c = code.unicode();
  if (c >= u'0' && c <= u'3') {
    kind = white;
    width = FModules[c - u'0'];
  } else if (c >= u'5' && c <= u'8') {
    kind = black;
    width = FModules[c - u'5'];
  } else if (c >= u'A' && c <= u'D') {
    kind = black_half;
    width = FModules[c - u'A'];
  } else {
    Fail("%1: internal Error");
  }
}

// Sums in 64 bits, since a long text could overflow an int before the limit is tested; one module
// is at most 20000 units wide.
int TkboBarcode::PatternWidth(const QString& pattern) const {
  int64_t width = 0;
  for (QChar code : pattern) {
    int w = 0;
    TkboBarLineType kind = white;
    GetModuleProps(code, w, kind);
    width += w;
  }
  if (width > kboMaxBarcodeUnits) Fail("%1: the symbol is too wide");
  return int(width);
}

int TkboBarcode::GetWidth() {
  QString pattern;
  MakePattern(pattern);
  return PatternWidth(pattern);
}

// With csmModulo10 a non-digit in the data raises from Modulo10CheckDigit; "123" becomes "1236".
QString TkboBarcode::ApplyCheckSum(const QString& data) const {
  if (FCheckSumMethod == csmNone) return data;
  return data + QChar(u'0' + kbo::Modulo10CheckDigit(data));
}

namespace kbo {

// Even positions are bars, so "1" becomes "5" there and "0" at odd positions: "212222" gives
// "606161". The digits must be "1" to "4" to land on valid codes.
QString WidthDigitsToPattern(const QString& digits) {
  QString pattern(digits.size(), QChar());
  for (qsizetype i = 0; i < digits.size(); ++i) {
    const char16_t d = digits[i].unicode();
    pattern[i] = QChar(i % 2 == 0 ? d + 4 : d - 1);
  }
  return pattern;
}

// "00110" gives "50615". A row of odd length ends in a bar, so a caller that appends another
// character must add the space between them.
QString NarrowWideToPattern(const char* wide) {
  QString out;
  for (int i = 0; wide[i]; ++i) out += QChar((i % 2 == 0 ? u'5' : u'0') + (wide[i] - '0'));
  return out;
}

int Modulo10CheckDigit(const QString& digits) {
  int sum = 0;
  // Weight flips between 3 and 1 through 4 - weight. For "123" the sum runs 9, 11 kept as 1, then
  // 4, and the check digit is 6.
  for (qsizetype i = digits.size() - 1, weight = 3; i >= 0; --i, weight = 4 - weight) {
    const QChar ch = digits[i];
    if (ch < u'0' || ch > u'9') throw Exception(QStringLiteral("Barcode must be numeric"));
    sum = (sum + (ch.unicode() - u'0') * weight) % 10;
  }
  // The outer remainder turns 10 into 0 when the sum is 0, which is also the result for an empty
  // string.
  return (10 - sum) % 10;
}

// PadLeft("42", 5) gives "00042".
QString PadLeft(const QString& text, int length) {
  return text.size() >= length ? text : QString(length - text.size(), u'0') + text;
}

}  // namespace kbo
