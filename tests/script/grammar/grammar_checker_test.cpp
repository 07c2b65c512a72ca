// The grammar check itself: a small sound grammar passes, and each kind of
// fault the check is there for is reported.
#include <gtest/gtest.h>

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClasses.h"
#include "script/xml/zq_xml.h"
#include "tests/script/grammar/grammar_checker.h"

namespace {

// A grammar of "x := 1;" statements; Rules is put in front of its rules.
QByteArray Grammar(const QByteArray& rules, const QByteArray& parser = {}) {
  // Rules lands ahead of the sound rules and parser ahead of the keywords. A rule put in here is
  // not reached from program unless a sound rule refers to it, so most fault grammars report that
  // as well. Only err1 and err5 are defined, which makes err7 an unknown key. The sign ":=" is
  // written as two char elements, the second with skip="0", because a char holds a single
  // character.
  return "<?xml version=\"1.0\"?><language text=\"Test\"><parser>" + parser +
         "<keywords><begin/></keywords><errors><err1 text=\"Identifier expected\"/>"
         "<err5 text=\"';' expected\"/></errors></parser><types><int type=\"integer\"/></types><empty/>" +
         rules +
         "<program><loop text=\";\"><statement err=\"err1\"/></loop></program>"
         "<statement node=\"assignstmt\"><ident add=\"ident\" err=\"err1\"/><char text=\":\"/>"
         "<char text=\"=\" skip=\"0\"/><number add=\"number\"/></statement></language>";
}

QStringList Check(const QByteArray& text) {
  TMemoryStream stream(text);
  TzqXMLDocument* doc = kbo::Create<TzqXMLDocument>();
  doc->LoadFromStream(stream);
  // The problems are strings of their own and do not point into the tree, so the document can be
  // freed before they are returned.
  const QStringList problems = CheckGrammar(doc->Root());
  TObject::Free(doc);
  return problems;
}

TEST(GrammarChecker, ASoundGrammarPasses) { EXPECT_EQ(Check(Grammar({})).join('\n').toStdString(), ""); }

// One faulty grammar: Rules and Parser are the two pieces handed to Grammar, and Reported is a
// part of the line that must come back.
struct Fault {
  const char* Name;
  QByteArray Rules;
  QByteArray Parser;
  const char* Reported;
};

// gtest finds this through the namespace of Fault and prints the name on a failure; otherwise it
// would dump the bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* os) { *os << fault.Name; }

class GrammarFault : public testing::TestWithParam<Fault> {};

TEST_P(GrammarFault, IsReported) {
  const QString problems = Check(Grammar(GetParam().Rules, GetParam().Parser)).join('\n');
  // Looks for the text anywhere in the joined problems, because one fault can cause several lines:
  // a rule "a" with a bad attribute is also not reached from program.
  EXPECT_TRUE(problems.contains(QLatin1String(GetParam().Reported))) << problems.toStdString();
}

// Most rows add a rule "a" with a single fault. RuleTwice repeats the sound rule "statement"
// instead, and the last two rows leave the rules alone and change the parser section. The pair
// SkipOneOnAChar and SkipZeroOnALoop shows that the value refused on one kind is the value
// required on the other.
const Fault Faults[] = {
    {"UnknownKind", "<a><sequenze><number/></sequenze></a>", {}, "a: refers to no rule sequenze"},
    {"ReferenceToASection", "<a><parser/></a>", {}, "a: refers to no rule parser"},
    {"UnknownErrorKey", "<a><number err=\"err7\"/></a>", {}, "err names no error text: err7"},
    {"ErrOnALoop", "<a><loop err=\"err1\"><number/></loop></a>", {}, "err on loop means nothing"},
    {"ErrOnARuleDefinition", "<a err=\"err1\"><number/></a>", {}, "err on rule definition means nothing"},
    {"NodeOnASwitch", "<a><switch node=\"x\"><number/></switch></a>", {}, "node on switch means nothing"},
    {"AddOnAnOptional",
     "<a><optional add=\"x\"><number/></optional></a>",
     {},
     "add on optional means nothing"},
    {"SkipOnAKeyword", "<a><keyword text=\"begin\" skip=\"0\"/></a>", {}, "skip on keyword means nothing"},
    {"SkipOneOnAChar", "<a><char text=\"=\" skip=\"1\"/></a>", {}, "skip on char takes only \"0\""},
    {"SkipZeroOnALoop", "<a><loop skip=\"0\"><number/></loop></a>", {}, "skip on loop takes only \"1\""},
    {"AddtextWithoutAdd", "<a><char text=\"-\" addtext=\"unminus\"/></a>", {}, "addtext without add"},
    {"TermWithoutErr", "<a><ident term=\"1\"/></a>", {}, "term without err"},
    {"TwoCharactersInAChar", "<a><char text=\":=\"/></a>", {}, "char text is not one punctuation character"},
    {"LetterAsSeparator", "<a><loop text=\"a\"><number/></loop></a>", {}, "loop text is not one punctuation"},
    {"KeywordTextNoWord", "<a><keyword text=\"a b\"/></a>", {}, "keyword text is no word"},
    {"UnknownAttribute", "<a><number opt=\"1\"/></a>", {}, "opt on number means nothing"},
    {"EmptyGroup", "<a><switch/></a>", {}, "a: has an empty switch"},
    {"RuleTwice", "<statement><number/></statement>", {}, "statement: defined twice"},
    {"RuleNamedAsAKind", "<loop><number/></loop>", {}, "loop: is named as an element kind"},
    {"UnreachedRule", "<b><number/></b>", {}, "b: is not reached from program"},
    {"UnknownSetting", {}, "<skipeoln text=\"0\"/>", "parser/skipeoln: is no setting"},
    {"SettingWithoutFixedValue",
     {},
     "<casesensitive text=\"yes\"/>",
     "parser/casesensitive: takes only \"1\""},
};

INSTANTIATE_TEST_SUITE_P(Faults, GrammarFault, testing::ValuesIn(Faults),
                         [](const testing::TestParamInfo<Fault>& test) {
                           // The names become parts of test names, so each must be unique and made
                           // of letters, digits or underscores.
                           return std::string(test.param.Name);
                         });

TEST(GrammarChecker, MissingProgramAndEmpty) {
  // Both faults are in one grammar, which also shows that Run goes on after the first problem and
  // copes with having no start rule to follow.
  const QString problems =
      Check("<?xml version=\"1.0\"?><language><parser/><types/><empty><number/></empty></language>")
          .join('\n');
  EXPECT_TRUE(problems.contains("program: is missing")) << problems.toStdString();
  EXPECT_TRUE(problems.contains("empty: must be a rule without elements")) << problems.toStdString();
}

}  // namespace
