// The UTF-8 string utilities: positions count code points.
#include <gtest/gtest.h>

#include "platform/values/kboUtf8.h"

namespace {
// Four UTF-16 units but three code points, so a helper that counted units would give a different
// answer from the pair onwards. "b" is the third code point yet sits at unit index 3, counted from
// zero.
const QString kEmoji = QStringLiteral("a\U0001F600b");  // a surrogate pair in the middle
}

TEST(Utf8, LengthCountsCodePoints) {
  EXPECT_EQ(Utf8Length(QString()), 0);
  EXPECT_EQ(Utf8Length(QStringLiteral("abc")), 3);
  EXPECT_EQ(Utf8Length(QStringLiteral("\u00e9")), 1);
  EXPECT_EQ(Utf8Length(kEmoji), 3);
  EXPECT_EQ(kEmoji.size(), 4);
  // The second argument is the number of code points to skip, counted from zero, unlike the
  // positions from one in Utf8Copy. Skipping "a" and the pair passes 1 + 2 units and lands on
  // index 3. Skipping all three gives the end index 4, which is still valid; one more gives -1.
  EXPECT_EQ(Utf8CodePointToIndex(kEmoji, 2), 3);
  EXPECT_EQ(Utf8CodePointToIndex(kEmoji, 3), 4);
  EXPECT_EQ(Utf8CodePointToIndex(kEmoji, 4), -1);
}

TEST(Utf8, Copy) {
  const QString s = QStringLiteral("abcdef");
  // Positions start at 1, so position 2 with count 3 takes "bcd".
  EXPECT_EQ(Utf8Copy(s, 2, 3), QStringLiteral("bcd"));
  // Position 0 is not clamped to 1: the result is empty although the count would reach into the
  // text.
  EXPECT_EQ(Utf8Copy(s, 0, 3), QString());
  EXPECT_EQ(Utf8Copy(s, 5, 10), QStringLiteral("ef"));
  // A negative count means "to the end", while a count that is too large is merely cut off at the
  // end.
  EXPECT_EQ(Utf8Copy(s, 5, -1), QStringLiteral("ef"));
  EXPECT_EQ(Utf8Copy(s, 7, 1), QString());
  EXPECT_EQ(Utf8Copy(s, 8, 1), QString());
  EXPECT_EQ(Utf8Copy(s, 3, 0), QString());
  // One code point brings both halves of the pair; cutting by units would return half a character.
  EXPECT_EQ(Utf8Copy(kEmoji, 2, 1), QStringLiteral("\U0001F600"));
  EXPECT_EQ(Utf8Copy(kEmoji, 3, 1), QStringLiteral("b"));
  EXPECT_EQ(Utf8Copy(QStringLiteral("\u00e9t\u00e9"), 2, 2), QStringLiteral("t\u00e9"));
}

TEST(Utf8, Pos) {
  // 0 stands for "not found", and an empty search text counts as not found too.
  EXPECT_EQ(Utf8Pos(QString(), QStringLiteral("xyz")), 0);
  EXPECT_EQ(Utf8Pos(QStringLiteral("z"), QStringLiteral("xyz")), 3);
  EXPECT_EQ(Utf8Pos(QStringLiteral("q"), QStringLiteral("xyz")), 0);
  EXPECT_EQ(Utf8Pos(QStringLiteral("b"), kEmoji), 3);
  EXPECT_EQ(Utf8Pos(QStringLiteral("\u00e9"), QStringLiteral("\u00e9a\u00e9")), 1);
  // The search begins at position 2 and so misses the first match, but the result still counts
  // from the start of the text: 3, not 2.
  EXPECT_EQ(Utf8PosEx(QStringLiteral("\u00e9"), QStringLiteral("\u00e9a\u00e9"), 2), 3);
  EXPECT_EQ(Utf8PosEx(QStringLiteral("a"), QStringLiteral("abc"), 5), 0);
}

TEST(Utf8, DeleteAndInsert) {
  QString s = QStringLiteral("abcdef");
  Utf8Delete(s, 2, 0);
  EXPECT_EQ(s, QStringLiteral("abcdef"));
  Utf8Delete(s, 2, 2);
  EXPECT_EQ(s, QStringLiteral("adef"));
  // As with Utf8Copy, -1 reaches to the end: from "adef" position 3 on, "ef" goes.
  Utf8Delete(s, 3, -1);
  EXPECT_EQ(s, QStringLiteral("ad"));
  // Position 0 and a position past the end leave the text alone, so neither this call nor the one
  // with position 3 may change "ad".
  Utf8Delete(s, 0, 1);
  EXPECT_EQ(s, QStringLiteral("ad"));
  Utf8Delete(s, 3, 1);
  EXPECT_EQ(s, QStringLiteral("ad"));
  QString e = kEmoji;
  Utf8Delete(e, 2, 1);
  EXPECT_EQ(e, QStringLiteral("ab"));
  QString t = QStringLiteral("abc");
  Utf8Insert(QStringLiteral("X"), t, 0);
  EXPECT_EQ(t, QStringLiteral("abc"));
  // Length plus one is the last valid insert position and appends. Position 0 above is ignored,
  // and so is 7 below, because "YabcX" has five code points and 6 would be its last valid
  // position.
  Utf8Insert(QStringLiteral("X"), t, 4);
  EXPECT_EQ(t, QStringLiteral("abcX"));
  Utf8Insert(QStringLiteral("Y"), t, 1);
  EXPECT_EQ(t, QStringLiteral("YabcX"));
  Utf8Insert(QStringLiteral("Z"), t, 7);
  EXPECT_EQ(t, QStringLiteral("YabcX"));
  QString u = kEmoji;
  // Position 3 is in front of "b"; an insert at unit index 2 would have split the pair.
  Utf8Insert(QStringLiteral("-"), u, 3);
  EXPECT_EQ(u, QStringLiteral("a\U0001F600-b"));
}

TEST(Utf8, CaseTrimCompare) {
  // The sharp s becomes two letters, so the result is longer than the input and cannot be written
  // over it character by character.
  EXPECT_EQ(Utf8UpperCase(QStringLiteral("stra\u00dfe \u00e9")), QStringLiteral("STRASSE \u00c9"));
  EXPECT_EQ(Utf8LowerCase(QStringLiteral("\u00c9T\u00c9")), QStringLiteral("\u00e9t\u00e9"));
  // The first letter after a blank goes to upper case and the others to lower case, and the double
  // blank survives. A tab does not start a new word, as the next check shows.
  EXPECT_EQ(Utf8NameCase(QStringLiteral("jOHN  smith")), QStringLiteral("John  Smith"));
  EXPECT_EQ(Utf8NameCase(QStringLiteral("a\tb")), QStringLiteral("A\tb"));
  EXPECT_EQ(Utf8Trim(QStringLiteral("\u00a0\t")), QString());
  // Trimming goes beyond white space: the direction mark, the ellipsis, the byte order mark and
  // control characters are cut from the ends as well. The blank between x and y stays.
  EXPECT_EQ(Utf8Trim(QStringLiteral(" \u200e\u2026x y\ufeff\r\n")), QStringLiteral("x y"));
  EXPECT_EQ(Utf8Trim(QStringLiteral("\u0085\u0001a")), QStringLiteral("a"));
  EXPECT_EQ(Utf8TrimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
  EXPECT_EQ(Utf8TrimRight(QStringLiteral("  a ")), QStringLiteral("  a"));
  EXPECT_EQ(Utf8Trim(QStringLiteral(" \U0001F600 ")), QStringLiteral("\U0001F600"));
  // Without regard to case "c" comes before "D"; by plain code points the first two letters alone
  // would already put "ABD" first.
  EXPECT_LT(Utf8CompareText(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
  EXPECT_EQ(Utf8CompareText(QStringLiteral("\u00c9"), QStringLiteral("\u00e9")), 0);
  EXPECT_LT(Utf8CompareText(QStringLiteral("ab"), QStringLiteral("abc")), 0);
  EXPECT_GT(Utf8CompareStr(QStringLiteral("b"), QStringLiteral("a")), 0);
  EXPECT_LT(Utf8CompareStr(QStringLiteral("B"), QStringLiteral("a")), 0);
  // Code point order: U+FFFF before U+10000 (UTF-16 order says the opposite).
  EXPECT_LT(Utf8CompareStr(QStringLiteral("\uffff"), QStringLiteral("\U00010000")), 0);
  EXPECT_TRUE(Utf8SameText(QStringLiteral("Hello"), QStringLiteral("hELLO")));
}

TEST(Utf8, SameNameIgnoresCaseBeyondAscii) {
  const struct {
    QStringView A, B;
    bool Same;
  } cases[] = {
      {u"Rate", u"Rate", true},   {u"Rate", u"rATE", true},  {u"\u00c4pfel", u"\u00e4PFEL", true},
      {u"Rate", u"Rates", false}, {u"Rate", u"Date", false}, {u"", u"", true},
      {u"\u212a", u"k", true},  // the Kelvin sign folds to k, as the name lists always matched it
  };
  for (const auto& c : cases) EXPECT_EQ(kboSameName(c.A, c.B), c.Same) << c.A.toString().toStdString();
}

// The code points of a text and back: a pair is one code point, an unpaired
// surrogate stays a code point of its own, so the way back gives the text.
TEST(Utf8, CodePointsAndUtf16Units) {
  const struct {
    QStringView Text;
    std::u32string CodePoints;
  } cases[] = {
      {u"", U""},
      {u"ab\u00e9", U"ab\u00e9"},
      {u"a\U0001F600b", U"a\U0001F600b"},
      {u"e\u0301\U0001D400", U"e\u0301\U0001D400"},
      {u"a\xD800", U"a\xD800"},                      // a first half at the end
      {u"\xD800 b", U"\xD800 b"},                    // a first half before a blank
      {u"\xDC00\xD800", U"\xDC00\xD800"},            // the halves the wrong way round
      {u"\xD83D\xD83D\xDE00", U"\xD83D\U0001F600"},  // a first half before a pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text.toString().toStdString());
    EXPECT_EQ(kboToCodePoints(c.Text), c.CodePoints);
    EXPECT_EQ(kboFromCodePoints(c.CodePoints), c.Text);
    EXPECT_EQ(kboUtf16Length(c.CodePoints), c.Text.size());
    std::u32string walked;
    // kboCodePointAt must set units before the loop adds it to i; left at 0, the walk would never
    // advance. An unpaired half reports 1, so in the last case the walk steps 1 and then 2 units.
    for (qsizetype i = 0, units = 0; i < c.Text.size(); i += units) {
      walked.push_back(kboCodePointAt(c.Text, i, &units));
      EXPECT_EQ(units, QChar::requiresSurrogates(walked.back()) ? 2 : 1);
    }
    EXPECT_EQ(walked, c.CodePoints);
  }
}
