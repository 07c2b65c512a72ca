// The older numeric symbologies and Codabar: the three 2 of 5 codes, MSI,
// PostNet and Codabar.
#include <cstring>

#include "barcode/linear/kboBarcod.h"

namespace {

// Narrow ("0") and wide ("1") elements of the digits in the 2 of 5 codes.
constexpr const char* TwoOfFive[10] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};

// Codabar characters, each seven elements (bar first), "1" wide.
constexpr char CodabarChars[] = "0123456789-$:/.+ABCD";
// Rows run parallel to CodabarChars, so index 16 is "A" and 17 is "B".
constexpr const char* CodabarWide[20] = {"0000011", "0000110", "0001001", "1100000", "0010010",
                                         "1000010", "0100001", "0100100", "0110000", "1001000",
                                         "0001100", "0011000", "1000101", "1010001", "1010100",
                                         "0010101", "0011010", "0101001", "0001011", "0001110"};

}  // namespace

QString TkboBarcode::Code_2_5_interleaved() {
  // Digits are encoded in pairs, so the length must be even. "123" becomes "1236" with a check
  // digit, or "0123" when none is added. The result is stored in Text, and a second build finds it
  // even and leaves it alone.
  if (Checksum() && Text().size() % 2 == 1) SetText(ApplyCheckSum(Text()));
  if (Text().size() % 2 == 1) SetText(QLatin1Char('0') + Text());
  const QString& text = Text();
  QString pattern = QStringLiteral("5050");
  // The first digit of a pair sets the five bars and the second the five spaces between them: "12"
  // gives "6051505061".
  for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
    const char* bars = TwoOfFive[kbo::DigitOf(text[i])];
    const char* spaces = TwoOfFive[kbo::DigitOf(text[i + 1])];
    for (int j = 0; j < 5; ++j) {
      pattern += bars[j] == '1' ? u'6' : u'5';
      pattern += spaces[j] == '1' ? u'1' : u'0';
    }
  }
  return pattern + QStringLiteral("605");
}

// Only the bars carry data and each space is narrow, so digit 1 gives "6050505060".
QString TkboBarcode::Code_2_5_industrial() const {
  QString pattern = QStringLiteral("55055050");
  for (QChar ch : Text())
    for (const char* e = TwoOfFive[kbo::DigitOf(ch)]; *e; ++e)
      pattern += *e == '1' ? QStringLiteral("60") : QStringLiteral("50");
  return pattern + QStringLiteral("55050550");
}

// Bars and spaces both carry data here; the "0" added to each digit is the narrow gap before the
// next one.
QString TkboBarcode::Code_2_5_matrix() const {
  QString pattern = QStringLiteral("705050");
  for (QChar ch : Text()) pattern += kbo::NarrowWideToPattern(TwoOfFive[kbo::DigitOf(ch)]) + u'0';
  return pattern + QStringLiteral("70505");
}

QString TkboBarcode::CodeMSI() const {
  const QString& text = Text();
  // Luhn check over the digits: every other digit doubled, starting with the
  // rightmost one; the sum kept modulo 10.
  int sum = 0;
  // For "1234" the terms are 8, 3, 4 and 1, the sum 16 is kept as 6, and the check digit is 4. A
  // doubled 7 counts as 1 + 4.
  for (qsizetype i = text.size() - 1, doubled = 1; i >= 0; --i, doubled = 1 - doubled) {
    const int d = kbo::DigitOf(text[i]) * (doubled + 1);
    sum = (sum + d / 10 + d % 10) % 10;
  }
  const int check = (10 - sum) % 10;
  // Four bits, highest first: a set bit is a wide bar and narrow space, a clear one the opposite,
  // so 4 gives "51605151".
  auto bits = [](int digit) {
    QString out;
    for (int bit = 3; bit >= 0; --bit)
      out += (digit >> bit) & 1 ? QStringLiteral("60") : QStringLiteral("51");
    return out;
  };
  QString pattern = QStringLiteral("60");
  for (QChar ch : text) pattern += bits(kbo::DigitOf(ch));
  return pattern + bits(check) + QStringLiteral("515");
}

QString TkboBarcode::CodePostNet() const {
  // Each row has two tall bars ("1") and three low ones, so digit 1 gives "A1A1A15151".
  static constexpr const char* Bars[10] = {"11000", "00011", "00101", "00110", "01001",
                                           "01010", "01100", "10001", "10010", "10100"};
  QString pattern = QStringLiteral("51");
  for (QChar ch : Text())
    for (const char* b = Bars[kbo::DigitOf(ch)]; *b; ++b)
      pattern += *b == '1' ? QStringLiteral("51") : QStringLiteral("A1");
  return pattern + u'5';
}

QString TkboBarcode::CodeCodabar() const {
  auto code = [this](QChar ch) {
    // The range test keeps out NUL, for which strchr would return the terminator and so an index
    // past the table, and characters that would change when narrowed to char.
    const char* at =
        ch.unicode() < 128 && ch.unicode() > 0 ? std::strchr(CodabarChars, char(ch.unicode())) : nullptr;
    if (!at) Fail("%1:Codabar bad Data <%2>", Text());
    return kbo::NarrowWideToPattern(CodabarWide[at - CodabarChars]) + u'0';
  };
  QString pattern = code(u'A');
  for (QChar ch : Text()) pattern += code(ch);
  // The symbol starts with "A" and stops with "B"; the stop gets no gap, so the pattern ends in a
  // bar.
  return pattern + kbo::NarrowWideToPattern(CodabarWide[17]);
}
