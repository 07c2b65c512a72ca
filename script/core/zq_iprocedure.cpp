#include "script/core/zq_iprocedure.h"

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_istatement.h"

KBO_CLASS_INFO(TzqProcVariable, c) {}

TzqProcVariable::TzqProcVariable(const QString& name, TzqVarType typ, const QString& typeName,
                                 TzqScript* parent, bool isFunc)
    : TzqCustomVariable(name, typ, typeName), IsFunc(isFunc), FLocalScript(kbo::Create<TzqScript>(nullptr)) {
  IsReadOnly = true;
  FLocalScript->Parent = parent;
  if (parent) FLocalScript->LateBinding = parent->LateBinding;
  if (IsFunc) {
    auto* result = kbo::Create<TzqVariable>(QStringLiteral("Result"), typ, typeName);
    RefItem = result;
    FLocalScript->AddItem(result->Name, result);
  }
}

TzqProcVariable::~TzqProcVariable() {
  // The parameters are entered in the local scope too, but owned here.
  for (int i = 0; i < Count(); ++i) {
    try {
      FLocalScript->Remove(Items(i));
    } catch (const EListError&) {
    }
  }
  TObject::Free(FLocalScript);
}

Variant TzqProcVariable::GetValue() {
  const bool wasExecuting = Executing;
  Executing = true;
  TzqScript* main = nullptr;
  for (TzqScript* s = FLocalScript; s && !main; s = s->Parent)
    if (s->MainProgram) main = s;
  TzqScript* const wasRunning = main ? main->RunningProgram : nullptr;
  struct Restore {
    TzqProcVariable* Proc;
    bool Executing;
    TzqScript* Main;
    TzqScript* Running;
    ~Restore() {
      if (Main) Main->RunningProgram = Running;
      Proc->Executing = Executing;
    }
  } restore{this, wasExecuting, main, wasRunning};

  if (IsFunc) RefItem->SetValue(Unassigned());
  if (main) main->RunningProgram = FLocalScript;
  struct Run {
    TzqScript* S;
    explicit Run(TzqScript* s) : S(s) {
      S->ExitCalled = false;
      S->Terminated = false;
      S->IsRunning = true;
    }
    ~Run() {
      S->ExitCalled = false;
      S->Terminated = false;
      S->IsRunning = false;
    }
  };
  {
    Run run(FLocalScript);
    FLocalScript->RootStatement()->Execute();
  }
  return IsFunc ? RefItem->GetValue() : Null();
}
