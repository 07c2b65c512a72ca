// Code 39 and Code 93 with their full-ASCII forms.
#include "barcode/linear/kboBarcod.h"

namespace {

// Code 39 characters in table order, their nine elements (bar first, "1"
// wide) and modulo-43 values ("*" is 0).
constexpr char Code39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
constexpr const char* Code39Wide[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101",
    "100100100", "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000",
    "000001101", "100001100", "001001100", "000011100", "100000011", "001000011", "101000010", "000010011",
    "100010010", "001010010", "000000111", "100000110", "001000110", "000010110", "110000001", "011000001",
    "111000000", "010010001", "110010000", "011010000", "010000101", "110000100", "011000100", "010010100",
    "010101000", "010100010", "010001010", "000101010"};
constexpr int Code39Value[44] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                 30, 31, 32, 33, 34, 35, 36, 37, 38, 0,  39, 40, 41, 42};

int IndexIn(const char* table, int size, QChar ch) {
  for (int i = 0; i < size; ++i)
    if (ch == QLatin1Char(table[i])) return i;
  return -1;
}

QString Code39Elements(int index) { return kbo::NarrowWideToPattern(Code39Wide[index]); }

// Code 93 characters with their values 0..46; "[", "]", "{", "}" stand for
// the shift characters ($), (%), (/), (+). Widths in width digits.
constexpr char Code93Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%[]{}";
constexpr const char* Code93Widths[47] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211"};

// The full-ASCII form of a text: one or two characters for each character
// below 128; characters from 128 up are dropped. Shift holds the four shift
// characters ($), (%), (/) and (+) of the symbology.
QString FullAscii(const QString& text, const char* shift) {
  const QChar dollar = QLatin1Char(shift[0]), percent = QLatin1Char(shift[1]), slash = QLatin1Char(shift[2]),
              plus = QLatin1Char(shift[3]);
  QString out;
  auto two = [&out](QChar first, int second) {
    out += first;
    out += QChar(char16_t(second));
  };
  for (QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c == 0)
      two(percent, u'U');
    else if (c <= 26)
      two(dollar, u'A' + c - 1);
    else if (c <= 31)
      two(percent, u'A' + c - 27);
    else if (c == 32 || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
      out += qc;
    else if (c <= 47)
      two(slash, u'A' + c - 33);
    else if (c == 58)
      two(slash, u'Z');
    else if (c <= 63)
      two(percent, u'F' + c - 59);
    else if (c == 64)
      two(percent, u'V');
    else if (c <= 95)
      two(percent, u'K' + c - 91);
    else if (c == 96)
      two(percent, u'W');
    else if (c <= 122)
      two(plus, u'A' + c - 97);
    else if (c <= 127)
      two(percent, u'P' + c - 123);
  }
  return out;
}

}  // namespace

QString TkboBarcode::Code39(const QString& text) const {
  constexpr int star = 39;
  QString pattern = Code39Elements(star) + u'0';
  int check = 0;  // the sum of the values modulo 43
  for (QChar ch : text) {
    const int index = IndexIn(Code39Chars, 44, ch);
    if (index < 0) continue;  // characters outside the table are left out
    pattern += Code39Elements(index) + u'0';
    check = (check + Code39Value[index]) % 43;
  }
  if (Checksum()) {
    int index = 0;
    while (Code39Value[index] != check) ++index;
    pattern += Code39Elements(index) + u'0';
  }
  return pattern + Code39Elements(star);
}

QString TkboBarcode::Code39Extended() const { return Code39(FullAscii(Text(), "$%/+")); }

// Failures name the whole Text, also for the full-ASCII form.
QString TkboBarcode::Code93(const QString& text) const {
  QString widths = QStringLiteral("111141");
  std::vector<int> values;
  for (QChar ch : text) {
    const int value = IndexIn(Code93Chars, 47, ch);
    if (value < 0) Fail("%1:Code93 bad Data <%2>", Text());
    values.push_back(value);
    widths += QLatin1String(Code93Widths[value]);
  }
  // Check characters C (weights 1..20) and K (weights 1..15, C included),
  // weighted from the last character, the sums kept modulo 47.
  int c = 0, k = 0;
  for (size_t i = values.size(), weightC = 1, weightK = 2; i-- > 0;) {
    c = (c + values[i] * int(weightC)) % 47;
    k = (k + values[i] * int(weightK)) % 47;
    weightC = weightC == 20 ? 1 : weightC + 1;
    weightK = weightK == 15 ? 1 : weightK + 1;
  }
  k = (k + c) % 47;
  widths += QLatin1String(Code93Widths[c]);
  widths += QLatin1String(Code93Widths[k]);
  return kbo::WidthDigitsToPattern(widths + QStringLiteral("1111411"));
}

QString TkboBarcode::Code93Extended() const { return Code93(FullAscii(Text(), "[]{}")); }
