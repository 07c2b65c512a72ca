// The body of a script call, inline so that the call designator's path holds
// it whole: every call of a script function goes through it.
#pragma once

#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iprocedure.h"
#include "script/core/zq_istatement.h"
#include "script/core/zq_ivalues.h"

inline Variant TzqProcVariable::Call() {
  struct Restore {
    TzqProcVariable* Proc;
    bool Executing;
    TzqScript* Main = nullptr;
    TzqScript* Running = nullptr;
    ~Restore() {
      if (Main) Main->RunningProgram = Running;
      Proc->Executing = Executing;
      --CallDepth;
    }
  };
  if (CallDepth >= MaxCallDepth) TooDeep();
  ++CallDepth;
  Restore restore{this, Executing};
  if (!Executing) StartOutermost();
  Executing = true;
  TzqScript* const main = FMain;
  if (main) {
    restore.Main = main;
    restore.Running = main->RunningProgram;
  }

  // Result starts as its SetValue(Unassigned) leaves it: an Integer at 0,
  // a Variant (or a value of a type without conversion) Empty.
  if (FResultStart == ResultStart::Integer)
    zqSetInteger(RefItem->Value, 0, varInteger);
  else if (FResultStart == ResultStart::Empty)
    zqSetEmpty(RefItem->Value);
  else if (FResultStart == ResultStart::General)
    RefItem->SetValue(Unassigned());
  if (main) main->RunningProgram = FLocalScript;
  // Every call passes the line hook, whatever its body holds.
  FLocalScript->RunRootStatement(this);
  if (!IsFunc) return Null();
  const Variant* result = zqDirectValue(RefItem);
  if (!result) return RefItem->GetValue();
  // An integer is made afresh, which spares the copy of the text and array parts.
  return zqIsWideInteger(*result) ? VA::MakeInt(VA::Int(*result), VA::Type(*result)) : *result;
}
