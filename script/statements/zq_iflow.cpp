// Branches, loops and try statements.
#include <cxxabi.h>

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

TzqIfStmt::~TzqIfStmt() {
  TObject::Free(Condition);
  TObject::Free(ElseStmt);
}

void TzqIfStmt::Execute() {
  if (!Enter()) return;
  if (Condition->IsTrue())
    ExecuteBlock();
  else if (ElseStmt->Count())  // an if without else has nothing to walk
    ElseStmt->ExecuteBlock();
}

TzqCaseSelector::~TzqCaseSelector() { TObject::Free(SetExpression); }

bool TzqCaseSelector::Contains(const Variant& value) { return SetExpression->Contains(value); }

TzqCaseStmt::TzqCaseStmt(TzqScript* program, const QString& unitName, const QString& sourcePos)
    : TzqStatement(program, unitName, sourcePos), ElseStmt(NewBlock(program, unitName, sourcePos)) {}

TzqCaseStmt::~TzqCaseStmt() {
  TObject::Free(Condition);
  TObject::Free(ElseStmt);
}

void TzqCaseStmt::Execute() {
  const Variant value = Condition->GetValue();  // before the hook
  if (!Enter()) return;
  for (int i = 0; i < Count(); ++i) {
    auto* selector = static_cast<TzqCaseSelector*>(Statements(i));
    if (selector->Contains(value)) {
      selector->Execute();
      return;
    }
  }
  ElseStmt->Execute();
}

// ---- loops ----

TzqRepeatStmt::~TzqRepeatStmt() { TObject::Free(Condition); }

void TzqRepeatStmt::Execute() {
  if (!EnterLoop()) return;
  const LoopScope loop(Program);
  do {
    ExecuteBlock();
    if (!LoopEnd()) return;
  } while (Condition->IsTrue() == InverseCondition);
}

TzqWhileStmt::~TzqWhileStmt() { TObject::Free(Condition); }

void TzqWhileStmt::Execute() {
  if (!EnterLoop()) return;
  const LoopScope loop(Program);
  TzqStatement* const body = Single();
  while (Condition->IsTrue()) {
    ExecuteBlock(body);
    if (!LoopEnd()) return;
  }
}

TzqForStmt::~TzqForStmt() {
  TObject::Free(BeginValue);
  TObject::Free(EndValue);
}

void TzqForStmt::Execute() {
  int32_t first;
  int32_t last;
  try {
    first = BeginValue->GetValue().AsInteger();
    last = EndValue->GetValue().AsInteger();
  } catch (...) {
    Program->RunLine(UnitName, SourcePos);  // the hook runs even then
    throw;
  }
  if (!EnterLoop()) return;
  const LoopScope loop(Program);
  // Counted in 64 bits: a bound of the largest Int32 must not overflow.
  const int64_t step = Down ? -1 : 1;
  TzqStatement* const body = Single();
  for (int64_t k = first; Down ? k >= last : k <= last; k += step) {
    zqSetInteger(Variable->Value, k, varInteger);
    ExecuteBlock(body);
    if (!LoopEnd()) return;
  }
}

TzqVbForStmt::~TzqVbForStmt() {
  TObject::Free(BeginValue);
  TObject::Free(EndValue);
  TObject::Free(Step);
}

void TzqVbForStmt::Execute() {
  const Variant first = BeginValue->GetValue();
  const Variant last = EndValue->GetValue();
  const Variant step = Step ? Step->GetValue() : Variant(1);
  const bool downward = zqLess(step, Variant(0));
  if (!EnterLoop()) return;
  const LoopScope loop(Program);
  for (Variant i = first; downward ? zqGreaterEq(i, last) : zqLessEq(i, last); i = zqAdd(i, step)) {
    zqStore(Variable->Value, i);
    ExecuteBlock();
    if (!LoopEnd()) return;
  }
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

TzqCallStmt* TzqCppForStmt::StepStmt() const {
  return SecondStmt->Count() == 1 ? kbo::As<TzqCallStmt>(SecondStmt->Items(0)) : nullptr;
}

void TzqCppForStmt::Execute() {
  if (!EnterLoop()) return;
  FirstStmt->Execute();
  if (Program->Terminated) return;
  const LoopScope loop(Program);
  // The step (i++ in the common case) called directly, as ExecuteBlock
  // would: LoopEnd has just found no stop request.
  TzqCallStmt* const step = StepStmt();
  TzqStatement* const body = Single();
  while (!Expression || Expression->IsTrue()) {
    ExecuteBlock(body);
    if (!LoopEnd()) return;
    if (step)
      step->Execute();
    else
      SecondStmt->ExecuteBlock();
  }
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
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

// Break, continue and exit of the protected block wait while the finally
// block runs in full; what the finally block sets itself stays.
class SuspendedJumps {
 public:
  explicit SuspendedJumps(TzqScript* program)
      : FProgram(program),
        FBreak(program->BreakCalled),
        FContinue(program->ContinueCalled),
        FExit(program->ExitCalled) {
    program->BreakCalled = program->ContinueCalled = program->ExitCalled = false;
  }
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

void TzqTryStmt::Execute() {
  if (!Enter()) return;
  if (IsExcept) {
    try {
      zqWithMemoryErrors([this] { TzqStatement::Execute(); });
    } catch (const Exception& error) {
      Program->SetVariables(QStringLiteral("ExceptionClassName"), Variant(ErrorClassName(error)));
      Program->SetVariables(QStringLiteral("ExceptionMessage"), Variant(error.Message()));
      ExceptStmt->Execute();
    }
    return;
  }
  std::exception_ptr escaped;
  try {
    TzqStatement::Execute();
  } catch (...) {
    escaped = std::current_exception();
  }
  {
    // A stop request does not skip the cleanup.
    const TzqScript::CleanupScope cleanup;
    const SuspendedJumps suspended(Program);
    ExceptStmt->Execute();
  }
  if (escaped) std::rethrow_exception(escaped);
}
