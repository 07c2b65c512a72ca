// Selecting a grammar: the registered text is parsed and its parser section
// applied to a lexer; rules and error texts are looked up by name.
#include <gtest/gtest.h>

#include "platform/kernel/kboException.h"
#include "script/grammar/zq_grammar.h"
#include "script/lexer/zq_iparser.h"
#include "script/tools/zq_itools.h"
#include "script/xml/zq_xml.h"

namespace {

// What a grammar leaves in the lexer and the translator.
struct Applied {
  // The state expected after LoadGrammar. The members match fields or getters of the lexer, except
  // DeclarationsRequired, which the grammar object keeps; Keywords is only a count, as the words
  // themselves are tested with the built-in grammars.
  const char* Language;
  QByteArray CommentLine1, CommentLine2, CommentBlock1, CommentBlock2, StringQuotes, HexSequence, SkipChar;
  bool SpecStrChar, CaseSensitive, SkipEOL, DeclarationsRequired;
  int Keywords;
};

void PrintTo(const Applied& applied, std::ostream* os) { *os << applied.Language; }

// A flag that a grammar does not set shows its default: SkipEOL and DeclarationsRequired are true,
// SpecStrChar and CaseSensitive are false. So BasicScript has SkipEOL false because its text says
// skipeol "0", while PascalScript has it true without naming it.
const Applied AppliedLanguages[] = {
    {"PascalScript", "//", "", "{,}", "(*,*)", "'", "$", "", false, false, true, true, 40},
    {"C++Script", "//", "", "/*,*/", "/*,*/", "\"", "0x", "", true, true, true, true, 19},
    {"BasicScript", "'", "rem", "/\\,/\\", "/\\,/\\", "\"", "0x", "_", false, false, false, false, 40},
    {"JScript", "//", "", "/*,*/", "/*,*/", "\"", "0x", "", true, false, true, false, 22},
};

class LoadGrammar : public testing::TestWithParam<Applied> {
 protected:
  TzqGrammar FGrammar;
  TzqParser FLexer;
};

TEST_P(LoadGrammar, AppliesTheParserSection) {
  const Applied& expected = GetParam();
  // The last argument is false, which keeps national letters out of the identifiers; the check of
  // byte 0xE4 below depends on it.
  FGrammar.LoadGrammar(expected.Language, FLexer, false);
  EXPECT_EQ(FGrammar.LanguageName(), QLatin1String(expected.Language));
  EXPECT_EQ(FLexer.CommentLine1, expected.CommentLine1);
  EXPECT_EQ(FLexer.CommentLine2, expected.CommentLine2);
  EXPECT_EQ(FLexer.CommentBlock1(), expected.CommentBlock1);
  EXPECT_EQ(FLexer.CommentBlock2(), expected.CommentBlock2);
  EXPECT_EQ(FLexer.StringQuotes, expected.StringQuotes);
  EXPECT_EQ(FLexer.HexSequence, expected.HexSequence);
  EXPECT_EQ(FLexer.SkipChar, expected.SkipChar);
  EXPECT_EQ(FLexer.SpecStrChar, expected.SpecStrChar);
  EXPECT_EQ(FLexer.CaseSensitive, expected.CaseSensitive);
  EXPECT_EQ(FLexer.SkipEOL, expected.SkipEOL);
  EXPECT_EQ(FGrammar.DeclarationsRequired(), expected.DeclarationsRequired);
  EXPECT_EQ(FLexer.Keywords.Count(), expected.Keywords);
  EXPECT_FALSE(FLexer.IdentifierCharset()[0xE4]);
  EXPECT_TRUE(FLexer.IdentifierCharset()['_']);
}

// The report turns national letters on for its scripts: a UTF-8 name is then
// one identifier.
TEST_P(LoadGrammar, NationalLettersJoinTheIdentifierCharacters) {
  FGrammar.LoadGrammar(GetParam().Language, FLexer, true);
  // Every byte of a non-ASCII character in UTF-8 lies between 128 and 255, so admitting that whole
  // range is enough and nothing has to be decoded.
  for (int c = 128; c < 256; ++c) EXPECT_TRUE(FLexer.IdentifierCharset()[size_t(c)]) << c;
  EXPECT_TRUE(FLexer.IdentifierCharset()['a'] && FLexer.IdentifierCharset()['_']);
  EXPECT_FALSE(FLexer.IdentifierCharset()['+']);
  // The literal is broken before the "e" because a hex escape takes all hex digits that follow,
  // and "\x9Fe" would be read as one number. The name has five letters in seven bytes, and the
  // reader must stop at the space.
  FLexer.SetText(
      "Gr\xC3\xB6\xC3\x9F"
      "e + 1");
  EXPECT_EQ(FLexer.GetIdent(),
            "Gr\xC3\xB6\xC3\x9F"
            "e");
}

INSTANTIATE_TEST_SUITE_P(Languages, LoadGrammar, testing::ValuesIn(AppliedLanguages),
                         [](const testing::TestParamInfo<Applied>& test) {
                           // The plus signs are replaced because gtest does not allow them in test
                           // names.
                           return QByteArray(test.param.Language).replace("++", "pp").toStdString();
                         });

// The settings at work: what the first reader returns on a text in each language.
struct Reading {
  const char* Language;
  QByteArray Source;
  // A plain function pointer, so that each row can pick the reader that fits its source.
  QByteArray (*Read)(TzqParser&);
  QByteArray Expected;
};

void PrintTo(const Reading& reading, std::ostream* os) {
  *os << reading.Language << ": " << reading.Source.constData();
}

// These four give the lexer's readers one common signature. LineEnd turns the yes or no of GetEOL
// into text so that it can be compared like the others.
QByteArray Word(TzqParser& lexer) { return lexer.GetWord(); }
QByteArray Number(TzqParser& lexer) { return lexer.GetNumber(); }
QByteArray String(TzqParser& lexer) { return lexer.GetString(); }
QByteArray LineEnd(TzqParser& lexer) { return lexer.GetEOL() ? "eol" : ""; }

// The readers return one notation for all languages: strings in single quotes and hex numbers with
// a leading "$", so C++Script's 0x1F comes back as $1F. A doubled quote inside a string becomes
// one, and escapes are resolved where the grammar sets specstrchar: \x41 is 65, the letter A. In
// BasicScript a line comment leaves the line end to be read, while "_" before a line end joins the
// two lines.
const Reading Readings[] = {
    {"PascalScript", "{ a } (* b *) // c\nx", Word, "x"},
    {"PascalScript", "'it''s'", String, "'it's'"},
    {"PascalScript", "$1F", Number, "$1F"},
    {"C++Script", "/* a */ // b\nx", Word, "x"},
    {"C++Script", "\"a\\nb\"", String, "'a\nb'"},
    {"C++Script", "0x1F", Number, "$1F"},
    {"BasicScript", "' a\nx", LineEnd, "eol"},
    {"BasicScript", "rem a\nx", LineEnd, "eol"},
    {"BasicScript", "_\n  x", Word, "x"},
    {"BasicScript", "/\\ a /\\ x", Word, "x"},
    {"BasicScript", "\"a\"\"b\"", String, "'a\"b'"},
    {"JScript", "/* a */ x", Word, "x"},
    {"JScript", "\"\\x41\"", String, "'A'"},
    {"JScript", "0x10", Number, "$10"},
};

class GrammarLexer : public testing::TestWithParam<Reading> {};

TEST_P(GrammarLexer, ReadsAsTheLanguageWrites) {
  TzqGrammar grammar;
  TzqParser lexer;
  grammar.LoadGrammar(QLatin1String(GetParam().Language), lexer, false);
  lexer.SetText(GetParam().Source);
  EXPECT_EQ(GetParam().Read(lexer), GetParam().Expected);
}

// No naming function is given, so gtest numbers the cases and PrintTo tells which source a failing
// one had.
INSTANTIATE_TEST_SUITE_P(Readings, GrammarLexer, testing::ValuesIn(Readings));

TEST(LoadGrammarKeywords, CppScriptComparesThemWithCase) {
  TzqGrammar grammar;
  TzqParser lexer;
  grammar.LoadGrammar("C++Script", lexer, false);
  EXPECT_TRUE(lexer.IsKeyword("while"));
  EXPECT_FALSE(lexer.IsKeyword("While"));
  // The name is found although it is written in lower case. The same lexer is used again, so
  // "define" failing below shows that the keywords of C++Script were removed and not merely added
  // to.
  grammar.LoadGrammar("pascalscript", lexer, false);
  EXPECT_TRUE(lexer.IsKeyword("While"));
  EXPECT_FALSE(lexer.IsKeyword("define"));
}

// A language directive loads a second grammar into the same lexer: nothing
// of the first may stay, not even what the lexer's Clear leaves alone.
TEST(LoadGrammarTwice, TheSecondStartsFromTheDefaults) {
  TzqGrammar grammar;
  TzqParser lexer;
  grammar.LoadGrammar("BasicScript", lexer, false);
  // BasicScript set commentline2, declarevars and skipeol, and the C++Script grammar names none of
  // them. The values checked next can therefore only come from a reset to the defaults before the
  // new settings were applied.
  grammar.LoadGrammar("C++Script", lexer, false);
  EXPECT_EQ(lexer.CommentLine2, "");
  EXPECT_TRUE(grammar.DeclarationsRequired());
  EXPECT_TRUE(lexer.SkipEOL);
  // Now the other way round: C++Script turned case sensitivity on, and PascalScript does not
  // mention it.
  grammar.LoadGrammar("PascalScript", lexer, false);
  EXPECT_FALSE(lexer.CaseSensitive);
  EXPECT_EQ(grammar.LanguageName(), u"PascalScript");
}

TEST(LoadGrammarRules, FoundWithoutCaseFirstMatchWins) {
  // Registered beside the built-in languages under a name of its own. Its root has four children:
  // parser, program, and the rules "A" and "a", which are the same name when case is ignored.
  zqRegisterLanguage(
      "@RuleLookup",
      "<?xml version=\"1.0\"?><language><parser><errors><err1 text=\"First\"/></errors></parser>"
      "<program><a/></program><A text=\"first\"/><a text=\"second\"/></language>");
  TzqGrammar grammar;
  TzqParser lexer;
  grammar.LoadGrammar("@RuleLookup", lexer, false);
  ASSERT_NE(grammar.FindRule("a"), nullptr);
  // The rule written as "A" comes first in the text and wins, even though "a" is the exact
  // spelling of the later one.
  EXPECT_EQ(grammar.FindRule("a")->Prop("text"), "first");
  // Compares pointers, so the lookup must return the node of the tree itself and not a copy. Index
  // 1 is program, right after the parser section.
  EXPECT_EQ(grammar.FindRule("PROGRAM"), grammar.Root()->Items(1));
  EXPECT_EQ(grammar.FindRule("missing"), nullptr);
  EXPECT_EQ(grammar.ErrorText("ERR1"), "First");
  EXPECT_EQ(grammar.ErrorText("err2"), "");
  // Looking up changes nothing: no rule, section or error key was added.
  EXPECT_EQ(grammar.Root()->Count(), 4);
  // The child of parser is the errors section; it still has its one entry after err2 was asked for
  // in vain.
  EXPECT_EQ(grammar.Root()->Items(0)->Items(0)->Count(), 1);
}

// Settings are read by their lower-cased names; a fixed-value setting with
// another value keeps the default, and other names are ignored.
TEST(LoadGrammarSettings, OddValuesKeepTheDefaults) {
  // Two of the settings have values that do not count: skipeol acts on "0" and casesensitive on
  // "1", so "no" and "true" change nothing. DECLAREVARS has the right value and works in spite of
  // its capitals.
  zqRegisterLanguage("@Odd",
                     "<?xml version=\"1.0\"?><language><parser><SkipEOL text=\"no\"/>"
                     "<casesensitive text=\"true\"/><DECLAREVARS text=\"0\"/><identchars text=\"ab\"/>"
                     "<colour text=\"red\"/><keywords><Begin/></keywords></parser></language>");
  TzqGrammar grammar;
  TzqParser lexer;
  grammar.LoadGrammar("@odd", lexer, false);
  EXPECT_TRUE(lexer.SkipEOL);
  EXPECT_FALSE(lexer.CaseSensitive);
  EXPECT_FALSE(grammar.DeclarationsRequired());
  // identchars replaces the set of identifier characters and does not extend it: with "ab" given,
  // the letter c is no longer one.
  EXPECT_TRUE(lexer.IdentifierCharset()['a'] && lexer.IdentifierCharset()['b']);
  EXPECT_FALSE(lexer.IdentifierCharset()['c']);
  EXPECT_TRUE(lexer.IsKeyword("begin"));
}

TEST(LoadGrammarErrors, UnknownLanguageNamesIt) {
  TzqGrammar grammar;
  TzqParser lexer;
  // Written as try and catch because EXPECT_THROW cannot look at the message, and the message must
  // name the language asked for. FAIL covers the case that nothing is raised.
  try {
    grammar.LoadGrammar("Cobol", lexer, false);
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Language 'Cobol' not found");
  }
}

TEST(LoadGrammarErrors, BrokenGrammarTextRaises) {
  // The parser tag is never closed. Registering such text raises nothing, as this call stands
  // outside EXPECT_THROW; the error comes when the grammar is loaded.
  zqRegisterLanguage("@Broken", "<?xml version=\"1.0\"?><language><parser <keywords/></language>");
  TzqGrammar grammar;
  TzqParser lexer;
  EXPECT_THROW(grammar.LoadGrammar("@Broken", lexer, false), Exception);
}

}  // namespace
