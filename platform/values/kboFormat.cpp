// Format: the runtime's percent directives over Variant arguments.
#include <cmath>

#include "platform/values/kboSysUtils.h"
#include "platform/values/kboUtf8.h"

namespace {

// Expands percent directives in a format string over a list of Variants. Run copies the literal
// text and passes each percent sign that isn't doubled to Directive, which reads index, left flag,
// width, precision and type letter in that order, fetches an argument as an Arg and checks its
// kind against the letter. The steps share FArgIndex: an explicit index moves it, and a `*` uses
// up an argument ahead of the value. Malformed directives, missing arguments and mismatched kinds
// raise EConvertError, so no partial text comes back.
enum class ArgKind { Int32, Int64, Float, String, Boolean };

// `kind` tells which member holds the value: `i` for the integer kinds and Boolean, `d` for Float,
// `s` for String. Int32 and Int64 stay apart because %u and %x print a negative number at its own
// width.
struct Arg {
  ArgKind kind = ArgKind::Int32;
  int64_t i = 0;
  double d = 0;
  QString s;
};

// A Variant as a formatting argument, by its type code (as the script
// engine's conversion does): Empty and Null count as the integer 0.
Arg ToArg(const Variant& v) {
  Arg a;
  switch (v.VType()) {
    case varEmpty:
    case varNull:
      a.kind = ArgKind::Int32;
      break;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
      a.kind = ArgKind::Int32;
      a.i = v.AsInt64();
      break;
    case varLongWord:
    case varInt64:
      a.kind = ArgKind::Int64;
      a.i = v.AsInt64();
      break;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
      a.kind = ArgKind::Float;
      a.d = v.AsDouble();
      break;
    case varString:
    case varOleStr:
      a.kind = ArgKind::String;
      a.s = v.AsString();
      break;
    case varBoolean:
      // No directive accepts this kind, so a Boolean argument ends in WrongKind instead of
      // printing as a number.
      a.kind = ArgKind::Boolean;
      a.i = v.AsBoolean() ? 1 : 0;
      break;
    default:
      throw EConvertError(
          QStringLiteral("Format: an argument of type %1 cannot be formatted").arg(VarTypeAsText(v.VType())));
  }
  return a;
}

// Holds references to the format, arguments and settings, so it must not outlive them; Format uses
// it as a temporary within one expression.
class Formatter {
  static constexpr int64_t kMaxIndex = 1000000;

 public:
  Formatter(const QString& fmt, const std::vector<Variant>& args, const TFormatSettings& fs,
            qsizetype maxLength)
      : FFmt(fmt), FArgs(args), FFs(fs), FMaxLength(maxLength) {}

  QString Run() {
    QString out;
    const qsizetype n = FFmt.size();
    qsizetype i = 0;
    while (i < n) {
      const qsizetype pct = FFmt.indexOf(u'%', i);
      if (pct < 0) {
        out += FFmt.mid(i);
        break;
      }
      out += FFmt.mid(i, pct - i);
      i = pct + 1;
      if (i < n && FFmt.at(i) == u'%') {
        out += u'%';
        ++i;
        continue;
      }
      // Directive moves `i` past what it read; `pct` stays behind so that messages can quote the
      // directive from its percent sign.
      out += Directive(pct, i);
      // Each directive may pad to a large width: a long format of them must
      // not grow without end.
      if (out.size() > FMaxLength) throw EConvertError(QStringLiteral("Format: the result is too long"));
    }
    return out;
  }

 private:
  // Messages are put together piece by piece: the format is the user's own
  // text, and placeholders or percent signs in it must stand as written.
  [[noreturn]] void Invalid(qsizetype start, qsizetype end) const {
    throw EConvertError(QStringLiteral("Invalid format specifier \"") + FFmt.mid(start, end - start) +
                        QStringLiteral("\" in format \"") + FFmt + u'"');
  }

  [[noreturn]] void WrongKind(QChar type, qsizetype index) const {
    throw EConvertError(QStringLiteral("Format \"") + FFmt + QStringLiteral("\": argument ") +
                        QString::number(index) + QStringLiteral(" does not suit \"%") + type + u'"');
  }

  // Hands out the current argument and steps on, so after the call FArgIndex - 1 is the one just
  // used. `start` and `end` serve the message alone.
  const Variant& Next(qsizetype start, qsizetype end) {
    if (FArgIndex < 0 || FArgIndex >= static_cast<qsizetype>(FArgs.size()))
      throw EConvertError(QStringLiteral("Missing argument ") + QString::number(FArgIndex) +
                          QStringLiteral(" for \"") + FFmt.mid(start, end - start) +
                          QStringLiteral("\" in format \"") + FFmt + u'"');
    return FArgs[static_cast<size_t>(FArgIndex++)];
  }

  // A number or "*" (taken from the next argument, an integer); -1 when absent.
  int ReadNumber(qsizetype start, qsizetype& i) {
    const qsizetype n = FFmt.size();
    if (i < n && FFmt.at(i) == u'*') {
      ++i;
      const Arg a = ToArg(Next(start, i));
      if (a.kind != ArgKind::Int32 && a.kind != ArgKind::Int64) WrongKind(u'*', FArgIndex - 1);
      // A negative `*` value becomes 0; it does not turn on left alignment. The upper bound equals
      // the one for written numbers, but here a larger value is cut instead of refused.
      return static_cast<int>(std::clamp<int64_t>(a.i, 0, 100000));
    }
    if (i >= n || !FFmt.at(i).isDigit()) return -1;
    int64_t v = 0;
    while (i < n && FFmt.at(i).isDigit()) {
      v = v * 10 + FFmt.at(i).digitValue();
      if (v > 100000) Invalid(start, i + 1);
      ++i;
    }
    return static_cast<int>(v);
  }

  QString Directive(qsizetype start, qsizetype& i) {
    const qsizetype n = FFmt.size();
    // Index.
    {
      qsizetype j = i;
      if (j < n && FFmt.at(j).isDigit()) {
        // Bounded as it is read, so that a long index can't wrap around to
        // a small one: any index past the bound is a missing argument.
        int64_t v = 0;
        while (j < n && FFmt.at(j).isDigit())
          v = std::min<int64_t>(v * 10 + FFmt.at(j++).digitValue(), kMaxIndex);
        // Without the colon `i` has not moved, so the same digits are read again as the width: in
        // "%10d" the 10 is a width, in "%10:d" an index.
        if (j < n && FFmt.at(j) == u':') {
          FArgIndex = static_cast<qsizetype>(v);
          i = j + 1;
        }
      } else if (j < n && FFmt.at(j) == u'*' && j + 1 < n && FFmt.at(j + 1) == u':') {
        i = j;
        const int v = ReadNumber(start, i);
        // Overrides the step that ReadNumber's fetch made. With arguments 2, "a", "b", "%*:s"
        // reads the 2 and then prints argument 2, "b".
        FArgIndex = v;
        ++i;
      }
    }
    bool left = false;
    if (i < n && FFmt.at(i) == u'-') {
      left = true;
      ++i;
    }
    const int width = ReadNumber(start, i);
    int prec = -1;
    if (i < n && FFmt.at(i) == u'.') {
      ++i;
      prec = ReadNumber(start, i);
      // A point with no number means precision 0, unlike no point at all, which leaves -1 and lets
      // the type's default apply: "%.f" prints no decimals, "%f" two.
      if (prec < 0) prec = 0;
    }
    if (i >= n) Invalid(start, i);
    // Upper and lower case letters mean the same; messages take the letter from the format as it
    // was typed.
    const QChar type = FFmt.at(i).toLower();
    ++i;
    QString text;
    switch (type.unicode()) {
      case u'd':
      case u'u':
      case u'x':
      case u'p': {
        // Kept before Next advances the index, so that a mismatch names the right argument.
        const qsizetype idx = FArgIndex;
        const Arg a = ToArg(Next(start, i));
        if (a.kind != ArgKind::Int32 && a.kind != ArgKind::Int64) WrongKind(FFmt.at(i - 1), idx);
        text = IntText(type, a, prec);
        break;
      }
      case u'e':
      case u'f':
      case u'g':
      case u'n':
      case u'm': {
        const qsizetype idx = FArgIndex;
        const Arg a = ToArg(Next(start, i));
        // Integers are not widened to floats: the integer 3 for "%f" raises an error.
        if (a.kind != ArgKind::Float) WrongKind(FFmt.at(i - 1), idx);
        text = FloatText(type, a.d, prec);
        break;
      }
      case u's': {
        const qsizetype idx = FArgIndex;
        const Arg a = ToArg(Next(start, i));
        if (a.kind != ArgKind::String) WrongKind(FFmt.at(i - 1), idx);
        text = a.s;
        // For strings the precision is a maximum length, counted by Utf8Length like the width
        // below; Utf8Copy's start position is 1.
        if (prec >= 0 && Utf8Length(text) > prec) text = Utf8Copy(text, 1, prec);
        break;
      }
      default:
        Invalid(start, i);
    }
    const int len = Utf8Length(text);
    if (width > len) {
      const QString pad(width - len, u' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  QString IntText(QChar type, const Arg& a, int prec) const {
    QString digits;
    bool neg = false;
    switch (type.unicode()) {
      case u'd':
        neg = a.i < 0;
        // Negated in unsigned arithmetic, because the lowest int64 has no positive counterpart.
        digits = QString::number(neg ? 0 - static_cast<qulonglong>(a.i) : static_cast<qulonglong>(a.i));
        break;
      case u'u':
        // The narrowing keeps a 32-bit argument at 32 bits: -1 prints as 4294967295, but as
        // 18446744073709551615 when it is Int64.
        digits = a.kind == ArgKind::Int32 ? QString::number(static_cast<uint32_t>(a.i))
                                          : QString::number(static_cast<qulonglong>(a.i));
        break;
      case u'x':
        digits = (a.kind == ArgKind::Int32 ? QString::number(static_cast<uint32_t>(a.i), 16)
                                           : QString::number(static_cast<qulonglong>(a.i), 16))
                     .toUpper();
        break;
      default:  // p: a pointer-width integer in 16 hexadecimal digits
        digits = QString::number(static_cast<qulonglong>(a.i), 16).toUpper();
        if (digits.size() < 16) digits.prepend(QString(16 - digits.size(), u'0'));
        break;
    }
    // For integers the precision is a minimum number of digits. The sign is added afterwards and
    // isn't counted: -42 with "%.5d" gives "-00042".
    if (type != u'p' && prec > digits.size()) digits.prepend(QString(prec - digits.size(), u'0'));
    return neg ? u'-' + digits : digits;
  }

  QString FloatText(QChar type, double d, int prec) const {
    switch (type.unicode()) {
      case u'e':
        // Precision here counts significant digits, not decimals, and the exponent has at least
        // three digits: 1234.5 with "%.3e" gives "1.23E+003".
        return FloatToStrF(d, TFloatFormat::ffExponent, prec < 0 ? 15 : prec, 3, FFs);
      case u'f':
        // The 9999 keeps FloatToStrF from switching to the exponent form for large values; `prec`
        // is the number of decimals.
        return FloatToStrF(d, TFloatFormat::ffFixed, 9999, prec < 0 ? 2 : prec, FFs);
      case u'g':
        return FloatToStrF(d, TFloatFormat::ffGeneral, prec < 0 ? 15 : prec, 0, FFs);
      case u'n':
        return FloatToStrF(d, TFloatFormat::ffNumber, 9999, prec < 0 ? 2 : prec, FFs);
      default:
        return FloatToStrF(d, TFloatFormat::ffCurrency, 9999, prec < 0 ? FFs.CurrencyDecimals : prec, FFs);
    }
  }

  const QString& FFmt;
  const std::vector<Variant>& FArgs;
  const TFormatSettings& FFs;
  const qsizetype FMaxLength;
  qsizetype FArgIndex = 0;
};

}  // namespace

QString Format(const QString& fmt, const std::vector<Variant>& args, const TFormatSettings& fs,
               qsizetype maxLength) {
  return Formatter(fmt, args, fs, maxLength).Run();
}

QString Format(const QString& fmt, const std::vector<Variant>& args) {
  return Format(fmt, args, DefaultFormatSettings());
}

QString Format(const QString& fmt, std::initializer_list<Variant> args) {
  return Format(fmt, std::vector<Variant>(args), DefaultFormatSettings());
}
