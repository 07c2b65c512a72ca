/*
 * Checks the parser's readers one by one on short texts in the settings of four languages. Most
 * tests are tables: RunCases sets up a new parser for each row, lets one reader read once, and
 * compares both the returned bytes and the position left behind. Positions count from 1, so a
 * reader that has used up the whole text stands at its size plus 1, on the closing NUL. The last
 * test drops the expected results and only checks that no reader gets beyond that point.
 */
#include <gtest/gtest.h>

#include <functional>

#include "script/lexer/zq_iparser.h"

namespace {

// The values index LangNames, so the two lists must keep the same order.
enum Lang { Pascal, Cpp, Basic, JS };
const char* const LangNames[] = {"PascalScript", "C++Script", "BasicScript", "JScript"};

// The parser settings of the four grammars.
void Configure(TzqParser& p, Lang lang) {
  // Pascal runs on what Clear restores plus the two keywords. Clear leaves CaseSensitive and
  // CommentLine2 as they were, so a parser used for another language would carry them over;
  // callers pass a new one.
  p.Clear();
  p.Keywords.Add(QStringLiteral("begin"));
  p.Keywords.Add(QStringLiteral("if"));
  if (lang == Pascal) return;
  p.StringQuotes = "\"";
  p.HexSequence = "0x";
  if (lang == Basic) {
    p.CommentLine1 = "'";
    p.CommentLine2 = "rem";
    p.SetCommentBlock1("/\\,/\\");
    p.SetCommentBlock2("/\\,/\\");
    // Line ends matter in Basic, so blanks are skipped only up to them, and "_" before a line end
    // joins the next line. The early return also leaves SpecStrChar off, which keeps backslashes
    // in Basic strings as plain characters.
    p.SkipEOL = false;
    p.SkipChar = "_";
    return;
  }
  p.SetCommentBlock1("/*,*/");
  p.SetCommentBlock2("/*,*/");
  // Turns on backslash escapes in strings, for C++Script and JScript alike. Only C++Script minds
  // case: there "If" is an identifier, while JScript refuses "IF" as a keyword.
  p.SpecStrChar = true;
  p.CaseSensitive = lang == Cpp;
}

// The position is that of the first byte not read: " 123 " read as a number gives 5, one blank and
// three digits further than 1. An empty result does not by itself mean that the position stayed.
struct ReadCase {
  Lang lang;
  QByteArray text;
  QByteArray result;
  int position;  // after the read
};

using Reader = std::function<QByteArray(TzqParser&)>;

void RunCases(const Reader& read, std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    TzqParser p;
    Configure(p, c.lang);
    p.SetText(c.text);
    EXPECT_EQ(read(p), c.result) << LangNames[c.lang] << ": " << c.text.constData();
    EXPECT_EQ(p.Position(), c.position) << LangNames[c.lang] << ": " << c.text.constData();
  }
}

TEST(ZqParser, Defaults) {
  TzqParser p;
  EXPECT_EQ(p.CommentLine1, "//");
  EXPECT_EQ(p.CommentBlock1(), "{,}");
  EXPECT_EQ(p.CommentBlock2(), "(*,*)");
  EXPECT_EQ(p.StringQuotes, "'");
  EXPECT_EQ(p.HexSequence, "$");
  EXPECT_TRUE(p.SkipEOL && p.SkipSpace && p.TrackLines);
  EXPECT_FALSE(p.SpecStrChar || p.CaseSensitive);
  EXPECT_TRUE(p.IdentifierCharset()['_'] && p.IdentifierCharset()['7'] && p.IdentifierCharset()['z']);
  EXPECT_FALSE(p.IdentifierCharset()['-'] || p.IdentifierCharset()[0xC3]);
  // A set of two characters replaces the default one; Clear below brings back the 63 of 26 + 26
  // letters, 10 digits and the underscore.
  p.SetIdentifierCharset("ab");
  EXPECT_EQ(p.IdentifierCharset().count(), 2u);
  p.CaseSensitive = true;
  p.CommentLine2 = "#";
  p.Clear();
  EXPECT_EQ(p.IdentifierCharset().count(), 63u);
  EXPECT_TRUE(p.CaseSensitive);  // Clear leaves these two
  EXPECT_EQ(p.CommentLine2, "#");
}

TEST(ZqParser, GetWordSkipsBlanksAndComments) {
  // A digit may continue a word but not begin one, so "1abc" gives nothing. In Basic, "rem" opens
  // a comment only as a whole word, in either case, which is why "remainder" and "rem_x" are read
  // as words. An "_" with no line end after it is a word too, as "_ y" shows. An unclosed comment
  // runs to the end of the text.
  RunCases([](TzqParser& p) { return p.GetWord(); },
           {
               {Pascal, "  abc def", "abc", 6},
               {Pascal, "1abc", "", 1},
               {Pascal, "a1_b2 ", "a1_b2", 6},
               {Pascal, "{ note } x", "x", 11},
               {Pascal, "(* note *)x", "x", 12},
               {Pascal, "// note\r\n  x", "x", 13},
               {Pascal, "{ open", "", 7},
               {Pascal, "(*", "", 3},  // opened at the end: stops on the NUL
               {Pascal, "{", "", 1},   // a mark as the last byte is no comment
               {Cpp, "/* a */ b", "b", 10},
               {JS, "// x", "", 5},
               {Basic, "' note\nx", "", 7},  // the line feed ends the skipping
               {Basic, "rem note\nx", "", 9},
               {Basic, "REM note\nx", "", 9},
               {Basic, "Rem", "", 4},
               {Basic, "remainder = 1", "remainder", 10},
               {Basic, "rem_x", "rem_x", 6},
               {Basic, "_total", "_total", 7},
               {Basic, "_ \r\n  total", "total", 12},
               {Basic, "_\n_\nx", "x", 6},
               {Basic, "_ y", "_", 2},
               {Basic, "/\\ c /\\ z", "z", 10},
               {Basic, "  x", "x", 4},
               {Pascal, "\xc3\xa4x", "", 1},
           });
}

TEST(ZqParser, GetIdentRefusesKeywords) {
  // A refused keyword is still read past: "begin x" returns nothing but leaves the position at 6.
  // The whole word is compared, so "beginx" is an identifier.
  RunCases([](TzqParser& p) { return p.GetIdent(); }, {
                                                          {Pascal, "begin x", "", 6},
                                                          {Pascal, "BEGIN", "", 6},
                                                          {Pascal, "beginx", "beginx", 7},
                                                          {Cpp, "if", "", 3},
                                                          {Cpp, "If", "If", 3},
                                                          {JS, "IF", "", 3},
                                                      });
  TzqParser p;
  EXPECT_FALSE(p.IsKeyword("begin"));
  p.Keywords.Add(QStringLiteral("end"));
  EXPECT_TRUE(p.IsKeyword("END"));
  // Case is settled when IsKeyword is called, not when the word is added: the same list now
  // refuses "END".
  p.CaseSensitive = true;
  EXPECT_FALSE(p.IsKeyword("END"));
  EXPECT_TRUE(p.IsKeyword("end"));
}

TEST(ZqParser, GetCharReadsOnePunctuationByte) {
  // No blanks are skipped here, and a blank, a letter, the end or byte 0x7F gives nothing and
  // leaves the position alone. ":=" therefore takes two reads.
  RunCases([](TzqParser& p) { return p.GetChar(); }, {
                                                         {Pascal, "+x", "+", 2},
                                                         {Pascal, ":=", ":", 2},
                                                         {Pascal, " +", "", 1},
                                                         {Pascal, "a", "", 1},
                                                         {Pascal, "", "", 1},
                                                         {Pascal, "~", "~", 2},
                                                         {Pascal, "\x7f", "", 1},
                                                     });
}

TEST(ZqParser, GetNumberReadsIntegersFractionsExponentsAndHex) {
  // The reader takes the longest valid number and leaves the rest: "1..5" stops before the dots
  // and "1e" before the "e". Hex comes back with "$" whatever the language writes, so "0x1F"
  // returns three characters while the position moves by four. The prefix is matched by case, so
  // "0X1F" is just "0", and a prefix with no digit after it reads nothing.
  RunCases([](TzqParser& p) { return p.GetNumber(); }, {
                                                           {Pascal, " 123 ", "123", 5},
                                                           {Pascal, "1.5", "1.5", 4},
                                                           {Pascal, "1..5", "1", 2},
                                                           {Pascal, "1.", "1", 2},
                                                           {Pascal, "1.5e3x", "1.5e3", 6},
                                                           {Pascal, "2E-3", "2E-3", 5},
                                                           {Pascal, "1e", "1", 2},
                                                           {Pascal, "1E+", "1", 2},
                                                           {Pascal, "$FF;", "$FF", 4},
                                                           {Pascal, "$1E5", "$1E5", 5},
                                                           {Pascal, "$", "", 1},
                                                           {Pascal, "$g", "", 1},
                                                           {Pascal, "x1", "", 1},
                                                           {Cpp, "0x1F", "$1F", 5},
                                                           {Cpp, "0X1F", "0", 2},
                                                           {Cpp, "0x", "", 1},
                                                           {Cpp, "0", "0", 2},
                                                           {JS, "10", "10", 3},
                                                           {Basic, "0x1f.5", "$1f.5", 7},
                                                       });
}

TEST(ZqParser, GetStringJoinsPiecesAndCodes) {
  // Results come back in single quotes whichever quote the language uses. Pieces and codes join
  // only when they touch, so "'a' #13" ends after 'a'. A code or \x escape keeps its low byte: 321
  // - 256 = 65 is "A", and 0x41b becomes 0x1b. A literal that is not closed gives nothing and
  // leaves the position at its start.
  RunCases([](TzqParser& p) { return p.GetString(); },
           {
               {Pascal, "'abc'", "'abc'", 6},
               {Pascal, "''", "''", 3},
               {Pascal, "abc", "", 1},
               {Pascal, "'it''s'", "'it's'", 8},
               {Pascal, "'a'#13#10'b'", "'a\r\nb'", 13},
               {Pascal, "'a' #13", "'a'", 4},
               {Pascal, " #65#$42", "'AB'", 9},
               {Pascal, "#321", "'A'", 5},  // codes are taken modulo 256
               {Pascal, "#", "", 1},
               {Pascal, "#x", "", 1},
               {Pascal, "'ab\ncd'", "", 1},  // a line break ends no literal
               {Pascal, "'abc", "", 1},
               {Pascal, "'", "", 1},
               {Pascal, "'a\tb'", "'a\tb'", 6},
               {Pascal, "'\xc3\xa4'", "'\xc3\xa4'", 5},
               {Cpp, "\"a\\nb\\R\"", "'a\nb\r'", 9},
               {Cpp, "\"a\\x41g\"", "'aAg'", 9},
               {Cpp, "\"\\x41b\"", "'\x1b'", 8},  // as many hex digits as follow
               {Cpp, "\"\\x141\"", "'A'", 8},
               {Cpp, "\"\\xZ\"", "'Z'", 6},
               {Cpp, "\"a\\\"b\"", "'a\"b'", 7},
               {Cpp, "\"ab\"\"cd\"", "'abcd'", 9},  // a doubled quote splits two pieces
               {Cpp, "\"a\\", "", 1},
               {Cpp, "\"a\\\n\"", "", 1},
               {Cpp, "\"\\x", "", 1},
               {Cpp, "#0x41\"b\"", "'Ab'", 9},
               {JS, "'x'", "", 1},
               {Basic, "\"a\"\"b\"", "'a\"b'", 7},
               {Basic, "\"a\\n\"", "'a\\n'", 6},
           });
}

TEST(ZqParser, GetBracketTextStopsOnTheMatchingClose) {
  // The closing mark is left unread. A ">" inside quotes does not close, nor does one after "[",
  // where the text runs on to "]". With no closing mark, or with a quote left open before it, the
  // text runs to the end.
  RunCases([](TzqParser& p) { return p.GetBracketText(); }, {
                                                                {Pascal, "a\">\"b]c", "a\">\"b", 6},
                                                                {Pascal, "a'>'b>c", "a'>'b", 6},
                                                                {Pascal, "a[b>c]d", "a[b>c", 6},
                                                                {Pascal, " x>", " x", 3},
                                                                {Pascal, "abc", "abc", 4},
                                                                {Pascal, "\"]", "\"]", 3},
                                                                {Pascal, "", "", 1},
                                                            });
}

TEST(ZqParser, GetEOLSkipsOneRunOfLineEnds) {
  const struct {
    Lang lang;
    QByteArray text;
    bool eol;
    int position;
  } cases[] = {
      {Basic, "  \r\n\n x", true, 6},
      {Basic, "' c\nx", true, 5},
      {Basic, "x", false, 1},
      {Pascal, " \r\n x", false, 5},  // line ends are blanks here
  };
  for (const auto& c : cases) {
    TzqParser p;
    Configure(p, c.lang);
    p.SetText(c.text);
    EXPECT_EQ(p.GetEOL(), c.eol) << c.text.constData();
    EXPECT_EQ(p.Position(), c.position) << c.text.constData();
  }
}

TEST(ZqParser, PositionsAsLineAndColumn) {
  TzqParser p;
  p.SetText("ab\ncd");
  // Line starts are offsets from 0, while positions count from 1.
  EXPECT_EQ(p.LineStarts(), (std::vector<int>{0, 3}));
  const std::pair<int, QByteArray> cases[] = {{1, "1:1"}, {3, "1:3"}, {4, "2:1"}, {6, "2:3"}};
  for (const auto& [position, text] : cases) {
    p.SetPosition(position);
    EXPECT_EQ(p.PositionText(), text);
  }
  EXPECT_EQ(p.OffsetOfPosition({1, 2}), 4);
  EXPECT_EQ(p.OffsetOfPosition({2, 1}), 2);
  EXPECT_EQ(p.OffsetOfPosition({1, 0}), -1);
  EXPECT_EQ(p.OffsetOfPosition({1, 3}), -1);

  TzqParser editor;
  // Set before SetText; with no line starts kept, PositionText has nothing to count from and
  // returns an empty text.
  editor.TrackLines = false;
  editor.SetText("a\nb");
  EXPECT_TRUE(editor.LineStarts().empty());
  EXPECT_EQ(editor.PositionText(), "");
}

TEST(ZqParser, ReadersWithoutSkippingStartAtThePosition) {
  TzqParser p;
  p.SkipSpace = false;
  p.SetText("ab {c} 12");
  EXPECT_EQ(p.GetWord(), "ab");
  // The position is on the blank after "ab" and nothing skips it, so the second read returns
  // nothing and stays at 3.
  EXPECT_EQ(p.GetWord(), "");
  EXPECT_EQ(p.Position(), 3);
  // Skips both blanks and the comment between them, which puts GetNumber right on "12".
  p.SkipSpaces();
  EXPECT_EQ(p.GetNumber(), "12");
  // Text() includes the closing NUL, ten bytes here, and Size() leaves it out.
  EXPECT_EQ(p.Text(), QByteArray("ab {c} 12\0", 10));
  EXPECT_EQ(p.Size(), 9);
}

// Every reader from every position of texts that end in a reader's prefix:
// none moves past the NUL (and none reads past it under the sanitizers).
TEST(ZqParser, NoReaderMovesPastTheEnd) {
  // Each ending opens something it does not finish, and each is tried in all four languages, also
  // where it is no mark of that grammar.
  const QByteArray endings[] = {"$",   "#", "'",  "\"", "\"\\", "'\\", "0x",  "(*", "{",      "/*", "/\\",
                                "rem", "_", "//", "#$", "#0x",  "1.",  "1e+", "[",  "\"x\\x", "<"};
  // GetEOL returns a bool, so it is wrapped to fit the same Reader type; the loop below ignores
  // the results.
  const Reader readers[] = {
      [](TzqParser& p) { return p.GetWord(); },
      [](TzqParser& p) { return p.GetIdent(); },
      [](TzqParser& p) { return p.GetChar(); },
      [](TzqParser& p) { return p.GetNumber(); },
      [](TzqParser& p) { return p.GetString(); },
      [](TzqParser& p) { return p.GetBracketText(); },
      [](TzqParser& p) { return QByteArray(p.GetEOL() ? "1" : ""); },
  };
  for (Lang lang : {Pascal, Cpp, Basic, JS}) {
    for (const QByteArray& ending : endings) {
      for (const QByteArray& prefix : {QByteArray(), QByteArray("x ")}) {
        const QByteArray text = prefix + ending;
        TzqParser p;
        Configure(p, lang);
        p.SetText(text);
        // Starts include Size() + 1, the NUL itself: "x (*" is tried from 1 to 5.
        for (int start = 1; start <= p.Size() + 1; ++start) {
          for (const Reader& read : readers) {
            // One parser serves all readers of a text, and each moves the position, so it is set
            // again before every read.
            p.SetPosition(start);
            read(p);
            EXPECT_LE(p.Position(), p.Size() + 1) << LangNames[lang] << ": " << text.constData();
            // Called only to run the line lookup at wherever the reader stopped, the end included.
            p.PositionText();
          }
        }
      }
    }
  }
}

}  // namespace
