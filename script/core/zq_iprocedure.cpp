#include "script/core/zq_iprocedure.h"

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_istatement.h"
#include "script/core/zq_ivalues.h"

KBO_CLASS_INFO(TzqProcVariable, c) {}

TzqProcVariable::TzqProcVariable(const QString& name, TzqVarType typ, const QString& typeName,
                                 TzqScript* parent, bool isFunc)
    : TzqCustomVariable(name, typ, typeName), IsFunc(isFunc), FLocalScript(kbo::Create<TzqScript>(nullptr)) {
  IsReadOnly = true;
  FLocalScript->SetParent(parent);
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

inline const std::vector<TzqProcVariable::Local>& TzqProcVariable::Locals() {
  return FLocalsVersion == FLocalScript->ItemsVersion() ? FLocals : FindLocals();
}

const std::vector<TzqProcVariable::Local>& TzqProcVariable::FindLocals() {
  FLocals.clear();
  for (int i = 0; i < FLocalScript->Count(); ++i) {
    TObject* item = FLocalScript->Items(i);
    if (!kbo::As<TzqVariable>(item) && !kbo::As<TzqParamItem>(item)) continue;
    FLocals.push_back({static_cast<TzqCustomVariable*>(item), kbo::As<TzqStringVariable>(item)});
  }
  FLocalsVersion = FLocalScript->ItemsVersion();
  return FLocals;
}

size_t TzqProcVariable::SaveLocals() {
  const std::vector<Local>& locals = Locals();
  if (FSavedDepth == FSaved.size()) FSaved.emplace_back();
  std::vector<SavedValue>& frame = FSaved[FSavedDepth];
  if (frame.size() != locals.size()) frame.resize(locals.size());
  SavedValue* saved = frame.data();
  for (const Local& local : locals) {
    saved->Of = local;
    zqStore(saved->Value, local.Item->Value);
    if (local.Text) saved->Str = local.Text->Str;
    ++saved;
  }
  return FSavedDepth++;
}

void TzqProcVariable::RestoreLocals(size_t depth) {
  for (SavedValue& saved : FSaved[depth]) {
    if (zqIsWideInteger(saved.Value))
      zqStore(saved.Of.Item->Value, saved.Value);
    else
      saved.Of.Item->Value = std::move(saved.Value);
    if (saved.Of.Text) saved.Of.Text->Str = std::move(saved.Str);
  }
  FSavedDepth = depth;
}

namespace {

// Script calls nested deeper than this raise instead of exhausting the
// C++ stack (each level takes a few dozen frames of the interpreter).
constexpr int MaxCallDepth = 1000;
int CallDepth = 0;

struct DepthGuard {
  DepthGuard() {
    if (CallDepth >= MaxCallDepth)
      throw EzqScriptError(QStringLiteral("Too many nested calls (more than %1)").arg(MaxCallDepth));
    ++CallDepth;
  }
  ~DepthGuard() { --CallDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

Variant TzqProcVariable::GetValue() {
  const DepthGuard depth;
  const bool wasExecuting = Executing;
  Executing = true;
  TzqScript* main = nullptr;
  for (TzqScript* s = FLocalScript; s && !main; s = s->Parent())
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

  if (IsFunc) {
    // An Integer Result starts at 0, as its SetValue(Unassigned) gives.
    if (RefItem->Typ == fvtInt && RefItem->DirectValue && !RefItem->IsReadOnly)
      zqSetInteger(RefItem->Value, 0, varInteger);
    else
      RefItem->SetValue(Unassigned());
  }
  if (main) main->RunningProgram = FLocalScript;
  // Every call passes the line hook, whatever its body holds.
  FLocalScript->RunRootStatement(this);
  if (!IsFunc) return Null();
  const Variant* result = zqDirectValue(RefItem);
  return result ? *result : RefItem->GetValue();
}
