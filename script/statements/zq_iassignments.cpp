// Assignments, calls, the with statement and the jumps.
#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"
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

void TzqAssignmentStmt::Execute() {
  if (!Enter()) return;
  if (!Target || !Source) Optimize();
  Target->SetValue(NewValue());
}

Variant TzqAssignmentStmt::NewValue() { return Source->GetValue(); }

Variant TzqAssignmentStmt::Combined(Variant (*op)(const Variant&, const Variant&)) {
  // The right side first: it may change the target.
  const Variant e = Source->GetValue();
  const Variant t = Target->GetValue();
  return op(t, e);
}

Variant TzqAssignPlusStmt::NewValue() { return Combined(VarAdd); }
Variant TzqAssignMinusStmt::NewValue() { return Combined(VarSub); }
Variant TzqAssignMulStmt::NewValue() { return Combined(VarMul); }
Variant TzqAssignDivStmt::NewValue() { return Combined(VarDivide); }

// ---- calls ----

TzqCallStmt::~TzqCallStmt() { TObject::Free(Designator); }

void TzqCallStmt::Execute() {
  if (!Enter()) return;
  if (AssignOperator.isEmpty())
    Designator->GetValue();
  else if (AssignOperator == u'+')
    Designator->SetValue(Designator->GetValue() + Variant(1));
  else if (AssignOperator == u'-')
    Designator->SetValue(Designator->GetValue() - Variant(1));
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
