// What the four grammars write for the constructs the program tree builds
// from, shown without positions.
#include <gtest/gtest.h>

#include "tests/script/translator/zq_translate_util.h"

namespace {

struct Structure {
  const char* Language;
  const char* Source;
  const char* Shape;  // the program's children but its types
};

void PrintTo(const Structure& s, std::ostream* os) { *os << s.Language << ": " << s.Source; }

const Structure Structures[] = {
    // One var for the whole C++ declaration, array and init after their ident.
    {"C++Script", "int a[3], b = 2; {}",
     "var(type=int ident=a array(dim(expr(number=3))) ident=b init(expr(number=2))) compoundstmt"},
    // In PascalScript the type and the init follow all the names.
    {"PascalScript", "var a, b: Integer = 1; begin end.",
     "var(ident=a ident=b type=Integer init(expr(number=1))) compoundstmt"},
    {"C++Script", "{ x += 1; i++; }",
     "compoundstmt(assignstmt(dsgn(node=x) modificator=+ expr(number=1)) callstmt(dsgn(node=i) "
     "modificator=+))"},
    {"JScript", "x -= 1; i--;",
     "compoundstmt(assignstmt(dsgn(node=x) modificator=- expr(number=1)) callstmt(dsgn(node=i) "
     "modificator=-))"},
    {"PascalScript", "begin x := <MyVar> end.",
     "compoundstmt(assignstmt(dsgn(node=x) expr(dsgn(node=Get expr(string='MyVar')))))"},
    {"BasicScript", "x = [Sum(<a>)]\n",
     "compoundstmt(assignstmt(dsgn(node=x) expr(set(expr(dsgn(node=Sum expr(dsgn(node=Get "
     "expr(string='a')))))))))"},
    // Sub-expressions stay nested; operators keep their source order.
    {"PascalScript", "begin x := -(a + 1) * b end.",
     "compoundstmt(assignstmt(dsgn(node=x) expr(op=unminus op=( expr(dsgn(node=a) op=+ number=1) op=) op=* "
     "dsgn(node=b))))"},
    {"PascalScript", "begin if a <> b then x := 1 else y := 2 end.",
     "compoundstmt(ifstmt(expr(dsgn(node=a) op=<> dsgn(node=b)) thenstmt(assignstmt(dsgn(node=x) "
     "expr(number=1))) elsestmt(assignstmt(dsgn(node=y) expr(number=2)))))"},
    {"BasicScript", "Do\nx = 1\nLoop While x < 2\n",
     "compoundstmt(repeatstmt(compoundstmt(assignstmt(dsgn(node=x) expr(number=1))) expr(dsgn(node=x) op=< "
     "number=2) inverse=))"},
    {"PascalScript", "procedure P(var a: Integer; b: String); begin end; begin end.",
     "procedure(name=P parameters(varparams var(ident=a type=Integer) var(ident=b type=String)) "
     "compoundstmt) "
     "compoundstmt"},
    // A comment line between statements is no end of the program.
    {"BasicScript", "Print(1)\nREM note\nPrint(2)\n",
     "compoundstmt(callstmt(dsgn(node=Print expr(number=1))) callstmt(dsgn(node=Print expr(number=2))))"},
    // Empty sources: BasicScript and JScript give an empty program.
    {"BasicScript", "", ""},
    {"BasicScript", "\n  ' note\n\n", "compoundstmt"},
    {"JScript", "", "compoundstmt"},
    // A trailing separator of a list stays accepted.
    {"PascalScript", "begin P(1, ) end.", "compoundstmt(callstmt(dsgn(node=P expr(number=1))))"},
    // PascalScript ignores what follows "end.".
    {"PascalScript", "begin end. whatever )(", "compoundstmt"},
    // The language directive, in any case and with blanks after "#", and
    // the line after it complete from its first character.
    {"PascalScript", "#LANGUAGE  BasicScript \nx = 1\n",
     "compoundstmt(assignstmt(dsgn(node=x) expr(number=1)))"},
    {"C++Script", "# language JScript\nx=1", "compoundstmt(assignstmt(dsgn(node=x) expr(number=1)))"},
    {"PascalScript", "#language JScript", "compoundstmt"},
    // A second grammar starts from the defaults: C++Script's case
    // sensitivity does not reach PascalScript.
    {"C++Script", "#language PascalScript\nBEGIN X := 1 END.",
     "compoundstmt(assignstmt(dsgn(node=X) expr(number=1)))"},
};

class TranslateStructure : public testing::TestWithParam<Structure> {};

TEST_P(TranslateStructure, Writes) {
  const Translation t = Translate(QLatin1String(GetParam().Language), GetParam().Source);
  ASSERT_TRUE(t.Ok) << t.Message.toStdString() << " at " << t.Position.toStdString();
  EXPECT_EQ(ProgramShape(t.Saved), GetParam().Shape);
}

INSTANTIATE_TEST_SUITE_P(Grammars, TranslateStructure, testing::ValuesIn(Structures));

TEST(TranslateDirective, SecondGrammarRequiresDeclarationsAgain) {
  Owned<TzqScript> script(kbo::Create<TzqScript>(nullptr));
  TzqILParser parser(script.get());
  parser.LoadGrammar("JScript");
  EXPECT_FALSE(parser.DeclarationsRequired());
  EXPECT_TRUE(parser.TranslateSource("#language C++Script\n{}"));
  EXPECT_TRUE(parser.DeclarationsRequired());
  EXPECT_EQ(parser.LanguageName(), "C++Script");
}

TEST(TranslateDirective, UnknownLanguageRaisesAndLeavesNoMessage) {
  Owned<TzqScript> script(kbo::Create<TzqScript>(nullptr));
  script->ErrorMsg = "before";
  try {
    TranslateWith(*script, "PascalScript", "#language Cobol\nbegin end.");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Language 'Cobol' not found");
  }
  EXPECT_EQ(script->ErrorMsg, "before");
}

// "#" and another word is code: a C++Script include on the first line.
TEST(TranslateDirective, IncludeOnTheFirstLineIsTranslated) {
  Owned<TzqScript> script(kbo::Create<TzqScript>(nullptr));
  script->OnGetUnit = [](TzqScript*, const QString& unit, QString& text) { text = "int " + unit + ";{}"; };
  const Translation t = TranslateWith(*script, "C++Script", "#include \"u\"\n{}");
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_EQ(ProgramShape(t.Saved),
            "uses=u(program(var(type=int ident=u) compoundstmt types(int long void bool "
            "float))) compoundstmt");
}

// National letters in identifiers only when the script admits them.
TEST(TranslateNationalLetters, AdmittedByTheScriptsFlag) {
  Owned<TzqScript> script(kbo::Create<TzqScript>(nullptr));
  EXPECT_FALSE(TranslateWith(*script, "JScript", "größe = 1;").Ok);
  script->NationalLetters = true;
  const Translation t = TranslateWith(*script, "JScript", "größe = 1;");
  ASSERT_TRUE(t.Ok) << t.Message.toStdString();
  EXPECT_EQ(ProgramShape(t.Saved), "compoundstmt(assignstmt(dsgn(node=größe) expr(number=1)))");
}

}  // namespace
