/*
 * Compiles and runs small scripts in the four languages on the fixture's script S, then checks the
 * error S reports, the texts collected in Printed(), or the variables the script now holds. Tests
 * that loop over a table call Fresh before each case, because both S and the printed list carry
 * over from one compile to the next. Host objects belong to the test and not to S, so their Total
 * goes on counting across Fresh. Variables added to S are lost with it and must be added again
 * before the next compile.
 */
#include "platform/io/kboStreams.h"
#include "script/core/zq_iprocedure.h"
#include "script/core/zq_istatement.h"
#include "tests/script/builder/zq_build_fixture.h"

// The bodies are empty because the script learns Add and Shout from TBuildTestModule, not from the
// class information.
KBO_CLASS_INFO(TBuildThing, c) {}
KBO_CLASS_INFO(TBuildOther, c) {}

namespace {

// Position is "line:column", both counted from 1, with the column just after the token blamed: in
// "var a: TNoSuch;" the type name fills columns 8 to 14, so the error is at 1:15. A null Position
// leaves the place unchecked.
struct ErrorCase {
  const char* Language;
  const char* Source;
  const char* Message;
  const char* Position;
};

// One small program per build error, with the position it reports.
TEST_F(ZqBuild, BuildErrorsReportTheirMessageAndPosition) {
  // The token blamed is not always the wrong one. A surplus argument in Print(1, 2) is reported
  // after the name Print, at 2:8, and 1 + 'x' is reported after the plus sign, at 3:11.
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
    // The cases use no units, so the error must not name one.
    EXPECT_TRUE(S->ErrorUnit.isEmpty());
  }
}

// The value of a constant is computed while compiling, so the division by zero makes Compile
// return false instead of raising an error in Execute. The wording of the message is left open; it
// only has to be there.
TEST_F(ZqBuild, AConstantThatFailsToComputeIsACompileError) {
  EXPECT_FALSE(Compile("PascalScript", QStringLiteral("const c = 1 div 0;\nbegin end.")));
  EXPECT_FALSE(S->ErrorMsg.isEmpty());
}

// Printed lists one text for each call of Print, in the order of the calls.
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
    // A compile error ends Run but not this loop: the comparison below still happens, against an
    // empty list, and the next case gets its turn.
    Run(c.Language, QString::fromUtf8(c.Source));
    EXPECT_EQ(Printed(), c.Printed) << c.Language;
  }
}

}  // namespace

namespace {

// Only the place of the declaration matters here. A routine at the top level may be called above
// its definition, but a sub inside an if is not known to the statements before that if.
TEST_F(ZqBuild, ABasicSubDeclaredInsideAnIfIsUndeclaredBeforeIt) {
  EXPECT_FALSE(
      Compile("BasicScript", QStringLiteral("Hidden\nif True then\n  sub Hidden\n  end sub\nend if\n")));
  EXPECT_EQ(S->ErrorMsg, QStringLiteral("Undeclared identifier: 'Hidden'"));
}

TEST_F(ZqBuild, AnAssignmentInsideARoutineCreatesAGlobal) {
  const LanguageCase cases[] = {
      {"BasicScript", "sub SetIt\n  G = 7\nend sub\nSetIt\nPrint(G)\n", {"7"}},
      {"JScript", "function SetIt() { G = 7; }\nSetIt();\nPrint(G);\n", {"7"}},
  };
  for (const LanguageCase& c : cases) {
    Fresh();
    Run(c.Language, QString::fromUtf8(c.Source));
    EXPECT_EQ(Printed(), c.Printed) << c.Language;
    // This stops the whole test when G is missing, since the next line reads through the pointer.
    ASSERT_NE(S->FindLocal(QStringLiteral("G")), nullptr) << c.Language;
    EXPECT_EQ(S->FindLocal(QStringLiteral("G"))->Typ, fvtVariant);
  }
}

// A void routine counts as a procedure, and a Basic function that names no type returns a Variant.
TEST_F(ZqBuild, RoutineKinds) {
  Run("C++Script", QStringLiteral("void Hello() { Print(1); }\n{ Hello(); }"));
  auto* hello = kbo::As<TzqProcVariable>(S->FindLocal(QStringLiteral("Hello")));
  ASSERT_NE(hello, nullptr);
  EXPECT_FALSE(hello->IsFunc);
  // hello was found in the script that this call replaces, so it must not be used below.
  Fresh();
  Run("BasicScript", QStringLiteral("function F\n  return 1\nend function\n"));
  auto* f = kbo::As<TzqProcVariable>(S->FindLocal(QStringLiteral("F")));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->IsFunc);
  EXPECT_EQ(f->Typ, fvtVariant);
}

TEST_F(ZqBuild, StatementsRunAsWritten) {
  // Some results by hand: the Basic loop adds 10, 7, 4 and 1 to give 22; the initial value 1 goes
  // to both i and t, so the case takes the branch 1, 2; the while loop leaves i at 0, which makes
  // 1 div i fail inside the try. Text indexes start at 1, so s[1] = "x" turns "ab" into "xb".
  const LanguageCase cases[] = {
      // An empty then part with an else.
      {"PascalScript",
       "begin\n  if 1 > 2 then else Print('else');\n  if 1 < 2 then else Print('no');\nend.",
       {"else"}},
      {"PascalScript", "var i: Integer;\nbegin\n  for i := 3 downto 1 do Print(i);\nend.", {"3", "2", "1"}},
      {"PascalScript",
       "var i, t: Integer = 1;\nbegin\n  case t of\n    0: Print('zero');\n    1, 2: Print('small');\n  else "
       "Print('big');\n  end;\n  i := 0;\n  repeat i := i + 1; until i >= 3;\n  Print(i);\n  while i > 0 do "
       "i := i - "
       "1;\n  try\n    i := 1 div i;\n  except\n    Print('caught');\n  end;\nend.",
       {"small", "3", "caught"}},
      {"C++Script",
       "int a[3], b = 2;\n{\n  for (int i = 0; i < 3; i++) a[i] = i * b;\n  Print(a[2]);\n  b += 5;\n  "
       "Print(b);\n}",
       {"4", "7"}},
      {"BasicScript", "dim s\ns = 0\nfor i = 10 to 1 step -3\n  s = s + i\nnext\nPrint(s)\n", {"22"}},
      {"JScript",
       "var s = \"ab\";\ns[1] = \"x\";\nPrint(s);\nvar n = 0;\ndo { n++; } while (n < 4);\nPrint(n);\n",
       {"xb", "4"}},
  };
  for (const LanguageCase& c : cases) {
    Fresh();
    Run(c.Language, QString::fromUtf8(c.Source));
    EXPECT_EQ(Printed(), c.Printed) << c.Source;
  }
}

TEST_F(ZqBuild, InitialValuesRunEachTimeTheirListRuns) {
  Run("PascalScript",
      QStringLiteral(
          "procedure P;\nvar n: Integer = 5;\nbegin\n  Print(n);\n  n := n + 1;\nend;\nbegin\n  P;\n  "
          "P;\nend."));
  // A value set only once would give 5 and then 6, because P adds 1 to n before it leaves.
  EXPECT_EQ(Printed(), QStringList({"5", "5"}));
  // With the type after the names every name gets the value; with it first,
  // only the name before it.
  Fresh();
  Run("PascalScript", QStringLiteral("var a, b: Integer = 2;\nbegin\n  Print(a + b);\nend."));
  Fresh();
  Run("C++Script", QStringLiteral("int a, b = 2;\n{ Print(a); Print(b); }"));
  // The name without a value starts as the Integer 0, not as Null.
  EXPECT_EQ(Printed(), QStringList({"0", "2"}));
}

TEST_F(ZqBuild, DefaultsFillMissingOptionalArguments) {
  Run("PascalScript", QStringLiteral("begin\n  Print(Pair(1));\n  Print(Pair(1, 2));\nend."));
  // Pair(1) is 1 + 20 + 300 and Pair(1, 2) is 1 + 2 + 300: the defaults are read from the
  // declaration text given to AddMethod, and are filled in from the first missing argument on.
  EXPECT_EQ(Printed(), QStringList({"321", "303"}));
  Fresh();
  Run("C++Script",
      QStringLiteral("int F(int a, int b = 10, int c = 100) { return a + b + c; }\n{ Print(F(1)); }"));
  EXPECT_EQ(Printed(), QStringList({"111"}));
}

// Three with statements take three variables. The third stands after the nested pair, not inside
// it, and still gets a number of its own instead of using _WithList_0 again.
TEST_F(ZqBuild, NestedWithStatementsTakeTheNextFreeHiddenVariable) {
  Owned<TBuildThing> thing(kbo::Create<TBuildThing>(nullptr));
  S->AddObject(QStringLiteral("T"), thing.get());
  Run("PascalScript",
      QStringLiteral("begin\n  with T do\n    with T do\n      Add(2);\n  with T do Print(Add(3));\nend."));
  // Add(2) runs once, on the inner object, and Add(3) brings Total to 5.
  EXPECT_EQ(Printed(), QStringList({"5"}));
  EXPECT_NE(S->FindLocal(QStringLiteral("_WithList_0")), nullptr);
  EXPECT_NE(S->FindLocal(QStringLiteral("_WithList_1")), nullptr);
  EXPECT_NE(S->FindLocal(QStringLiteral("_WithList_2")), nullptr);
}

// An object known only at run time: its members resolve then, from the
// object's class, again when the variable holds an object of another class.
TEST_F(ZqBuild, LateBindingResolvesFromTheRunTimeValue) {
  Owned<TBuildThing> thing(kbo::Create<TBuildThing>(nullptr));
  Owned<TBuildOther> other(kbo::Create<TBuildOther>(nullptr));
  // Declared as Variant, the names tell the compiler nothing of the class. They are added before
  // Run because the script text refers to them.
  S->AddVariable(QStringLiteral("Thing"), QStringLiteral("Variant"), zqObjectToVariant(thing.get()));
  S->AddVariable(QStringLiteral("Other"), QStringLiteral("Variant"), zqObjectToVariant(other.get()));
  Run("PascalScript",
      QStringLiteral("var L: Variant;\nbegin\n  L := Thing;\n  with L do Add(4);\n  Print(L.Add(1));\nend."));
  EXPECT_EQ(Printed(), QStringList({"5"}));
  Fresh();
  S->AddVariable(QStringLiteral("Thing"), QStringLiteral("Variant"), zqObjectToVariant(thing.get()));
  S->AddVariable(QStringLiteral("Other"), QStringLiteral("Variant"), zqObjectToVariant(other.get()));
  Run("JScript",
      QStringLiteral(
          "var L;\nfunction Use() { return L.Shout(\"a\"); }\nL = Other;\nPrint(Use());\nL = Thing;\n"
          "Print(L.Add(10));\n"));
  // Total was 5 after the first script and thing outlives Fresh, so adding 10 gives 15.
  EXPECT_EQ(Printed(), QStringList({"A", "15"}));
  // One designator over objects of two classes in turn.
  Fresh();
  S->AddVariable(QStringLiteral("Thing"), QStringLiteral("Variant"), zqObjectToVariant(thing.get()));
  S->AddVariable(QStringLiteral("Other"), QStringLiteral("Variant"), zqObjectToVariant(other.get()));
  Run("JScript",
      QStringLiteral("var L;\nfunction Probe() { try { Print(L.Add(1)); } except { Print(\"no Add\"); } }\n"
                     "L = Thing; Probe(); L = Other; Probe(); L = Thing; Probe();\n"));
  // L.Add in Probe is a single expression run three times. Keeping the method found on the first
  // run would pass a TBuildOther to the host function of Add, which casts its object to
  // TBuildThing. The second run must fail instead, and the third must find Add again.
  EXPECT_EQ(Printed(), QStringList({"16", "no Add", "17"}));
}

TEST_F(ZqBuild, BuildingReadsNoRoutineOrHostMethod) {
  Owned<TBuildThing> thing(kbo::Create<TBuildThing>(nullptr));
  S->AddVariable(QStringLiteral("Thing"), QStringLiteral("Variant"), zqObjectToVariant(thing.get()));
  ASSERT_TRUE(
      Compile("JScript",
              QStringLiteral("function Get() { Print(\"ran\"); return Thing; }\nvar x = Get().Add(1);\n")));
  EXPECT_TRUE(Printed().isEmpty());  // nothing ran while compiling
  S->Execute();
  EXPECT_EQ(Printed(), QStringList({"ran"}));  // and once at run time
  // The compiler has to accept Add on the result of Get without calling Get to learn its class. A
  // Total of 1 shows that Add ran once as well.
  EXPECT_EQ(thing->Total, 1);
}

TEST_F(ZqBuild, ANumberTakenAsAnObjectIsAClassError) {
  Run("JScript", QStringLiteral("var n = 5;\n"));
  // Built while n holds a number: no object to take members from.
  S->AddVariable(QStringLiteral("Num"), QStringLiteral("Variant"), 12345);
  EXPECT_FALSE(Compile("PascalScript", QStringLiteral("begin\n  Num.Add(1);\nend.")));
  EXPECT_EQ(S->ErrorMsg, QStringLiteral("Class type required"));
}

TEST_F(ZqBuild, ExecutableLinesAreThoseOfStatements) {
  Run("PascalScript", QStringLiteral("var a: Integer;\nbegin\n  a := 1;\n  Print(a);\nend."));
  EXPECT_FALSE(S->IsExecutableLine(1));
  EXPECT_TRUE(S->IsExecutableLine(3));
  EXPECT_TRUE(S->IsExecutableLine(4));
  // The same line number asked for under a unit name is another place, and this script has no such
  // unit.
  EXPECT_FALSE(S->IsExecutableLine(3, QStringLiteral("unit")));
  // A routine's statements count as the script's.
  Run("PascalScript", QStringLiteral("procedure P;\nbegin\n  Print(1);\nend;\n\nbegin\n  P;\nend."));
  EXPECT_FALSE(S->IsExecutableLine(1));
  EXPECT_TRUE(S->IsExecutableLine(3));
  EXPECT_FALSE(S->IsExecutableLine(5));
  EXPECT_TRUE(S->IsExecutableLine(7));
}

}  // namespace
