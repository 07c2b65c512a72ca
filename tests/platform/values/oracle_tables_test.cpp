// The oracle tables (tests/data/platform/*.tsv, made by tests/oracle/generate.py
// from Free Pascal's runtime): every line's expected answer must be ours.
// Columns: expected, oracle, note, then the case (kind and inputs).
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariant.h"

namespace {

// Replays recorded cases through the Variant operators and the formatting and conversion routines.
// Each test gives RunTable a file name and a function that turns one case's fields into result
// text. RunTable gets the rows from ReadTable, calls the function, and judges the text with Same
// or a thrown exception with IsA. Decode and Encode translate between the tables' notation and
// Variants, as ParseC and Exact do for doubles. Field 0 of a case is its kind, so its parameters
// start at index 1.
QString Unescape(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (s.at(i) == u'\\' && i + 1 < s.size()) {
      // The escaped character is consumed together with its backslash, so two backslashes and a
      // "t" give a backslash and a "t", not a tab. A character other than t, n or r stands for
      // itself, which is how a doubled backslash becomes one.
      const QChar c = s.at(++i);
      out += c == u't' ? QChar(u'\t') : c == u'n' ? QChar(u'\n') : c == u'r' ? QChar(u'\r') : c;
    } else {
      out += s.at(i);
    }
  }
  return out;
}

struct Row {
  int line = 0;
  QString expected, oracle, note;
  QStringList input;  // kind first
};

// Problems are recorded as test failures, not thrown. A file that cannot be opened gives an empty
// list, on which RunTable stops; a malformed line is left out and the others still run.
std::vector<Row> ReadTable(const QString& name) {
  std::vector<Row> rows;
  // KBO_TEST_DATA must be a string literal, since it is joined with the path at compile time.
  QFile f(QStringLiteral(KBO_TEST_DATA "/platform/") + name);
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot open " << name.toStdString();
    return rows;
  }
  int line = 0;
  while (!f.atEnd()) {
    QByteArray raw = f.readLine();
    // Counted before blank and comment lines are skipped, so a reported number is the line's place
    // in the file.
    ++line;
    if (raw.endsWith('\n')) raw.chop(1);
    if (raw.isEmpty() || raw.startsWith('#')) continue;
    // The split comes before Unescape: a tab inside a field is still a backslash and a "t" here
    // and cannot be taken for a separator. Empty fields are kept, so an empty note does not shift
    // the columns.
    const QStringList fields = QString::fromUtf8(raw).split(u'\t');
    // The least a line can hold is expected, oracle, note and kind.
    if (fields.size() < 4) {
      ADD_FAILURE() << name.toStdString() << ":" << line << ": too few fields";
      continue;
    }
    Row r;
    r.line = line;
    r.expected = Unescape(fields[0]);
    r.oracle = Unescape(fields[1]);
    r.note = Unescape(fields[2]);
    for (qsizetype k = 3; k < fields.size(); ++k) r.input << Unescape(fields[k]);
    rows.push_back(r);
  }
  return rows;
}

// Reads a number with a point whatever the locale, plus the spellings of NaN and infinity that
// Exact writes. Text that does not start with a number gives 0, so callers that may meet words
// must check first.
double ParseC(const QString& s) {
  const QString t = s.trimmed();
  if (t == QLatin1String("Nan")) return std::nan("");
  if (t == QLatin1String("+Inf") || t == QLatin1String("Inf")) return INFINITY;
  if (t == QLatin1String("-Inf")) return -INFINITY;
  const QByteArray b = t.toLatin1();
  double d = 0;
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over.
  std::from_chars(b.constData() + (b.startsWith('+') ? 1 : 0), b.constData() + b.size(), d);
  return d;
}

// A value from the tables' encoding (see tests/oracle/cases.py).
Variant Decode(const QString& s) {
  // Only the first colon separates tag from body: "S:12:30" is the string "12:30". The tags E and
  // N need no colon at all.
  const qsizetype colon = s.indexOf(u':');
  const QString tag = colon < 0 ? s : s.left(colon);
  const QString body = colon < 0 ? QString() : s.mid(colon + 1);
  if (tag == QLatin1String("E")) return Variant();
  if (tag == QLatin1String("N")) return Null();
  if (tag == QLatin1String("I")) return Variant(body.toInt());
  // FromInt with a type code keeps the narrow type in the Variant. A plain int would lose it, and
  // the operators would be tested on the wrong operand type.
  if (tag == QLatin1String("SI")) return Variant::FromInt(body.toLongLong(), varSmallint);
  if (tag == QLatin1String("SH")) return Variant::FromInt(body.toLongLong(), varShortInt);
  if (tag == QLatin1String("BY")) return Variant::FromInt(body.toLongLong(), varByte);
  if (tag == QLatin1String("W")) return Variant::FromInt(body.toLongLong(), varWord);
  // The body is read as 64 bits because a LongWord goes up to 4294967295, past the range of int.
  if (tag == QLatin1String("LW")) return Variant::FromInt(body.toLongLong(), varLongWord);
  if (tag == QLatin1String("I64")) return Variant::FromInt(body.toLongLong(), varInt64);
  // Free Pascal keeps a Single put into a Variant as a Double: so do the tables.
  if (tag == QLatin1String("SG")) return Variant(static_cast<double>(static_cast<float>(ParseC(body))));
  if (tag == QLatin1String("D")) return Variant(ParseC(body));
  if (tag == QLatin1String("C")) return Variant::FromCurrency(ParseC(body));
  if (tag == QLatin1String("DT")) return Variant::FromDate(ParseC(body));
  if (tag == QLatin1String("S")) return Variant(body);
  if (tag == QLatin1String("O")) return VarAsType(Variant(body), varOleStr);
  if (tag == QLatin1String("B")) return Variant(body == QLatin1String("1"));
  // An unknown tag fails the test, but an empty Variant is returned so that the remaining lines
  // still run.
  ADD_FAILURE() << "bad value encoding " << s.toStdString();
  return Variant();
}

// Whether the exception is of the named class or derived from it.
bool IsA(const std::exception& e, const QString& name) {
  // The cast is made on a pointer, so a mismatch gives null, hence false; a reference cast would
  // throw.
  if (name == QLatin1String("EDivByZero")) return dynamic_cast<const EDivByZero*>(&e);
  if (name == QLatin1String("EVariantTypeCastError")) return dynamic_cast<const EVariantTypeCastError*>(&e);
  if (name == QLatin1String("EVariantOverflowError")) return dynamic_cast<const EVariantOverflowError*>(&e);
  if (name == QLatin1String("EVariantInvalidOpError")) return dynamic_cast<const EVariantInvalidOpError*>(&e);
  if (name == QLatin1String("EVariantBoundsError")) return dynamic_cast<const EVariantBoundsError*>(&e);
  if (name == QLatin1String("EVariantError")) return dynamic_cast<const EVariantError*>(&e);
  if (name == QLatin1String("EConvertError")) return dynamic_cast<const EConvertError*>(&e);
  if (name == QLatin1String("EInvalidOp")) return dynamic_cast<const EInvalidOp*>(&e);
  // A class name not listed above matches nothing, so a table line naming a new class fails until
  // the class is added here.
  return false;
}

// The name of our exception class, most derived first.
QString ClassOf(const std::exception& e) {
  // The first match wins, so a new class belongs above any base class it derives from; below it,
  // the base's name would be reported.
  if (dynamic_cast<const EDivByZero*>(&e)) return QStringLiteral("EDivByZero");
  if (dynamic_cast<const EVariantTypeCastError*>(&e)) return QStringLiteral("EVariantTypeCastError");
  if (dynamic_cast<const EVariantOverflowError*>(&e)) return QStringLiteral("EVariantOverflowError");
  if (dynamic_cast<const EVariantInvalidOpError*>(&e)) return QStringLiteral("EVariantInvalidOpError");
  if (dynamic_cast<const EVariantBoundsError*>(&e)) return QStringLiteral("EVariantBoundsError");
  if (dynamic_cast<const EVariantError*>(&e)) return QStringLiteral("EVariantError");
  if (dynamic_cast<const EConvertError*>(&e)) return QStringLiteral("EConvertError");
  if (dynamic_cast<const EInvalidOp*>(&e)) return QStringLiteral("EInvalidOp");
  return QStringLiteral("std::exception");
}

// A result as the table writes it: "!Class" for an error, else the text.
using Compute = std::function<QString(const QStringList&)>;

bool LooksNumeric(const QString& s) {
  // Static, so the pattern is compiled once and not for each compared line. It wants a digit
  // before the point: "5." passes and ".5" does not.
  static const QRegularExpression re(QStringLiteral("^[-+]?(Nan|Inf|[0-9]+(\\.[0-9]*)?([Ee][-+]?[0-9]+)?)$"));
  return re.match(s.trimmed()).hasMatch();
}

// The digit is the Variant type code that Encode puts in front: 4 single, 5 double, 6 currency, 7
// date.
bool FloatType(const QString& enc) {
  return enc.startsWith(QLatin1String("4:")) || enc.startsWith(QLatin1String("5:")) ||
         enc.startsWith(QLatin1String("6:")) || enc.startsWith(QLatin1String("7:"));
}

// Expected and actual agree: texts equal, or for floating-point results
// ("5:1.2345000000000000E+003" or a bare number in an exact column) the
// same double.
bool Same(const QString& expected, const QString& actual, bool exactFloat) {
  if (expected == actual) return true;
  // Once the texts differ, an error on either side settles it; an error must never be compared as
  // a number.
  if (expected.startsWith(u'!') || actual.startsWith(u'!')) return false;
  // The type codes must match too: "5:1" and "6:1" hold the same number but are different results.
  if (FloatType(expected) && FloatType(actual) && expected.left(2) == actual.left(2)) {
    const double e = ParseC(expected.mid(2)), a = ParseC(actual.mid(2));
    // NaN is unequal to itself, so two NaNs need their own test to count as agreeing.
    if (std::isnan(e) && std::isnan(a)) return true;
    // Both sides are narrowed to float first, since digits beyond a single's precision carry no
    // meaning.
    if (expected.startsWith(QLatin1String("4:"))) return static_cast<float>(e) == static_cast<float>(a);
    // The tolerance is relative above 1 and absolute below: for 1234.5 it is about 0.0000012, far
    // less than a currency's last place of 0.0001.
    if (expected.startsWith(QLatin1String("6:")))
      return std::fabs(e - a) <= 1e-9 * std::max(1.0, std::fabs(e));
    return e == a;
  }
  // Without LooksNumeric, "True" and "False" would both go through ParseC as 0 and pass as equal.
  if (exactFloat && LooksNumeric(expected) && LooksNumeric(actual)) {
    const double e = ParseC(expected), a = ParseC(actual);
    return e == a || (std::isnan(e) && std::isnan(a));
  }
  return false;
}

QString Exact(double d) {
  if (std::isnan(d)) return QStringLiteral("Nan");
  if (std::isinf(d)) return d < 0 ? QStringLiteral("-Inf") : QStringLiteral("+Inf");
  // 17 significant digits: the double exactly.
  char buf[64];
  // The 16 counts the digits after the point, so 0.1 becomes 1.0000000000000001e-01. to_chars
  // writes no terminating zero, hence the length taken from r.ptr below.
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 16);
  return QString::fromLatin1(buf, r.ptr - buf);
}

// The type code in front makes a right value of the wrong type fail: integer 3 is "3:3", while a
// double 3 starts with "5:".
QString Encode(const Variant& v) {
  const TVarType t = v.VType();
  if (t == varSingle || t == varDouble || t == varCurrency || t == varDate)
    return QString::number(t) + u':' + Exact(v.AsDouble());
  return QString::number(t) + u':' + VarToStr(v);
}

// exactFloat is for tables whose answers are bare numbers that may be spelled differently from
// ours. It stays off where the spelling is what is tested, as for FloatToStr.
void RunTable(const QString& name, const Compute& compute, bool exactFloat = false) {
  const std::vector<Row> rows = ReadTable(name);
  // Without this, a missing or empty table would pass with nothing checked.
  ASSERT_FALSE(rows.empty()) << name.toStdString();
  int failures = 0;
  for (const Row& r : rows) {
    // A mended line says why; an unmended one is the oracle's answer.
    const bool bothErrors = r.expected.startsWith(u'!') && r.oracle.startsWith(u'!');
    // Two errors may name different classes without a note; any other difference from the oracle
    // needs one.
    if (!bothErrors && r.expected != r.oracle) {
      EXPECT_FALSE(r.note.isEmpty()) << name.toStdString() << ":" << r.line
                                     << " differs from the oracle without a note";
    }
    QString actual;
    bool ok = false;
    try {
      actual = compute(r.input);
      ok = Same(r.expected, actual, exactFloat);
    } catch (const std::exception& e) {
      actual = u'!' + ClassOf(e);
      // An expected class accepts its subclasses (our errors are finer).
      ok = r.expected.startsWith(u'!') && IsA(e, r.expected.mid(1));
    }
    if (!ok) {
      // KBO_ORACLE_DUMP=1 lists every differing line compactly on stdout.
      static const bool dump = qEnvironmentVariableIsSet("KBO_ORACLE_DUMP");
      if (dump)
        printf("DIFF %s:%d\t%s\texp=%s\tact=%s\n", name.toUtf8().constData(), r.line,
               r.input.join(QStringLiteral(" | ")).toUtf8().constData(), r.expected.toUtf8().constData(),
               actual.toUtf8().constData());
      // The count goes up before the other conditions are looked at, so it includes each differing
      // line, also in dump mode and past the 60 that are reported in full. The total below then
      // fails the test even if nothing was printed here.
      if (++failures <= 60 && !dump)
        ADD_FAILURE() << name.toStdString() << ":" << r.line << ": "
                      << r.input.join(QStringLiteral(" | ")).toStdString()
                      << "\n   expected: " << r.expected.toStdString()
                      << "\n     actual: " << actual.toStdString()
                      << "\n     oracle: " << r.oracle.toStdString()
                      << "\n       note: " << r.note.toStdString();
    }
  }
  EXPECT_EQ(failures, 0) << name.toStdString() << ": " << failures << " of " << rows.size()
                         << " lines differ";
}

Variant BinOp(const QString& op, const Variant& a, const Variant& b) {
  if (op == QLatin1String("+")) return a + b;
  if (op == QLatin1String("-")) return a - b;
  if (op == QLatin1String("*")) return a * b;
  if (op == QLatin1String("/")) return a / b;
  // C++ has a single division operator, already used for "/", so integer division is a named
  // function.
  if (op == QLatin1String("div")) return VarIntDiv(a, b);
  if (op == QLatin1String("mod")) return a % b;
  if (op == QLatin1String("shl")) return a << b;
  if (op == QLatin1String("shr")) return a >> b;
  if (op == QLatin1String("and")) return a & b;
  if (op == QLatin1String("or")) return a | b;
  if (op == QLatin1String("xor")) return a ^ b;
  // RunTable catches this as well. ClassOf calls it std::exception and IsA matches no name to it,
  // so a mistyped operator fails its line even where an error is expected.
  throw std::runtime_error("bad op");
}

// These tags are not those of Decode: "i" is an int and "I" a 64-bit integer. "v" hands the rest
// to Decode, so "v:BY:200" is split twice and gives the byte 200.
Variant FormatArg(const QString& s) {
  const QString tag = s.left(s.indexOf(u':'));
  const QString body = s.mid(s.indexOf(u':') + 1);
  if (tag == QLatin1String("i")) return Variant(body.toInt());
  if (tag == QLatin1String("I")) return Variant(static_cast<long long>(body.toLongLong()));
  if (tag == QLatin1String("d")) return Variant(ParseC(body));
  if (tag == QLatin1String("c")) return Variant::FromCurrency(ParseC(body));
  if (tag == QLatin1String("s")) return Variant(body);
  if (tag == QLatin1String("b")) return Variant(body == QLatin1String("1"));
  if (tag == QLatin1String("v")) return Decode(body);
  throw std::runtime_error("bad argument");
}

}  // namespace

TEST(OracleTables, VariantOperations) {
  RunTable(QStringLiteral("variant_ops.tsv"),
           [](const QStringList& in) { return Encode(BinOp(in[1], Decode(in[2]), Decode(in[3]))); });
}

TEST(OracleTables, VariantComparisons) {
  RunTable(QStringLiteral("variant_cmp.tsv"), [](const QStringList& in) {
    const Variant a = Decode(in[1]), b = Decode(in[2]);
    QString r;
    // The letters stand in the order of the list: 1 against 2 gives "FTTTFF". All six operators
    // run, so an exception from one makes the whole line an error.
    for (bool x : {a == b, a != b, a<b, a <= b, a> b, a >= b}) r += x ? u'T' : u'F';
    return r;
  });
}

TEST(OracleTables, VariantUnary) {
  RunTable(QStringLiteral("variant_unary.tsv"), [](const QStringList& in) {
    const Variant a = Decode(in[1]);
    // Here the operation is the kind itself, in field 0; anything but NEG is taken as "not".
    return Encode(in[0] == QLatin1String("NEG") ? -a : !a);
  });
}

TEST(OracleTables, VariantConversions) {
  // The trailing true turns exactFloat on, because the double and date targets give bare numbers
  // in Exact's spelling.
  RunTable(
      QStringLiteral("variant_conv.tsv"),
      [](const QStringList& in) -> QString {
        const Variant v = Decode(in[2]);
        const QString& t = in[1];
        if (t == QLatin1String("bool"))
          return v.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
        if (t == QLatin1String("int")) return QString::number(v.AsInteger());
        if (t == QLatin1String("int64")) return QString::number(v.AsInt64());
        if (t == QLatin1String("double")) return Exact(v.AsDouble());
        if (t == QLatin1String("str")) return VarToStr(v);
        if (t == QLatin1String("date")) return Exact(v.AsDate());
        if (t == QLatin1String("type")) return QString::number(VarType(v));
        throw std::runtime_error("bad target");
      },
      true);
}

TEST(OracleTables, FloatToStr) {
  RunTable(QStringLiteral("floattostr.tsv"), [](const QStringList& in) { return FloatToStr(ParseC(in[1])); });
}

TEST(OracleTables, FormatFloat) {
  RunTable(QStringLiteral("formatfloat.tsv"),
           [](const QStringList& in) { return FormatFloat(in[1], ParseC(in[2])); });
}

TEST(OracleTables, Format) {
  RunTable(QStringLiteral("format.tsv"), [](const QStringList& in) {
    std::vector<Variant> args;
    // The arguments start at index 2, after kind and format; a line may have none.
    for (qsizetype k = 2; k < in.size(); ++k) args.push_back(FormatArg(in[k]));
    return Format(in[1], args);
  });
}

TEST(OracleTables, FormatDateTime) {
  RunTable(QStringLiteral("formatdatetime.tsv"),
           [](const QStringList& in) { return FormatDateTime(in[1], ParseC(in[2])); });
}

TEST(OracleTables, TextConversions) {
  RunTable(
      QStringLiteral("strconv.tsv"),
      [](const QStringList& in) -> QString {
        const QString& k = in[0];
        // DTS goes from number to text, so its input passes through ParseC; the other kinds take
        // their text as it stands.
        if (k == QLatin1String("DTS")) return DateTimeToStr(ParseC(in[1]));
        if (k == QLatin1String("STF")) return Exact(StrToFloat(in[1]));
        if (k == QLatin1String("STI")) return QString::number(StrToInt(in[1]));
        if (k == QLatin1String("STD")) return Exact(StrToDate(in[1]));
        if (k == QLatin1String("STT")) return Exact(StrToTime(in[1]));
        if (k == QLatin1String("STDT")) return Exact(StrToDateTime(in[1]));
        throw std::runtime_error("bad kind");
      },
      true);
}
