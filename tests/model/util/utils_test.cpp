/*
 * Runs small tables of inputs through helpers for page ranges, text, numbers, colours, streams,
 * rectangles, temporary files and program paths, and compares the results with values worked out
 * by hand. Failed EXPECT checks let a loop go on to its next case, and the streamed text or
 * SCOPED_TRACE names the case; ASSERT is kept for results that later lines depend on. Two tests
 * touch state outside themselves: TEnvironment changes the process environment and restores it on
 * leaving its scope, and the temporary-file test works in a directory of its own. That last test
 * must run in its written order, since each file name expected follows from the files made before
 * it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <map>

#include "model/util/kboUtils.h"
#include "platform/values/kboSysUtils.h"

// Numbers are kept in the order written, duplicates included. An open range such as "5-" runs to
// the last page, and a backward one such as "7-5" gives nothing. In "1-3-5" the second dash starts
// the range again from 3, giving 3, 4, 5. Only ranges are cut at the total: a single "12" stays
// although the report has 3 pages, and 0 is kept as well.
TEST(Utils, ParsePageNumbers) {
  const struct {
    const char* text;
    int total;
    std::vector<int> pages;
  } cases[] = {
      {"", 10, {}},
      {"   ", 10, {}},
      {" 1, 3 ,5 - 7", 10, {1, 3, 5, 6, 7}},
      {"5-", 8, {5, 6, 7, 8}},
      {"7-5", 10, {}},
      {"1-3-5", 10, {3, 4, 5}},
      {"2,2", 10, {2, 2}},
      {"3,1,2-3", 10, {3, 1, 2, 3}},
      {"1-100", 4, {1, 2, 3, 4}},  // ranges stop at the last page
      {"2-2000000000", 3, {2, 3}},
      {"12", 3, {12}},
      {"0-2,+4", 5, {0, 1, 2, 4}},
  };
  for (const auto& c : cases) {
    // The 99 is in none of the expected lists, so a helper that appended without clearing the list
    // first would fail even on empty text.
    std::vector<int> pages{99};
    kboParsePageNumbers(QString::fromLatin1(c.text), pages, c.total);
    EXPECT_EQ(pages, c.pages) << c.text;
  }
}

// A page or range reaches the list only once its piece has been read to the end. "4,99999999999"
// therefore leaves 4 behind, while "1-2-x" leaves nothing, because the second dash keeps 1-2 from
// being complete. Spaces are skipped, but a tab is an error.
TEST(Utils, ParsePageNumbersRaisesOnBadTextKeepingTheEarlierPages) {
  const struct {
    const char* text;
    std::vector<int> before;
  } cases[] = {{"1,,2", {1}}, {"-3", {}},     {"1a", {}},     {"4,99999999999", {4}}, {"abc", {}},
               {"-", {}},     {"5,$10", {5}}, {"2,1\t", {2}}, {"1-2-x", {}}};
  for (const auto& c : cases) {
    std::vector<int> pages;
    // Handlers are tried in order, so ETooManyPages comes first: if it is a kind of EConvertError,
    // the general handler would otherwise take it and hide the wrong error type.
    try {
      kboParsePageNumbers(QString::fromLatin1(c.text), pages, 9);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const ETooManyPages&) {
      ADD_FAILURE() << c.text << " counted as too many pages";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("\"%1\" is not a page range").arg(QLatin1String(c.text)));
    }
    // Reached after a failure too, since ADD_FAILURE doesn't leave the test; it checks what the
    // list holds once the exception has passed.
    EXPECT_EQ(pages, c.before) << c.text;
  }
}

// A range names at most 100 times the report's pages; more is refused
// before the list grows, however long the text.
TEST(Utils, ParsePageNumbersRefusesMoreThanAHundredTimesThePages) {
  // With 3 pages the bound is 300: "1-3," taken 100 times names exactly 300 and passes, and one
  // more "2" makes 301 and is refused. A total of 0 is counted as 1, so 100 pages pass and 101
  // don't. Ranges are cut before counting: "1-2000000000" on 2 pages counts as 2, and 100 of them
  // as 200.
  const struct {
    const char* name;
    QString text;
    int total;
    size_t pages;  // 0: refused
  } cases[] = {
      {"every page 100 times", QStringLiteral("1-3,").repeated(100).chopped(1), 3, 300},
      {"one page more", QStringLiteral("1-3,").repeated(100) + QStringLiteral("2"), 3, 0},
      {"a single page 301 times", QStringLiteral("2,").repeated(301), 3, 0},
      {"no pages counts as one", QStringLiteral("1,").repeated(100).chopped(1), 0, 100},
      {"no pages, one more", QStringLiteral("1,").repeated(101), 0, 0},
      {"ranges stop at the last page", QStringLiteral("1-2000000000,").repeated(100).chopped(1), 2, 200},
      // The print dialog's longest text on a report of 10,000 pages.
      {"4,096 whole reports", QStringLiteral("1-10000,").repeated(4096), 10000, 0},
      {"a stored text past any dialog", QStringLiteral("1-5,").repeated(250000), 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> pages;
    if (c.pages) {
      kboParsePageNumbers(c.text, pages, c.total);
      EXPECT_EQ(pages.size(), c.pages);
      continue;
    }
    try {
      kboParsePageNumbers(c.text, pages, c.total);
      ADD_FAILURE() << "taken";
    } catch (const ETooManyPages& e) {
      // The message quotes an excerpt, not the text itself, which in the last case is a million
      // characters long.
      EXPECT_EQ(e.Message(), QStringLiteral("The range \"%1\" names more than %2 pages: a range may name at "
                                            "most 100 times the pages of the report.")
                                 .arg(kboTextExcerpt(c.text, kboExcerptLength))
                                 .arg(100 * std::max(c.total, 1)));
    }
    // Holds for the refused texts: the list may have been partly filled, but never beyond the
    // bound.
    EXPECT_LE(pages.size(), size_t(100 * std::max(c.total, 1)));
  }
}

// A message quotes at most the first characters of a text, counted as
// code points, so a pair of surrogates is never cut.
TEST(Utils, TextExcerpt) {
  // The ellipsis comes on top of max and appears only when something was cut: "abc" with 3 stays
  // as it is. The last case fixes kboExcerptLength at 40, as five pieces of "1-10000," at 8
  // characters each are kept.
  const struct {
    const char* text;
    int max;
    const char* excerpt;
  } cases[] = {
      {"", 3, ""},
      {"abc", 3, "abc"},
      {"abcd", 3, "abc\u2026"},
      {"\U0001F600\U0001F600\U0001F600", 2, "\U0001F600\U0001F600\u2026"},
      {"1-10000,1-10000,1-10000,1-10000,1-10000,1-10000", kboExcerptLength,
       "1-10000,1-10000,1-10000,1-10000,1-10000,\u2026"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kboTextExcerpt(QString::fromUtf8(c.text), c.max), QString::fromUtf8(c.excerpt)) << c.text;
}

// Empty pieces are dropped, and a single piece counts only if a separator follows it: "abc;" gives
// one piece, but "abc" and ";abc" give none. Callers can't use the result to get back a text
// without separators; kboSetCommaText does return it.
TEST(Utils, SplitString) {
  const std::map<QString, QStringList> cases = {
      {"a;b;c", {"a", "b", "c"}},
      {"a;b;", {"a", "b"}},
      {"a;;b", {"a", "b"}},
      {";a;b", {"a", "b"}},
      {"abc;", {"abc"}},
      {"abc", {}},
      {";abc", {}},
      {";", {}},
      {"", {}},
      {";;", {}},
  };
  for (const auto& [text, pieces] : cases)
    EXPECT_EQ(kboSplitString(text, u';'), pieces) << text.toStdString();
}

// Unlike kboSplitString, empty pieces at the start or in the middle are kept. A separator at the
// very end closes the last piece without opening another, so "a;" is one piece and ";" is one
// empty piece.
TEST(Utils, SetCommaTextKeepsEmptyPieces) {
  const std::map<QString, QStringList> cases = {
      {"a;;b", {"a", "", "b"}}, {"a;", {"a"}}, {"abc", {"abc"}}, {";a", {"", "a"}}, {";", {""}}, {"", {}},
  };
  for (const auto& [text, pieces] : cases)
    EXPECT_EQ(kboSetCommaText(text, u';'), pieces) << text.toStdString();
  EXPECT_EQ(kboSetCommaText(QStringLiteral("x.y"), u'.'), QStringList({"x", "y"}));
}

// Positions count from 1. Start must be on the opening bracket, and it comes back unchanged in
// these cases; finish is the last character of the matching closing bracket. In "x [a[b]] y" the
// bracket at 3 is matched at 8, past the nested pair. Brackets inside single or double quotes
// don't count, and a quote mark of the other kind inside quotes is plain text. Where no opening
// bracket is found at start, the result is empty and finish equals start.
TEST(Utils, FindBracketedExpression) {
  const struct {
    QString text, open, close;
    int start;
    QString result;
    int newStart, finish;
  } cases[] = {
      {"x [a[b]] y", "[", "]", 3, "a[b]", 3, 8},
      {"[a']'b] c", "[", "]", 1, "a']'b", 1, 7},
      {"[\"]\"]", "[", "]", 1, "\"]\"", 1, 5},
      {"[a '[' b]", "[", "]", 1, "a '[' b", 1, 9},
      {"[a \"it's\" b] ]", "[", "]", 1, "a \"it's\" b", 1, 12},
      {"<%a%>b", "<%", "%>", 1, "a", 1, 5},
      {"<%a<%b%>%>", "<%", "%>", 1, "a<%b%>", 1, 10},
      {"x [a[b]] y", "[", "]", 1, "", 1, 1},  // no opening bracket at Start
      {"x [a[b]] y", "[", "]", 7, "", 7, 7},  // a closing one
      {"x [abc", "[", "]", 3, "ab", 3, 6},    // never closed: up to the end, less one character
      {"", "[", "]", 1, "", 1, 1},
      {"ab", "[", "]", 5, "", 5, 5},
      {"\u00c4[\u00c5]", "[", "]", 2, "\u00c5", 2, 4},
  };
  for (const auto& c : cases) {
    // No case expects -1, so a helper that left finish unset would be noticed.
    int start = c.start, finish = -1;
    EXPECT_EQ(kboFindBracketedExpression(c.text, c.open, c.close, start, finish), c.result)
        << c.text.toStdString();
    EXPECT_EQ(start, c.newStart) << c.text.toStdString();
    EXPECT_EQ(finish, c.finish) << c.text.toStdString();
  }
}

TEST(Utils, SmallTextHelpers) {
  // Quotes come off only when the text has more than two characters: an empty quoted text keeps
  // both its marks, while three marks in a row leave the middle one.
  const std::pair<QString, QString> quotes[] = {{"\"abc\"", "abc"}, {"\"a\"", "a"}, {"\"\"", "\"\""},
                                                {"\"\"\"", "\""},   {"\"a", "\"a"}, {"", ""}};
  for (const auto& [text, result] : quotes) EXPECT_EQ(kboRemoveQuotes(text), result) << text.toStdString();

  // Offsets and results count from 1, and 0 means not found. An offset of 0 searches from the
  // start, one past the end finds nothing, and neither does an empty sub.
  const struct {
    QString sub, text;
    int offset, pos;
  } positions[] = {{"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"b", "abcb", 5, 0}, {"cb", "abcb", 2, 3},
                   {"", "abc", 1, 0},   {"a", "abc", 0, 1},  {"x", "abc", 1, 0}};
  for (const auto& p : positions)
    EXPECT_EQ(kboPosFrom(p.sub, p.text, p.offset), p.pos) << p.sub.toStdString();

  // The emoji takes two UTF-16 units, which must keep their order; reversing unit by unit would
  // leave an invalid pair.
  EXPECT_EQ(kboReverseString(QStringLiteral("ab\U0001F600c")), QStringLiteral("c\U0001F600ba"));
  EXPECT_EQ(kboReplaceChar(QStringLiteral("a.b.c"), u'.', u','), QStringLiteral("a,b,c"));
}

TEST(Utils, FloatsAndColoursForPeople) {
  // kboFloatToStr follows the locale, so the expected texts are built with its separator instead
  // of a fixed point.
  const QChar sep = LocaleFormatSettings().DecimalSeparator;
  EXPECT_EQ(kboFloatToStr(210), "210");
  EXPECT_EQ(kboFloatToStr(1.5), QStringLiteral("1") + sep + QStringLiteral("50"));
  // 0.125 is exact in binary, so this is a true tie, and it rounds away from zero.
  EXPECT_EQ(kboFloatToStr(-0.125), QStringLiteral("-0") + sep + QStringLiteral("13"));

  // Small whole numbers drop their decimals whatever the digits ask for, but 3e9, beyond a 32-bit
  // int, keeps them. 1.005 gives "1.00" because the nearest double lies just below it.
  const struct {
    int digits;
    double value;
    const char* text;
  } dots[] = {{2, 3, "3"},        {2, -7, "-7"}, {2, 1.005, "1.00"},
              {3, 2.5, "2.500"},  {0, 2.5, "3"}, {1, 3e9, "3000000000.0"},
              {2, -0.25, "-0.25"}};
  for (const auto& d : dots) EXPECT_EQ(kboFloatToStrDot(d.digits, d.value), d.text) << d.value;

  EXPECT_EQ(kboColorToHTML(clRed), "#FF0000");
  EXPECT_EQ(kboColorToHTML(RGBToColor(0x12, 0xAB, 0x0C)), "#12AB0C");
  EXPECT_EQ(kboColorToHTML(clNone), "#FFFFFF");  // no colour shows as the paper
  // A system colour depends on the platform, so the expected text is built from its resolved
  // parts. The hexadecimal digits come out of arg() in lower case, hence toUpper().
  const TColor face = ColorToRGB(clBtnFace);
  EXPECT_EQ(kboColorToHTML(clBtnFace), QStringLiteral("#%1%2%3")
                                           .arg(GetRValue(face), 2, 16, QLatin1Char('0'))
                                           .arg(GetGValue(face), 2, 16, QLatin1Char('0'))
                                           .arg(GetBValue(face), 2, 16, QLatin1Char('0'))
                                           .toUpper());
}

// Spaces are ignored, even between digits, and either separator is taken, but only one per number:
// "1.234,5" is refused, not read as thousands. A number too small for a double becomes 0, while
// one too large is an error.
TEST(Utils, StrToFloatAcceptsBothSeparators) {
  const std::pair<const char*, double> good[] = {
      {"1.5", 1.5},  {"1,5", 1.5},      {" 1 234,5 ", 1234.5}, {"-.5", -0.5}, {"+2.", 2},
      {"1e3", 1000}, {"1,5E-2", 0.015}, {"\t7\n", 7},          {"1e-400", 0}, {"0.000", 0},
  };
  for (const auto& [text, value] : good) {
    EXPECT_DOUBLE_EQ(kboStrToFloat(QString::fromLatin1(text)), value) << text;
    EXPECT_TRUE(kboIsValidFloat(QString::fromLatin1(text))) << text;
  }
  // Negative zero compares equal to zero, so only the sign bit shows that the minus survived.
  EXPECT_TRUE(std::signbit(kboStrToFloat(QStringLiteral("-1e-400"))));
  const char* bad[] = {"",   " ",   "abc", "1.2.3", "1.234,5", "1e",  "1e+", ".",
                       "e5", "inf", "nan", "1e400", "0x10",    "1d5", "--1"};
  for (const char* text : bad) {
    EXPECT_THROW(kboStrToFloat(QString::fromLatin1(text)), EConvertError) << text;
    EXPECT_FALSE(kboIsValidFloat(QString::fromLatin1(text))) << text;
  }
  EXPECT_FALSE(kboIsValidFloat(QStringLiteral("\u0661")));  // only ASCII digits
}

TEST(Utils, StreamCRC32KeepsThePosition) {
  const std::pair<QByteArray, uint32_t> cases[] = {
      {"", 0}, {"abc", 0x352441C2}, {"The quick brown fox jumps over the lazy dog", 0x414FA339}};
  for (const auto& [bytes, crc] : cases) {
    TMemoryStream stream(bytes);
    // Starting in the middle proves two things at once: the checksum covers the whole stream, not
    // just the rest, and the position is put back afterwards.
    stream.SetPosition(bytes.size() / 2);
    EXPECT_EQ(kboStreamCRC32(stream), crc) << bytes.constData();
    EXPECT_EQ(stream.Position(), bytes.size() / 2);
  }
}

TEST(Utils, StreamAsHexText) {
  // The length is given because the first byte is zero and would end a plain C string at once.
  TMemoryStream stream(QByteArray("\x00\x0A\xFF", 3));
  stream.SetPosition(2);
  EXPECT_EQ(kboStreamToString(stream), "000AFF");

  TMemoryStream target(QByteArray("xyz"));
  kboStringToStream(QStringLiteral("ab0"), target);  // an odd digit is ignored; the rest stays
  EXPECT_EQ(target.Data(), QByteArray("\xAByz"));
  // A bad digit raises before its byte is written, so the target keeps what it held.
  EXPECT_THROW(kboStringToStream(QStringLiteral("0g"), target), EConvertError);
  EXPECT_EQ(target.Data(), QByteArray("\xAByz"));
}

TEST(Utils, RectAreasInterceptOnlyBeyondTheTolerance) {
  // The tolerance lies between the two near cases: an overlap of 0.00005 doesn't count and one of
  // 0.0002 does. Merely touching at 10 doesn't count either.
  const TkboRectArea a(0, 0, 10, 10);
  const struct {
    double left;
    bool intercepts;
  } cases[] = {{10, false}, {9.99995, false}, {9.9998, true}, {-5, true}, {-20, false}};
  for (const auto& c : cases) {
    // bx is far below a and by far to its right, so each test looks at one axis alone; by is bx
    // with its axes swapped.
    const TkboRectArea bx(c.left, 50, c.left + 10, 60), by(50, c.left, 60, c.left + 10);
    EXPECT_EQ(a.InterceptsX(bx), c.intercepts) << c.left;
    EXPECT_FALSE(a.InterceptsY(bx));
    EXPECT_EQ(a.InterceptsY(by), c.intercepts) << c.left;
    EXPECT_EQ(a.InterceptX(bx).has_value(), c.intercepts);
    EXPECT_EQ(a.InterceptY(by).has_value(), c.intercepts);
  }
  // The shared part of 0 to 10 and 4 to 20 is 4 to 10, returned as a line along the top edge of a.
  // The vertical case below gives 0 to 6 along its left edge.
  const auto x = a.InterceptX(TkboRectArea(4, 50, 20, 60));
  ASSERT_TRUE(x);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::array{x->X, x->Y, x->X1, x->Y1}), (std::array{4.0, 0.0, 10.0, 0.0}));
  const auto y = a.InterceptY(TkboRectArea(50, -3, 60, 6));
  ASSERT_TRUE(y);
  EXPECT_EQ((std::array{y->X, y->Y, y->X1, y->Y1}), (std::array{0.0, 0.0, 0.0, 6.0}));
}

namespace {

// Sets environment variables for one test and puts the old values back.
class TEnvironment {
 public:
  explicit TEnvironment(const std::map<const char*, QByteArray>& values) {
    for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
      FSaved[name] = qgetenv(name);
      // qgetenv returns an empty value both for an unset variable and for one set to nothing; this
      // flag lets the destructor tell them apart.
      FWasSet[name] = qEnvironmentVariableIsSet(name);
      if (values.count(name))
        qputenv(name, values.at(name));
      else
        qunsetenv(name);
    }
  }
  ~TEnvironment() {
    for (const auto& [name, value] : FSaved) FWasSet[name] ? qputenv(name, value) : qunsetenv(name);
  }

 private:
  std::map<const char*, QByteArray> FSaved;
  std::map<const char*, bool> FWasSet;
};

}  // namespace

// TEMP is asked first, then TMP, then TMPDIR, and /tmp is the fallback. A variable set to nothing
// is passed over like a missing one, and the result ends in exactly one slash.
TEST(Utils, TempDirFromTheEnvironment) {
  const struct {
    std::map<const char*, QByteArray> values;
    QString dir;
  } cases[] = {{{{"TEMP", "/a"}, {"TMP", "/b"}, {"TMPDIR", "/c"}}, "/a/"},
               {{{"TEMP", ""}, {"TMP", "/b/"}}, "/b/"},
               {{{"TMPDIR", "/c"}}, "/c/"},
               {{}, "/tmp/"}};
  for (const auto& c : cases) {
    // Made anew for each case, so the real environment is back before the next one starts.
    TEnvironment environment(c.values);
    EXPECT_EQ(kboGetTempDir(), c.dir);
  }
}

TEST(Utils, CreateTempFileCreatesExclusively) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString first = kboCreateTempFile(dir.path());
  EXPECT_EQ(first, dir.path() + "/kb00000.tmp");
  EXPECT_EQ(QFileInfo(first).size(), 0);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &info), 0);
  // The mask removes the file type bits, leaving the permissions: read and write for the owner
  // only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(kboCreateTempFile(dir.path() + "/"), dir.path() + "/kb00001.tmp");

  // A link planted under the next name is neither followed nor replaced.
  const QString victim = dir.filePath(QStringLiteral("victim"));
  // The target doesn't exist, so an existence check that follows links would call this name free.
  // Only exclusive creation sees it as taken and moves on to the next number.
  ASSERT_TRUE(QFile::link(victim, dir.filePath(QStringLiteral("kb00002.tmp"))));
  EXPECT_EQ(kboCreateTempFile(dir.path()), dir.path() + "/kb00003.tmp");
  EXPECT_FALSE(QFileInfo::exists(victim));

  {
    // With no directory given, the helper uses the temporary one from the environment, here
    // pointed at the test's own directory so that the numbering goes on.
    TEnvironment environment({{"TEMP", QFile::encodeName(dir.path())}});
    EXPECT_EQ(kboCreateTempFile({}), dir.path() + "/kb00004.tmp");
  }
  // A missing directory must end in an exception instead of a search through further names.
  EXPECT_THROW(kboCreateTempFile(dir.filePath(QStringLiteral("missing"))), EFCreateError);
}

// applicationDirPath() needs an application object, so the test program must have created one. The
// path ends in a slash, which the prefix check on the program name relies on.
TEST(Utils, ProgramPaths) {
  EXPECT_EQ(kboAppPath(), QCoreApplication::applicationDirPath() + "/");
  EXPECT_TRUE(QFileInfo(kboAppExeName()).isExecutable());
  EXPECT_TRUE(kboAppExeName().startsWith(kboAppPath()));
}
