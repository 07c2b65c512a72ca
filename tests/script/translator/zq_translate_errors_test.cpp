// Syntax errors per language: the first recorded message and its position.
#include <gtest/gtest.h>

#include "tests/script/translator/zq_translate_util.h"

namespace {

struct SyntaxError {
  const char* Language;
  const char* Source;
  const char* Message;
  const char* Position;
};

void PrintTo(const SyntaxError& e, std::ostream* os) { *os << e.Language << ": " << e.Source; }

const SyntaxError Errors[] = {
    {"PascalScript", "begin Print(1) end", "'.' expected", "1:19"},
    {"PascalScript", "begin Print(1);\nPrint(2)\n", "';' expected", "3:1"},
    {"PascalScript", "", "'BEGIN' expected", "1:1"},
    {"PascalScript", "var x Integer; begin end.", "':' expected", "1:7"},
    {"PascalScript", "begin x := ; end.", "Expression expected", "1:12"},
    // The dangling operator is no longer dropped.
    {"PascalScript", "begin x := a + b +; end.", "';' expected", "1:18"},
    {"PascalScript", "begin x := a + ; end.", "';' expected", "1:14"},
    {"C++Script", "{ If (1 == 1) Print(\"x\"); }", "';' expected", "1:15"},
    {"C++Script", "int a;", "'{' expected", "1:7"},
    {"C++Script", "{ x = 1 }", "';' expected", "1:9"},
    // Text after the main block.
    {"C++Script", "{}\n}", "Statement expected", "2:1"},
    {"C++Script", "{ x = a * b -; }", "';' expected", "1:13"},
    {"BasicScript", "If 1 Then\nPrint(1)\nEnd\n", "'IF' expected", "3:4"},
    {"BasicScript", "For i = 1 To 2\nPrint(i)\nNext i\n", "End of line expected", "3:6"},
    {"BasicScript", "Print(1)\nEnd\nPrint(2)\n", "End of line expected", "2:1"},
    {"BasicScript", "x = 1 +\n", "End of line expected", "1:7"},
    {"JScript", "if (1 === 1) Print(1);", "')' expected", "1:7"},
    // A typo no longer drops the rest.
    {"JScript", "Print(1); Print(2) +; Print(3);", "Statement expected", "1:20"},
    {"JScript", "x = 1;\n  )", "Statement expected", "2:3"},
    // The directive's next line is read from its first character.
    {"PascalScript", "#language JScript\n)", "Statement expected", "2:1"},
};

class TranslateErrors : public testing::TestWithParam<SyntaxError> {};

TEST_P(TranslateErrors, RecordsTheFirst) {
  const Translation t = Translate(QLatin1String(GetParam().Language), GetParam().Source);
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Message, QLatin1String(GetParam().Message));
  EXPECT_EQ(t.Position, QLatin1String(GetParam().Position));
  EXPECT_EQ(t.Unit, "");
  EXPECT_TRUE(t.Saved.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Grammars, TranslateErrors, testing::ValuesIn(Errors));

// Nesting deep enough to exhaust the stack is a compile error at the point
// where the limit is reached; moderate nesting translates.
TEST(TranslateDepth, HundredThousandParenthesesAreAnError) {
  const QByteArray deep = "begin x := " + QByteArray(100000, '(') + '1' + QByteArray(100000, ')') + " end.";
  const Translation t = Translate("PascalScript", deep);
  EXPECT_FALSE(t.Ok);
  EXPECT_EQ(t.Message, "Nesting too deep");
  EXPECT_TRUE(t.Position.startsWith("1:")) << t.Position.toStdString();
  const QByteArray moderate = "x = " + QByteArray(100, '(') + '1' + QByteArray(100, ')') + ';';
  EXPECT_TRUE(Translate("JScript", moderate).Ok);
}

TEST(TranslateDepth, NestedBlocksInEveryLanguage) {
  const QByteArray blocks = QByteArray(50000, '{') + QByteArray(50000, '}');
  EXPECT_EQ(Translate("C++Script", blocks).Message, "Nesting too deep");
  EXPECT_EQ(Translate("JScript", blocks).Message, "Nesting too deep");
  QByteArray ifs;
  for (int i = 0; i < 20000; ++i) ifs += "If 1 Then\n";
  EXPECT_EQ(Translate("BasicScript", ifs).Message, "Nesting too deep");
}

}  // namespace
