/*
 * Runs a script routine over one local scope that its recursive calls share. An outermost call
 * passes StartOutermost, which refreshes the cached locals and settles how Result begins; a
 * recursive one reuses both. Values put aside for recursion lie in flat stacks, whose frame layout
 * FindLocals must have fixed first.
 */
#include "script/core/zq_iprocedure.h"

#include "script/core/zq_iprocedurecall.h"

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
  // Copied once: a later change of the parent's LateBinding does not reach this scope.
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
    // A failed removal is passed over, so that the other parameters are still taken out before the
    // scope is freed.
    try {
      FLocalScript->Remove(Items(i));
    } catch (const EListError&) {
    }
  }
  TObject::Free(FLocalScript);
}

void TzqProcVariable::FindLocals() {
  FLocals.clear();
  FTexts.clear();
  for (int i = 0; i < FLocalScript->Count(); ++i) {
    TObject* item = FLocalScript->Items(i);
    if (!kbo::As<TzqVariable>(item) && !kbo::As<TzqParamItem>(item)) continue;
    FLocals.push_back(static_cast<TzqCustomVariable*>(item));
    if (auto* text = kbo::As<TzqStringVariable>(item)) FTexts.push_back(text);
  }
  FLocalsVersion = FLocalScript->ItemsVersion();
  FFrameSize = FLocals.size();
  FHasTexts = !FTexts.empty();
  // A frame without slots needs no room, so the largest size_t keeps SaveLocals from calling
  // GrowFrames. Otherwise the storage is recounted in the new layout: 12 values at 5 per frame
  // give room for 2.
  FSavedFrames = FFrameSize ? FSavedValues.size() / FFrameSize : ~size_t(0);
}

void TzqProcVariable::GrowFrames() {
  FSavedValues.resize(FFrameSize * (FSavedDepth + 1));
  FSavedFrames = FSavedDepth + 1;
}

void TzqProcVariable::SaveTexts() {
  // With 2 texts at depth 3 the frame takes slots 6 and 7, so 8 are needed.
  if (FSavedTexts.size() < FTexts.size() * (FSavedDepth + 1))
    FSavedTexts.resize(FTexts.size() * (FSavedDepth + 1));
  QByteArray* saved = FSavedTexts.data() + FTexts.size() * FSavedDepth;
  for (TzqStringVariable* local : FTexts) *saved++ = local->Str;
}

void TzqProcVariable::RestoreTexts() {
  QByteArray* saved = FSavedTexts.data() + FTexts.size() * FSavedDepth;
  for (TzqStringVariable* local : FTexts) local->Str = std::move(*saved++);
}

Variant TzqProcVariable::GetValue() { return Call(); }

void TzqProcVariable::StartOutermost() {
  if (FLocalsVersion != FLocalScript->ItemsVersion()) FindLocals();
  // The main program is looked up once per outermost call: a recursive call
  // runs in the same one.
  FMain = nullptr;
  for (TzqScript* s = FLocalScript; s && !FMain; s = s->Parent())
    if (s->MainProgram) FMain = s;
  if (!IsFunc)
    FResultStart = ResultStart::None;
  else if (!RefItem->DirectValue || RefItem->IsReadOnly)
    FResultStart = ResultStart::General;
  else
    FResultStart = RefItem->Typ == fvtInt       ? ResultStart::Integer
                   : RefItem->Typ == fvtVariant ? ResultStart::Empty
                                                : ResultStart::General;
}

void TzqProcVariable::TooDeep() {
  // Call checks before it counts itself: the 1000th nested call runs, the 1001st raises with
  // CallDepth unchanged.
  throw EzqScriptError(QStringLiteral("Too many nested calls (more than %1)").arg(MaxCallDepth));
}
