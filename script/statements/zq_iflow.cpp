// Branches, loops and try statements.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_ivalues.h"
#include "script/expr/zq_idesignator.h"
#include "script/expr/zq_iexpression.h"
#include "script/statements/zq_istatements.h"

KBO_CLASS_INFO(TzqIfStmt, c) {}
KBO_CLASS_INFO(TzqCaseSelector, c) {}
KBO_CLASS_INFO(TzqCaseStmt, c) {}
KBO_CLASS_INFO(TzqRepeatStmt, c) {}
KBO_CLASS_INFO(TzqWhileStmt, c) {}
KBO_CLASS_INFO(TzqForStmt, c) {}
KBO_CLASS_INFO(TzqVbForStmt, c) {}
KBO_CLASS_INFO(TzqCppForStmt, c) {}
KBO_CLASS_INFO(TzqTryStmt, c) {}

namespace {

// A nested block with the statement's own program, unit and position.
TzqStatement* NewBlock(TzqScript* program, const QString& unitName, const QString& sourcePos) {
  return kbo::Create<TzqStatement>(program, unitName, sourcePos);
}

}  // namespace

// ---- if and case ----

TzqIfStmt::TzqIfStmt(TzqScript* program, const QString& unitName, const QString& sourcePos)
    : TzqStatement(program, unitName, sourcePos), ElseStmt(NewBlock(program, unitName, sourcePos)) {}

// The statement owns its condition and its else block; the designated then-part is the inherited
// block.
TzqIfStmt::~TzqIfStmt() {
  TObject::Free(Condition);
  TObject::Free(ElseStmt);
}

// When Enter refuses, the condition is not evaluated at all. The flow of the chosen branch goes
// back unchanged, so that a break inside an if reaches the loop around it.
TzqFlow TzqIfStmt::Execute() {
  if (!Enter()) return TzqFlow::Next;
  if (Condition->IsTrue()) return ExecuteBlock();
  // An if without else has nothing to walk.
  return ElseStmt->Count() ? ElseStmt->ExecuteBlock() : TzqFlow::Next;
}

TzqCaseSelector::~TzqCaseSelector() { TObject::Free(SetExpression); }

bool TzqCaseSelector::Contains(const Variant& value) { return SetExpression->Contains(value); }

TzqCaseStmt::TzqCaseStmt(TzqScript* program, const QString& unitName, const QString& sourcePos)
    : TzqStatement(program, unitName, sourcePos), ElseStmt(NewBlock(program, unitName, sourcePos)) {}

TzqCaseStmt::~TzqCaseStmt() {
  TObject::Free(Condition);
  TObject::Free(ElseStmt);
}

// The value is computed once and the selectors are asked in order: the first that contains it runs
// and the rest are not tested, so overlapping selectors depend on their order. The else block runs
// only when none matches.
TzqFlow TzqCaseStmt::Execute() {
  const Variant value = Condition->GetValue();  // before the hook
  if (!Enter()) return TzqFlow::Next;
  for (int i = 0; i < Count(); ++i) {
    // The cast is unchecked: the block of a case statement must hold nothing but selectors.
    auto* selector = static_cast<TzqCaseSelector*>(Statements(i));
    if (selector->Contains(value)) return selector->Execute();
  }
  return ElseStmt->Execute();
}

// ---- loops ----

TzqRepeatStmt::~TzqRepeatStmt() { TObject::Free(Condition); }

// The body runs once before the first test. With InverseCondition false the loop repeats while the
// condition is false (repeat ... until); with true it repeats while the condition is true (do ...
// while).
TzqFlow TzqRepeatStmt::Execute() {
  if (!EnterLoop()) return TzqFlow::Next;
  const LoopScope loop(Program);
  do {
    // LoopEnd judges from the body's flow whether the loop goes on; if not, LoopLeft gives the
    // flow that the surrounding statement receives.
    if (const TzqFlow flow = ExecuteBlock(); !LoopEnd(flow)) return LoopLeft(flow);
  } while (Condition->IsTrue() == InverseCondition);
  return TzqFlow::Next;
}

TzqWhileStmt::~TzqWhileStmt() { TObject::Free(Condition); }

TzqFlow TzqWhileStmt::Execute() {
  if (!EnterLoop()) return TzqFlow::Next;
  const LoopScope loop(Program);
  // Looked up once before the loop, so that the passes need not ask again.
  TzqStatement* const body = Single();
  while (Condition->IsTrue())
    if (const TzqFlow flow = ExecuteBlock(body); !LoopEnd(flow)) return LoopLeft(flow);
  return TzqFlow::Next;
}

TzqForStmt::~TzqForStmt() {
  TObject::Free(BeginValue);
  TObject::Free(EndValue);
}

// Both bounds are read once, as Int32 and before EnterLoop, so changes the body makes to them do
// not alter the number of passes.
TzqFlow TzqForStmt::Execute() {
  int32_t first;
  int32_t last;
  try {
    first = BeginValue->GetValue().AsInteger();
    last = EndValue->GetValue().AsInteger();
  } catch (...) {
    Program->RunLine(UnitName, SourcePos);  // the hook runs even then
    throw;
  }
  if (!EnterLoop()) return TzqFlow::Next;
  const LoopScope loop(Program);
  // Counted in 64 bits: a bound of the largest Int32 must not overflow.
  const int64_t step = Down ? -1 : 1;
  TzqStatement* const body = Single();
  int64_t k = first;
  // The count in left drives the loop, not the script's variable: 1 to 3 starts with left = 2 and
  // runs for 1, 2 and 3, while 3 to 1 without Down starts at -2 and runs no pass. A body that
  // assigns the variable changes only its current pass.
  for (int64_t left = Down ? k - last : last - k; left >= 0; --left, k += step) {
    zqSetInteger(Variable->Value, k, varInteger);
    if (const TzqFlow flow = ExecuteBlock(body); !LoopEnd(flow)) return LoopLeft(flow);
  }
  return TzqFlow::Next;
}

TzqVbForStmt::~TzqVbForStmt() {
  TObject::Free(BeginValue);
  TObject::Free(EndValue);
  TObject::Free(Step);
}

// Bounds and step are read once, and a missing step is 1. The sign of the step picks the
// comparison for the whole loop; a step of 0 counts as upward.
TzqFlow TzqVbForStmt::Execute() {
  const Variant first = BeginValue->GetValue();
  const Variant last = EndValue->GetValue();
  const Variant step = Step ? Step->GetValue() : Variant(1);
  const bool downward = zqLess(step, Variant(0));
  if (!EnterLoop()) return TzqFlow::Next;
  const LoopScope loop(Program);
  // The loop counts in its own Variant and copies it to the variable on each pass. From 10 to 1
  // with step -3 the body sees 10, 7, 4 and 1; the -2 that ends the loop is never stored.
  for (Variant i = first; downward ? zqGreaterEq(i, last) : zqLessEq(i, last); i = zqAdd(i, step)) {
    zqStore(Variable->Value, i);
    if (const TzqFlow flow = ExecuteBlock(); !LoopEnd(flow)) return LoopLeft(flow);
  }
  return TzqFlow::Next;
}

TzqCppForStmt::TzqCppForStmt(TzqScript* program, const QString& unitName, const QString& sourcePos)
    : TzqStatement(program, unitName, sourcePos),
      FirstStmt(NewBlock(program, unitName, sourcePos)),
      SecondStmt(NewBlock(program, unitName, sourcePos)) {}

TzqCppForStmt::~TzqCppForStmt() {
  TObject::Free(FirstStmt);
  TObject::Free(Expression);
  TObject::Free(SecondStmt);
}

// Null unless the step is exactly one call statement; Execute then runs the whole block instead.
TzqCallStmt* TzqCppForStmt::StepStmt() const {
  return SecondStmt->Count() == 1 ? kbo::As<TzqCallStmt>(SecondStmt->Items(0)) : nullptr;
}

TzqFlow TzqCppForStmt::Execute() {
  if (!EnterLoop()) return TzqFlow::Next;
  FirstStmt->Execute();
  // The first part runs once, ahead of the loop scope, and may itself have terminated the program;
  // the condition must not be evaluated then.
  if (Program->Terminated) return TzqFlow::Next;
  const LoopScope loop(Program);
  // The step (i++ in the common case) called directly, as ExecuteBlock
  // would: LoopEnd has just found no stop request.
  TzqCallStmt* const step = StepStmt();
  TzqStatement* const body = Single();
  // A missing condition counts as true, as in for (;;). The step runs only after a body that lets
  // the loop go on, and before the next test.
  while (!Expression || Expression->IsTrue()) {
    if (const TzqFlow flow = ExecuteBlock(body); !LoopEnd(flow)) return LoopLeft(flow);
    if (step)
      step->Execute();
    else
      SecondStmt->ExecuteBlock();
  }
  return TzqFlow::Next;
}

// ---- try ----

TzqTryStmt::TzqTryStmt(TzqScript* program, const QString& unitName, const QString& sourcePos)
    : TzqStatement(program, unitName, sourcePos), ExceptStmt(NewBlock(program, unitName, sourcePos)) {}

TzqTryStmt::~TzqTryStmt() { TObject::Free(ExceptStmt); }

namespace {

// The C++ class name of an error (EConvertError, EDivByZero ...).
QString ErrorClassName(const Exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. "10EDivByZero"
  // becomes "EDivByZero"; if demangling fails, the raw name is returned.
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

// The flags of break, continue and exit of the protected block wait while
// the finally block runs in full; what the finally block sets itself stays.
class SuspendedJumps {
 public:
  explicit SuspendedJumps(TzqScript* program)
      : FProgram(program),
        FBreak(program->BreakCalled),
        FContinue(program->ContinueCalled),
        FExit(program->ExitCalled) {
    // Cleared so that the finally block does not start with a jump already pending.
    program->BreakCalled = program->ContinueCalled = program->ExitCalled = false;
  }
  // The saved flags are added, not assigned, so an exit waiting from the protected block and a
  // break set by the finally block are both set afterwards. As a destructor it also runs when the
  // finally block throws.
  ~SuspendedJumps() {
    FProgram->BreakCalled |= FBreak;
    FProgram->ContinueCalled |= FContinue;
    FProgram->ExitCalled |= FExit;
  }
  SuspendedJumps(const SuspendedJumps&) = delete;
  SuspendedJumps& operator=(const SuspendedJumps&) = delete;

 private:
  TzqScript* const FProgram;
  const bool FBreak;
  const bool FContinue;
  const bool FExit;
};

}  // namespace

// IsExcept selects between two statements: except handles an error and ends it, finally runs its
// block in either case and passes the error on. Both keep their second block in ExceptStmt.
TzqFlow TzqTryStmt::Execute() {
  if (!Enter()) return TzqFlow::Next;
  if (IsExcept) {
    try {
      return zqWithMemoryErrors([this] { return TzqStatement::Execute(); });
    } catch (const Exception& error) {
      // Set before the handler runs, so that its script code can read the class and message of the
      // error. Only errors derived from Exception arrive here; others leave the statement.
      Program->SetVariables(QStringLiteral("ExceptionClassName"), Variant(ErrorClassName(error)));
      Program->SetVariables(QStringLiteral("ExceptionMessage"), Variant(error.Message()));
      return ExceptStmt->Execute();
    }
  }
  std::exception_ptr escaped;
  TzqFlow flow = TzqFlow::Next;
  try {
    flow = TzqStatement::Execute();
  } catch (...) {
    // Held rather than handled, whatever its type, until the finally block has run. If that block
    // throws an error of its own, the new one leaves and this one is dropped.
    escaped = std::current_exception();
  }
  TzqFlow cleanupFlow;
  {
    // A stop request does not skip the cleanup.
    const TzqScript::CleanupScope cleanup;
    // Declared after the cleanup scope and so destroyed before it: the jump flags return while the
    // scope still holds.
    const SuspendedJumps suspended(Program);
    cleanupFlow = ExceptStmt->Execute();
  }
  // With an error pending, the flow of the finally block is discarded.
  if (escaped) std::rethrow_exception(escaped);
  // A jump of the finally block's own overrides a weaker one of the
  // protected block (an exit a break, a break a continue).
  return std::max(flow, cleanupFlow);
}
