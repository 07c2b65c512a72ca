// Numbers to text and back: the settings, IntToStr, StrToInt, StrToFloat,
// FloatToStrF and FormatFloat.
#include "platform/values/kboSysUtils.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "platform/values/kboFloatDecimal.h"

using kbo::detail::FloatRec;
using kbo::detail::FloatToDecimal;

// Converts integers, floats and booleans to text and back, and formats floats by a named style or
// by a picture such as "#,##0.00". The Try functions report bad text by returning false, the plain
// StrTo ones wrap them and raise EConvertError, and the Def ones return a fallback. FloatToStrF
// and FormatFloat take rounded digits from FloatToDecimal and then only lay them out; FormatFloat
// first analyses the picture into an FmtState and then walks it again to write. Overloads without
// settings share one constant default object, which doesn't follow the system locale.
const TFormatSettings& DefaultFormatSettings() {
  static const TFormatSettings settings;
  return settings;
}

// Builds a fresh object on each call. Separators and the month and day names come from the system;
// the other settings keep their defaults.
TFormatSettings LocaleFormatSettings() {
  TFormatSettings fs;
  const QLocale loc = QLocale::system();
  const QString dp = loc.decimalPoint();
  const QString gs = loc.groupSeparator();
  // The settings hold a single QChar, while Qt gives a string; a separator of any other length
  // leaves the default in place.
  if (dp.size() == 1) fs.DecimalSeparator = dp.at(0);
  if (gs.size() == 1) fs.ThousandSeparator = gs.at(0);
  for (int m = 0; m < 12; ++m) {
    fs.ShortMonthNames[m] = loc.monthName(m + 1, QLocale::ShortFormat);
    fs.LongMonthNames[m] = loc.monthName(m + 1, QLocale::LongFormat);
  }
  for (int d = 0; d < 7; ++d) {
    // Qt counts Monday as 1 and Sunday as 7; the runtime's arrays start on Sunday.
    const int qtDay = d == 0 ? 7 : d;
    fs.ShortDayNames[d] = loc.dayName(qtDay, QLocale::ShortFormat);
    fs.LongDayNames[d] = loc.dayName(qtDay, QLocale::LongFormat);
  }
  return fs;
}

// ---- integers ---------------------------------------------------------------

QString IntToStr(int64_t value) { return QString::number(static_cast<qlonglong>(value)); }

// `digits` is a minimum and cuts nothing off. Negative values show as their 64-bit pattern, so -1
// gives sixteen F's whatever the minimum.
QString IntToHex(int64_t value, int digits) {
  QString s = QString::number(static_cast<qulonglong>(value), 16).toUpper();
  if (s.size() < digits) s.prepend(QString(digits - s.size(), u'0'));
  return s;
}

// Both pairs of words are read back by TryStrToBool, "-1" as a non-zero number.
QString BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? QStringLiteral("True") : QStringLiteral("False");
  return value ? QStringLiteral("-1") : QStringLiteral("0");
}

namespace {

// The runtime's Val for integers: leading blanks, a sign, decimal digits or
// hexadecimal after "$", "0x" or "0X"; nothing after the digits. A
// hexadecimal text of at most `bits` / 4 digits is a bit pattern (so
// "$FFFFFFFF" reads as -1 for 32 bits).
bool ParseInt(const QString& s, int bits, int64_t& out) {
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n && (s.at(i) == u' ' || s.at(i) == u'\t')) ++i;
  bool neg = false;
  if (i < n && (s.at(i) == u'+' || s.at(i) == u'-')) {
    neg = s.at(i) == u'-';
    ++i;
  }
  int base = 10;
  if (i < n && s.at(i) == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X')) {
    base = 16;
    i += 2;
  }
  // A sign or a hexadecimal prefix with no digit after it is not a number.
  if (i >= n) return false;
  // The negative side reaches one further, so that the lowest integer can be read.
  const uint64_t maxMagnitude = bits == 32 ? (neg ? 2147483648ull : 2147483647ull)
                                           : (neg ? 9223372036854775808ull : 9223372036854775807ull);
  const uint64_t maxPattern = bits == 32 ? 0xFFFFFFFFull : 0xFFFFFFFFFFFFFFFFull;
  uint64_t v = 0;
  for (; i < n; ++i) {
    const char16_t c = s.at(i).unicode();
    int d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      return false;
    const uint64_t limit = base == 16 ? maxPattern : maxMagnitude;
    // Tests before multiplying that v * base + d stays within the limit, so `v` can't wrap. For a
    // positive 32-bit decimal with v = 214748364, the digit 7 passes and gives 2147483647; for 8
    // the bound drops to 214748363 and the text is refused.
    if (v > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  if (base == 16) {
    // A bit pattern of the integer's width.
    int64_t pattern = bits == 32 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v)))
                                 : static_cast<int64_t>(v);
    // The 32-bit pattern was widened first, so the negation can't overflow and the range test
    // below can refuse it: "-$80000000" would be 2147483648.
    out = neg ? -pattern : pattern;
    if (bits == 32 &&
        (out < std::numeric_limits<int32_t>::min() || out > std::numeric_limits<int32_t>::max()))
      return false;
    return true;
  }
  if (v > maxMagnitude) return false;
  // The subtraction is unsigned because the lowest value's magnitude doesn't fit an int64.
  out = neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

[[noreturn]] void InvalidInteger(const QString& s) {
  throw EConvertError(QStringLiteral("\"%1\" is an invalid integer").arg(s));
}

}  // namespace

bool TryStrToInt(const QString& s, int32_t& value) {
  // A local takes the result, since ParseInt may write its output and still fail the 32-bit range
  // test; `value` changes on success alone.
  int64_t v = 0;
  if (!ParseInt(s, 32, v)) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool TryStrToInt64(const QString& s, int64_t& value) { return ParseInt(s, 64, value); }

int32_t StrToInt(const QString& s) {
  int32_t v = 0;
  if (!TryStrToInt(s, v)) InvalidInteger(s);
  return v;
}

int64_t StrToInt64(const QString& s) {
  int64_t v = 0;
  if (!TryStrToInt64(s, v)) InvalidInteger(s);
  return v;
}

int32_t StrToIntDef(const QString& s, int32_t def) {
  int32_t v = 0;
  return TryStrToInt(s, v) ? v : def;
}

// ---- floats -------------------------------------------------------------------

bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs) {
  // The texts that FloatToStr writes for the special values read back.
  const QString t = s.trimmed();
  // Matched before the digits because TryStrToFloatC refuses these words. The trimming serves this
  // comparison; for numbers that parser strips the blanks itself.
  if (t.compare(QLatin1String("Nan"), Qt::CaseInsensitive) == 0) {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (t.compare(QLatin1String("Inf"), Qt::CaseInsensitive) == 0 ||
      t.compare(QLatin1String("+Inf"), Qt::CaseInsensitive) == 0) {
    value = std::numeric_limits<double>::infinity();
    return true;
  }
  if (t.compare(QLatin1String("-Inf"), Qt::CaseInsensitive) == 0) {
    value = -std::numeric_limits<double>::infinity();
    return true;
  }
  QByteArray b;
  b.reserve(s.size());
  for (const QChar ch : s) {
    // The separator is compared before the ASCII test, so one outside ASCII works too. With a
    // comma as separator "1,5" is read and "1.5" refused. Thousands separators are not removed, so
    // a grouped number fails.
    if (ch == fs.DecimalSeparator)
      b += '.';
    else if (ch == u'.' && fs.DecimalSeparator != u'.')
      return false;
    else if (ch.unicode() < 0x80)
      b += static_cast<char>(ch.unicode());
    else
      return false;
  }
  return TryStrToFloatC(b.constData(), b.constData() + b.size(), value);
}

bool TryStrToFloat(const QString& s, double& value) {
  return TryStrToFloat(s, value, DefaultFormatSettings());
}

double StrToFloat(const QString& s, const TFormatSettings& fs) {
  double v = 0;
  if (!TryStrToFloat(s, v, fs)) throw EConvertError(QStringLiteral("\"%1\" is an invalid float").arg(s));
  return v;
}

double StrToFloat(const QString& s) { return StrToFloat(s, DefaultFormatSettings()); }

double StrToFloatDef(const QString& s, double def) {
  double v = 0;
  return TryStrToFloat(s, v) ? v : def;
}

bool TryStrToBool(const QString& s, bool& value) {
  if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    value = true;
    return true;
  }
  if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
    value = false;
    return true;
  }
  double d = 0;
  // Anything but the two words must be a number with a decimal point, whatever the settings;
  // non-zero is true. Blanks are allowed around the number but not around the words.
  if (TryStrToFloatC(s, d)) {
    value = d != 0;
    return true;
  }
  return false;
}

bool StrToBool(const QString& s) {
  bool b = false;
  if (!TryStrToBool(s, b)) throw EConvertError(QStringLiteral("\"%1\" is not a valid boolean").arg(s));
  return b;
}

// ---- FloatToStrF ------------------------------------------------------------------

namespace {

// Integer digits with thousands separators.
QString GroupThousands(const QString& intDigits, QChar sep) {
  QString out;
  const qsizetype n = intDigits.size();
  for (qsizetype i = 0; i < n; ++i) {
    out += intDigits.at(i);
    // Counting the digits still to come places the separators from the right: in "1234567" six
    // remain after the 1 and three after the 4, giving "1,234,567".
    const qsizetype left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += sep;
  }
  return out;
}

// The value in fixed form with exactly `decimals` digits after the point
// (and optionally grouped); no sign.
QString FixedDigits(const FloatRec& rec, int decimals, bool group, const TFormatSettings& fs) {
  // Expects `rec` already rounded to `decimals` places, as further digits are simply left out.
  // Digits "1234" with Exponent 2 give "12" and "34"; digits "12" with Exponent 3 give "120".
  QString intPart, fracPart;
  const std::string& d = rec.Digits;
  const int e = rec.Exponent;
  if (d.empty() || e <= 0) {
    intPart = QStringLiteral("0");
  } else {
    for (int i = 0; i < e; ++i)
      intPart += i < static_cast<int>(d.size()) ? QChar::fromLatin1(d[static_cast<size_t>(i)]) : u'0';
  }
  for (int k = 0; k < decimals; ++k) {
    // Negative for zeros between the point and the first digit, past the end for trailing ones;
    // both become '0'. For 0.05 (digits "5", Exponent -1) the indexes are -1 and 0, giving "05".
    const int idx = e + k;  // digit index for 10^-(k+1)
    fracPart += (idx >= 0 && idx < static_cast<int>(d.size()))
                    ? QChar::fromLatin1(d[static_cast<size_t>(idx)])
                    : u'0';
  }
  if (group && fs.ThousandSeparator != QChar()) intPart = GroupThousands(intPart, fs.ThousandSeparator);
  if (decimals > 0) return intPart + fs.DecimalSeparator + fracPart;
  return intPart;
}

QString SpecialText(const FloatRec& rec) {
  if (rec.NaN) return QStringLiteral("Nan");
  return rec.Negative ? QStringLiteral("-Inf") : QStringLiteral("+Inf");
}

// `minDigits` counts without the sign: -5 with three digits gives "-005", and 0 asks for no
// padding.
QString ExponentText(int exp, bool alwaysSign, int minDigits) {
  QString s = QString::number(std::abs(exp));
  if (s.size() < minDigits) s.prepend(QString(minDigits - s.size(), u'0'));
  if (exp < 0) return u'-' + s;
  if (alwaysSign) return u'+' + s;
  return s;
}

// `number` comes without a sign, because the negative patterns place the minus or the parentheses
// themselves. Codes outside the listed ones fall back to symbol before number, with a leading
// minus when negative.
QString CurrencyText(const QString& number, bool negative, const TFormatSettings& fs) {
  const QString& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat) {
      case 1:
        return number + c;
      case 2:
        return c + u' ' + number;
      case 3:
        return number + u' ' + c;
      default:
        return c + number;
    }
  }
  switch (fs.NegCurrFormat) {
    case 0:
      return u'(' + c + number + u')';
    case 1:
      return u'-' + c + number;
    case 2:
      return c + u'-' + number;
    case 3:
      return c + number + u'-';
    case 4:
      return u'(' + number + c + u')';
    case 5:
      return u'-' + number + c;
    case 6:
      return number + u'-' + c;
    case 7:
      return number + c + u'-';
    case 8:
      return u'-' + number + u' ' + c;
    case 9:
      return u'-' + c + u' ' + number;
    case 10:
      return number + u' ' + c + u'-';
    case 11:
      return c + u' ' + number + u'-';
    case 12:
      return c + u' ' + u'-' + number;
    case 13:
      return number + u'-' + u' ' + c;
    case 14:
      return u'(' + c + u' ' + number + u')';
    case 15:
      return u'(' + number + u' ' + c + u')';
    default:
      return u'-' + c + number;
  }
}

}  // namespace

QString FloatToStr(double value, const TFormatSettings& fs) {
  QString s = FloatToStr(value);
  // The general text holds at most one point and no grouping, so replacing every point touches the
  // decimal point alone.
  if (fs.DecimalSeparator != u'.') s.replace(u'.', fs.DecimalSeparator);
  return s;
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  switch (format) {
    case TFloatFormat::ffGeneral: {
      if (precision < 1) precision = 1;
      if (precision > 17) precision = 17;
      const FloatRec rec = FloatToDecimal(value, precision, 9999);
      if (rec.NaN || rec.Inf) return SpecialText(rec);
      if (rec.Digits.empty()) return QStringLiteral("0");
      // FloatRec puts the point before the first digit, scientific form after it, hence one less.
      const int exp10 = rec.Exponent - 1;
      QString out = rec.Negative ? QStringLiteral("-") : QString();
      const QString d = QString::fromLatin1(rec.Digits.data(), static_cast<qsizetype>(rec.Digits.size()));
      if (exp10 < -4 || exp10 >= precision) {
        out += d.at(0);
        if (d.size() > 1) out += fs.DecimalSeparator + d.mid(1);
        out += u'E' + ExponentText(exp10, false, digits);
      } else {
        // Asks for just the decimals the digits hold: "377953" with Exponent 2 needs four, giving
        // 37.7953, while "1" with Exponent 3 needs none, giving 100.
        out += FixedDigits(rec, std::max(0, static_cast<int>(d.size()) - rec.Exponent), false, fs);
      }
      return out;
    }
    case TFloatFormat::ffExponent: {
      // At least two digits, so that there is always one after the separator.
      if (precision < 2) precision = 2;
      if (precision > 17) precision = 17;
      const FloatRec rec = FloatToDecimal(value, precision, 9999);
      if (rec.NaN || rec.Inf) return SpecialText(rec);
      // Zero has no digits and Exponent 0, which would otherwise print as an exponent of -1.
      const int exp10 = rec.Digits.empty() ? 0 : rec.Exponent - 1;
      // FloatRec drops trailing zeros; this form restores them up to the precision, so 1.5 at
      // precision 4 shows "1.500".
      std::string d(static_cast<size_t>(precision), '0');
      for (size_t k = 0; k < rec.Digits.size() && k < d.size(); ++k) d[k] = rec.Digits[k];
      QString out = rec.Negative ? QStringLiteral("-") : QString();
      out += QChar::fromLatin1(d[0]);
      out += fs.DecimalSeparator;
      out += QString::fromLatin1(d.data() + 1, static_cast<qsizetype>(d.size() - 1));
      out += u'E' + ExponentText(exp10, true, digits);
      return out;
    }
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber:
    case TFloatFormat::ffCurrency: {
      if (digits < 0) digits = 0;
      // Rounded by decimals alone; `precision` is then just a limit on integer digits for the
      // fixed and number styles. 123456 at precision 5 has Exponent 6 and becomes "1.2346E+005".
      // Currency never switches.
      const FloatRec rec = FloatToDecimal(value, 9999, digits);
      if (rec.NaN || rec.Inf) return SpecialText(rec);
      // Too many integer digits for the precision: the exponent form.
      if (format != TFloatFormat::ffCurrency && precision < 9999 && rec.Exponent > precision)
        return FloatToStrF(value, TFloatFormat::ffExponent, precision, 3, fs);
      const QString number = FixedDigits(rec, digits, format != TFloatFormat::ffFixed, fs);
      if (format == TFloatFormat::ffCurrency) return CurrencyText(number, rec.Negative, fs);
      return rec.Negative ? u'-' + number : number;
    }
  }
  return QString();
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, DefaultFormatSettings());
}

// ---- FormatFloat ----------------------------------------------------------------------
// The algorithm of the runtime (Free Pascal 3.2's FloatToTextFmt), with the
// digits of FloatToDecimal above: a value that rounds to zero is zero (no
// minus sign, no leftover exponent), and an empty negative section takes the
// positive one with a minus sign.

namespace {

// State for one section and one value. Analyze must run first, since the rounding needs its
// counts; the caller then sets the digit fields, and CopyDigit is called once per placeholder.
struct FmtState {
  const TFormatSettings* fs;
  QString out;
  // Analysis of the section.
  bool thousandSep = false;
  bool isScientific = false;
  // One more than the number of placeholders before the point. `firstDigit` and `lastDigit` are
  // placeholder counts from the left while Analyze scans, and distances from the point once it
  // ends.
  int decimalPos = 0;
  int firstDigit = std::numeric_limits<int>::max();
  int lastDigit = 0;
  int requestedDigits = 0;
  int expSize = 0;
  // Digits.
  FloatRec fv;
  // Index of the last digit in `fv`, so -1 when the value has none.
  int available = -1;
  int current = 0;
  int padZeroes = 0;
  // Digit places left before the point: 1 when the units digit is next, 0 when the first decimal
  // is, negative beyond.
  int distToDecimal = 0;

  void WriteDigit(QChar d) {
    if (d.isNull()) return;
    --distToDecimal;
    // The separator goes out together with the first decimal, so 2 in "0.##" gives "2" with no
    // dangling point.
    if (distToDecimal == -1) {
      out += fs->DecimalSeparator;
      out += d;
    } else {
      out += d;
      if (thousandSep && distToDecimal % 3 == 0 && distToDecimal > 1) out += fs->ThousandSeparator;
    }
  }

  QChar GetDigit() {
    if (current <= available) return QChar::fromLatin1(fv.Digits[static_cast<size_t>(current++)]);
    // Digits have run out and no required '0' remains from here on. The null QChar writes nothing,
    // and the place is counted here because WriteDigit returns early on it.
    if (distToDecimal <= lastDigit) {
      --distToDecimal;
      return QChar();
    }
    return u'0';
  }

  void CopyDigit() {
    if (padZeroes == 0) {
      WriteDigit(GetDigit());
    } else if (padZeroes < 0) {
      ++padZeroes;
      // The value has fewer integer places than the picture. Places from the leftmost '0' on are
      // filled and earlier '#' ones skipped: 7 gives "007" in "000" but "7" in "##0".
      if (distToDecimal <= firstDigit)
        WriteDigit(u'0');
      else
        --distToDecimal;
    } else {
      // The value has more integer digits than the picture, so the first placeholder takes the
      // surplus as well: 1234 in "0" writes three digits here and the fourth after the loop.
      while (padZeroes > 0) {
        WriteDigit(GetDigit());
        --padZeroes;
      }
      WriteDigit(GetDigit());
    }
  }

  void Analyze(const QString& section) {
    const qsizetype len = section.size();
    bool inQuote = false;
    QChar q;
    for (qsizetype i = 0; i < len; ++i) {
      QChar c = section.at(i);
      if (c == u'"' || c == u'\'') {
        if (inQuote)
          inQuote = c != q;
        else {
          inQuote = true;
          q = c;
        }
      } else if (!inQuote) {
        switch (c.unicode()) {
          case u'.':
            if (decimalPos == 0) decimalPos = requestedDigits + 1;
            break;
          case u',':
            thousandSep = !fs->ThousandSeparator.isNull();
            break;
          case u'e':
          case u'E':
            // The character after the E is passed over whatever it is, as the writing loop does,
            // so a '0' there isn't counted as a placeholder.
            ++i;
            if (i < len - 1) {
              c = section.at(i);
              isScientific = c == u'-' || c == u'+';
              if (isScientific)
                while (i < len - 1 && section.at(i + 1) == u'0') {
                  // These zeros set the minimum exponent length and must stay out of
                  // `requestedDigits`, or the mantissa would be rounded to too many digits.
                  ++expSize;
                  ++i;
                }
              if (expSize > 4) expSize = 4;
            }
            break;
          case u'#':
            ++requestedDigits;
            break;
          case u'0':
            if (requestedDigits < firstDigit) firstDigit = requestedDigits + 1;
            ++requestedDigits;
            lastDigit = requestedDigits + 1;
            break;
          default:
            break;
        }
      }
    }
    if (decimalPos == 0) decimalPos = requestedDigits + 1;
    // Turned into distances from the point. "#,##0.00" has decimalPos 5, firstDigit 4 and
    // lastDigit 7, which become 1 and -2: the units and two decimals are required. Without any '0'
    // both end at 0 and nothing is forced.
    lastDigit = decimalPos - lastDigit;
    if (lastDigit > 0) lastDigit = 0;
    firstDigit = decimalPos - firstDigit;
    if (firstDigit < 0) firstDigit = 0;
  }
};

// Splits the picture into its sections (";" outside quotes).
QStringList Sections(const QString& fmt) {
  QStringList list;
  QString cur;
  bool inQuote = false;
  QChar q;
  for (const QChar c : fmt) {
    if (c == u'"' || c == u'\'') {
      if (inQuote)
        inQuote = c != q;
      else {
        inQuote = true;
        q = c;
      }
    } else if (c == u';' && !inQuote) {
      list << cur;
      cur.clear();
      continue;
    }
    // Quotes stay in the section text, since Analyze and the writing loop need them to tell
    // literals from placeholders.
    cur += c;
  }
  list << cur;
  return list;
}

}  // namespace

QString FormatFloat(const QString& format, double value, const TFormatSettings& fs) {
  if (std::isnan(value) || std::isinf(value)) return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, fs);
  const QStringList sections = Sections(format);
  // Chosen by the value before rounding, so -0.001 in "0.00;(0.00)" still uses the negative
  // section and gives "(0.00)".
  int s = value > 0 ? 1 : value < 0 ? 2 : 3;
  // An absent or empty section: the first one (with a minus sign).
  if (sections.size() < s || sections.at(s - 1).isEmpty()) s = 1;
  const QString& section = sections.at(s - 1);
  if (section.isEmpty()) return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, fs);

  FmtState st;
  st.fs = &fs;
  st.Analyze(section);
  if (st.isScientific)
    st.fv = FloatToDecimal(value, st.requestedDigits, 9999);
  else
    st.fv = FloatToDecimal(value, 9999, st.requestedDigits - st.decimalPos + 1);
  // From 1E17 up the whole picture is dropped, its literal text included, for the general form.
  if (!st.isScientific && st.fv.Exponent >= 18) return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, fs);
  // A value that rounds to zero is zero in its section: FloatToDecimal gives
  // no digits, no sign and no exponent for it.

  st.distToDecimal = st.decimalPos - 1;
  if (st.isScientific) {
    st.padZeroes = 0;
  } else {
    // Integer places of the value less those of the picture: negative means places to fill or
    // skip, positive a surplus for the first placeholder. With no shortage the count starts at the
    // value's own length, which keeps the thousands separators in place.
    st.padZeroes = st.fv.Exponent - (st.decimalPos - 1);
    if (st.padZeroes >= 0) st.distToDecimal = st.fv.Exponent;
  }
  st.available = static_cast<int>(st.fv.Digits.size()) - 1;

  bool inLiteral = false;
  QChar q;
  // The minus sign: for the first section only (the negative section, when
  // used, writes its own signs).
  if (st.fv.Negative && s == 1) st.out += u'-';
  const qsizetype len = section.size();
  for (qsizetype i = 0; i < len; ++i) {
    QChar c = section.at(i);
    if (c == u'"' || c == u'\'') {
      if (inLiteral)
        inLiteral = c != q;
      else {
        inLiteral = true;
        q = c;
      }
    } else if (inLiteral) {
      st.out += c;
    } else {
      switch (c.unicode()) {
        case u'0':
        case u'#':
          st.CopyDigit();
          break;
        case u'.':
        // Nothing is written here: WriteDigit puts both separators where the digits call for them.
        case u',':
          break;
        case u'e':
        case u'E':
          st.out += c;
          if (st.isScientific) {
            ++i;
            if (i < len) {
              c = section.at(i);
              if (c == u'+' || c == u'-') {
                // The placeholders before the point take up part of the exponent. 12345 in
                // "0.00E+00" has Exponent 5 and decimalPos 2, so 4 is left: "1.23E+04".
                int exp = st.fv.Exponent - st.decimalPos + 1;
                if (value == 0) exp = 0;
                QString e = QString::number(std::abs(exp));
                if (e.size() < st.expSize) e.prepend(QString(st.expSize - e.size(), u'0'));
                if (exp < 0)
                  e.prepend(u'-');
                else if (c == u'+')
                  e.prepend(u'+');
                // The exponent's zeros in the picture are skipped next, as they were already used
                // for its padding.
                st.out += e;
                while (i < len - 1 && section.at(i + 1) == u'0') ++i;
              }
            }
          } else if (i < len - 1) {
            // An E without a sign after it is plain text, and so is the character that follows,
            // matching the one Analyze passed over.
            ++i;
            st.out += section.at(i);
          }
          break;
        default:
          st.out += c;
          break;
      }
    }
  }
  return st.out;
}

QString FormatFloat(const QString& format, double value) {
  return FormatFloat(format, value, DefaultFormatSettings());
}
