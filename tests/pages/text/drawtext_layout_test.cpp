// The text layout: wrapping, heights, widths and cutting a text at a page's end.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <ostream>

#include "platform/values/kboMath.h"
#include "tests/pages/drawtext_testutil.h"

using kbotest::kCell;
using kbotest::MemoOptions;
using kbotest::Prepare;

namespace {

// A box of Chars cells, or of Pixels screen pixels.
MemoOptions Box(int chars, int pixels = 0) {
  MemoOptions o;
  o.Width = pixels > 0 ? pixels : chars * kCell;
  return o;
}

struct WrapCase {
  const char* Name;
  QString Text;
  MemoOptions Options;
  QStringList Lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.Name; }

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksIntoTheExpectedDisplayLines) {
  const WrapCase& c = GetParam();
  TkboDrawText d;
  Prepare(d, c.Text, c.Options);
  EXPECT_EQ(kbotest::DisplayLines(d), c.Lines);
}

MemoOptions WithBreak(MemoOptions o) {
  o.WordBreak = true;
  return o;
}
MemoOptions WithGap(MemoOptions o, double gap, bool firstParaBreak = false) {
  o.ParagraphGap = gap;
  o.FirstParaBreak = firstParaBreak;
  return o;
}
MemoOptions NoWrap(MemoOptions o) {
  o.WordWrap = false;
  return o;
}
MemoOptions NoTags(MemoOptions o) {
  o.Tags = false;
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    DrawText, Wrapping,
    ::testing::Values(
        WrapCase{"FitsOnOneLine", "aaa bbb cc", Box(10), {"aaa bbb cc"}},
        WrapCase{"BreaksAtTheLastSpaceAndDropsIt", "aaa bbb ccc", Box(10), {"aaa bbb", "ccc"}},
        WrapCase{"OnlyOneSpaceIsDropped", "aaa  bbbbbbbb", Box(10), {"aaa ", "bbbbbbbb"}},
        WrapCase{"LongWordIsCutBetweenCharacters", "aaaaaaaaaaaaaaa", Box(10), {"aaaaaaaaaa", "aaaaa"}},
        WrapCase{"LongWordAfterAShortOne", "ab cdefghijklmnop", Box(5), {"ab", "cdefg", "hijkl", "mnop"}},
        WrapCase{"CharacterWiderThanTheLineStandsAlone", "abc", Box(1, 4), {"a", "b", "c"}},
        WrapCase{"NoWrapSpaceIsNoBreakPoint", "xx <nowrap>a b</nowrap>", Box(5), {"xx", "a b"}},
        WrapCase{"NoWrapTagIsTextWithoutTags",
                 "xx <nowrap>a b</nowrap>",
                 NoTags(Box(12)),
                 {"xx <nowrap>a", "b</nowrap>"}},
        WrapCase{"TagsTakeNoRoom", "<b>aaa</b> <i>bbb</i> ccc", Box(10), {"aaa bbb", "ccc"}},
        WrapCase{"WithoutWordWrapLinesStayWhole", "aaa bbb ccc ddd", NoWrap(Box(5)), {"aaa bbb ccc ddd"}},
        WrapCase{"EmptyLineIsASpace", "a\n\nb", Box(5), {"a", " ", "b"}},
        WrapCase{"HyphenatesARussianWord", "колокол", WithBreak(Box(5)), {"коло-", "кол"}},
        WrapCase{"HyphenatesTheWordAfterTheSpace", "да колокол", WithBreak(Box(8)), {"да коло-", "кол"}},
        WrapCase{"HyphenationNeedsTheWordBreakOption", "колокол", Box(5), {"колок", "ол"}},
        WrapCase{"HyphenatesAgainOnEachLine", "да колокол", WithBreak(Box(4)), {"да", "ко-", "ло-", "кол"}},
        WrapCase{"LatinWordsAreCutWithoutHyphen", "abcdefgh", WithBreak(Box(5)), {"abcde", "fgh"}},
        WrapCase{"ParagraphGapNarrowsTheFirstLine",
                 "aaaa bbbb cc\naaaa bbbb cc",
                 WithGap(Box(10), 2 * kCell),
                 {"aaaa", "bbbb cc", "aaaa", "bbbb cc"}},
        WrapCase{"ContinuedParagraphHasNoGap",
                 "aaaa bbbb cc\naaaa bbbb cc",
                 WithGap(Box(10), 2 * kCell, true),
                 {"aaaa bbbb", "cc", "aaaa", "bbbb cc"}},
        WrapCase{"CyrillicWrapsLikeLatin", "Привет мир дом", Box(10), {"Привет мир", "дом"}},
        WrapCase{"GreekWrapsLikeLatin", "αβγ δεζ ηθι", Box(10), {"αβγ δεζ", "ηθι"}},
        WrapCase{"MarksStayWithTheirLetter",
                 "e\u0301e\u0301e\u0301e\u0301",
                 Box(3),
                 {"e\u0301e\u0301e\u0301", "e\u0301"}}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST(DrawText, ParagraphFlagsMarkFirstAndLastDisplayLines) {
  TkboDrawText d;
  Prepare(d, "aaa bbb ccc ddd\nx", Box(8));
  ASSERT_EQ(kbotest::DisplayLines(d), QStringList({"aaa bbb", "ccc ddd", "x"}));
  EXPECT_EQ(d.LineFlags(0), kboParaStart);
  EXPECT_EQ(d.LineFlags(1), kboParaEnd);
  EXPECT_EQ(d.LineFlags(2), kboParaStart | kboParaEnd);
  MemoOptions o = Box(8);
  o.FirstParaBreak = o.LastParaBreak = true;
  Prepare(d, "aaa bbb ccc ddd\nx", o);
  EXPECT_EQ(d.LineFlags(0), 0);
  EXPECT_EQ(d.LineFlags(2), kboParaStart);
  // every display line has its records, the added hyphen included
  Prepare(d, "да колокол", WithBreak(Box(8)));
  ASSERT_EQ(d.Tags().Count(), 2);
  EXPECT_EQ(d.Tags().Items(0).Count(), 8);  // "да коло" and the hyphen
  EXPECT_EQ(d.Tags().Items(1).Count(), 3);
}

TEST(DrawText, RotatedQuarterWrapsAtTheBoxHeight) {
  TkboDrawText d;
  for (int rotation : {90, 270, -90}) {
    MemoOptions o = Box(20);
    o.Height = 5 * kCell;
    o.Rotation = rotation;
    Prepare(d, "aaa bbb", o);
    EXPECT_EQ(kbotest::DisplayLines(d), QStringList({"aaa", "bbb"})) << rotation;
  }
}

TEST(DrawText, VeryLongLinesWrapWithoutLimit) {
  // more characters than any fixed width table would hold
  QString word = QStringLiteral("abcdefghi ");
  QString text = word.repeated(8000);
  TkboDrawText d;
  Prepare(d, text, Box(40));
  ASSERT_EQ(d.Lines().Count(), 2000);
  for (int i = 0; i < d.Lines().Count() - 1; ++i)
    ASSERT_EQ(d.Lines()[i], QStringLiteral("abcdefghi abcdefghi abcdefghi abcdefghi")) << i;
  EXPECT_EQ(d.Lines()[1999], QStringLiteral("abcdefghi abcdefghi abcdefghi abcdefghi "));
  ASSERT_EQ(d.Tags().Count(), 2000);
  // a line after a break takes the formatting, and so the position, of the break space
  EXPECT_EQ(d.Tags().Items(1999).Items(0).Position, 1999 * 40);
}

TEST(DrawText, NonLatinTextIsNeverGarbled) {
  // The CJK characters and emoji may come from a fallback font (or none):
  // whatever their widths, lines hold whole characters and clusters in order.
  const QString text = QStringLiteral(
      "中文字体测试中文字体测试 😀😀😀😀😀😀 👍🏽👍🏽👍🏽👍🏽 "
      "👨‍👩‍👧👨‍👩‍👧👨‍👩‍👧 "
      "🇩🇪🇫🇷🇮🇹 "
      "Ελληνικά "
      "Русский");
  TkboDrawText d;
  Prepare(d, text, Box(3));
  ASSERT_GT(d.Lines().Count(), 5);
  QString joined;
  for (int i = 0; i < d.Lines().Count(); ++i) {
    const QString line = d.Lines()[i];
    ASSERT_FALSE(line.isEmpty());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    finder.toEnd();
    EXPECT_TRUE(finder.isAtBoundary());
    for (QChar c : line) {
      if (c.isHighSurrogate()) continue;
      ASSERT_FALSE(c.isLowSurrogate() && (joined.isEmpty() && line.front() == c)) << i;
    }
    joined += line;
    if (i + 1 < d.Lines().Count() && joined.size() < text.size() && text.at(joined.size()) == u' ')
      joined += u' ';  // the space at a break is in neither line
  }
  EXPECT_EQ(joined, text);
  // every cluster boundary of a line is one of the whole text
  QTextBoundaryFinder whole(QTextBoundaryFinder::Grapheme, text);
  int at = 0;
  for (int i = 0; i < d.Lines().Count(); ++i) {
    at = int(text.indexOf(d.Lines()[i], at));
    ASSERT_GE(at, 0);
    whole.setPosition(at);
    EXPECT_TRUE(whole.isAtBoundary()) << i;
    at += int(d.Lines()[i].size());
  }
  // each script is measured: no line is empty and each measures wider than nothing
  EXPECT_GT(d.CalcWidth(), 0);
}

TEST(DrawText, WidthsComeFromRoundedRunningPositions) {
  // 17 characters of 49.97 measuring pixels end at 849.47, not 17 * 50.
  QFont f("DejaVu Sans Mono");
  f.setPixelSize(83);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  const double advance = QFontMetricsF(f).horizontalAdvance(u'a');
  TkboDrawText d;
  MemoOptions o = Box(200);
  Prepare(d, QString(17, u'a'), o);
  EXPECT_DOUBLE_EQ(d.CalcWidth(), double(Round(17 * advance)) / 6.25);
  // A box of 849 measuring pixels holds 16 of them only when widths are
  // rounded positions: 17 * 50 would not fit 850 either, but 849.47 rounds
  // down to fit 849.
  o.Width = 136;  // 850 measuring pixels
  Prepare(d, QString(17, u'a'), o);
  EXPECT_EQ(d.Lines().Count(), 1);
  // character spacing adds to every character
  o = Box(10);
  o.CharSpacing = 8;  // one more cell each
  Prepare(d, "aaaaaa", o);
  EXPECT_EQ(kbotest::DisplayLines(d), QStringList({"aaaaa", "a"}));
}

TEST(DrawText, ALineWiderThanAnIntCountsIsHeldAtTheLargestWidth) {
  // Four characters of 625 million measuring pixels each: 2.5 billion.
  TkboDrawText d;
  MemoOptions o = NoWrap(Box(10));
  o.CharSpacing = 1e8;
  Prepare(d, "aaaa", o);
  EXPECT_EQ(d.Lines().Count(), 1);
  EXPECT_GT(d.CalcWidth(), 3e8);
}

TEST(DrawText, HeightsAndUnusedSpace) {
  TkboDrawText d;
  MemoOptions o = Box(10);
  Prepare(d, "a\nb\nc\nd\ne", o);
  const double m = 83 / 6.25;  // 10 points at 600 per inch, in screen pixels
  EXPECT_DOUBLE_EQ(d.LineHeight(), m);
  EXPECT_DOUBLE_EQ(d.CalcHeight(), 5 * m);
  o.LineSpacing = -2;
  Prepare(d, "a\nb\nc\nd\ne", o);
  EXPECT_DOUBLE_EQ(d.CalcHeight(), 5 * (m - 2) + 2);
  o.LineSpacing = 0.72;  // lines of 14 pixels
  o.Height = 27;         // 28 pixels with the bottom edge
  Prepare(d, "a\nb\nc", o);
  EXPECT_DOUBLE_EQ(d.UnusedSpace(), 0.0001);
  o.Height = 30;
  Prepare(d, "a\nb\nc", o);
  EXPECT_NEAR(d.UnusedSpace(), 3, 1e-9);
  o.Height = 10;
  Prepare(d, "a\nb\nc", o);
  EXPECT_EQ(d.UnusedSpace(), 0);
  // an empty text has no lines and no size
  TWideStrings none;
  d.SetText(none, false);
  EXPECT_EQ(d.CalcHeight(), 0);
  EXPECT_EQ(d.CalcWidth(), 0);
}

TEST(DrawText, CalcWidthIsTheWidestLineWithGapAndSpacing) {
  TkboDrawText d;
  MemoOptions o = Box(100);
  Prepare(d, "aaaa\naaaaaa\n<b>aa</b>", o);
  const double six = d.CalcWidth();
  EXPECT_NEAR(six, 6 * 49.97 / 6.25, 0.2);
  o.ParagraphGap = 10;
  o.CharSpacing = 1;
  Prepare(d, "aaaa\naaaaaa", o);
  EXPECT_NEAR(d.CalcWidth(), six + 10 + 6, 0.2);
}

TEST(DrawText, GetTextAndDeleteTags) {
  TkboDrawText d;
  Prepare(d, "aaa <b>bbb</b> ccc", Box(8));
  EXPECT_EQ(d.GetText(), QStringLiteral("aaa bbb\nccc\n"));
  EXPECT_EQ(d.DeleteTags("x<i>y</i><font color=\"#zz\">z"), QStringLiteral("xy<font color=\"#zz\">z"));
  // the display lines' records are untouched
  EXPECT_EQ(d.Tags().Count(), 2);
  EXPECT_EQ(d.Tags().Items(1).Count(), 3);
}

TEST(DrawText, CutAtThePageEndKeepsFormattingForTheRest) {
  TkboDrawText d;
  MemoOptions o = Box(10);
  o.Height = 27;  // two lines of 13.28
  const QString text = QStringLiteral("aaa bbb <b>ccc ddd eee</b> fff ggg hhh iii");
  Prepare(d, text, o);
  ASSERT_EQ(d.Lines().Count(), 5);
  bool paraBreak = false;
  QString rest;
  d.GetOutBoundsText(paraBreak, rest);
  EXPECT_TRUE(paraBreak);
  EXPECT_EQ(kbotest::DisplayLines(d), QStringList({"aaa bbb", "ccc ddd"}));
  EXPECT_EQ(rest, QStringLiteral("<font color=\"#000000\"><b>eee</b> fff ggg hhh iii\r\n"));
  EXPECT_EQ(d.GetInBoundsText(), QStringLiteral("aaa bbb <b>ccc ddd"));
  EXPECT_GT(d.UnusedSpace(), 0);
  // a cut between paragraphs
  Prepare(d, "one\ntwo\nthree", o);
  d.GetOutBoundsText(paraBreak, rest);
  EXPECT_FALSE(paraBreak);
  EXPECT_EQ(rest, QStringLiteral("<font color=\"#000000\">three\r\n"));
  EXPECT_EQ(d.GetInBoundsText(), QStringLiteral("one\r\ntwo\r\n"));
  // everything fits: nothing is cut
  Prepare(d, "one\ntwo", o);
  d.GetOutBoundsText(paraBreak, rest);
  EXPECT_TRUE(rest.isEmpty());
  EXPECT_EQ(d.GetInBoundsText(), QStringLiteral("one\r\ntwo\r\n"));
}

TEST(DrawText, CutInsideALongWordLosesAndRepeatsNothing) {
  TkboDrawText d;
  MemoOptions o = Box(5);
  o.Height = 13;  // one line
  Prepare(d, "abcdefghij", o);
  bool paraBreak = false;
  QString rest;
  d.GetOutBoundsText(paraBreak, rest);
  EXPECT_EQ(d.GetInBoundsText(), QStringLiteral("abcde"));
  EXPECT_EQ(rest, QStringLiteral("<font color=\"#000000\">fghij\r\n"));
  // a hyphenated cut adds the hyphen to the text that fits
  o.WordBreak = true;
  Prepare(d, "колокол", o);
  d.GetOutBoundsText(paraBreak, rest);
  EXPECT_EQ(d.GetInBoundsText(), QStringLiteral("коло-"));
  EXPECT_EQ(rest, QStringLiteral("<font color=\"#000000\">кол\r\n"));
  // a hyphen of the text itself gets no second one
  o.Width = 6 * kCell;
  Prepare(d, "well- done", o);
  d.GetOutBoundsText(paraBreak, rest);
  EXPECT_EQ(d.GetInBoundsText(), QStringLiteral("well-"));
}

// Splits Text page by page as a memo continues on the next pages, and
// answers the display lines of every page in order.
QStringList SplitIntoPages(const QString& text, MemoOptions o, int& pages) {
  TkboDrawText d;
  QStringList lines;
  QString part = text;
  bool paraBreak = false;
  for (pages = 0; !part.isEmpty() && pages < 100; ++pages) {
    o.FirstParaBreak = paraBreak;
    Prepare(d, part, o);
    QString rest;
    d.GetOutBoundsText(paraBreak, rest);
    // what fits is the page's memo text, laid out again to be drawn
    o.LastParaBreak = paraBreak;
    Prepare(d, d.GetInBoundsText(), o);
    o.LastParaBreak = false;
    lines += kbotest::DisplayLines(d);
    part = rest;
  }
  return lines;
}

TEST(DrawText, SplittingAcrossPagesGivesTheSameLines) {
  const QString text = QStringLiteral(
      "Lorem ipsum <b>dolor sit amet</b>, consectetur adipiscing elit, <i>sed do eiusmod tempor</i>\n"
      "incididunt ut labore et <u>dolore magna</u> aliqua.\n\n"
      "Ut enim ad minim <sub>veniam</sub>, quis nostrud <font color=red>exercitation</font> ullamco laboris "
      "nisi ut aliquip ex ea commodo consequat. Приветствие мира и ελληνικά γράμματα.");
  MemoOptions o = Box(14);
  o.WordBreak = true;
  TkboDrawText whole;
  Prepare(whole, text, o);
  const QStringList all = kbotest::DisplayLines(whole);
  for (int height : {13, 27, 40, 67}) {
    o.Height = height;
    int pages = 0;
    EXPECT_EQ(SplitIntoPages(text, o, pages), all) << height;
    EXPECT_GT(pages, 1);
  }
}

}  // namespace
