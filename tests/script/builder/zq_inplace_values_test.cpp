// Values the interpreter reads and stores in place (plain variables,
// parameters and constants holding Integers) behave as when read and written
// through the items: hooks answer, conversions apply, results that leave the
// Integer range go the general way, recursion keeps each call's values.
#include "tests/script/builder/zq_build_fixture.h"

namespace {

using ZqInPlaceValues = ZqBuild;

TEST_F(ZqInPlaceValues, CountersAndSumsLeavingTheIntegerRange) {
  const struct {
    const char* Language;
    const char* Text;
    QStringList Printed;
  } cases[] = {
      // Variants go on as Int64 ...
      {"JScript",
       "var x = 2147483647; x++; Print(x);\n"
       "var y = -2147483648; y--; Print(y);\n"
       "var s = 2147483647; s = s + 1; Print(s);\n"
       "var m = 65536; m *= 65536; Print(m);\n"
       "var d = 2147483647; d += 1; Print(d);",
       {"2147483648", "-2147483649", "2147483648", "4294967296", "2147483648"}},
      {"BasicScript", "dim c\nc = -2147483647\nc = c - 2\nPrint(c)\n", {"-2147483649"}},
      // ... and a loop's counter keeps counting with the plain steps.
      {"C++Script",
       "int i, s;\n{\n  s = 0;\n  for (i = 1; i <= 5; i++) s = s + i;\n  Print(s);\n  Print(i);\n}",
       {"15", "6"}},
      {"PascalScript",
       "var k: Integer;\nbegin\n  k := 5;\n  k := k - 7;\n  k := k * k;\n  Print(k);\n  Print(k > 5);\n  "
       "Print(3 * k = 12);\nend.",
       {"4", "False", "True"}},
  };
  for (const auto& c : cases) {
    Fresh();
    Run(c.Language, QString::fromUtf8(c.Text));
    EXPECT_EQ(Printed(), c.Printed) << c.Language;
  }
}

TEST_F(ZqInPlaceValues, AnIntegerVariableRefusesAValueBeyondItsRange) {
  const char* const texts[] = {"int i;\n{\n  i = 2147483647;\n  i++;\n}",
                               "int i;\n{\n  i = -2147483647;\n  i = i - 2;\n}",
                               "int i;\n{\n  i = 2147483647;\n  i += 1;\n}"};
  for (const char* text : texts) {
    Fresh();
    ASSERT_TRUE(Compile("C++Script", QString::fromUtf8(text))) << S->ErrorMsg.toStdString();
    EXPECT_THROW(S->Execute(), EVariantOverflowError) << text;
  }
}

// A host's hook answers every read, also inside sums, comparisons and
// compound assignments.
TEST_F(ZqInPlaceValues, AReadHookAnswersEveryRead) {
  S->OnGetVarValue = [](const QString& name, TzqVarType, const Variant& stored) {
    return name == QStringLiteral("H") ? Variant(100) : stored;
  };
  S->AddVariable(QStringLiteral("H"), QStringLiteral("Integer"), 1);
  Run("PascalScript",
      QStringLiteral("begin\n  Print(H + 1);\n  Print(H < 5);\n  H := H + 1;\n  Print(H);\nend."));
  EXPECT_EQ(Printed(), QStringList({"101", "False", "100"}));
  EXPECT_EQ(S->FindLocal(QStringLiteral("H"))->Value.AsInteger(), 101);
}

// What is stored follows the variable's type.
TEST_F(ZqInPlaceValues, StoresFollowTheTypeOfTheVariable) {
  Run("PascalScript",
      QStringLiteral("var x: Extended; n: Integer;\nbegin\n  n := 3;\n  x := n;\n  x := x + 1;\n  "
                     "Print(x / 8);\nend."));
  EXPECT_EQ(VarType(S->Variables(QStringLiteral("x"))), varDouble);
  EXPECT_EQ(Printed(), QStringList({"0.5"}));
}

// Each call of a recursive function keeps its own parameters, locals and
// Result, texts included.
TEST_F(ZqInPlaceValues, RecursiveCallsKeepTheirOwnValues) {
  Run("PascalScript",
      QStringLiteral(
          "function F(n: Integer; t: String): String;\nvar k: Integer; loc: String;\nbegin\n"
          "  k := n * 10;\n  loc := t + 'x';\n  if n > 0 then Result := F(n - 1, loc) + '|' + loc\n"
          "  else Result := loc;\n  Print(k);\nend;\nbegin\n  Print(F(3, 'a'));\nend."));
  EXPECT_EQ(Printed(), QStringList({"0", "10", "20", "30", "axxxx|axxx|axx|ax"}));
}

}  // namespace
