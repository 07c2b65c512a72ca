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
KBO_CLASS_INFO(TzqAssignJoinStmt, c) {}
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
  FStore = zqIntegerStoreOf(Target);
}

TzqFlow TzqAssignmentStmt::Execute() {
  if (!Begin()) return TzqFlow::Next;
  // An integer read in place is stored in place; an Int64 that would fit
  // an Integer keeps its kind the general way.
  if (const Variant* source = zqDirectValue(*Source); source && zqIsWideInteger(*source)) {
    const int64_t i = VA::Int(*source);
    const TVarType kind = VA::Type(*source);
    if ((kind == varInteger || zqIntKind(i) == varInt64) && zqStoreInteger(Target, FStore, i, kind))
      return TzqFlow::Next;
  }
  // Store() as this class has it, without the two virtual steps: the
  // compound kinds run their own Execute.
  StoreValue(Source->GetValue());
  return TzqFlow::Next;
}

template <bool (*Overflows)(int64_t, int64_t, int64_t*)>
inline bool TzqAssignmentStmt::UpdateInteger() {
  const Variant* source = zqDirectValue(*Source);
  return source && zqIsWideInteger(*source) && zqUpdateInteger<Overflows>(Target, FStore, VA::Int(*source));
}

TzqFlow TzqAssignPlusStmt::Execute() {
  if (Begin() && !UpdateInteger<zqAddOverflows>()) Store();
  return TzqFlow::Next;
}
TzqFlow TzqAssignMinusStmt::Execute() {
  if (Begin() && !UpdateInteger<zqSubOverflows>()) Store();
  return TzqFlow::Next;
}
TzqFlow TzqAssignMulStmt::Execute() {
  if (Begin() && !UpdateInteger<zqMulOverflows>()) Store();
  return TzqFlow::Next;
}
TzqFlow TzqAssignDivStmt::Execute() {
  if (Begin()) Store();
  return TzqFlow::Next;
}
TzqFlow TzqAssignJoinStmt::Execute() {
  if (Begin()) Store();
  return TzqFlow::Next;
}

void TzqAssignmentStmt::Store() { StoreValue(NewValue()); }

void TzqAssignmentStmt::StoreValue(const Variant& value) {
  if (zqIsWideInteger(value) && zqStoreInteger(Target, FStore, VA::Int(value), VA::Type(value))) return;
  Target->SetValue(value);
}

Variant TzqAssignmentStmt::NewValue() { return Source->GetValue(); }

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

}  // namespace

Variant TzqAssignPlusStmt::NewValue() { return Combined<zqAdd>(Target, Source); }

namespace {

// The text a plain text variable holds, for growing it in place: a String
// variable's, or a Variant's that holds a String now; null for any other
// target and for one a host's hook answers.
QByteArray* AppendableText(TzqCustomVariable* target) {
  if (target->OnGetVarValue) return nullptr;
  if (&target->ClassType() == &TzqStringVariable::StaticClassInfo())
    return &static_cast<TzqStringVariable*>(target)->Str;
  if (!zqDirectValue(target) || target->IsReadOnly || VA::Type(target->Value) != varString) return nullptr;
  return target->Typ == fvtVariant || target->Typ == fvtString ? &VA::StrRef(target->Value) : nullptr;
}

}  // namespace

void TzqAssignmentStmt::StoreAppended(const TzqAppend& append) {
  if (!AppendableText(Target)) {
    TzqAssignmentStmt::Store();
    return;
  }
  // The right side first, as always: it may change the target.
  const Variant e = Source->GetValue();
  QByteArray* text = AppendableText(Target);
  if (!text || !append.Takes(e)) {
    StoreValue(append.Join(Target->GetValue(), e));
    return;
  }
  zqCheckTextSize(int64_t(text->size()) + VA::Str(e).size());
  const QByteArray tail = append.Bytes(e);
  zqWithMemoryErrors([&] { text->append(tail); });
}

void TzqAssignPlusStmt::Store() {
  static constexpr TzqAppend plus{zqAdd, [](const Variant& e) { return VA::Type(e) == varString; },
                                  [](const Variant& e) { return VA::Str(e); }};
  StoreAppended(plus);
}
Variant TzqAssignMinusStmt::NewValue() { return Combined<zqSub>(Target, Source); }
Variant TzqAssignMulStmt::NewValue() { return Combined<zqMul>(Target, Source); }
Variant TzqAssignDivStmt::NewValue() { return Combined<VarDivide>(Target, Source); }
Variant TzqAssignJoinStmt::NewValue() { return Combined<zqJoin>(Target, Source); }

// The source reads no call (the builder makes sure), so reading it before
// the target changes nothing.
void TzqAssignJoinStmt::Store() {
  static constexpr TzqAppend join{zqJoin, [](const Variant&) { return true; },
                                  [](const Variant& e) { return VarToStr(e).toUtf8(); }};
  StoreAppended(join);
}

// ---- calls ----

TzqCallStmt::~TzqCallStmt() { TObject::Free(Designator); }

void TzqCallStmt::Prepare() {
  FStep = AssignOperator == u'+' ? 1 : AssignOperator == u'-' ? -1 : 0;
  auto* plain = kbo::As<TzqVariableDesignator>(Designator);
  FCounter = plain ? plain->RefItem : nullptr;
  FStore = zqIntegerStoreOf(FCounter);
  FPrepared = true;
}

void TzqCallStmt::Call() {
  if (!FStep) {
    if (AssignOperator.isEmpty()) Designator->GetValue();
    return;
  }
  const Variant one(1);
  Designator->SetValue(FStep > 0 ? zqAdd(Designator->GetValue(), one) : zqSub(Designator->GetValue(), one));
}

// ---- with ----

TzqWithStmt::~TzqWithStmt() { TObject::Free(Designator); }

TzqFlow TzqWithStmt::Execute() {
  const TzqFlow flow = TzqStatement::Execute();
  Variable->SetValue(Designator->GetValue());
  return flow;
}

// ---- jumps ----

TzqFlow TzqBreakStmt::Execute() {
  Program->BreakCalled = true;
  return TzqFlow::Break;
}

TzqFlow TzqContinueStmt::Execute() {
  Program->ContinueCalled = true;
  return TzqFlow::Continue;
}

TzqFlow TzqExitStmt::Execute() {
  // A return's value is assigned first, as a block of the two would.
  if (TzqStatement* value = Single()) {
    if (const TzqFlow flow = value->Execute(); flow != TzqFlow::Next) return flow;
    if (Program->Stopped()) return TzqFlow::Next;
  }
  Program->RunLine(UnitName, SourcePos);
  Program->ExitCalled = true;
  return TzqFlow::Exit;
}
