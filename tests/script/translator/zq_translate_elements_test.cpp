// The grammar elements at work, each in a small grammar of its own.
#include <gtest/gtest.h>

#include "script/tools/zq_itools.h"
#include "tests/script/translator/zq_translate_util.h"

namespace {

// Registers a grammar with three error texts, the parser settings and the
// rules given, under a name of its own.
QString Grammar(const QByteArray& settings, const QByteArray& rules) {
  // The cases register their grammars in one process; a new number for each keeps one from
  // replacing another.
  static int count = 0;
  const QString name = QStringLiteral("@Elements%1").arg(++count);
  zqRegisterLanguage(name, "<?xml version=\"1.0\"?><language><parser>" + settings +
                               "<errors><err1 text=\"E1\"/><err2 text=\"E2\"/><err3 text=\"E3\"/></errors>"
                               "</parser><empty/>" +
                               rules + "</language>");
  return name;
}

struct Case {
  const char* What;
  const char* Settings;
  const char* Rules;
  const char* Source;
  const char* Result;  // the program's shape, or "!" with the message and position
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.What << " / " << c.Source; }

// A failure for which the grammar gives no err text comes out as "!@", with message and position
// both empty.
std::string Outcome(const Translation& t) {
  if (!t.Ok) return ('!' + t.Message + '@' + t.Position).toStdString();
  return ProgramShape(t.Saved);
}

// The loop needs at least one repetition but accepts a separator with nothing after it. Its ident
// has no err, so a source of just ; fails without a message.
constexpr char Separated[] =
    "<program><loop text=\",\"><ident add=\"i\"/></loop><char text=\";\" err=\"err1\"/></program>";
// A repetition that fails halfway is undone, its position included: in "a + b +;" the last + is
// matched and given back, so the missing ; is reported at 1:7, where that + stands.
constexpr char Sum[] =
    "<program><ident add=\"i\"/><optionalloop><char text=\"+\" add=\"op\"/><ident add=\"i\"/></optionalloop>"
    "<char text=\";\" err=\"err1\"/></program>";
// term drops the error of a later repetition, which lets the loop stop at the end of the source;
// on the first repetition the error stands.
constexpr char Terminated[] =
    "<program><loop><ident add=\"i\" err=\"err1\" term=\"1\"/><char text=\";\"/></loop></program>";
// Without term, "a; b;" fails at 1:6, just past the last semicolon, where the loop tries another
// ident.
constexpr char Unterminated[] =
    "<program><loop><ident add=\"i\" err=\"err1\"/><char text=\";\"/></loop></program>";
constexpr char SkippingErrors[] =
    "<program><loop skip=\"1\"><ident add=\"i\" err=\"err1\"/><char text=\";\"/></loop></program>";
// pair writes x and then finds no closing parenthesis, so one is tried from the same place. What
// pair wrote stays, because it has no node; with one, as in NodeAlternatives, the failed rule
// takes its markers back.
constexpr char Alternatives[] =
    "<program><switch><pair/><one/></switch></program><pair><char text=\"(\" add=\"x\"/><char "
    "text=\")\"/></pair>"
    "<one><char text=\"(\" add=\"y\"/></one>";
constexpr char NodeAlternatives[] =
    "<program><switch><pair/><one/></switch></program><pair node=\"n\"><char text=\"(\" add=\"x\"/><char "
    "text=\")\"/></pair><one><char text=\"(\" add=\"y\"/></one>";

// skip 0 forbids blanks before the token: := matches and : = does not. The bracketed text counts
// nested brackets and passes over quoted ones, so [a[b]'x]'c] ends at its last bracket. A program
// may match just part of its source; wholesource rejects what is left with err3, though comments
// and blanks may remain. A grammar without a program rule succeeds with an empty result.
const Case Cases[] = {
    {"separated loop", "", Separated, "a;", "i=a"},
    {"separated loop", "", Separated, "a, b;", "i=a i=b"},
    {"trailing separator", "", Separated, "a, b,;", "i=a i=b"},
    {"loop without repetition", "", Separated, ";", "!@"},
    {"failed repetition undone", "", Sum, "a + b;", "i=a op=+ i=b"},
    {"failed repetition undone", "", Sum, "a + b +;", "!E1@1:7"},
    {"failed repetition undone", "", Sum, "a +;", "!E1@1:3"},
    {"term error dropped", "", Terminated, "a; b;", "i=a i=b"},
    // The failing repetition counts: one good one is enough to drop it.
    {"term error dropped", "", Terminated, "a;", "i=a"},
    {"term error on the first", "", Terminated, " ;", "!E1@1:2"},
    {"error kept", "", Unterminated, "a; b;", "!E1@1:6"},
    {"skip drops errors", "", SkippingErrors, "a; b;", "i=a i=b"},
    {"skip 0 char", "",
     "<program><char text=\":\"/><char text=\"=\" skip=\"0\" add=\"op\" addtext=\":=\"/></program>",
     ":=", "op=:="},
    {"skip 0 char", "",
     "<program><char text=\":\"/><char text=\"=\" skip=\"0\"/><char text=\"=\" err=\"err1\"/></program>",
     ": =", "!@"},
    {"optional keeps its error", "",
     "<program><optional><ident/><char text=\"=\" err=\"err1\"/></optional><ident add=\"b\"/></program>",
     "x y", "!E1@1:3"},
    {"switch error", "",
     "<program><switch err=\"err2\"><char text=\"a\"/><char text=\"b\"/></switch></program>", "  c",
     "!E2@1:3"},
    {"optionalswitch", "",
     "<program><optionalswitch><char text=\"a\"/></optionalswitch><ident add=\"i\"/></program>", "c", "i=c"},
    {"empty writes a marker", "", "<program><ident add=\"i\"/><empty add=\"inverse\"/></program>", "x",
     "i=x inverse="},
    {"failed alternative keeps its markers", "", Alternatives, "(", "x=( y=("},
    {"failed node takes them back", "", NodeAlternatives, "(", "y=("},
    {"node on a terminal", "", "<program><keyword text=\"go\" node=\"go\"/></program>", "GO", "go"},
    {"case-sensitive tokens", "<casesensitive text=\"1\"/>",
     "<program><keyword text=\"IF\" add=\"k\"/></program>", "if", "k=if"},
    {"case-sensitive tokens", "<casesensitive text=\"1\"/>",
     "<program><keyword text=\"if\" err=\"err1\"/></program>", "IF", "!E1@1:1"},
    {"line ends", "<skipeol text=\"0\"/>",
     "<program><loop><ident add=\"i\"/><eol err=\"err1\"/></loop></program>", "a\nb c", "!E1@2:3"},
    {"bracketed text", "", "<program><char text=\"[\"/><kbstring/><char text=\"]\"/></program>",
     "[a[b]'x]'c]", "dsgn(node=Get expr(string='a[b]'x]'c'))"},
    {"no start rule", "", "<other/>", "anything", ""},
    {"whole source", "<wholesource text=\"1\"/>", "<program><ident add=\"i\"/></program>", "a // note\n",
     "i=a"},
    {"whole source", "<wholesource text=\"1\"/>", "<program><ident add=\"i\"/></program>", "a b", "!E3@1:3"},
    {"whole source", "<wholesource text=\"1\"/>", "<program><ident add=\"i\"/></program>", "  { note }  ",
     ""},
    {"part of the source", "", "<program><ident add=\"i\"/></program>", "a b", "i=a"},
};

class TranslateElements : public testing::TestWithParam<Case> {};

TEST_P(TranslateElements, Match) {
  const Translation t = Translate(Grammar(GetParam().Settings, GetParam().Rules), GetParam().Source);
  EXPECT_EQ(Outcome(t), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TranslateElements, testing::ValuesIn(Cases));

// Positions are taken after the token: the quoted text fills columns 2 to 6, so its marker says
// 1:7, and so does the empty one, which reads nothing. The quotes stay part of the text, and < is
// written as a character reference to keep the XML well formed.
TEST(TranslateElements, MarkerTextAndPosition) {
  const Translation t =
      Translate(Grammar("", "<program><string add=\"s\"/><empty add=\"inverse\"/></program>"), " 'a<b' ");
  ASSERT_TRUE(t.Ok);
  EXPECT_TRUE(t.Saved.contains("<s text=\"'a&#60;b'\" pos=\"1:7\"/><inverse text=\"\" pos=\"1:7\"/>"))
      << t.Saved.constData();
}

// A rule is looked up only when matching gets to it: with the source a, ident matches and
// nosuchrule raises, while an empty source already fails at ident.
TEST(TranslateElements, MissingRuleRaises) {
  const QString name = Grammar("", "<program><ident/><nosuchrule/></program>");
  try {
    Translate(name, "a");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid language definition");
  }
  // Not reached, the missing rule does no harm.
  EXPECT_FALSE(Translate(name, "").Ok);
}

// Without err3 in the grammar a built-in text is used; the position is that of the first character
// left over, the parenthesis in column 3.
TEST(TranslateElements, WholeSourceWithoutErr3) {
  zqRegisterLanguage("@NoErr3",
                     "<?xml version=\"1.0\"?><language><parser><wholesource text=\"1\"/></parser>"
                     "<program><ident/></program></language>");
  const Translation t = Translate("@NoErr3", "a )");
  EXPECT_EQ(t.Message, "Unexpected text");
  EXPECT_EQ(t.Position, "1:3");
}

// A language registered again is parsed again.
TEST(TranslateElements, ReRegisteredGrammarIsReadAgain) {
  zqRegisterLanguage("@Again",
                     "<?xml version=\"1.0\"?><language><program><ident add=\"a\"/></program></language>");
  EXPECT_EQ(ProgramShape(Translate("@Again", "x").Saved), "a=x");
  // The other spelling replaces the same entry, so a grammar already parsed for @Again must not be
  // used any more: the result turns from a=x to b=x.
  zqRegisterLanguage("@again",
                     "<?xml version=\"1.0\"?><language><program><ident add=\"b\"/></program></language>");
  EXPECT_EQ(ProgramShape(Translate("@Again", "x").Saved), "b=x");
}

}  // namespace
