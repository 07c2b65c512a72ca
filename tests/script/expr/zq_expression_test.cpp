/*
 * Builds script expressions piece by piece and checks the values, static types and error positions
 * they yield. Operands and operators are added first, then Finalize checks how they fit and
 * returns the first misfit's position or an empty string, and GetValue evaluates against the
 * variables and methods held by S. Tests that care about Finalize itself start from Expr, while
 * what Ready returns is evaluated at once. The fixture's script methods record their calls in
 * Ticks and Calls, which the cases of a test share, so these are reset before each case.
 */
#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iobjects.h"
#include "tests/exception_message.h"
#include "tests/script/expr/zq_expr_fixture.h"

// Forms a two-level chain with TExprChild below, so that "is" can be tried on an object of the
// class itself, of a derived class and of a base class.
class TExprThing : public TComponent {
  KBO_CLASS(TExprThing, TComponent)
 public:
  using TComponent::TComponent;
};
class TExprChild : public TExprThing {
  KBO_CLASS(TExprChild, TExprThing)
 public:
  using TExprThing::TExprThing;
};
KBO_CLASS_INFO(TExprThing, c) {}
KBO_CLASS_INFO(TExprChild, c) {}

namespace {

// The expected results in the tables rest on the values set here, such as "a + x" giving 3 + 1.5 =
// 4.5, so changing one variable means going through every table that names it.
class ZqExpression : public ZqExprFixture {
 protected:
  void SetUp() override {
    // The base goes first because Var and S, used right below, come from it.
    ZqExprFixture::SetUp();
    Var(QStringLiteral("a"), QStringLiteral("Integer"), 3);
    Var(QStringLiteral("b"), QStringLiteral("Integer"), 4);
    Var(QStringLiteral("x"), QStringLiteral("Extended"), 1.5);
    Var(QStringLiteral("t"), QStringLiteral("Boolean"), true);
    Var(QStringLiteral("f"), QStringLiteral("Boolean"), false);
    Var(QStringLiteral("s"), QStringLiteral("String"), QStringLiteral("5"));
    // Declared without a value, so it reads as Empty; the cases with e depend on that.
    Var(QStringLiteral("e"), QStringLiteral("Variant"));
    Var(QStringLiteral("va"), QStringLiteral("Variant"), QStringLiteral("A"));
    Var(QStringLiteral("vone"), QStringLiteral("Variant"), 1);
    Var(QStringLiteral("vf"), QStringLiteral("Variant"), false);
    // Too large for 32 bits, so a result squeezed through an Integer would show up as a wrong
    // value.
    Var(QStringLiteral("big"), QStringLiteral("Int64"), int64_t(9000000000));
    // Returns true and counts the call, so a test can tell an operand that was skipped from one
    // that was evaluated.
    S->AddMethod(QStringLiteral("function Tick: Boolean"),
                 [this](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                   ++Ticks;
                   return Variant(true);
                 });
    // Each notes its call in Calls.
    for (const char* name : {"One", "Two"})
      S->AddMethod(QStringLiteral("function %1: Integer").arg(QLatin1String(name)),
                   [this](TObject*, const kbo::ClassInfo*, const QString& method, TzqMethodHelper*) {
                     // One callback serves both methods and tells them apart by name, ignoring
                     // case. One returns 1 and Two returns 2, and the same digit is appended to
                     // Calls, so "12" means One ran before Two.
                     const int n = method.compare(QLatin1String("One"), Qt::CaseInsensitive) == 0 ? 1 : 2;
                     Calls += QString::number(n);
                     return Variant(n);
                   });
  }

  // Items, then "in" and a set of entries ("" marks a range).
  Owned<TzqExpression> InSet(const QString& left, const QStringList& entries) {
    // The line stops at "in" with its right operand still open; AddSet supplies it, which has to
    // happen before Finalize.
    Owned<TzqExpression> e(Expr(left + QStringLiteral(" in")));
    e->AddSet(Set(entries));
    EXPECT_TRUE(e->Finalize().isEmpty());
    return e;
  }
  // Returns a bare pointer that the caller must hand on: InSet gives it to AddSet, and the
  // membership test puts it in an Owned.
  TzqSetExpression* Set(const QStringList& entries) {
    auto* set = kbo::Create<TzqSetExpression>();
    // An empty string becomes a null entry, the range mark between its neighbours: "1", "3", "",
    // "7" stands for 1 and 3 to 7. Ready's Owned is released because AddEntry is given the bare
    // pointer.
    for (const QString& entry : entries) set->AddEntry(entry.isEmpty() ? nullptr : Ready(entry).release());
    return set;
  }

  int Ticks = 0;
  QString Calls;
};

// An expression of Count operands: First, then Op and Next each time.
Owned<TzqExpression> Chain(TzqScript* script, const Variant& first, const char* op, const Variant& next,
                           int count) {
  // Adds count operands and count - 1 operators without parentheses, and leaves Finalize to the
  // caller.
  Owned<TzqExpression> e(kbo::Create<TzqExpression>(script));
  e->AddConst(first);
  for (int i = 1; i < count; ++i) {
    e->AddOperator(QLatin1String(op));
    e->AddConst(next);
  }
  return e;
}

TEST_F(ZqExpression, ValuesAndStaticTypes) {
  // Value and static type are checked apart, since they can differ: "e / 2" yields 0.0 but is
  // typed Variant. Several rows pin down grouping: "10 - 4 - 3" is 3 only from the left, "7 mod 2
  // + 1 shl 4" is 1 + 16 = 17 because mod and shl bind tighter than "+", and "unminus 2 + 3" is 1
  // because the prefix takes only the 2. With a Variant on the left, strcat joins 'A' and 1 to
  // "A1" but adds 1 and '2' to 3.0.
  const struct {
    const char* line;
    Variant value;
    TzqVarType typ;
  } cases[] = {
      {"2 + 3 * 4", 14, fvtInt},
      {"( 2 + 3 ) * 4", 20, fvtInt},
      {"2 * ( ( 3 + 1 ) - 2 )", 4, fvtInt},
      {"10 - 4 - 3", 3, fvtInt},
      {"8 / 2 / 2", 2.0, fvtFloat},
      {"not True = False", true, fvtBool},
      {"unminus a * b", -12, fvtInt},
      {"unminus 2 + 3", 1, fvtInt},
      {"7 / 2", 3.5, fvtFloat},
      {"7 div 2", 3, fvtInt},
      {"7 mod 2 + 1 shl 4", 17, fvtInt},
      {"6 xor 3", 5, fvtInt},
      {"a + x", 4.5, fvtFloat},
      {"( a < b ) and t", true, fvtBool},
      {"e + 2", 2, fvtVariant},
      {"e - 2", -2, fvtVariant},
      {"e * 2", 0, fvtVariant},
      {"e / 2", 0.0, fvtVariant},
      {"e div 2", 0, fvtVariant},
      {"e mod 2", 0, fvtVariant},
      {"va strcat 1", QStringLiteral("A1"), fvtVariant},
      {"vone strcat '2'", 3.0, fvtVariant},
      {"s + 'x'", QStringLiteral("5x"), fvtString},
      {"a = x", false, fvtBool},
      {"x < a", true, fvtBool},
      {"a + 1 >= x * 2", true, fvtBool},
      {"s strcat 'x'", QStringLiteral("5x"), fvtString},
      // "/" of two integers is a Float, Int64 counting as an integer.
      {"a / b", 0.75, fvtFloat},
      {"big / big", 1.0, fvtFloat},
      {"a / big", 3 / 9e9, fvtFloat},
      {"big / 2", 4.5e9, fvtFloat},
      {"big div 2", int64_t(4500000000), fvtInt64},
      {"big + x", 9000000001.5, fvtFloat},
      {"x * big", 1.35e10, fvtFloat},
      {"a div b", 0, fvtInt},
  };
  for (const auto& c : cases) {
    const Owned<TzqExpression> e = Ready(QLatin1String(c.line));
    const Variant v = e->GetValue();
    EXPECT_TRUE(v.SameAs(c.value)) << c.line << " gives " << VarToStr(v).toStdString();
    EXPECT_EQ(e->Typ, c.typ) << c.line;
  }
  // An Empty right operand goes to the Variant as it is.
  EXPECT_TRUE(Ready(QStringLiteral("2 + e"))->GetValue().IsEmpty());
  // Empty on the right of div acts as a zero divisor, whereas "e div 2" above simply gives 0.
  EXPECT_THROW(Ready(QStringLiteral("2 div e"))->GetValue(), EDivByZero);
}

TEST_F(ZqExpression, OperandsThatDoNotFitReportTheFirstMisfit) {
  Owned<TExprThing> thing(kbo::Create<TExprThing>(nullptr));
  S->AddClass(TExprThing::StaticClassInfo(), QStringLiteral("TComponent"));
  Var(QStringLiteral("o"), QStringLiteral("TExprThing"), zqObjectToVariant(thing.get()));
  Var(QStringLiteral("o2"), QStringLiteral("TExprThing"), zqObjectToVariant(thing.get()));
  // The number after the colon counts the blank-separated tokens of the line: in "1 + ( s * 2 )"
  // the "*" is the fifth, hence "1:5". As "or" binds tighter than "=", "e = 1 or e = 2" reads as
  // (e = (1 or e)) = 2, and the misfit is the second "=", token 6, which compares a Boolean with
  // 2.
  const struct {
    const char* line;
    const char* misfit;
  } cases[] = {
      {"s - 1", "1:2"},         {"s * 1", "1:2"},          {"s and t", "1:2"},      {"not s", "1:1"},
      {"t + 1", "1:2"},         {"t < f", "1:2"},          {"o + o2", "1:2"},       {"o < o2", "1:2"},
      {"s - 1 = t + 1", "1:2"}, {"1 + ( s * 2 )", "1:5"},  {"s + 'x'", ""},         {"t and f", ""},
      {"o = o2", ""},           {"o <> o2", ""},           {"o is TExprThing", ""}, {"s strcat t", "1:2"},
      {"a = x = t", ""},        {"'5' + 3", "1:2"},        {"1 strcat 's'", "1:2"}, {"'A' strcat 1", "1:2"},
      {"s strcat a", "1:2"},    {"e = 1 or e = 2", "1:6"}, {"e = 1 or t", "1:4"},
  };
  for (const auto& c : cases) {
    const Owned<TzqExpression> e(Expr(QLatin1String(c.line)));
    EXPECT_EQ(e->Finalize(), c.misfit) << c.line;
  }
}

TEST_F(ZqExpression, BooleansShortCircuitAndOthersDoNot) {
  // A left operand typed Boolean can settle the result and skip Tick. A Variant one does not, even
  // when it holds a Boolean: "f and" style skipping never happens for vf, so "vf and Tick" still
  // counts one call.
  const struct {
    const char* line;
    bool value;
    int ticks;
  } cases[] = {
      {"False and Tick", false, 0}, {"True or Tick", true, 0}, {"t and Tick", true, 1},
      {"f or Tick", true, 1},       {"vf and Tick", false, 1}, {"vf or Tick", true, 1},
      {"vone and Tick", true, 1},   {"vone or Tick", true, 1}, {"t or Tick", true, 0},
  };
  for (const auto& c : cases) {
    Ticks = 0;
    EXPECT_EQ(Ready(QLatin1String(c.line))->GetValue().AsBoolean(), c.value) << c.line;
    EXPECT_EQ(Ticks, c.ticks) << c.line;
  }
}

// Whatever the operator and however the C++ compiler orders arguments.
TEST_F(ZqExpression, TheLeftOperandIsEvaluatedFirst) {
  // The operands are integers, so "and" and "or" work on both sides here and must not skip Two.
  const char* const lines[] = {
      "One + Two",   "One - Two",  "One * Two",   "One / Two",   "One div Two", "One mod Two",
      "One and Two", "One or Two", "One xor Two", "One shl Two", "One shr Two", "One strcat Two",
      "One = Two",   "One <> Two", "One < Two",   "One > Two",   "One <= Two",  "One >= Two",
  };
  for (const char* line : lines) {
    Calls.clear();
    Ready(QLatin1String(line))->GetValue();
    EXPECT_EQ(Calls, QStringLiteral("12")) << line;
  }
  // Calls follow the order of the text, not of precedence: in "One + Two * One - Two" the first
  // One runs before the product, giving "1212".
  const struct {
    const char* line;
    const char* calls;
  } chains[] = {
      {"Two * 10 + One", "21"},
      {"One + Two * One - Two", "1212"},
      {"( One - Two ) - ( Two - One )", "1221"},
      {"One < ( Two + One )", "121"},
  };
  for (const auto& c : chains) {
    Calls.clear();
    const Owned<TzqExpression> e = Ready(QLatin1String(c.line));
    // The exact match of Calls also shows that each operand is evaluated just once, as a second
    // pass would repeat the digits.
    e->IsTrue();
    EXPECT_EQ(Calls, QLatin1String(c.calls)) << c.line;
  }
  Calls.clear();
  EXPECT_THROW(Ready(QStringLiteral("One in Two"))->GetValue(), EVariantInvalidOpError);
  // Both sides have run by the time "in" rejects 2 as something to search in.
  EXPECT_EQ(Calls, QStringLiteral("12"));
}

// Chains down the left side are walked in loops: as long as memory allows,
// to evaluate, type and free. Nesting through the right operands is capped.
TEST_F(ZqExpression, LongChainsNeedNoStackPerTerm) {
  constexpr int Terms = 100000;
  // The first operand plus Terms - 1 further ones gives 0 + 99999 and 1 - 99999 = 2 - Terms. In
  // the "and" row each left side is true, so no operand can be skipped.
  const struct {
    Variant first;
    const char* op;
    Variant next;
    Variant value;
    TzqVarType typ;
  } cases[] = {
      {0, "+", 1, Terms - 1, fvtInt},
      {1, "-", 1, 2 - Terms, fvtInt},
      {0.5, "*", 1, 0.5, fvtFloat},
      {true, "and", true, true, fvtBool},
  };
  for (const auto& c : cases) {
    const Owned<TzqExpression> e = Chain(S.get(), c.first, c.op, c.next, Terms);
    EXPECT_EQ(e->Finalize(), "") << c.op;
    EXPECT_TRUE(e->GetValue().SameAs(c.value)) << c.op;
    EXPECT_EQ(e->Typ, c.typ) << c.op;
  }
  // Prefix operators chain down the left side too.
  for (const char* prefix : {"not", "unminus"}) {
    Owned<TzqExpression> e(kbo::Create<TzqExpression>(S.get()));
    // Terms is even, so the prefixes cancel in pairs and 5 comes back; "not" works bitwise on an
    // Integer, 5 to -6 and back. An odd Terms would break the expected value.
    for (int i = 0; i < Terms; ++i) e->AddOperator(QLatin1String(prefix));
    e->AddConst(5);
    EXPECT_EQ(e->Finalize(), "");
    EXPECT_EQ(e->GetValue().AsInteger(), 5) << prefix;
  }
  // 1 + (1 + (1 + ...)): each level nests by the right operand.
  const auto nested = [this](int levels) {
    Owned<TzqExpression> e(kbo::Create<TzqExpression>(S.get()));
    // Opens levels - 1 parentheses, each after "1 +", so nested(3) is 1 + ( 1 + ( 1 ) ) and its
    // value equals levels.
    for (int i = 1; i < levels; ++i) {
      e->AddConst(1);
      e->AddOperator(QStringLiteral("+"));
      e->AddOperator(QStringLiteral("("));
    }
    e->AddConst(1);
    for (int i = 1; i < levels; ++i) e->AddOperator(QStringLiteral(")"));
    return e;
  };
  // Exactly MaxNesting levels must still pass. The cap is applied by Finalize, not while adding,
  // which is why building the far deeper tree below raises nothing.
  const Owned<TzqExpression> deepest = nested(TzqExpression::MaxNesting);
  EXPECT_EQ(deepest->Finalize(), "");
  EXPECT_EQ(deepest->GetValue().AsInteger(), TzqExpression::MaxNesting);
  EXPECT_EQ(MessageOf<EzqScriptError>([&] { nested(Terms)->Finalize(); }), "Nesting too deep");
  // Not finalized: freed all the same.
  EXPECT_NO_THROW(nested(Terms));
}

TEST_F(ZqExpression, MembershipInSetsAndArrays) {
  // Reads as 1 or 3 to 7: 5 lies within the range, 2 falls in the gap and 8 lies beyond the end.
  const QStringList range = {QStringLiteral("1"), QStringLiteral("3"), QString(), QStringLiteral("7")};
  EXPECT_TRUE(InSet(QStringLiteral("5"), range)->GetValue().AsBoolean());
  EXPECT_TRUE(InSet(QStringLiteral("1"), range)->GetValue().AsBoolean());
  EXPECT_FALSE(InSet(QStringLiteral("8"), range)->GetValue().AsBoolean());
  EXPECT_FALSE(InSet(QStringLiteral("2"), range)->GetValue().AsBoolean());

  const Owned<TzqSetExpression> set(
      Set({QStringLiteral("1"), QStringLiteral("3"), QString(), QStringLiteral("5")}));
  // A set evaluates to an array with Null as the range mark, the same layout that arr uses below,
  // where 7 shows that the upper end is included.
  EXPECT_TRUE(set->GetValue().SameAs(VarArrayOf({1, 3, Null(), 5})));

  Var(QStringLiteral("arr"), QStringLiteral("Variant"), VarArrayOf({1, 3, Null(), 7}));
  for (const auto& [item, in] : {std::pair{"5", true}, {"1", true}, {"7", true}, {"2", false}, {"8", false}})
    EXPECT_EQ(Ready(QStringLiteral("%1 in arr").arg(QLatin1String(item)))->GetValue().AsBoolean(), in)
        << item;
  EXPECT_THROW(Ready(QStringLiteral("3 in vone"))->GetValue(), EVariantInvalidOpError);
}

TEST_F(ZqExpression, IsTestsTheClassOfTheObject) {
  S->AddClass(TExprThing::StaticClassInfo(), QStringLiteral("TComponent"));
  // Comes after TExprThing, which it names as its ancestor.
  S->AddClass(TExprChild::StaticClassInfo(), QStringLiteral("TExprThing"));
  Owned<TExprThing> thing(kbo::Create<TExprThing>(nullptr));
  Owned<TExprChild> child(kbo::Create<TExprChild>(nullptr));
  Var(QStringLiteral("thing"), QStringLiteral("TExprThing"), zqObjectToVariant(thing.get()));
  Var(QStringLiteral("child"), QStringLiteral("TExprThing"), zqObjectToVariant(child.get()));
  // Zero stands for no object; "is" then answers false instead of raising.
  Var(QStringLiteral("none"), QStringLiteral("TExprThing"), 0);
  const struct {
    const char* line;
    bool value;
  } cases[] = {{"thing is TExprThing", true},
               {"child is TExprThing", true},
               {"thing is TExprChild", false},
               {"none is TExprThing", false}};
  for (const auto& c : cases)
    EXPECT_EQ(Ready(QLatin1String(c.line))->GetValue().AsBoolean(), c.value) << c.line;
}

TEST_F(ZqExpression, OptimizeTurnsSelfUpdatesIntoCompoundOnes) {
  Var(QStringLiteral("i"), QStringLiteral("Integer"), 5);
  Var(QStringLiteral("str"), QStringLiteral("String"), QStringLiteral("5"));
  // Optimize gets the target of an assignment. It returns the operator of the compound form and
  // keeps only the other operand, so a := a - ( b + 1 ) becomes "-" with 5 left. A blank means
  // nothing was rewritten and the whole value remains. "1 + a" swaps for an Integer, but not for a
  // String or Variant target, and lines that call One stay whole, even with the call nested: 3 * (
  // 4 - 1 ) = 9.
  const struct {
    const char* dest;
    const char* line;
    const char* op;
    Variant rest;  // the value of what remains
  } cases[] = {
      {"a", "a + 1", "+", 1},          {"a", "1 + a", "+", 1},           {"a", "a - 2", "-", 2},
      {"a", "a * 3", "*", 3},          {"a", "a / 4", "/", 4},           {"a", "2 * a", "*", 2},
      {"a", "1 - a", " ", -2},         {"str", "1 + str", " ", 6.0},     {"e", "1 + e", " ", Variant()},
      {"str", "str strcat i", "&", 5}, {"a", "b + 1", " ", 5},           {"a", "a", " ", 3},
      {"a", "a + One", " ", 4},        {"a", "a * ( b - One )", " ", 9}, {"a", "a - ( b + 1 )", "-", 5},
  };
  for (const auto& c : cases) {
    const Owned<TzqDesignator> dest(Designate(S.get(), S->Find(QLatin1String(c.dest))));
    const Owned<TzqExpression> e(Expr(QLatin1String(c.line)));
    // Has to precede Optimize; its result is not checked here, only what Optimize leaves behind.
    e->Finalize();
    EXPECT_EQ(e->Optimize(dest.get()), c.op) << c.line;
    EXPECT_TRUE(e->GetValue().SameAs(c.rest)) << c.line << " gives " << VarToStr(e->GetValue()).toStdString();
  }
}

TEST_F(ZqExpression, OnlyASingleWritableDesignatorCanBeAssigned) {
  const Owned<TzqExpression> single = Ready(QStringLiteral("a"));
  EXPECT_FALSE(single->IsReadOnly);
  EXPECT_EQ(single->SingleItem(), S->Find(QStringLiteral("a")));
  single->SetValue(9);
  EXPECT_EQ(S->Variables(QStringLiteral("a")).AsInteger(), 9);

  const Owned<TzqExpression> sum = Ready(QStringLiteral("a + 1"));
  EXPECT_TRUE(sum->IsReadOnly);
  EXPECT_EQ(sum->SingleItem(), nullptr);
  // Assigning to a read-only expression raises nothing and changes nothing, so a keeps the 9
  // written above.
  sum->SetValue(1);
  EXPECT_EQ(S->Variables(QStringLiteral("a")).AsInteger(), 9);

  // Parentheses leave a single item single. A constant has a SingleItem yet is read-only, so a
  // non-null SingleItem alone does not mean that it can be assigned.
  const Owned<TzqExpression> constant = Ready(QStringLiteral("( 7 )"));
  EXPECT_TRUE(constant->IsReadOnly);
  ASSERT_NE(constant->SingleItem(), nullptr);
  EXPECT_EQ(constant->SingleItem()->GetValue().AsInteger(), 7);
}

TEST_F(ZqExpression, MalformedInputRaisesInsteadOfCrashing) {
  // A surplus ")" or an empty pair raises while the line is still being built, before Finalize.
  const char* const bad[] = {"1 )", "( )", "( 1 ) )"};
  for (const char* line : bad)
    EXPECT_THROW(Owned<TzqExpression>{Expr(QLatin1String(line))}, EzqScriptError) << line;
  Owned<TzqExpression> e(kbo::Create<TzqExpression>(S.get()));
  EXPECT_THROW(e->AddOperator(QStringLiteral("**")), EzqScriptError);
  // The refused "**" left nothing behind, so the expression is still empty, and finalizing an
  // empty one raises.
  EXPECT_THROW(e->Finalize(), EzqScriptError);  // nothing in it
  // The root's own kind, named by a damaged stored program, after an operand
  // and at the start.
  for (bool operandFirst : {true, false}) {
    Owned<TzqExpression> rooted(kbo::Create<TzqExpression>(S.get()));
    if (operandFirst) rooted->AddConst(1);
    EXPECT_THROW(rooted->AddOperator(QStringLiteral(" ")), EzqScriptError) << operandFirst;
  }
  const Owned<TzqExpression> open(Expr(QStringLiteral("( 1 + 2")));
  // A parenthesis left open does not raise: Finalize reports it like a misfit, at the "(" itself,
  // token 1.
  EXPECT_EQ(open->Finalize(), "1:1");
}

}  // namespace
