// Assignments, calls, the with statement and the jumps.
#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_ivalues.h"
#include "script/expr/zq_idesignator.h"
#include "script/expr/zq_iexpression.h"
#include "script/statements/zq_istatements.h"

KBO_CLASS_INFO(TzqAssignmentStmt, c) {}
KBO_CLASS_INFO(TzqAssignPlusStmt, c) {}
KBO_CLASS_INFO(TzqAssignMinusStmt, c) {}
KBO_CLASS_INFO(TzqAssignMulStmt, c) {}
KBO_CLASS_INFO(TzqAssignDivStmt, c) {}
KBO_CLASS_INFO(TzqCallStmt, c) {}
KBO_CLASS_INFO(TzqBreakStmt, c) {}
KBO_CLASS_INFO(TzqContinueStmt, c) {}
KBO_CLASS_INFO(TzqExitStmt, c) {}
KBO_CLASS_INFO(TzqWithStmt, c) {}

// ---- assignments ----

TzqAssignmentStmt::~TzqAssignmentStmt() {
  TObject::Free(Designator);
  TObject::Free(Expression);
}

void TzqAssignmentStmt::Optimize() {
  Target = Designator;
  if (auto* plain = kbo::As<TzqVariableDesignator>(Designator)) Target = plain->RefItem;
  Source = Expression;
  if (TzqCustomVariable* single = Expression ? Expression->SingleItem() : nullptr) Source = single;
}

inline bool TzqAssignmentStmt::StoreInteger() {
  const Variant* source = zqDirectValue(Source);
  int64_t result;
  if (!source || !zqIsInteger(*source) || !NewInteger(VA::Int(*source), result)) return false;
  return result == int32_t(result) && zqStoreInteger(Target, int32_t(result));
}

void TzqAssignmentStmt::Execute() {
  if (!Enter()) return;
  if (!Target || !Source) Optimize();
  if (!StoreInteger()) Store();
}

void TzqAssignmentStmt::Store() {
  const Variant value = NewValue();
  if (zqIsInteger(value) && zqStoreInteger(Target, int32_t(VA::Int(value)))) return;
  Target->SetValue(value);
}

Variant TzqAssignmentStmt::NewValue() { return Source->GetValue(); }

bool TzqAssignmentStmt::NewInteger(int64_t source, int64_t& result) {
  result = source;
  return true;
}

namespace {

// Target op Source for the compound kinds.
template <Variant (*Op)(const Variant&, const Variant&)>
Variant Combined(TzqCustomVariable* target, TzqCustomVariable* source) {
  // Values read in place need no copies.
  const Variant* directSource = zqDirectValue(source);
  const Variant* directTarget = directSource ? zqDirectValue(target) : nullptr;
  if (directTarget) return Op(*directTarget, *directSource);
  // The right side first: it may change the target.
  const Variant e = source->GetValue();
  const Variant t = target->GetValue();
  return Op(t, e);
}

// Target op Source for two Integers read in place (none overflows 64 bits).
template <int64_t (*Op)(int64_t, int64_t)>
bool CombinedIntegers(TzqCustomVariable* target, int64_t source, int64_t& result) {
  const Variant* t = zqDirectValue(target);
  if (!t || !zqIsInteger(*t)) return false;
  result = Op(VA::Int(*t), source);
  return true;
}

int64_t Plus(int64_t a, int64_t b) { return a + b; }
int64_t Minus(int64_t a, int64_t b) { return a - b; }
int64_t Times(int64_t a, int64_t b) { return a * b; }

}  // namespace

Variant TzqAssignPlusStmt::NewValue() { return Combined<zqAdd>(Target, Source); }
Variant TzqAssignMinusStmt::NewValue() { return Combined<zqSub>(Target, Source); }
Variant TzqAssignMulStmt::NewValue() { return Combined<zqMul>(Target, Source); }
bool TzqAssignPlusStmt::NewInteger(int64_t source, int64_t& result) {
  return CombinedIntegers<Plus>(Target, source, result);
}
bool TzqAssignMinusStmt::NewInteger(int64_t source, int64_t& result) {
  return CombinedIntegers<Minus>(Target, source, result);
}
bool TzqAssignMulStmt::NewInteger(int64_t source, int64_t& result) {
  return CombinedIntegers<Times>(Target, source, result);
}
Variant TzqAssignDivStmt::NewValue() { return Combined<VarDivide>(Target, Source); }

// ---- calls ----

TzqCallStmt::~TzqCallStmt() { TObject::Free(Designator); }

void TzqCallStmt::Prepare() {
  FStep = AssignOperator == u'+' ? 1 : AssignOperator == u'-' ? -1 : 0;
  auto* plain = kbo::As<TzqVariableDesignator>(Designator);
  FCounter = plain ? plain->RefItem : nullptr;
  FPrepared = true;
}

void TzqCallStmt::Execute() {
  if (!Enter()) return;
  if (AssignOperator.isEmpty()) {
    Designator->GetValue();
    return;
  }
  if (!FPrepared) Prepare();
  if (!FStep) return;
  // A counter in a plain variable steps in place while it stays an Integer.
  const Variant* counter = zqDirectValue(FCounter);
  if (counter && zqIsInteger(*counter)) {
    const int64_t next = VA::Int(*counter) + FStep;
    if (next == int32_t(next) && zqStoreInteger(FCounter, int32_t(next))) return;
  }
  Step();
}

void TzqCallStmt::Step() {
  const Variant one(1);
  Designator->SetValue(FStep > 0 ? zqAdd(Designator->GetValue(), one) : zqSub(Designator->GetValue(), one));
}

// ---- with ----

TzqWithStmt::~TzqWithStmt() { TObject::Free(Designator); }

void TzqWithStmt::Execute() {
  TzqStatement::Execute();
  Variable->SetValue(Designator->GetValue());
}

// ---- jumps ----

void TzqBreakStmt::Execute() { Program->BreakCalled = true; }

void TzqContinueStmt::Execute() { Program->ContinueCalled = true; }

void TzqExitStmt::Execute() {
  Program->RunLine(UnitName, SourcePos);
  Program->ExitCalled = true;
}
