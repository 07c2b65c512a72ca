// EAN-8, EAN-13, UPC-A, UPC-E and the two- and five-digit add-ons.
#include "barcode/linear/kboBarcod.h"

namespace {

// Widths of the digits in set A (space, bar, space, bar).
constexpr const char* DigitWidths[10] = {"3211", "2221", "2122", "1411", "1132",
                                         "1231", "1114", "1312", "1213", "3112"};

QChar Space(char width) { return QChar(u'0' + (width - '1')); }
QChar Bar(char width) { return QChar(u'5' + (width - '1')); }

// The module codes of a digit in set A (odd parity), B (even parity, the
// mirror image of set C) or C (right half).
QString DigitCode(QChar digit, char set) {
  const char* w = DigitWidths[kbo::DigitOf(digit)];
  QChar codes[4];
  switch (set) {
    case 'A':
      codes[0] = Space(w[0]), codes[1] = Bar(w[1]), codes[2] = Space(w[2]), codes[3] = Bar(w[3]);
      break;
    case 'B':
      codes[0] = Space(w[3]), codes[1] = Bar(w[2]), codes[2] = Space(w[1]), codes[3] = Bar(w[0]);
      break;
    default:
      codes[0] = Bar(w[0]), codes[1] = Space(w[1]), codes[2] = Bar(w[2]), codes[3] = Space(w[3]);
  }
  return QString(codes, 4);
}

// The digits of Text from First (0-based), Count of them, in one set.
QString DigitsInSet(const QString& text, int first, int count, char set) {
  QString out;
  for (int i = first; i < first + count; ++i) out += DigitCode(text[i], set);
  return out;
}

// The parity of the left half of EAN-13 by its first digit.
constexpr const char* Ean13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                         "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// The parity of UPC-E (number system 0) by its check digit; the add-ons
// take theirs from the same rows.
constexpr const char* UpcEParity[10] = {"EEEooo", "EEoEoo", "EEooEo", "EEoooE", "EoEEoo",
                                        "EooEEo", "EoooEE", "EoEoEo", "EoEooE", "EooEoE"};

// The UPC-A number that the six digits of a UPC-E symbol stand for.
QString ExpandUpcE(const QString& six, bool numberSystem1) {
  const QString ns = numberSystem1 ? QStringLiteral("1") : QStringLiteral("0");
  const QChar x6 = six[5];
  if (x6 <= u'2') return ns + six.left(2) + x6 + QStringLiteral("0000") + six.mid(2, 3);
  if (x6 == u'3') return ns + six.left(3) + QStringLiteral("00000") + six.mid(3, 2);
  if (x6 == u'4') return ns + six.left(4) + QStringLiteral("00000") + six[4];
  return ns + six.left(5) + QStringLiteral("0000") + x6;
}

// Check digit of an add-on: weights 3, 9, 3 ... from the left.
int AddOnCheck(const QString& digits) {
  int sum = 0;
  for (qsizetype i = 0; i < digits.size(); ++i) sum += kbo::DigitOf(digits[i]) * (i % 2 == 0 ? 3 : 9);
  return sum % 10;
}

// An add-on symbol: start, then the digits separated, digit i in set B where
// Even says so.
QString AddOn(const QString& digits, const QString& even) {
  QString pattern = QStringLiteral("506");
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0) pattern += QStringLiteral("05");
    pattern += DigitCode(digits[i], even[i] == u'E' ? 'B' : 'A');
  }
  return pattern;
}

}  // namespace

QString TkboBarcode::Ean8Digits() const {
  if (Checksum()) return ApplyCheckSum(kbo::PadLeft(Text(), 7).right(7));
  return kbo::PadLeft(Text(), 8);
}

QString TkboBarcode::CodeEAN8() const {
  const QString t = Ean8Digits();
  if (t.size() != 8) throw Exception(QStringLiteral("Invalid Text len (EAN8)"));
  return QStringLiteral("505") + DigitsInSet(t, 0, 4, 'A') + QStringLiteral("05050") +
         DigitsInSet(t, 4, 4, 'C') + QStringLiteral("505");
}

QString TkboBarcode::CodeEAN13() {
  if (Checksum()) SetText(Text().left(12));
  if (Text().size() != 13) {
    SetText(kbo::PadLeft(Text(), 13));
    if (Checksum()) SetText(ApplyCheckSum(Text().mid(1, 12)));
  }
  const QString& t = Text();
  if (t.size() != 13) throw Exception(QStringLiteral("Invalid Text len (EAN13)"));
  const char* parity = Ean13Parity[kbo::DigitOf(t[0])];
  QString pattern = QStringLiteral("505");
  for (int i = 0; i < 6; ++i) pattern += DigitCode(t[1 + i], parity[i]);
  return pattern + QStringLiteral("05050") + DigitsInSet(t, 7, 6, 'C') + QStringLiteral("505");
}

QString TkboBarcode::CodeUPC_A() {
  if (Checksum()) {
    // The text is the data; its own check digit, if any, is computed anew.
    SetText(ApplyCheckSum(kbo::PadLeft(Text().left(11), 11)));
    if (Text().size() != 12) throw Exception(QStringLiteral("Invalid Text len (UPC_A)"));
  } else {
    SetText(kbo::PadLeft(Text(), 12));
  }
  const QString& t = Text();
  return QStringLiteral("505") + DigitsInSet(t, 0, 6, 'A') + QStringLiteral("05050") +
         DigitsInSet(t, 6, 6, 'C') + QStringLiteral("505");
}

QString TkboBarcode::CodeUPC_E(bool numberSystem1) {
  QString six;
  if (Checksum()) {
    six = kbo::PadLeft(Text().left(6), 6);
  } else {
    SetText(kbo::PadLeft(Text(), 7));
    six = Text().left(6);
  }
  // The check digit of the UPC-A number the symbol stands for selects the
  // parity, whatever the check-sum method.
  const int check = kbo::Modulo10CheckDigit(ExpandUpcE(six, numberSystem1));
  if (Checksum()) SetText(FCheckSumMethod == csmNone ? six : six + QChar(u'0' + check));
  const char* row = UpcEParity[check];
  QString pattern = QStringLiteral("505");
  for (int i = 0; i < 6; ++i) {
    const bool even = (row[i] == 'E') != numberSystem1;
    pattern += DigitCode(six[i], even ? 'B' : 'A');
  }
  return pattern + QStringLiteral("050505");
}

QString TkboBarcode::CodeUPC_Supp5() {
  SetText(kbo::PadLeft(Text(), 5));
  const QString digits = Text().left(5);
  const int check = AddOnCheck(digits);
  if (Checksum()) SetText(digits + QChar(u'0' + check));
  return AddOn(digits, QString::fromLatin1(UpcEParity[check] + 1));
}

QString TkboBarcode::CodeUPC_Supp2() {
  SetText(kbo::PadLeft(Text(), 2));
  const QString digits = Text().left(2);
  if (Checksum()) SetText(digits + QChar(u'0' + AddOnCheck(digits)));
  static constexpr const char* Parity[4] = {"oo", "oE", "Eo", "EE"};
  return AddOn(digits, QString::fromLatin1(Parity[digits.toInt() % 4]));
}
