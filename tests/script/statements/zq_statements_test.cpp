/*
 * Builds small script programs by hand as trees of statement objects, runs them, and compares the
 * text they log with the expected order. Fixture helpers append statements to a block, compile
 * their expressions from script text and number each statement, so a test reads much like the
 * script it stands for. A run empties the shared log, executes the root block and returns what was
 * logged. When a run throws, nothing is returned, and tests read the log member instead. Tests
 * that run several programs clear the root block in between, while variables, methods and
 * statement numbering carry over.
 */
#include <signal.h>

#include <stdexcept>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/statements/zq_istatements.h"
#include "tests/cancel_after.h"
#include "tests/script/expr/zq_expr_fixture.h"

// Appends the text of its expression's value to a log, as a statement.
class TLogStmt : public TzqStatement {
  KBO_CLASS(TLogStmt, TzqStatement)
 public:
  TLogStmt(TzqScript* program, const QString& sourcePos, TzqExpression* value, QStringList* log)
      : TzqStatement(program, QString(), sourcePos), FValue(value), FLog(log) {}
  // The value expression belongs to this statement and is freed with it. The log is only borrowed
  // and must outlive every run.
  ~TLogStmt() override { TObject::Free(FValue); }
  TzqFlow Execute() override {
    // Text is added only when Enter() returns true; the result is Next either way, so this
    // statement never causes a jump itself.
    if (Enter()) FLog->append(VarToStr(FValue->GetValue()));
    return TzqFlow::Next;
  }

 private:
  TzqExpression* FValue;
  QStringList* FLog;
};
KBO_CLASS_INFO(TLogStmt, c) {}

namespace {

class ZqStatements : public ZqExprFixture {
 protected:
  void SetUp() override {
    ZqExprFixture::SetUp();
    // The three Integer variables start at 0, and tests count on it: loops that do n := n + 1
    // compare n with fixed totals. The Variant v gets no initial value.
    for (const char* name : {"i", "j", "n"}) Var(QLatin1String(name), QStringLiteral("Integer"), 0);
    Var(QStringLiteral("v"), QStringLiteral("Variant"));
  }

  // A new statement of kind T at the end of Block, at its own position.
  template <class T>
  T* Add(TzqStatement* block) {
    // FLine goes up by one per added statement, so positions read "1:1", "2:1" and so on in order
    // of creation, not of nesting. Clearing the root block does not restart it.
    auto* s = kbo::Create<T>(block->Program, QString(), QStringLiteral("%1:1").arg(++FLine));
    block->Add(s);
    return s;
  }
  // Serves plain and compound assignments alike, since T only has to offer Designator, Expression
  // and Optimize(). Both sides are set before Optimize() is called.
  template <class T = TzqAssignmentStmt>
  T* Assign(TzqStatement* block, const char* var, const char* value) {
    auto* s = Add<T>(block);
    s->Designator = Designate(block->Program, block->Program->Find(QLatin1String(var)));
    s->Expression = Ready(QLatin1String(value), block->Program).release();
    s->Optimize();
    return s;
  }
  void Log(TzqStatement* block, const char* value) {
    // The released expression passes to the log statement, which frees it. The statement keeps the
    // address of Logged, so that list is emptied in place and never replaced by another object.
    block->Add(kbo::Create<TLogStmt>(block->Program, QStringLiteral("%1:1").arg(++FLine),
                                     Ready(QLatin1String(value), block->Program).release(), &Logged));
  }
  // Fits any statement type with a Condition, not just loops: If() and the case test use it too.
  // The condition is compiled against the block's own program, so that inside a procedure its
  // parameters, such as N, can be named.
  template <class T>
  T* Loop(TzqStatement* block, const char* condition) {
    auto* s = Add<T>(block);
    s->Condition = Ready(QLatin1String(condition), block->Program).release();
    return s;
  }
  TzqIfStmt* If(TzqStatement* block, const char* condition) { return Loop<TzqIfStmt>(block, condition); }
  TzqForStmt* For(TzqStatement* block, const char* var, const char* from, const char* to, bool down = false) {
    auto* s = Add<TzqForStmt>(block);
    s->Variable = block->Program->Find(QLatin1String(var));
    s->BeginValue = Ready(QLatin1String(from), block->Program).release();
    s->EndValue = Ready(QLatin1String(to), block->Program).release();
    s->Down = down;
    return s;
  }
  TzqCallStmt* CallStmt(TzqStatement* block, TzqDesignator* designator) {
    auto* s = Add<TzqCallStmt>(block);
    s->Designator = designator;
    return s;
  }
  // Var op= Value alone in the main block, run from i = 10, v = 2.
  template <class T>
  Variant Compound(const char* var, const char* value) {
    // Both variables are set again for each call because the statement under test changes them.
    // Without this a second case on i would start from the first one's result, not from 10.
    Root()->Clear();
    S->SetVariables(QStringLiteral("i"), 10);
    S->SetVariables(QStringLiteral("v"), 2);
    Assign<T>(Root(), var, value);
    Run();
    return S->Variables(QLatin1String(var));
  }
  TzqStatement* Root() const { return S->RootStatement(); }
  // If Execute() throws, the return is skipped but Logged keeps what was added up to then; tests
  // of errors look there.
  QStringList Run() {
    Logged.clear();
    S->Execute();
    return Logged;
  }

  QStringList Logged;

 private:
  int FLine = 0;
};

// For each i the inner loop logs j = 1 and breaks at j = 2, giving 11, 21, 31. The outer loop
// still makes all three passes, and the last "3" shows that i keeps its final value.
TEST_F(ZqStatements, BreakEndsOnlyTheInnermostLoop) {
  TzqForStmt* outer = For(Root(), "i", "1", "3");
  TzqForStmt* inner = For(outer, "j", "1", "3");
  Add<TzqBreakStmt>(If(inner, "j = 2"));
  Log(inner, "i * 10 + j");
  Log(Root(), "i");
  EXPECT_EQ(Run(), (QStringList{"11", "21", "31", "3"}));
  EXPECT_FALSE(S->BreakCalled);
}

// At i = 3 the continue must still reach the until condition, which then ends the loop. If it went
// back to the top of the body instead, i would become 4 and "4" would be logged.
TEST_F(ZqStatements, ContinueGoesToTheConditionOrTheSecondStatement) {
  // repeat i := i + 1; if i = 3 then continue; log i until i >= 3
  auto* repeat = Loop<TzqRepeatStmt>(Root(), "i >= 3");
  Assign(repeat, "i", "i + 1");
  Add<TzqContinueStmt>(If(repeat, "i = 3"));
  Log(repeat, "i");
  EXPECT_EQ(Run(), (QStringList{"1", "2"}));

  // for (j := 0; j < 4; j++) { if (j == 1) continue; log j }
  Root()->Clear();
  auto* cfor = Add<TzqCppForStmt>(Root());
  Assign(cfor->FirstStmt, "j", "0");
  cfor->Expression = Ready(QStringLiteral("j < 4")).release();
  // A call statement with the assign operator "+" stands for j++ here. The continue at j = 1 has
  // to pass through it: were it skipped, j would stay 1 and the loop would never end.
  CallStmt(cfor->SecondStmt, Designate(S.get(), S->Find(QStringLiteral("j"))))->AssignOperator =
      QStringLiteral("+");
  Add<TzqContinueStmt>(If(cfor, "j = 1"));
  Log(cfor, "j");
  EXPECT_EQ(Run(), (QStringList{"0", "2", "3"}));
}

TEST_F(ZqStatements, AFinallyBlockRunsWholeWhateverLeavesTheProtectedBlock) {
  // exit, break and continue wait for the whole finally block.
  for (const bool exitFirst : {true, false}) {
    Root()->Clear();
    auto* loop = Loop<TzqWhileStmt>(Root(), "True");
    // IsExcept is left unset, which makes ExceptStmt the finally block. Tests that set it to true
    // use the same member as the except block.
    auto* tryStmt = Add<TzqTryStmt>(loop);
    Log(tryStmt, "1");
    if (exitFirst)
      Add<TzqExitStmt>(tryStmt);
    else
      Add<TzqBreakStmt>(tryStmt);
    Log(tryStmt, "2");
    Log(tryStmt->ExceptStmt, "3");
    Log(tryStmt->ExceptStmt, "4");
    Log(loop, "5");
    Log(Root(), "6");
    // "2" and "5" never appear, as either jump skips the rest of the try block and of the loop
    // body. Only "6", after the loop, tells break from exit.
    EXPECT_EQ(Run(), exitFirst ? (QStringList{"1", "3", "4"}) : (QStringList{"1", "3", "4", "6"}))
        << exitFirst;
  }
  // An error still runs the finally block, then goes on.
  Root()->Clear();
  auto* tryStmt = Add<TzqTryStmt>(Root());
  Assign(tryStmt, "i", "1 div 0");
  Log(tryStmt->ExceptStmt, "7");
  EXPECT_THROW(Run(), EDivByZero);
  // Run() threw, so its return value does not exist; the member holds the proof that the finally
  // block ran.
  EXPECT_EQ(Logged, QStringList{"7"});
}

TEST_F(ZqStatements, TheStrongerOfTwoJumpsLeavesAFinallyBlock) {
  // A jump of the protected block, one of the finally block; "-" is none.
  const struct {
    char inTry, inFinally;
    QStringList log;
  } cases[] = {
      {'c', '-', {"1", "f", "2", "f", "end"}},
      {'-', 'c', {"1", "f", "2", "f", "end"}},
      {'b', 'c', {"1", "f", "end"}},
      {'c', 'b', {"1", "f", "end"}},
      {'b', 'x', {"1", "f"}},
      {'x', 'b', {"1", "f"}},
  };
  const auto jump = [this](TzqStatement* block, char kind) {
    if (kind == 'b') Add<TzqBreakStmt>(block);
    if (kind == 'c') Add<TzqContinueStmt>(block);
    if (kind == 'x') Add<TzqExitStmt>(block);
  };
  for (const auto& c : cases) {
    Root()->Clear();
    // Two passes are enough to tell the jumps apart: a continue logs "2" as well, a break does
    // not.
    TzqForStmt* loop = For(Root(), "i", "1", "2");
    auto* tryStmt = Add<TzqTryStmt>(loop);
    Log(tryStmt, "i");
    jump(tryStmt, c.inTry);
    Log(tryStmt->ExceptStmt, "'f'");
    jump(tryStmt->ExceptStmt, c.inFinally);
    // No case expects "after", because each one has a jump in at least one of the two blocks.
    Log(loop, "'after'");
    Log(Root(), "'end'");
    EXPECT_EQ(Run(), c.log) << c.inTry << c.inFinally;
    EXPECT_FALSE(S->BreakCalled);
  }
}

TEST_F(ZqStatements, CountingLoops) {
  // The variable ends on the last value used, not one past it. That matters at the limits: after
  // 2147483647 there is no next Integer to store. In the last row unminus binds before the
  // subtraction, so the bound is -2147483647 - 1 = -2147483648.
  const struct {
    const char* from;
    const char* to;
    bool down;
    QStringList log;
    int after;
  } cases[] = {
      {"1", "3", false, {"1", "2", "3"}, 3},
      {"3", "1", true, {"3", "2", "1"}, 1},
      {"5", "1", false, {}, 7},  // no iteration leaves the variable alone
      {"2147483646", "2147483647", false, {"2147483646", "2147483647"}, 2147483647},
      {"unminus 2147483647", "unminus 2147483647 - 1", true, {"-2147483647", "-2147483648"}, INT32_MIN},
  };
  for (const auto& c : cases) {
    Root()->Clear();
    // Gives the empty range 5..1 a known value to leave untouched, and makes every case start from
    // the same i.
    Assign(Root(), "i", "7");
    Log(For(Root(), "i", c.from, c.to, c.down), "i");
    EXPECT_EQ(Run(), c.log) << c.from << ".." << c.to;
    EXPECT_EQ(S->Variables(QStringLiteral("i")).AsInteger(), c.after) << c.from;
  }
  // A body that changes the variable does not change the count.
  Root()->Clear();
  TzqForStmt* loop = For(Root(), "i", "1", "3");
  Log(loop, "i");
  // The assignment comes after the log, so each pass first shows the loop's own value: 1, 2, 3 in
  // spite of the 10 stored in between.
  Assign(loop, "i", "10");
  EXPECT_EQ(Run(), (QStringList{"1", "2", "3"}));
}

TEST_F(ZqStatements, BasicForLoopsFollowTheStep) {
  // The limit need not be hit exactly: 10 by -2 stops after 2, since 0 would pass 1. Without a
  // step the loop counts up by 1, so 3 to 1 makes no pass; the direction is not taken from the
  // bounds.
  const struct {
    const char* from;
    const char* to;
    const char* step;
    QStringList log;
  } cases[] = {
      {"10", "1", "unminus 2", {"10", "8", "6", "4", "2"}},
      {"1", "2", "0.5", {"1", "1.5", "2"}},
      {"1", "3", nullptr, {"1", "2", "3"}},
      {"3", "1", nullptr, {}},
  };
  for (const auto& c : cases) {
    Root()->Clear();
    auto* loop = Add<TzqVbForStmt>(Root());
    // The Variant variable is used because the 0.5 step yields 1.5, which an Integer could not
    // hold.
    loop->Variable = S->Find(QStringLiteral("v"));
    loop->BeginValue = Ready(QLatin1String(c.from)).release();
    loop->EndValue = Ready(QLatin1String(c.to)).release();
    if (c.step) loop->Step = Ready(QLatin1String(c.step)).release();
    Log(loop, "v");
    EXPECT_EQ(Run(), c.log) << c.from << " " << c.to;
  }
  // A step of 0 loops until a break.
  Root()->Clear();
  auto* loop = Add<TzqVbForStmt>(Root());
  loop->Variable = S->Find(QStringLiteral("v"));
  loop->BeginValue = Ready(QStringLiteral("1")).release();
  loop->EndValue = Ready(QStringLiteral("2")).release();
  loop->Step = Ready(QStringLiteral("0")).release();
  // n counts the passes from its initial 0, so the break comes in the fourth. The loop variable
  // itself stays at 1 and never gets past 2.
  Assign(loop, "n", "n + 1");
  Add<TzqBreakStmt>(If(loop, "n = 4"));
  Run();
  EXPECT_EQ(S->Variables(QStringLiteral("n")).AsInteger(), 4);
}

TEST_F(ZqStatements, CaseRunsTheFirstMatchingSelectorOnly) {
  // 4 lies in both 3..5 and 4..8, and only the first selector runs. 8 checks that the upper bound
  // belongs to the range, and 1 falls through to else.
  for (const auto& [value, expected] : {std::pair{"4", "a"}, {"1", "else"}, {"8", "b"}}) {
    Root()->Clear();
    auto* caseStmt = Loop<TzqCaseStmt>(Root(), value);
    for (const auto& [low, high, text] : {std::tuple{"3", "5", "'a'"}, {"4", "8", "'b'"}}) {
      auto* selector = Add<TzqCaseSelector>(caseStmt);
      selector->SetExpression = kbo::Create<TzqSetExpression>();
      selector->SetExpression->AddEntry(Ready(QLatin1String(low)).release());
      // The null entry between two expressions makes them the ends of a range: 3, null, 5 means
      // 3..5, which is why 4 matches although it is not an entry.
      selector->SetExpression->AddEntry(nullptr);
      selector->SetExpression->AddEntry(Ready(QLatin1String(high)).release());
      Log(selector, text);
    }
    Log(caseStmt->ElseStmt, "'else'");
    EXPECT_EQ(Run(), QStringList{QLatin1String(expected)}) << value;
  }
}

TEST_F(ZqStatements, CaughtErrorsLeaveTheirClassAndMessage) {
  // Declared up front because the script text below names it. ExceptionMessage is only read from
  // outside, after the run.
  Var(QStringLiteral("ExceptionClassName"), QStringLiteral("Variant"));
  auto* tryStmt = Add<TzqTryStmt>(Root());
  tryStmt->IsExcept = true;
  Assign(tryStmt, "i", "'abc'");
  Log(tryStmt, "'unreached'");
  Log(tryStmt->ExceptStmt, "ExceptionClassName");
  const QStringList log = Run();
  ASSERT_EQ(log.size(), 1);
  EXPECT_EQ(log[0], "EVariantTypeCastError");
  EXPECT_FALSE(S->Variables(QStringLiteral("ExceptionMessage")).AsString().isEmpty());

  // A later run without an error keeps them.
  Root()->Clear();
  Log(Root(), "ExceptionClassName");
  EXPECT_EQ(Run(), QStringList{"EVariantTypeCastError"});

  // Only the platform's errors are caught.
  S->AddMethod(QStringLiteral("procedure Fail"),
               [](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) -> Variant {
                 // A standard exception goes straight through the except block and out of Run(),
                 // even with IsExcept set.
                 throw std::runtime_error("x");
               });
  Root()->Clear();
  auto* other = Add<TzqTryStmt>(Root());
  other->IsExcept = true;
  CallStmt(other, Designate(S.get(), S->Find(QStringLiteral("Fail"))));
  EXPECT_THROW(Run(), std::runtime_error);
}

TEST_F(ZqStatements, CompoundAssignmentsReadTheRightSideFirst) {
  // Five sets i to 1 before it returns: the target is read after it.
  S->AddMethod(QStringLiteral("function Five: Integer"),
               [this](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                 // This side effect reveals the order of reading. With i = 10 before the
                 // statement, reading the target last gives 1 + 5 = 6, while reading it first
                 // would give 15. In the same way the others give 1 - 5 = -4 and 1 * 5 = 5.
                 S->SetVariables(QStringLiteral("i"), 1);
                 return Variant(5);
               });
  EXPECT_EQ(Compound<TzqAssignPlusStmt>("i", "Five").AsInteger(), 6);
  EXPECT_EQ(Compound<TzqAssignMinusStmt>("i", "Five").AsInteger(), -4);
  EXPECT_EQ(Compound<TzqAssignMulStmt>("i", "Five").AsInteger(), 5);
  // Uses v, as 2 / 4 = 0.5 needs a variable that can hold a fraction.
  EXPECT_EQ(Compound<TzqAssignDivStmt>("v", "4").AsDouble(), 0.5);
}

// A loop passes the hook again before each further iteration, so that even
// an empty body can be stopped.
TEST_F(ZqStatements, TheLineHookRunsPerStatementAndPerIteration) {
  QStringList hooks;
  S->SetOnRunLine([&](TzqScript*, const QString&, const QString& pos) { hooks << pos; });
  auto* loop = Loop<TzqWhileStmt>(Root(), "i < 2");  // 1:1
  Assign(loop, "i", "i + 1");                        // 2:1
  Add<TzqBreakStmt>(If(loop, "False"));              // 3:1, the break 4:1 never runs
  Run();
  // The last "1:1" is the check that finds i = 2 and ends the loop. The positions follow the order
  // of creation, so a statement added before these would shift them all.
  EXPECT_EQ(hooks, (QStringList{"1:1", "2:1", "3:1", "1:1", "2:1", "3:1", "1:1"}));
}

// ---- procedures ----

TEST_F(ZqStatements, FunctionsThatNeverAssignTheirResult) {
  const struct {
    const char* type;
    Variant value;
  } cases[] = {{"Variant", Variant()}, {"Integer", 0}, {"String", QString()}, {"Boolean", false}};
  for (const auto& c : cases) {
    TzqProcVariable* f = NewProc(QStringLiteral("F%1").arg(QLatin1String(c.type)), {}, QLatin1String(c.type));
    EXPECT_TRUE(f->GetValue().SameAs(c.value)) << c.type;
  }
}

TEST_F(ZqStatements, MutualRecursionAndLocalsThatLast) {
  // Both functions are created before either body, because each body holds a call to the other.
  TzqProcVariable* even = NewProc(QStringLiteral("IsEven"), {QStringLiteral("N")}, QStringLiteral("Boolean"));
  TzqProcVariable* odd = NewProc(QStringLiteral("IsOdd"), {QStringLiteral("N")}, QStringLiteral("Boolean"));
  for (auto [self, other, base] : {std::tuple{even, odd, "True"}, {odd, even, "False"}}) {
    TzqIfStmt* test = If(self->LocalScript()->RootStatement(), "N = 0");
    Assign(test, "Result", base);
    // The recursive call sits in the else branch, so it stops at N = 0. IsEven(7) goes down
    // through IsOdd(6) and so on to IsOdd(0), which yields False.
    auto* recurse = Add<TzqAssignmentStmt>(test->ElseStmt);
    recurse->Designator = Designate(self->LocalScript(), self->LocalScript()->Find(QStringLiteral("Result")));
    recurse->Expression = kbo::Create<TzqExpression>(self->LocalScript());
    recurse->Expression->AddDesignator(Call(other, {QStringLiteral("N - 1")}, self->LocalScript()));
    recurse->Expression->Finalize();
    recurse->Optimize();
  }
  for (const auto& [n, isEven] : {std::pair{0, true}, {7, false}, {10, true}}) {
    // No statement takes over this call, so the test owns the designator and frees it after each
    // pass.
    const Owned<TzqDesignator> call(Call(even, {QString::number(n)}, S.get()));
    EXPECT_EQ(call->GetValue().AsBoolean(), isEven) << n;
  }

  TzqProcVariable* counter = NewProc(QStringLiteral("Counter"), {});
  // The initial 0 applies once, not per call: the second call finds the 1 left by the first and
  // returns 2.
  Var(counter->LocalScript(), QStringLiteral("Count"), QStringLiteral("Integer"), 0);
  Assign(counter->LocalScript()->RootStatement(), "Count", "Count + 1");
  Assign(counter->LocalScript()->RootStatement(), "Result", "Count");
  EXPECT_EQ(counter->GetValue().AsInteger(), 1);
  EXPECT_EQ(counter->GetValue().AsInteger(), 2);
}

// The exit drops "p2" but is used up by the procedure, so the calling block goes on to log "main".
TEST_F(ZqStatements, ExitLeavesTheProcedureOnly) {
  TzqProcVariable* proc = NewProc(QStringLiteral("P"), {});
  Log(proc->LocalScript()->RootStatement(), "'p1'");
  Add<TzqExitStmt>(proc->LocalScript()->RootStatement());
  Log(proc->LocalScript()->RootStatement(), "'p2'");
  CallStmt(Root(), Designate(S.get(), proc));
  Log(Root(), "'main'");
  EXPECT_EQ(Run(), (QStringList{"p1", "main"}));
}

TEST_F(ZqStatements, RunningProgramIsRestoredAfterAnError) {
  TzqProcVariable* proc = NewProc(QStringLiteral("P"), {});
  TzqScript* seen = nullptr;
  S->AddMethod(QStringLiteral("procedure Probe"),
               [&](TObject*, const kbo::ClassInfo*, const QString&, TzqMethodHelper*) {
                 // Records the running program from inside the procedure, before the division
                 // fails. Checking only after the run could not show that it had ever been set.
                 seen = S->RunningProgram;
                 return Variant(0);
               });
  CallStmt(proc->LocalScript()->RootStatement(),
           Designate(proc->LocalScript(), S->Find(QStringLiteral("Probe"))));
  Assign(proc->LocalScript()->RootStatement(), "i", "1 div 0");
  CallStmt(Root(), Designate(S.get(), proc));
  EXPECT_THROW(Run(), EDivByZero);
  EXPECT_EQ(seen, proc->LocalScript());
  EXPECT_EQ(S->RunningProgram, nullptr);
  EXPECT_FALSE(proc->Executing);
  EXPECT_FALSE(S->IsRunning);
  EXPECT_FALSE(proc->LocalScript()->IsRunning);
}

TEST_F(ZqStatements, EndlessRecursionRaisesAnErrorScriptsCanCatch) {
  Var(QStringLiteral("ExceptionMessage"), QStringLiteral("Variant"));
  // Each level passes through an assignment, an expression and a call.
  TzqProcVariable* proc = NewProc(QStringLiteral("Again"), {QStringLiteral("N")});
  // Builds Result := Again(N + 1) + 1 with no test of N, so nothing in the script itself ends the
  // recursion.
  auto* step = Add<TzqAssignmentStmt>(proc->LocalScript()->RootStatement());
  step->Designator = Designate(proc->LocalScript(), proc->LocalScript()->Find(QStringLiteral("Result")));
  step->Expression = kbo::Create<TzqExpression>(proc->LocalScript());
  step->Expression->AddDesignator(Call(proc, {QStringLiteral("N + 1")}, proc->LocalScript()));
  step->Expression->AddOperator(QStringLiteral("+"));
  step->Expression->AddConst(1);
  step->Expression->Finalize();
  step->Optimize();
  auto* tryStmt = Add<TzqTryStmt>(Root());
  tryStmt->IsExcept = true;
  CallStmt(tryStmt, Call(proc, {QStringLiteral("0")}, S.get()));
  Log(tryStmt->ExceptStmt, "ExceptionMessage");
  const QStringList log = Run();
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].startsWith("Too many nested calls")) << log[0].toStdString();
  // The error has unwound every level, so the procedure must no longer count as executing.
  EXPECT_FALSE(proc->Executing);
  // Calls work again afterwards.
  Root()->Clear();
  Log(Root(), "'fine'");
  EXPECT_EQ(Run(), QStringList{"fine"});
}

// ---- stopping ----

TEST_F(ZqStatements, TerminateFromTheLineHookEndsEndlessLoops) {
  // The endless loop in the procedure is entered during the first outer pass and never returns, so
  // i stays at 1. Stopping therefore has to leave the inner loop, the procedure, the outer loop
  // and the main block, or "after" would be logged.
  TzqProcVariable* proc = NewProc(QStringLiteral("Spin"), {});
  auto* inner = Loop<TzqWhileStmt>(proc->LocalScript()->RootStatement(), "True");
  Assign(inner, "n", "n + 1");
  auto* outer = Loop<TzqWhileStmt>(Root(), "True");
  Assign(outer, "i", "i + 1");
  CallStmt(outer, Designate(S.get(), proc));
  Log(Root(), "'after'");
  int lines = 0;
  S->SetOnRunLine([&](TzqScript*, const QString&, const QString&) {
    // Called once, on the 20th line. A few lines go to the outer loop and the call; the rest
    // alternate between the inner condition and its assignment, which takes n beyond 5.
    if (++lines == 20) S->Terminate();
  });
  EXPECT_TRUE(Run().isEmpty());
  EXPECT_EQ(S->Variables(QStringLiteral("i")).AsInteger(), 1);
  EXPECT_GT(S->Variables(QStringLiteral("n")).AsInteger(), 5);
  EXPECT_FALSE(S->Terminated);
  EXPECT_FALSE(S->ExitCalled);

  // The next run starts afresh.
  Root()->Clear();
  Log(Root(), "'again'");
  // The hook is still installed, so the count is put far below 20 to keep it from stopping this
  // short run.
  lines = -1000;
  EXPECT_EQ(Run(), QStringList{"again"});
}

TEST_F(ZqStatements, AnInterruptedProcessEndsEndlessLoopsWithoutAHook) {
  auto* loop = Loop<TzqWhileStmt>(Root(), "True");
  Assign(loop, "i", "i + 1");
  Log(Root(), "'after'");
  // Set up before the request is made, so the interrupt is cleared on every way out, including the
  // early return of a failed ASSERT. A request left standing could end the scripts of later tests.
  const kbo::ScopeGuard clear([] { kbo::ClearInterrupt(); });
  // SIGINT's handler, or another thread, asks the process to stop.
  const kbotest::TCancelCost cost = kbotest::CancelWhileRunning(
      0.2, [] { kbo::RequestInterrupt(SIGINT); }, [this] { EXPECT_TRUE(Run().isEmpty()); });
  // Checked first, since the cost and the count below mean something only if the loop was still
  // running when the request came.
  ASSERT_TRUE(cost.Fired) << "the loop ended before the interrupt";
  EXPECT_LE(cost.CpuAfterCancel, 1.0);
  EXPECT_GT(S->Variables(QStringLiteral("i")).AsInteger(), 5);
}

}  // namespace
