#include <gtest/gtest.h>

#include <QRegularExpression>
#include <vector>

#include "pages/text/kboTextTags.h"
#include "platform/kernel/kboException.h"

namespace {

constexpr int kSize = 10;

// A tag list started with black, size 10 and no style, as the layout starts
// every text.
class TextTags : public ::testing::Test {
 protected:
  void SetUp() override { Tags.SetDefaults(clBlack, kSize, {}); }

  // Parses one more source line as the layout does and returns its text.
  QString Parse(const QString& line) {
    QString s = line;
    Tags.NewLine();
    Tags.ParseLine(s);
    Tags.Position += 2;  // the line end in the source text
    return s;
  }
  const TkboHTMLTags& Last() const { return Tags.Items(Tags.Count() - 1); }

  // One code per record: "." plain, else b/i/u/s for the styles, v for
  // subscript, ^ for superscript, n for no-wrap.
  static QString Formats(const TkboHTMLTags& line) {
    QStringList codes;
    for (int k = 0; k < line.Count(); ++k) {
      const TkboHTMLTag& r = line.Items(k);
      QString c;
      if (r.Style.Contains(fsBold)) c += u'b';
      if (r.Style.Contains(fsItalic)) c += u'i';
      if (r.Style.Contains(fsUnderline)) c += u'u';
      if (r.Style.Contains(fsStrikeOut)) c += u's';
      if (r.SubStyle == ssSubscript) c += u'v';
      if (r.SubStyle == ssSuperscript) c += u'^';
      if (r.NoWrap) c += u'n';
      codes << (c.isEmpty() ? QStringLiteral(".") : c);
    }
    return codes.join(u' ');
  }

  TkboHTMLTagsList Tags;
};

// Every plain character's Position points at that character in the source
// line, counted in code points from 1.
void ExpectPositionsPointIntoSource(const QString& source, const QString& text, const TkboHTMLTags& line,
                                    int firstPosition = 1) {
  const QList<uint> src = source.toUcs4(), out = text.toUcs4();
  ASSERT_EQ(line.Count(), out.size());
  for (int k = 0; k < line.Count(); ++k) {
    const int at = line.Items(k).Position - firstPosition;
    ASSERT_GE(at, 0);
    ASSERT_LT(at, src.size());
    EXPECT_EQ(src[at], out[k]) << "character " << k;
  }
}

TEST_F(TextTags, TagsAreRemovedAndSetTheStyleOfTheFollowingCharacters) {
  struct Row {
    const char* Line;
    const char* Text;
    const char* Formats;
  } rows[] = {
      {"a<b>bc</b>d", "abcd", ". b b ."},
      {"<B>x</B>y", "xy", "b ."},
      {"<i><u>x</u></i>y", "xy", "iu ."},
      {"<b>a<i>b</b>c</i>d", "abcd", "b bi i ."},
      {"<STRIKE>x</Strike>y", "xy", "s ."},
      {"a<nowrap>b c</nowrap> d", "ab c d", ". n n n . ."},
      {"H<sub>2</sub>O", "H2O", ". v ."},
      {"<sup>2</SUP>", "2", "^"},
      {"<sub>a<sup>b</sub>c", "abc", "v ^ ."},
      // Closing tags without an opening one just set their state.
      {"</b>x</sub></nowrap></strike>y", "xy", ". ."},
      // Unknown tags stay as text, except those of three or four characters.
      {"x<s>y", "x<s>y", ". . . . ."},
      {"x<q>y", "x<q>y", ". . . . ."},
      {"x<abc>y", "xy", ". ."},
      {"x<abcd>y", "xy", ". ."},
      {"</x>", "</x>", ". . . ."},
      {"<nowra>x", "<nowra>x", ". . . . . . . ."},
      {"a<", "a<", ". ."},
      {"<>", "<>", ". ."},
      // A tag is recognised where it stands, whatever the line holds before it.
      {"SUB> <sub>x", "SUB> x", ". . . . . v"},
      {"strike> <strike>x", "strike> x", ". . . . . . . . s"},
      // A closing style tag followed by ">" is still a closing tag.
      {"<b>a</b>>b", "a>b", "b . ."},
      {"<b>a</b>x>b", "ax>b", "b . . ."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Line);
    Tags.SetDefaults(clBlack, kSize, {});
    const QString text = Parse(QString::fromUtf8(r.Line));
    EXPECT_EQ(text, QString::fromUtf8(r.Text));
    EXPECT_EQ(Formats(Last()), QString::fromUtf8(r.Formats));
    ExpectPositionsPointIntoSource(QString::fromUtf8(r.Line), text, Last());
  }
}

TEST_F(TextTags, PositionsCountTheRemovedTagsAndTheLineEnds) {
  EXPECT_EQ(Parse("a<b>bc</b>d"), "abcd");
  std::vector<int> positions;
  for (int k = 0; k < Last().Count(); ++k) positions.push_back(Last().Items(k).Position);
  EXPECT_EQ(positions, (std::vector<int>{1, 5, 6, 11}));
  // Line 1 took 11 characters and its line end 2 more; the open bold carries over.
  EXPECT_EQ(Parse("<i>e"), "e");
  EXPECT_EQ(Tags.Count(), 2);
  EXPECT_EQ(Last().Items(0).Position, 17);
  EXPECT_EQ(Formats(Last()), "i");
}

TEST_F(TextTags, SubAndSuperscriptUseTwoThirdsOfTheDefaultSize) {
  EXPECT_EQ(Parse("H<sub>2</sub>O"), "H2O");
  const TkboHTMLTag& two = Last().Items(1);
  EXPECT_EQ(two.FontSize, 7);
  EXPECT_EQ(two.LowerBaseline, 1);
  EXPECT_EQ(two.SubStyle, ssSubscript);
  EXPECT_TRUE(two.Reduced);
  const TkboHTMLTag& o = Last().Items(2);
  EXPECT_EQ(o.FontSize, kSize);
  EXPECT_EQ(o.LowerBaseline, 0);
  EXPECT_FALSE(o.Reduced);

  // Rounded half to even from the default size; a superscript inside a
  // subscript is no smaller.
  for (auto [size, reduced] : {std::pair{10, 7}, {9, 6}, {15, 10}, {8, 5}, {1, 1}}) {
    SCOPED_TRACE(size);
    Tags.SetDefaults(clBlack, size, {});
    Parse("<sub>a<sup>b");
    EXPECT_EQ(Last().Items(0).FontSize, reduced);
    EXPECT_EQ(Last().Items(1).FontSize, reduced);
    EXPECT_EQ(Last().Items(1).LowerBaseline, 0);
    EXPECT_EQ(Last().Items(1).SubStyle, ssSuperscript);
  }
}

TEST_F(TextTags, FontColourTagsNameColoursOrStayAsText) {
  struct Row {
    const char* Line;
    const char* Text;  // the parsed text
    TColor Color;      // the colour of its last character
  } rows[] = {
      {"<font color=navy>x</font>", "x", clNavy},
      {"<font color=\"#0000FF\">x", "x", clBlue},
      {"<font color=\"#FF0000\">x", "x", clRed},
      {"<font color=\"#00ff00\">x", "x", clLime},
      {"<font color=\"#1FF0000\">x", "x", clRed},  // bits above the 24th dropped
      {"<FONT COLOR = Red>x", "x", clRed},
      {"<font color=btnface>x", "x", clBtnFace},
      {"font color: <font color=red>x", "font color: x", clRed},
      {"a<font color=red", "a", clBlack},  // runs to the end of the line
      // No colour: the tag stays in the text.
      {"<font color=\"blue\">x", "<font color=\"blue\">x", clBlack},
      {"<font color=#FF0000>x", "<font color=#FF0000>x", clBlack},
      {"<font color=red >x", "<font color=red >x", clBlack},
      {"<font color=>x", "<font color=>x", clBlack},
      {"<font color=\"#\">x", "<font color=\"#\">x", clBlack},
      {"<font color=nocolour>x", "<font color=nocolour>x", clBlack},
      {"<font color>x", "<font color>x", clBlack},
      // Bad hexadecimal colours are no tag either, rather than an error.
      {"<font color=\"#GG0000\">x", "<font color=\"#GG0000\">x", clBlack},
      {"<font color=\"#12 456\">x", "<font color=\"#12 456\">x", clBlack},
      {"<font color=\"#-10000\">x", "<font color=\"#-10000\">x", clBlack},
      {"<font color=\"#123456789\">x", "<font color=\"#123456789\">x", clBlack},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Line);
    Tags.SetDefaults(clBlack, kSize, {});
    QString text;
    ASSERT_NO_THROW(text = Parse(QString::fromUtf8(r.Line)));
    EXPECT_EQ(text, QString::fromUtf8(r.Text));
    EXPECT_EQ(Last().Items(Last().Count() - 1).Color, r.Color);
  }
  Parse("<font color=red>a<font color=\"#GG0000\">b</font>c");
  EXPECT_EQ(Tags.Color, clBlack);
  EXPECT_EQ(Last().Items(0).Color, clRed);
  EXPECT_EQ(Last().Items(Last().Count() - 2).Color, clRed);  // the "b" after the bad tag
  EXPECT_EQ(Last().Items(Last().Count() - 1).Color, clBlack);
  // The state keeps the colour at the end of the unterminated tag's line.
  Tags.SetDefaults(clBlack, kSize, {});
  Parse("a<font color=red");
  EXPECT_EQ(Tags.Color, clRed);
}

TEST_F(TextTags, NonLatinTextGetsOneRecordPerCodePoint) {
  const char* lines[] = {
      "Привет, <b>мир</b>!",          "Ελληνικά <i>κείμενο</i> ΣΣ",   "漢字<u>かな</u>カナ한국어",
      "😀<b>👍🏽</b>x🇩🇪", "e\u0301<sub>\U0001D11E</sub>",
  };
  int first = 1;
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const QString source = QString::fromUtf8(line);
    const QString text = Parse(source);
    QString expected = source;
    expected.remove(QRegularExpression("</?[a-z]+>"));
    EXPECT_EQ(text, expected);
    EXPECT_EQ(Last().Count(), text.toUcs4().size());
    ExpectPositionsPointIntoSource(source, text, Last(), first);
    first += int(source.toUcs4().size()) + 2;
  }
  Tags.SetDefaults(clBlack, kSize, {});
  EXPECT_EQ(Parse("😀<b>👍🏽</b>x"), "😀👍🏽x");
  EXPECT_EQ(Formats(Last()), ". b b .");
  EXPECT_EQ(Last().Items(3).Position, 11);
}

TEST_F(TextTags, TagLengthsCountCodePoints) {
  // Two code points between the brackets: no tag, whatever its UTF-16 length.
  EXPECT_EQ(Parse("a<😀x>b"), "a<😀x>b");
  // Three: an unknown short tag, dropped.
  EXPECT_EQ(Parse("a<😀xy>b"), "ab");
  EXPECT_EQ(Last().Items(1).Position - Last().Items(0).Position, 6);
  // An unpaired surrogate stays as it was, with a record of its own.
  const QString lone = QString(QChar(0xD800)) + "<b>x";
  EXPECT_EQ(Parse(lone), QString(QChar(0xD800)) + "x");
  EXPECT_EQ(Formats(Last()), ". b");
}

TEST_F(TextTags, EmptyAndTagOnlyLinesBecomeOneSpace) {
  EXPECT_EQ(Parse(""), " ");
  EXPECT_EQ(Last().Count(), 1);
  EXPECT_EQ(Formats(Last()), ".");
  EXPECT_EQ(Parse("<b>"), " ");
  EXPECT_EQ(Last().Count(), 1);
  EXPECT_EQ(Formats(Last()), "b");
  EXPECT_EQ(Tags.Count(), 2);
}

TEST_F(TextTags, RunsStartWhereTheFormattingChanges) {
  Parse("a<b>b</b>c<font color=red>d");
  Parse("<font color=red>e<nowrap>f");
  std::vector<bool> sameRun;
  for (int line = 0; line < Tags.Count(); ++line)
    for (int k = 0; k < Tags.Items(line).Count(); ++k) sameRun.push_back(Tags.Items(line).Items(k).SameRun);
  // "e" continues the red run of the line before; no-wrap starts a run of its own.
  EXPECT_EQ(sameRun, (std::vector<bool>{true, false, false, false, true, false}));

  // The first record compares with the defaults.
  Tags.SetDefaults(clRed, kSize, {fsItalic});
  Parse("x");
  EXPECT_TRUE(Last().Items(0).SameRun);
  Tags.SetDefaults(clRed, kSize, {});
  Parse("<i>x");
  EXPECT_FALSE(Last().Items(0).SameRun);

  // Without tags every character is plain text of one run.
  Tags.SetDefaults(clBlack, kSize, {});
  Tags.TagsEnabled = false;
  EXPECT_EQ(Parse("<b>x"), "<b>x");
  EXPECT_EQ(Formats(Last()), ". . . .");
  for (int k = 0; k < Last().Count(); ++k) EXPECT_TRUE(Last().Items(k).SameRun);
}

TEST_F(TextTags, SetDefaultsStartsAFreshText) {
  Parse("<b><sub><nowrap><font color=red>x");
  Tags.SetDefaults(clBlue, 12, {fsUnderline});
  EXPECT_EQ(Tags.Count(), 0);
  EXPECT_EQ(Tags.Position, 1);
  EXPECT_EQ(Tags.Color, clBlue);
  EXPECT_EQ(Tags.FontSize, 12);
  EXPECT_EQ(Tags.Style, TFontStyles{fsUnderline});
  EXPECT_EQ(Tags.LowerBaseline, 0);
  EXPECT_FALSE(Tags.NoWrap);
  EXPECT_EQ(Tags.SubStyle, ssNormal);
  Parse("a</font>b");
  EXPECT_EQ(Last().Items(1).Color, clBlue);
  // NewLine on an empty list adds nothing; the first record makes the line.
  Tags.Clear();
  Tags.NewLine();
  EXPECT_EQ(Tags.Count(), 0);
  EXPECT_EQ(Tags.PrevTag(), nullptr);
  Tags.AppendRecord();
  EXPECT_EQ(Tags.Count(), 1);
  EXPECT_EQ(Tags.PrevTag(), nullptr);
  EXPECT_THROW(Tags.Items(1), EListError);
  EXPECT_THROW(Tags.Items(0).Items(1), EListError);
  EXPECT_THROW(Tags.Items(-1), EListError);
}

TEST_F(TextTags, SplitLineMovesTheTailToANewLine) {
  Parse("ab<nowrap>c</nowrap>def");
  Tags.SplitLine(6, false);  // not more than the line holds: nothing
  Tags.SplitLine(9, false);
  ASSERT_EQ(Tags.Count(), 1);

  Tags.SplitLine(3, false);
  ASSERT_EQ(Tags.Count(), 2);
  EXPECT_EQ(Formats(Tags.Items(0)), ". . n");
  EXPECT_EQ(Tags.Items(1).Count(), 3);
  // "d" begins a run (it leaves no-wrap), so it keeps its own fields.
  EXPECT_EQ(Tags.Items(1).Items(0).Position, 21);
  EXPECT_FALSE(Tags.Items(1).Items(0).NoWrap);

  // A record of the same run takes over the one before the cut, except NoWrap.
  Tags.SplitLine(1, false);
  ASSERT_EQ(Tags.Count(), 3);
  const TkboHTMLTag& e = Tags.Items(2).Items(0);
  EXPECT_EQ(e.Position, 21);
  EXPECT_FALSE(e.SameRun);  // taken over from "d" too

  // A hyphen gets a copy of the last kept record, with NoWrap off.
  Tags.SetDefaults(clBlack, kSize, {});
  Parse("<nowrap><b>abcd");
  Tags.SplitLine(2, true);
  ASSERT_EQ(Tags.Count(), 2);
  ASSERT_EQ(Tags.Items(0).Count(), 3);
  const TkboHTMLTag& hyphen = Tags.Items(0).Items(2);
  EXPECT_EQ(hyphen.Position, Tags.Items(0).Items(1).Position);
  EXPECT_TRUE(hyphen.Style.Contains(fsBold));
  EXPECT_FALSE(hyphen.NoWrap);
  EXPECT_EQ(Tags.Items(1).Items(0).Position, 14);  // not taken over after a hyphen
  EXPECT_EQ(Tags.Items(1).Count(), 2);

  // A cut before the first record moves the whole line.
  Tags.SplitLine(0, false);
  ASSERT_EQ(Tags.Count(), 3);
  EXPECT_EQ(Tags.Items(1).Count(), 0);
  EXPECT_EQ(Tags.Items(2).Count(), 2);
}

TEST_F(TextTags, OpeningTagsRestoreTheFormattingOfARecord) {
  Parse("<font color=\"#123456\"><b><i><u><strike><nowrap><sub>a</sub><sup>b");
  EXPECT_EQ(Last().Items(0).OpeningTags(), "<font color=\"#123456\"><nowrap><sub><strike><u><i><b>");
  EXPECT_EQ(Last().Items(1).OpeningTags(), "<font color=\"#123456\"><nowrap><sup><strike><u><i><b>");

  // System colours are resolved for the text on the next page.
  TkboHTMLTag system;
  system.Color = clWindow;
  const TColor rgb = ColorToRGB(clWindow);
  const QString hex = QString::asprintf("%02X%02X%02X", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  EXPECT_EQ(system.OpeningTags(), "<font color=\"#" + hex + "\">");

  // Each record's tags, parsed in a fresh text, give the record's formatting.
  Tags.SetDefaults(clBlack, kSize, {});
  Parse("a<b>b<font color=teal>c<sub>d</sub><i>e<sup>f</b></font>g<nowrap>h");
  const TkboHTMLTags source = Last();
  for (int k = 0; k < source.Count(); ++k) {
    SCOPED_TRACE(k);
    const TkboHTMLTag& r = source.Items(k);
    Tags.SetDefaults(clBlack, kSize, {});
    EXPECT_EQ(Parse(r.OpeningTags() + "x"), "x");
    const TkboHTMLTag& back = Last().Items(0);
    EXPECT_EQ(back.Color, r.Color);
    EXPECT_EQ(back.Style, r.Style);
    EXPECT_EQ(back.FontSize, r.FontSize);
    EXPECT_EQ(back.LowerBaseline, r.LowerBaseline);
    EXPECT_EQ(back.SubStyle, r.SubStyle);
    EXPECT_EQ(back.NoWrap, r.NoWrap);
  }
}

}  // namespace
