#include "platform/io/kboStreams.h"
#include "script/core/zq_iprocedure.h"
#include "script/core/zq_istatement.h"
#include "tests/script/builder/zq_build_fixture.h"

KBO_CLASS_INFO(TBuildThing, c) {}
KBO_CLASS_INFO(TBuildOther, c) {}

namespace {

struct ErrorCase {
  const char* Language;
  const char* Source;
  const char* Message;
  const char* Position;
};

// One small program per build error, with the position it reports.
TEST_F(ZqBuild, BuildErrorsReportTheirMessageAndPosition) {
  const ErrorCase cases[] = {
      {"PascalScript", "var a: Integer;\nvar a: String;\nbegin end.", "Identifier redeclared: 'a'", "2:6"},
      {"PascalScript", "var a: TNoSuch;\nbegin end.", "Unknown type: 'TNoSuch'", "1:15"},
      {"PascalScript", "var a: Integer;\nbegin\n  a := 'x';\nend.", "Incompatible types: 'Integer', 'String'",
       "3:11"},
      {"PascalScript", "var a: Integer;\nbegin\n  a := 1 + 'x';\nend.", "Incompatible types", "3:11"},
      {"PascalScript", "begin\n  x := 1;\nend.", "Undeclared identifier: 'x'", "2:4"},
      {"JScript", "var a = new Print;", "Class type required", "1:18"},
      {"PascalScript", "var s: String;\nbegin\n  s.Length;\nend.",
       "Strings doesn't have properties or methods", "3:11"},
      {"PascalScript", "var o: TBuildThing;\nbegin\n  o[1] := 2;\nend.",
       "Class TBuildThing does not have a default property", "3:5"},
      {"PascalScript", "var i: Integer;\nbegin\n  i.x := 1;\nend.", "Array type required", "3:6"},
      {"PascalScript", "begin\n  Print(Pair);\nend.", "Not enough actual parameters", "2:13"},
      {"PascalScript", "begin\n  Print(1, 2);\nend.", "Too many actual parameters", "2:8"},
      {"PascalScript", "const c = 1;\nbegin\n  c := 2;\nend.", "Left side cannot be assigned to", "3:9"},
      {"PascalScript", "procedure P(n: Integer);\nbegin\n  for n := 1 to 2 do ;\nend;\nbegin end.",
       "For loop variable must be numeric variable", "3:8"},
      {"PascalScript", "var s: String;\nbegin\n  for s := 1 to 2 do ;\nend.",
       "For loop variable must be numeric variable", "3:8"},
      {"PascalScript", "var i: Integer;\nbegin\n  with i do ;\nend.", "Class type required", nullptr},
      {"PascalScript", "var a: array[0..100000000] of Integer;\nbegin end.",
       "Array too large: more than 16777216 elements", nullptr},
  };
  for (const ErrorCase& c : cases) {
    Fresh();
    EXPECT_FALSE(Compile(c.Language, QString::fromUtf8(c.Source))) << c.Source;
    EXPECT_EQ(S->ErrorMsg.toStdString(), c.Message) << c.Source;
    if (c.Position) {
      EXPECT_EQ(S->ErrorPos.toStdString(), c.Position) << c.Source;
    }
    EXPECT_TRUE(S->ErrorUnit.isEmpty());
  }
}

TEST_F(ZqBuild, AConstantThatFailsToComputeIsACompileError) {
  EXPECT_FALSE(Compile("PascalScript", QStringLiteral("const c = 1 div 0;\nbegin end.")));
  EXPECT_FALSE(S->ErrorMsg.isEmpty());
}

struct LanguageCase {
  const char* Language;
  const char* Source;
  QStringList Printed;
};

// Calls before the definition, in every language.
TEST_F(ZqBuild, RoutinesCanBeCalledBeforeTheirDefinition) {
  const LanguageCase cases[] = {
      {"PascalScript",
       "procedure A;\nbegin\n  Print(Twice(21));\nend;\nfunction Twice(n: Integer): Integer;\nbegin\n  "
       "Result := n "
       "* 2;\nend;\nbegin\n  A;\nend.",
       {"42"}},
      {"C++Script", "int Twice(int n) { return n * 2; }\n{ Print(Twice(21)); }", {"42"}},
      {"BasicScript", "Print(Twice(21))\nfunction Twice(n)\n  return n * 2\nend function\n", {"42"}},
      {"JScript", "Print(Twice(21));\nfunction Twice(n) { return n * 2; }\n", {"42"}},
  };
  for (const LanguageCase& c : cases) {
    Fresh();
    Run(c.Language, QString::fromUtf8(c.Source));
    EXPECT_EQ(Printed, c.Printed) << c.Language;
  }
}

}  // namespace
