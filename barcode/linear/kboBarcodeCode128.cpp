// Code 128 and EAN-128 (GS1-128). Control codes inside Text are written
// "&X;" with X one of A, B, C (code set), S (shift) or 1..4 (FNC1..FNC4),
// in either letter case; "&FNC1;" stands for "&1;".
#include "barcode/linear/kboBarcod.h"

namespace {

// Bar and space widths of the values 0..105, bar first.
constexpr const char* Code128Widths[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232"};
constexpr const char* Code128Stop = "2331112";

enum class CodeSet { None, A, B, C };

// The letter of the control code at I ("&X;"), upper-cased; 0 for none.
char ControlAt(const QString& s, qsizetype i) {
  if (s[i] != u'&' || i + 2 >= s.size() || s[i + 2] != u';') return 0;
  char16_t x = s[i + 1].unicode();
  if (x >= u'a' && x <= u'z') x -= 32;
  switch (x) {
    case u'A':
    case u'B':
    case u'C':
    case u'S':
    case u'1':
    case u'2':
    case u'3':
    case u'4':
      return char(x);
    default:
      return 0;
  }
}

bool IsDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// The characters of the sets: set A holds space .. "_", set B space .. "~"
// (the control characters of set A are not available).
bool InSetA(QChar ch) { return ch.unicode() >= 32 && ch.unicode() <= 95; }
bool InSetB(QChar ch) { return ch.unicode() >= 32 && ch.unicode() <= 126; }

// Classes of the automatic set choice: set A only, set B only, both, or the
// start of a digit run.
enum class CharClass { A, B, AB, C };

CharClass ClassOf(QChar ch) {
  const bool a = InSetA(ch), b = InSetB(ch);
  if (a && b) return CharClass::AB;
  return b ? CharClass::B : CharClass::A;
}

// Length of the digit run at P when it qualifies for set C: at least four
// digits, and at least five characters left from P on; else 0.
qsizetype DigitRunAt(const QString& s, qsizetype p) {
  if (!IsDigit(s[p]) || p + 5 > s.size()) return 0;
  qsizetype end = p;
  while (end < s.size() && IsDigit(s[end])) ++end;
  return end - p >= 4 ? end - p : 0;
}

// The automatic set choice: digit runs in set C, the rest in portions of one
// set, a single character of the other set by SHIFT.
QString AutoEncode(const QString& text) {
  const QString s = kbo::Code128StripControls(text, false);
  QString out;
  CodeSet current = CodeSet::None;
  qsizetype i = 0;
  while (i < s.size()) {
    if (const qsizetype run = DigitRunAt(s, i)) {
      const qsizetype even = run & ~qsizetype(1);
      out += QStringLiteral("&C;") + s.mid(i, even);
      current = CodeSet::C;
      i += even;
      continue;
    }
    CharClass m = ClassOf(s[i]);
    qsizetype j = 1;
    for (; i + j < s.size(); ++j) {
      CharClass m2 = DigitRunAt(s, i + j) ? CharClass::C : ClassOf(s[i + j]);
      if (m2 != CharClass::C && m2 != m) {
        if (m == CharClass::AB)
          m = m2;
        else if (m2 == CharClass::AB)
          m2 = m;
      }
      if (m != m2) break;
    }
    const CodeSet set = m == CharClass::A ? CodeSet::A : CodeSet::B;
    if (j == 1 && (current == CodeSet::A || current == CodeSet::B) && set != current) {
      out += QStringLiteral("&S;");
    } else {
      out += set == CodeSet::A ? QStringLiteral("&A;") : QStringLiteral("&B;");
      current = set;
    }
    out += s.mid(i, j);
    i += j;
  }
  return out;
}

// The value of a character token in a set; -1 for none.
int ValueIn(CodeSet set, QStringView token) {
  if (set == CodeSet::C)
    return token.size() == 2 && IsDigit(token[0]) && IsDigit(token[1])
               ? kbo::DigitOf(token[0]) * 10 + kbo::DigitOf(token[1])
               : -1;
  if (token.size() != 1) return -1;
  const QChar ch = token[0];
  return (set == CodeSet::A ? InSetA(ch) : InSetB(ch)) ? ch.unicode() - 32 : -1;
}

}  // namespace

namespace kbo {

QString Code128WithShortFNC1(const QString& text) {
  QString s = text;
  return s.replace(QStringLiteral("&FNC1;"), QStringLiteral("&1;"));
}

QString Code128StripControls(const QString& text, bool functionCodes) {
  QString out;
  for (qsizetype i = 0; i < text.size();) {
    if (const char x = ControlAt(text, i)) {
      const bool setCode = x == 'A' || x == 'B' || x == 'C' || x == 'S';
      if (!setCode && !functionCodes) out += QStringLiteral("&%1;").arg(QLatin1Char(x));
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace kbo

QString TkboBarcode::Code128() {
  const TkboBarcodeType typ = Typ();
  const bool ean = typ >= bcCodeEAN128;
  QString s = kbo::Code128WithShortFNC1(Text());
  // The check digit joins the data before the sets are chosen, so that an
  // automatic choice never leaves it alone in set C.
  if (ean && Checksum()) {
    const QString data = kbo::Code128StripControls(s, true);
    s += ApplyCheckSum(data).mid(data.size());
  }
  switch (ean ? typ - bcCodeEAN128 + bcCode128 : typ) {
    case bcCode128A:
      s = QStringLiteral("&A;") + s;
      break;
    case bcCode128B:
      s = QStringLiteral("&B;") + s;
      break;
    case bcCode128C:
      s = QStringLiteral("&C;") + s;
      break;
    default:
      s = AutoEncode(s);
  }
  if (ean) s.insert(std::min<qsizetype>(3, s.size()), QStringLiteral("&1;"));

  auto invalid = [] { return Exception(QStringLiteral("Invalid Barcode")); };
  if (s.isEmpty()) throw invalid();
  const char first = ControlAt(s, 0);
  if (first != 'A' && first != 'B' && first != 'C') throw invalid();
  CodeSet current = first == 'A' ? CodeSet::A : first == 'B' ? CodeSet::B : CodeSet::C;
  const int start = 103 + (first - 'A');
  QString widths = QLatin1String(Code128Widths[start]);
  // The check value is the sum of the values by their positions, modulo 103;
  // both stay reduced, so that no length can overflow them, and an empty
  // text gives the start's own remainder.
  int check = start % 103;
  int weight = 1;
  bool shifted = false;
  for (qsizetype i = 3; i < s.size();) {
    // A shift reads the next character in the other of sets A and B.
    const CodeSet set = shifted ? (current == CodeSet::A ? CodeSet::B : CodeSet::A) : current;
    int value = -1;
    if (const char x = ControlAt(s, i)) {
      i += 3;
      // In set C the values of SHIFT, FNC2..FNC4 are digit pairs or CODE B.
      if (shifted || (set == CodeSet::C && (x == 'S' || x == '2' || x == '3' || x == '4'))) throw invalid();
      switch (x) {
        case 'A':
        case 'B':
        case 'C': {
          const CodeSet named = x == 'A' ? CodeSet::A : x == 'B' ? CodeSet::B : CodeSet::C;
          // A code naming the set in force would read as FNC4 or the digits 99.
          if (named == current) continue;
          value = x == 'A' ? 101 : x == 'B' ? 100 : 99;
          current = named;
          break;
        }
        case 'S':
          value = 98;
          break;
        case '1':
          value = 102;
          break;
        case '2':
          value = 97;
          break;
        case '3':
          value = 96;
          break;
        default:
          value = set == CodeSet::A ? 101 : 100;
      }
      shifted = x == 'S';
    } else {
      const qsizetype length = set == CodeSet::C && i + 1 < s.size() ? 2 : 1;
      value = ValueIn(set, QStringView(s).mid(i, length));
      i += length;
      shifted = false;
      if (value < 0) throw invalid();
    }
    widths += QLatin1String(Code128Widths[value]);
    check = (check + value * weight) % 103;
    weight = (weight + 1) % 103;
  }
  widths += QLatin1String(Code128Widths[check]);
  return kbo::WidthDigitsToPattern(widths + QLatin1String(Code128Stop));
}
