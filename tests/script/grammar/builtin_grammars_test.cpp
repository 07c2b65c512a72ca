// The four built-in grammar texts: each loads from the language registry,
// passes the grammar check, and holds exactly the keywords, error texts,
// type aliases and lexer settings of its language.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClasses.h"
#include "script/tools/zq_itools.h"
#include "script/xml/zq_xml.h"
#include "tests/script/grammar/grammar_checker.h"

namespace {

using Texts = QMap<QByteArray, QByteArray>;

// One row per language with the values the tests below expect. Each list or map is compared whole,
// so an extra entry in the grammar fails just as a lacking one does. Keywords and UnusedErrors are
// ordered lists, so their sequence counts; the Texts maps sort by key, so the order of those
// entries in the grammar does not matter.
struct Language {
  const char* Name;
  QList<QByteArray> Keywords;
  Texts Settings;  // parser settings other than keywords and errors
  Texts Errors;    // per key; keys not listed must be absent
  Texts Types;
  // Listed in the order the keys have in the "errors" section, which is by number there (err5
  // before err12) and not the map's byte order.
  QList<QByteArray> UnusedErrors;  // keys of "errors" that no rule names
};

// The messages all four grammars share; the languages differ from err10 on.
Texts CommonErrors(const QByteArray& err3) {
  // Only err3 is a parameter, because BasicScript ends a statement with a line end and words it
  // differently. The gap from err10 to err17 is left for each language to fill through With, which
  // also lets a language leave numbers out: C++Script has no err15 or err16.
  return {{"err1", "Identifier expected"}, {"err2", "Expression expected"}, {"err3", err3},
          {"err4", "':' expected"},        {"err5", "';' expected"},        {"err6", "'.' expected"},
          {"err7", "')' expected"},        {"err8", "']' expected"},        {"err9", "'=' expected"},
          {"err18", "'[' expected"},       {"err19", "'..' expected"},      {"err20", "'>' expected"}};
}

// Takes the base map by value, so the caller's map stays as it was. An entry of more replaces one
// with the same key. CStyleSettings has six entries, and C++Script adds two new keys, so eight are
// expected of that grammar.
Texts With(Texts texts, const Texts& more) {
  for (auto it = more.begin(); it != more.end(); ++it) texts.insert(it.key(), it.value());
  return texts;
}

// The lexer settings C++Script and JScript share.
Texts CStyleSettings() {
  // The comma parts the opening mark of a block comment from its closing mark. Both block settings
  // hold the same pair in these grammars, and both keys must be present for LexerSettings to pass.
  return {{"commentline1", "//"}, {"commentblock1", "/*,*/"}, {"commentblock2", "/*,*/"},
          {"stringquotes", "\""}, {"hexsequence", "0x"},      {"specstrchar", "1"}};
}

// Splits at each single space and keeps empty parts, so a doubled or trailing space in a list
// would become an empty keyword. This is why every wrapped piece of a literal but the last ends in
// exactly one space.
QList<QByteArray> Words(const char* list) { return QByteArray(list).split(' '); }

// Readable in a failure message: "name=text" per entry, or the words.
std::vector<std::string> Lines(const Texts& texts) {
  std::vector<std::string> lines;
  // QMap iterates in key order (err1, err10, err11 and so on before err2). Both sides of a
  // comparison come through here, so equal maps give equal lines and gtest can point to the single
  // line that differs.
  for (auto it = texts.begin(); it != texts.end(); ++it)
    lines.push_back((it.key() + '=' + it.value()).toStdString());
  return lines;
}
// Keeps the order and any repeats of the list, unlike the overload for maps, so a keyword that
// moved or stands twice is seen as a difference.
std::vector<std::string> Lines(const QList<QByteArray>& words) {
  std::vector<std::string> lines;
  for (const QByteArray& word : words) lines.push_back(word.toStdString());
  return lines;
}

const QList<Language>& Languages() {
  // Built once, on the first call, and then shared by the parameterized tests and KeywordCounts.
  // The latter goes by position, so the order PascalScript, C++Script, BasicScript, JScript has to
  // match its table of counts.
  static const QList<Language> languages = {
      {"PascalScript",
       Words("and array begin break case const continue div do downto else end except exit finally for "
             "function goto if in is label mod not of or procedure program repeat shl shr then to try until "
             "uses var while with xor"),
       {{"commentline1", "//"},
        {"commentblock1", "{,}"},
        {"commentblock2", "(*,*)"},
        {"stringquotes", "'"},
        {"hexsequence", "$"}},
       With(CommonErrors("Statement expected"), {{"err10", "'BEGIN' expected"},
                                                 {"err11", "'END' expected"},
                                                 {"err12", "'OF' expected"},
                                                 {"err13", "'THEN' expected"},
                                                 {"err14", "'UNTIL' expected"},
                                                 {"err15", "'TO' or 'DOWNTO' expected"},
                                                 {"err16", "'DO' expected"},
                                                 {"err17", "'FINALLY' or 'EXCEPT' expected"}}),
       {},
       Words("err3 err18 err19")},
      {"C++Script",
       Words("break case continue define default delete do else except finally for in is if new return "
             "switch try while"),
       With(CStyleSettings(), {{"casesensitive", "1"}, {"wholesource", "1"}}),
       With(CommonErrors("Statement expected"), {{"err10", "'{' expected"},
                                                 {"err11", "'}' expected"},
                                                 {"err12", "'(' expected"},
                                                 {"err13", "'DEFINE' expected"},
                                                 {"err14", "'WHILE' expected"},
                                                 {"err17", "'FINALLY' or 'EXCEPT' expected"}}),
       {{"int", "integer"},
        {"long", "integer"},
        {"void", "integer"},
        {"bool", "boolean"},
        {"float", "extended"}},
       Words("err3 err6 err9 err18 err19")},
      {"BasicScript",
       Words("addressof and as byref byval case catch delete dim do else elseif end endif exit finally for "
             "function if imports is loop mod new next not or rem return select set step sub then to try "
             "wend while with xor"),
       {{"commentline1", "'"},
        {"commentline2", "rem"},
        {"commentblock1", "/\\,/\\"},
        {"commentblock2", "/\\,/\\"},
        {"stringquotes", "\""},
        {"hexsequence", "0x"},
        {"declarevars", "0"},
        {"skipeol", "0"},
        {"skipchar", "_"},
        {"wholesource", "1"}},
       With(CommonErrors("End of line expected"), {{"err10", "'TO' expected"},
                                                   {"err11", "'END' expected"},
                                                   {"err12", "'(' expected"},
                                                   {"err13", "'THEN' expected"},
                                                   {"err14", "'WHILE' expected"},
                                                   {"err15", "'CASE' expected"},
                                                   {"err16", "'SELECT' expected"},
                                                   {"err17", "'FINALLY' or 'CATCH' expected"},
                                                   {"err21", "'WEND' expected"},
                                                   {"err22", "'NEXT' expected"},
                                                   {"err23", "'WITH' expected"},
                                                   {"err24", "'TRY' expected"},
                                                   {"err25", "'SUB' expected"},
                                                   {"err26", "'FUNCTION' expected"},
                                                   {"err27", "'ELSE' expected"},
                                                   {"err28", "'IF' expected"}}),
       {{"decimal", "extended"}},
       Words("err5 err6 err12 err18 err19")},
      {"JScript",
       Words("break case continue default delete do else except finally for function import in is if new "
             "return switch try var while with"),
       With(CStyleSettings(), {{"declarevars", "0"}, {"wholesource", "1"}}),
       With(CommonErrors("Statement expected"), {{"err10", "'{' expected"},
                                                 {"err11", "'}' expected"},
                                                 {"err12", "'(' expected"},
                                                 {"err14", "'WHILE' expected"},
                                                 {"err17", "'FINALLY' or 'EXCEPT' expected"}}),
       {},
       Words("err3 err6 err9 err18 err19")},
  };
  return languages;
}

// Runs every TEST_P below once per language. Each run gets its own fixture and with it a freshly
// parsed document, so no test sees a tree that another has used.
class BuiltInGrammar : public testing::TestWithParam<Language> {
 protected:
  void SetUp() override {
    // The registered text is parsed straight into an XML tree, without TzqGrammar, so the tests
    // judge the grammar as it is written and not what a lexer makes of it.
    TMemoryStream text(zqGetLanguage(QLatin1String(GetParam().Name)));
    FDoc->LoadFromStream(text);
  }
  // Item pointers handed out by Section and Parser belong to the tree of this document and must
  // not be used after this.
  void TearDown() override { TObject::Free(FDoc); }

  const TzqXMLItem* Section(const TzqXMLItem* item, const QByteArray& name) const {
    const int index = item->Find(name);
    // EXPECT and not ASSERT, since gtest's fatal assertions only compile in functions that return
    // void. A section that is not found is reported by its name, and the result is then null.
    EXPECT_GE(index, 0) << name.constData();
    return index >= 0 ? item->Items(index) : nullptr;
  }
  const TzqXMLItem* Parser() const { return Section(FDoc->Root(), "parser"); }

  // Name to text (Prop) of the children of an item.
  static Texts Children(const TzqXMLItem* item, const QByteArray& prop, const QSet<QByteArray>& skip = {}) {
    // Names are the keys, so of several children with one name only the last text remains. The
    // skip set matches names exactly as they are spelled in the grammar.
    Texts texts;
    for (int i = 0; i < item->Count(); ++i)
      if (!skip.contains(item->Items(i)->Name()))
        texts.insert(item->Items(i)->Name(), item->Items(i)->Prop(prop));
    return texts;
  }

  // Made together with the fixture object, so it exists before SetUp fills it; TearDown frees it.
  TzqXMLDocument* FDoc = kbo::Create<TzqXMLDocument>();
};

TEST_P(BuiltInGrammar, PassesTheGrammarCheck) {
  EXPECT_EQ(FDoc->Root()->Name(), "language");
  EXPECT_EQ(FDoc->Root()->Prop("text"), GetParam().Name);
  // CheckGrammar gathers all problems before it returns, so one failing run prints the complete
  // list for the language, one problem per line.
  const QStringList problems = CheckGrammar(FDoc->Root());
  EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST_P(BuiltInGrammar, KeywordsInTheirOrder) {
  const TzqXMLItem* keywords = Section(Parser(), "keywords");
  // Collected into a list and not through Children, whose map would sort the words and drop
  // repeats.
  QList<QByteArray> names;
  for (int i = 0; i < keywords->Count(); ++i) names << keywords->Items(i)->Name();
  EXPECT_EQ(Lines(names), Lines(GetParam().Keywords));
}

TEST_P(BuiltInGrammar, ErrorTextsPerKey) {
  // The comparison works in both directions: if the JScript grammar gained an err13, the
  // additional line would fail this test even when no rule uses it.
  EXPECT_EQ(Lines(Children(Section(Parser(), "errors"), "text")), Lines(GetParam().Errors));
}

TEST_P(BuiltInGrammar, LexerSettings) {
  // The two containers are left out because they hold entries of their own, which other tests
  // cover. What remains is one text per setting, so a setting that is new to the grammar must also
  // be added to its row.
  EXPECT_EQ(Lines(Children(Parser(), "text", {"keywords", "errors"})), Lines(GetParam().Settings));
}

TEST_P(BuiltInGrammar, TypeAliases) {
  // Aliases carry their target in "type", not in "text". PascalScript and JScript expect an empty
  // map, yet Section still requires their "types" element to be there.
  EXPECT_EQ(Lines(Children(Section(FDoc->Root(), "types"), "type")), Lines(GetParam().Types));
}

// The error keys no rule names, in the order of the "errors" section: a
// wrong or missing err on a rule shows here.
TEST_P(BuiltInGrammar, ErrorKeysNoRuleNames) {
  QSet<QByteArray> used;
  // A named std::function, because a plain lambda cannot call itself by name. It visits the item
  // and everything below it, so an err deep inside nested switches and loops counts as used.
  const std::function<void(const TzqXMLItem*)> collect = [&](const TzqXMLItem* item) {
    if (item->HasProp("err")) used.insert(item->Prop("err"));
    for (int i = 0; i < item->Count(); ++i) collect(item->Items(i));
  };
  // The parser section is left out, so that only the rule side of the grammar can mark a key as
  // used.
  for (int i = 0; i < FDoc->Root()->Count(); ++i)
    if (FDoc->Root()->Items(i)->Name() != "parser") collect(FDoc->Root()->Items(i));
  const TzqXMLItem* errors = Section(Parser(), "errors");
  QList<QByteArray> unused;
  // Walks the section itself and not the set, because a QSet has no fixed order and the expected
  // list does.
  for (int i = 0; i < errors->Count(); ++i)
    if (!used.contains(errors->Items(i)->Name())) unused << errors->Items(i)->Name();
  EXPECT_EQ(Lines(unused), Lines(GetParam().UnusedErrors));
}

INSTANTIATE_TEST_SUITE_P(Languages, BuiltInGrammar, testing::ValuesIn(Languages()),
                         [](const testing::TestParamInfo<Language>& test) {
                           // gtest accepts only letters, digits and underscores in a test name, so
                           // "C++Script" becomes "CppScript".
                           return QByteArray(test.param.Name).replace("++", "pp").toStdString();
                         });

TEST(BuiltInGrammars, KeywordCounts) {
  // In the order of Languages(). The figures are a second check on the expected lists themselves:
  // a stray space in a Words literal would add an empty word and make 41 of the 40 words of
  // PascalScript.
  const int expected[] = {40, 19, 40, 22};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Languages()[i].Keywords.size(), expected[i]) << Languages()[i].Name;
}

}  // namespace
