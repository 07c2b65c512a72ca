// Values the interpreter reads and stores in place (plain variables,
// parameters and constants holding Integers) behave as when read and written
// through the items: hooks answer, conversions apply, results that leave the
// Integer range go the general way, recursion keeps each call's values.
#include <functional>
#include <initializer_list>

#include "platform/values/kboVariantInternal.h"
#include "tests/script/builder/zq_build_fixture.h"

namespace {

// A program in a language and what it prints.
struct PrintCase {
  const char* Language;
  const char* Text;
  QStringList Printed;
};

class ZqInPlaceValues : public ZqBuild {
 protected:
  // Runs each case in a fresh script, Prepare having set it up.
  void ExpectPrinted(std::initializer_list<PrintCase> cases, const std::function<void()>& prepare = {}) {
    for (const PrintCase& c : cases) {
      Fresh();
      if (prepare) prepare();
      Run(c.Language, QString::fromUtf8(c.Text));
      EXPECT_EQ(Printed(), c.Printed) << c.Language << ": " << c.Text;
    }
  }
};

TEST_F(ZqInPlaceValues, CountersAndSumsLeavingTheIntegerRange) {
  ExpectPrinted({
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
  });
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

// Each activation keeps its locals while the calls it makes run (texts in
// Variants too), a var parameter handed down two levels writes back through
// both to the caller's variable, and a function's Result starts Empty on
// every call, whatever the previous call left in it.
TEST_F(ZqInPlaceValues, RecursionKeepsEachActivationApart) {
  ExpectPrinted({
      {"JScript",
       "function F(n, s) { var k = n * 10; var t = s + \"x\"; if (n > 0) F(n - 1, t); Print(k); Print(t); "
       "}\nF(2, \"a\");",
       {"0", "axxx", "10", "axx", "20", "ax"}},
      {"C++Script",
       "int F(int n) { int k; k = n * 10; if (n > 0) F(n - 1); Print(k); return k; }\n{ Print(F(2)); }",
       {"0", "10", "20", "20"}},
      {"BasicScript",
       "function F(n)\n  dim k\n  k = n * 10\n  if n > 0 then\n    F(n - 1)\n  end if\n  Print(k)\n"
       "  return k\nend function\nPrint(F(2))\n",
       {"0", "10", "20", "20"}},
      {"PascalScript",
       "procedure Add(var x: Integer; n: Integer);\nbegin\n  if n > 0 then Add(x, n - 1);\n  x := x * 10 + "
       "n;\nend;\nvar v: Integer;\nbegin\n  v := 7;\n  Add(v, 2);\n  Print(v);\nend.",
       {"7012"}},
      {"JScript",
       "function G(n) { if (n > 0) return n * 2; }\nPrint(G(3)); Print(VarType(G(0))); Print(G(4) + G(5));\n"
       "function H(n) { if (n > 1) { var r = H(n - 1); return r + \"|\" + r; } if (n == 1) return \"s\"; }\n"
       "Print(H(3)); Print(VarType(H(0)));",
       {"6", "0", "18", "s|s|s|s", "0"}},
  });
}

// Joining a text to a text variable gives what the join gives, whoever else
// holds the old text, and the variable that holds the only copy grows it in
// place instead of copying it per append.
TEST_F(ZqInPlaceValues, AppendsGrowTheOnlyCopyInPlace) {
  ExpectPrinted({
      {"PascalScript",
       "var s, t: String; v: Variant;\nbegin\n  s := 'ab';\n  t := s;\n  s := s + 'c';\n  v := s;\n"
       "  s := s + 'd';\n  Print(t);\n  Print(v);\n  Print(s);\n  s := s + v;\n  Print(s);\nend.",
       {"ab", "abc", "abcd", "abcdabc"}},
      {"JScript",
       "var s = \"a\"; var t = s; s = s + \"b\"; Print(t); Print(s); s = 2; s = s + 3; Print(s);",
       {"a", "ab", "5"}},
      // BasicScript's & takes the right side as text after a text, and adds
      // after anything else.
      {"BasicScript",
       "dim s, t, n\ns = \"a\"\nt = s\ns = s & \"b\"\ns = s & 1\nn = 2\ns = s & n\nPrint(t)\nPrint(s)\n"
       "n = n & 3\nPrint(n)\n",
       {"a", "ab12", "5"}},
  });

  const struct {
    const char* Language;
    const char* Text;
  } appends[] = {{"PascalScript", "var s: String;\nbegin\n  s := s + 'x';\nend."},
                 {"JScript", "s = s + \"x\";"},
                 {"BasicScript", "s = s & \"x\"\n"}};
  for (const auto& a : appends) {
    SCOPED_TRACE(a.Language);
    Fresh();
    if (QLatin1String(a.Language) != QLatin1String("PascalScript"))
      S->AddVariable(QStringLiteral("s"), QStringLiteral("Variant"), Variant(""));
    ASSERT_TRUE(Compile(a.Language, QString::fromUtf8(a.Text))) << S->ErrorMsg.toStdString();
    TzqCustomVariable* s = S->Find(QStringLiteral("s"));
    ASSERT_TRUE(s);
    const auto text = [s]() -> const QByteArray& {
      if (auto* string = kbo::As<TzqStringVariable>(s)) return string->Str;
      return VA::Str(s->Value);
    };
    // Until the text has room for one more byte, then one more append.
    for (int i = 0; i < 1000 && text().capacity() <= text().size() + 1; ++i) S->Execute();
    ASSERT_GT(text().capacity(), text().size());
    const char* const before = text().constData();
    const qsizetype size = text().size();
    S->Execute();
    EXPECT_EQ(text().size(), size + 1);
    EXPECT_EQ(text().constData(), before);
  }
}

// What the direct paths must keep: a sum that leaves an Integer variable's
// range in a counted loop fails as a general store does, an Integer and a
// Double give a Double, and operands and arguments are evaluated left first.
TEST_F(ZqInPlaceValues, OverflowWideningAndOrderStayAsTheGeneralPathHasThem) {
  Fresh();
  ASSERT_TRUE(
      Compile("PascalScript",
              QStringLiteral("var i, s: Integer;\nbegin\n  s := 2147483640;\n  for i := 1 to 10 do s := "
                             "s + i;\nend.")))
      << S->ErrorMsg.toStdString();
  EXPECT_THROW(S->Execute(), EVariantOverflowError);
  EXPECT_EQ(S->Variables(QStringLiteral("s")).AsInteger(), 2147483640 + 1 + 2 + 3);

  ExpectPrinted({
      {"PascalScript",
       "var v: Variant; i: Integer;\nbegin\n  v := 1;\n  for i := 1 to 2 do v := v + 0.25;\n  "
       "Print(v);\nend.",
       {"1.5"}},
      {"JScript", "var a = 1; for (var i = 0; i < 2; i++) a = a + 0.25; Print(a);", {"1.5"}},
      {"BasicScript", "dim a\na = 1\nfor i = 1 to 2\n  a = a + 0.25\nnext\nPrint(a)\n", {"1.5"}},
      {"PascalScript",
       "var n: Integer;\nfunction Next: Integer;\nbegin\n  n := n + 1;\n  Result := n;\nend;\n"
       "function Both(a, b: Integer): Integer;\nbegin\n  Result := a * 10 + b;\nend;\n"
       "begin\n  n := 0;\n  Print(Both(Next, Next));\n  Print(Next - Next);\n  Print(Next * 10 + "
       "Next);\nend.",
       {"12", "-1", "56"}},
      {"JScript",
       "var n = 0; function Next() { n++; return n; } function Both(a, b) { return a * 10 + b; }\n"
       "Print(Both(Next(), Next())); Print(Next() - Next());",
       {"12", "-1"}},
      // Operators whose left operand is a call: the sum leaves the Integer
      // range, an Empty result counts as 0, texts join, a comparison is Boolean.
      {"JScript",
       "function Big() { return 2147483647; } function E() { } function T() { return \"a\"; }\n"
       "Print(Big() + Big()); Print(E() + 1); Print(T() + T()); Print(Big() > Big());",
       {"4294967294", "1", "aa", "False"}},
  });
}

// A condition comparing two values read in place compares integers
// directly; anything else (a Double, a text, a hooked variable, an Int64
// bound) answers as the comparison operators do.
TEST_F(ZqInPlaceValues, ConditionsReadInPlaceCompareAsTheOperatorsDo) {
  ExpectPrinted(
      {
          {"JScript",
           "var big = 3000000000; var n = 0;\nfor (var i = 2999999998; i <= big; i++) n++;\nPrint(n); "
           "Print(i);",
           {"3", "3000000001"}},
          {"JScript",
           "var x = 1.5; var c = 0; while (c < x) c++; Print(c); if (c != 2) Print(\"no\");",
           {"2"}},
          {"JScript", "var a = \"b\"; var b = \"a\"; if (a > b) Print(1); if (a == b) Print(2);", {"1"}},
          {"PascalScript",
           "var i: Integer;\nbegin\n  i := 0;\n  while i < H do i := i + 10;\n  Print(i);\nend.",
           {"100"}},
          {"PascalScript",
           "var i, n: Integer;\nbegin\n  n := 0;\n  i := 5;\n  repeat i := i - 1; n := n + 1 until i <= 0;\n"
           "  Print(n);\n  if i >= 0 then Print(i = 0);\nend.",
           {"5", "True"}},
      },
      [this] {
        // H reads 100 through the host's hook, whatever it holds.
        S->OnGetVarValue = [](const QString& name, TzqVarType, const Variant& stored) {
          return name == QStringLiteral("H") ? Variant(100) : stored;
        };
        S->AddVariable(QStringLiteral("H"), QStringLiteral("Integer"), 1);
      });
}

// Every comparison of two integers read in place, either side of the
// Integer range, and an argument worked out in place that overflows.
TEST_F(ZqInPlaceValues, EveryComparisonAndArgumentOfIntegersInPlace) {
  ExpectPrinted({
      {"JScript",
       "var a = 3000000000; var b = 2999999999; var c = 3000000000; var d = -5; var e = 7;\n"
       "if (a > b) Print(1); if (a < b) Print(2); if (a >= c) Print(3); if (a <= b) Print(4);\n"
       "if (a != c) Print(5); if (a == c) Print(6); if (b != a) Print(7); if (b <= a) Print(8);\n"
       "if (d < e) Print(9); if (e > d) Print(10); if (d >= e) Print(11); if (d == e) Print(12);",
       {"1", "3", "6", "7", "8", "9", "10"}},
      {"JScript",
       "function Id(x) { return x; }\nvar m = 9223372036854775807; var one = 1; var k = 2147483647;\n"
       "Print(Id(k + one)); Print(Id(m - one)); Print(Id(m + one) > m);",
       {"2147483648", "9223372036854775806", "True"}},
  });
}

// A call of a script function with value parameters takes its arguments
// left first, all of them before any parameter changes (however many), and
// endless recursion through it still ends in the error scripts can catch.
TEST_F(ZqInPlaceValues, CallsTakeEveryArgumentFirstAndStayBounded) {
  ExpectPrinted({
      {"PascalScript",
       "function Rot(a, b, c, d, e, n: Integer): Integer;\nbegin\n  if n = 0 then Result := a * 10000 + b * "
       "1000 + c * 100 + d * 10 + e\n  else Result := Rot(b, c, d, e, a, n - 1);\nend;\n"
       "function Swap(a, b, n: Integer): Integer;\nbegin\n  if n = 0 then Result := a * 10 + b\n"
       "  else Result := Swap(b, a, n - 1);\nend;\nbegin\n  Print(Rot(1, 2, 3, 4, 5, 2));\n"
       "  Print(Swap(1, 2, 3));\nend.",
       {"34512", "21"}},
      {"JScript",
       "var n = 0; function Next() { n++; return n; }\n"
       "function Five(a, b, c, d, e) { return a * 10000 + b * 1000 + c * 100 + d * 10 + e; }\n"
       "Print(Five(Next(), Next(), Next(), Next(), Next())); Print(Five(1, 2, 3, 4, Five(0, 0, 0, 0, "
       "Next())));",
       {"12345", "12346"}},
      {"PascalScript",
       "function Deep(n: Integer): Integer;\nbegin\n  if n = 0 then Result := 0 else Result := Deep(n - 1) + "
       "1;\nend;\nbegin\n  try\n    Deep(5000);\n  except\n    Print(ExceptionMessage);\n  end;\n"
       "  Print(Deep(900));\nend.",
       {"Too many nested calls (more than 1000)", "900"}},
  });
}

// The line hook hears every call at the function's declaration and every
// iteration of a loop, and a stop from it ends a recursion.
TEST_F(ZqInPlaceValues, TheLineHookHearsEveryCallAndIteration) {
  int calls = 0;
  int steps = 0;
  ASSERT_TRUE(
      Compile("JScript",
              QStringLiteral("function F(n) { if (n > 0) F(n - 1); }\nfor (var i = 0; i < 4; i++) F(i);")));
  const QString declared = S->Find(QStringLiteral("F"))->SourcePos;
  S->SetOnRunLine([&](TzqScript*, const QString&, const QString& pos) {
    if (pos == declared) ++calls;
    if (pos.startsWith(QStringLiteral("2:"))) ++steps;
  });
  S->Execute();
  EXPECT_EQ(calls, 0 + 1 + 2 + 3 + 4);
  EXPECT_GE(steps, 4 * 3);

  Fresh();
  int heard = 0;
  S->SetOnRunLine([&](TzqScript* sender, const QString&, const QString&) {
    if (++heard == 5000) sender->Terminate();
  });
  ASSERT_TRUE(
      Compile("JScript", QStringLiteral("function F(n) { if (n < 1) return 0; return F(n - 1) + F(n - 1); }\n"
                                        "F(40);")));
  S->Execute();
  EXPECT_LT(heard, 6000);
}

// A return with a value is its assignment, then the leaving:
// the hook hears its line for each, and a stop heard at the assignment
// leaves before the exit's hook, the value unassigned, and nothing runs
// after the statement that called.
TEST_F(ZqInPlaceValues, AReturnAssignsThenLeaves) {
  const QString text = QStringLiteral(
      "function F(n) {\n  return n + 1;\n  Print(\"after\");\n}\n"
      "function G() {\n  return;\n}\nPrint(F(1)); G();");
  struct Case {
    int StopAt;  // the hearing of line 2 that stops the run, 0 for none
    int Heard;   // hearings of line 2
    QStringList Printed;
  };
  for (const Case& c : {Case{0, 2, {"2"}}, Case{1, 1, {""}}}) {
    Fresh();
    ASSERT_TRUE(Compile("JScript", text));
    int heard = 0;
    int returns = 0;
    S->SetOnRunLine([&](TzqScript* sender, const QString&, const QString& pos) {
      if (pos.startsWith(QStringLiteral("2:")) && ++heard == c.StopAt) sender->Terminate();
      if (pos.startsWith(QStringLiteral("6:"))) ++returns;
    });
    S->Execute();
    EXPECT_EQ(heard, c.Heard) << c.StopAt;
    EXPECT_EQ(Printed(), c.Printed) << c.StopAt;
    EXPECT_EQ(returns, c.StopAt ? 0 : 1) << c.StopAt;
  }
}

}  // namespace
