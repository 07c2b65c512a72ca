// Designators: evaluating a chain of links, the three direct kinds, and the
// set constructor.
#include "script/expr/zq_idesignator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboUtf8.h"
#include "platform/values/kboVariantInternal.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"
#include "script/core/zq_iprocedure.h"
#include "script/core/zq_iprocedurecall.h"
#include "script/expr/zq_iexpression.h"
#include "script/xml/zq_xml.h"

KBO_CLASS_INFO(TzqDesignatorItem, c) {}
KBO_CLASS_INFO(TzqDesignator, c) {}
KBO_CLASS_INFO(TzqVariableDesignator, c) {}
KBO_CLASS_INFO(TzqCallDesignator, c) {}
KBO_CLASS_INFO(TzqStringDesignator, c) {}
KBO_CLASS_INFO(TzqArrayDesignator, c) {}
KBO_CLASS_INFO(TzqSetExpression, c) {}

TzqDesignatorItem::TzqDesignatorItem(TzqCustomVariable* ref, const QString& sourcePos)
    : Ref(ref),
      SourcePos(sourcePos),
      RefIsDesignator(kbo::As<TzqDesignator>(ref)),
      Proc(kbo::As<TzqProcVariable>(ref)),
      Helper(kbo::As<TzqCustomHelper>(ref)) {}

// ---- TzqDesignator ----

namespace {

TzqDesignator::TzqLateBinder& LateBinder() {
  static TzqDesignator::TzqLateBinder binder;
  return binder;
}

// While a recursive call of a procedure runs, the values its running call
// keeps in its local scope are put aside; they come back when the call ends,
// also when it raises.
class SavedLocals {
 public:
  explicit SavedLocals(TzqProcVariable* proc) : FProc(proc && proc->Executing ? proc : nullptr) {
    if (FProc) FMark = FProc->SaveLocals();
  }
  ~SavedLocals() {
    if (FProc) FProc->RestoreLocals(FMark);
  }
  void Restore() {
    if (FProc) FProc->RestoreLocals(FMark);
    FProc = nullptr;
  }
  SavedLocals(const SavedLocals&) = delete;
  SavedLocals& operator=(const SavedLocals&) = delete;

 private:
  TzqProcVariable* FProc;
  size_t FMark = 0;
};

}  // namespace

void TzqDesignator::SetLateBinder(const TzqLateBinder& binder) { LateBinder() = binder; }

TzqDesignator::TzqDesignator(TzqScript* script)
    : TzqCustomVariable(QString(), fvtInt, QString()), Script(script) {
  if (!script) return;
  // The main program's flag rules every scope of its procedures.
  const TzqScript* main = script;
  while (main && !main->MainProgram) main = main->Parent();
  script->LateBinding = (main ? main : script)->LateBinding;
}

TzqDesignator::~TzqDesignator() {
  TObject::Free(FLateRest);
  TObject::Free(FLateHolder);
  TObject::Free(LateBindingSource);
}

TzqDesignatorItem* TzqDesignator::AddLink(TzqCustomVariable* ref, const QString& sourcePos) {
  if (!ref) throw EzqScriptError(QStringLiteral("A designator link names nothing"));
  auto* link = kbo::Create<TzqDesignatorItem>(ref, sourcePos);
  Add(link);
  return link;
}

TzqCustomVariable* TzqDesignator::LastRef() const { return Count() ? Links(Count() - 1)->Ref : nullptr; }

void TzqDesignator::Finalize() {
  if (!Count()) throw EzqScriptError(QStringLiteral("A designator names nothing"));
  const TzqCustomVariable* last = LastRef();
  Typ = last->Typ;
  TypeName = last->TypeName;
  if (Typ == fvtConstructor) {
    // A constructor call yields an object of the class before it.
    Typ = fvtClass;
    TypeName = Count() > 1 ? Links(Count() - 2)->Ref->TypeName : QString();
  }
  IsReadOnly = last->IsReadOnly;

  Kind = dkOther;
  TzqCustomVariable* first = Links(0)->Ref;
  if (Count() == 1 && IsPlainCall(Links(0))) {
    Kind = dkCall;
    return;
  }
  if (!kbo::As<TzqVariable>(first)) return;
  if (Count() == 1) {
    Kind = dkVariable;
    RefItem = first;
  } else if (Count() == 2 && Links(1)->Count() > 0 && kbo::As<TzqStringVariable>(first)) {
    Kind = dkStringArray;
    RefItem = first;
    IndexExpr = Links(1)->Expressions(0);
  } else if (Count() == 2 && first->Typ == fvtArray && kbo::As<TzqArrayHelper>(first->RefItem)) {
    Kind = dkArray;
    RefItem = first;
    ArrayHelper = kbo::As<TzqArrayHelper>(first->RefItem);
    IndexItem = Links(1);
  }
}

bool TzqDesignator::IsPlainCall(const TzqDesignatorItem* link) {
  TzqProcVariable* proc = link->Proc;
  if (!proc || proc->IsMacro || link->Indexed || link->Count() > proc->Count()) return false;
  for (int a = 0; a < link->Count(); ++a)
    if (proc->Params(a)->IsVarParam) return false;
  return true;
}

void TzqDesignator::Borrow(TzqDesignator* other) {
  Exchange(*other);
  Kind = other->Kind;
  IndexExpr = other->IndexExpr;
  ArrayHelper = other->ArrayHelper;
  IndexItem = other->IndexItem;
  Typ = other->Typ;
  TypeName = other->TypeName;
  IsReadOnly = other->IsReadOnly;
  RefItem = other->RefItem;
}

namespace {

// What decides the members of a late-bound step: the object's class, or
// the kind of value.
const void* LateKeyOf(const Variant& value) {
  static const char text = 0, array = 0;
  if (VarIsStr(value)) return &text;
  if (VarIsArray(value)) return &array;
  const TObject* obj = VarIsNumeric(value) ? zqFindObject(value) : nullptr;
  return obj ? &obj->ClassType() : nullptr;
}

}  // namespace

TzqDesignator* TzqDesignator::LateRest() {
  const Variant value = Calc(nullptr);
  const void* key = LateKeyOf(value);
  if (FLateRest && key == FLateKey) {
    if (FLateHolder) FLateHolder->Value = value;
    return FLateRest;
  }
  if (!LateBinder()) throw EzqScriptError(QStringLiteral("A late-bound member cannot be built"));
  TObject::Free(FLateRest);
  FLateRest = nullptr;
  // A variable is its own holder, so that its elements are written in place;
  // any other value is held apart, so that nothing runs twice.
  TzqCustomVariable* last = LastRef();
  TzqCustomVariable* first = last;
  if (!zqIsStoredValue(last)) {
    if (!FLateHolder) FLateHolder = kbo::Create<TzqVariable>(QString(), fvtVariant, QString());
    FLateHolder->Value = value;
    first = FLateHolder;
  }
  FLateRest = LateBinder()(Script, first, LateBindingSource);
  if (!FLateRest) throw EzqScriptError(QStringLiteral("A late-bound member cannot be built"));
  FLateKey = key;
  return FLateRest;
}

Variant TzqDesignator::GetValue() {
  if (LateBindingSource) return LateRest()->GetValue();
  return Calc(nullptr);
}

void TzqDesignator::SetValue(const Variant& value) {
  if (LateBindingSource)
    LateRest()->SetValue(value);
  else
    Calc(&value);
}

Variant TzqDesignator::Bind(std::vector<Variant>& place) {
  if (LateBindingSource) return LateRest()->Bind(place);
  return Calc(nullptr, &place, nullptr);
}

void TzqDesignator::WriteBound(const std::vector<Variant>& place, const Variant& value) {
  if (LateBindingSource)
    LateRest()->WriteBound(place, value);
  else
    Calc(&value, nullptr, &place);
}

namespace {

// The designator a var argument writes back through; null when it is none.
TzqDesignator* VarArgument(TzqCustomVariable* ref, const TzqDesignatorItem* link, int a) {
  TzqExpression* e = link->Expressions(a);
  if (!ref->Params(a)->IsVarParam || e->IsReadOnly) return nullptr;
  auto* node = kbo::As<TzqDesignatorNode>(e->Root());
  return node ? node->Designator : nullptr;
}

// Where the var arguments of one call were found: per argument, the indices
// of its element.
using Places = std::vector<std::pair<int, std::vector<Variant>>>;

// Gives the parameters the link's arguments (the source texts for a macro).
void PassArguments(const TzqDesignatorItem* link, TzqCustomVariable* ref, int argCount, Places& places) {
  const auto argument = [&](int a) {
    TzqExpression* e = link->Expressions(a);
    if (ref->IsMacro) return Variant(e->SourceText);
    TzqDesignator* d = VarArgument(ref, link, a);
    if (!d) return e->GetValue();
    places.emplace_back(a, std::vector<Variant>());
    return d->Bind(places.back().second);
  };
  if (argCount == 1) {
    ref->Params(0)->SetValue(argument(0));
    return;
  }
  // Every argument first: they may read the parameters about to change.
  std::vector<Variant> args;
  args.reserve(size_t(argCount));
  for (int a = 0; a < argCount; ++a) args.push_back(argument(a));
  for (int a = 0; a < argCount; ++a) ref->Params(a)->SetValue(args[size_t(a)]);
}

// What the callee left in var parameters goes back to where their arguments
// were found. A recursive call's own locals come back first: an argument
// may name one.
void WriteBack(const TzqDesignatorItem* link, TzqCustomVariable* ref, const Places& places,
               SavedLocals& saved) {
  std::vector<Variant> results;
  results.reserve(places.size());
  for (const auto& place : places) results.push_back(ref->Params(place.first)->GetValue());
  saved.Restore();
  for (size_t i = 0; i < places.size(); ++i)
    VarArgument(ref, link, places[i].first)->WriteBound(places[i].second, results[i]);
}

}  // namespace

Variant TzqDesignator::Calc(const Variant* value, std::vector<Variant>* keep,
                            const std::vector<Variant>* at) {
  TzqCustomVariable* parentItem = nullptr;
  Variant parentValue;  // Null, made in place
  VA::Type(parentValue) = varNull;
  const int last = Count() - 1;
  for (int i = 0; i <= last; ++i) {
    const TzqDesignatorItem* link = Links(i);
    TzqCustomVariable* ref = link->Ref;
    if (link->RefIsDesignator) {
      parentItem = ref;
      parentValue = ref->GetValue();
      continue;
    }
    const int argCount = std::min(ref->Count(), link->Count());
    if (argCount == 0 && !link->Proc && !(at && i == last)) {
      // A member or variable without arguments (o.Free, TStringList.Create,
      // o.Text): no locals to put aside and nothing to write back. The
      // helper takes the value before it, which is read anew after.
      TzqCustomHelper* helper = link->Helper;
      if (helper) {
        helper->ParentObject = parentItem;
        helper->Script = Script;
      }
      parentItem = ref;
      if (value && i == last) {
        if (helper) helper->ParentValue = parentValue;
        ref->SetValue(*value);
        continue;
      }
      if (helper) helper->ParentValue = std::move(parentValue);
      if (i == last) return ref->GetValue();
      parentValue = ref->GetValue();
      continue;
    }
    SavedLocals saved(link->Proc);
    Places places;
    if (at && i == last) {
      // The element found when the chain was bound.
      for (size_t a = 0; a < at->size() && int(a) < ref->Count(); ++a)
        ref->Params(int(a))->SetValue((*at)[a]);
    } else if (argCount > 0) {
      PassArguments(link, ref, argCount, places);
      if (keep && i == last)
        for (int a = 0; a < argCount; ++a) keep->push_back(ref->Params(a)->GetValue());
    }
    if (TzqCustomHelper* helper = link->Helper) {
      helper->ParentObject = parentItem;
      helper->ParentValue = parentValue;
      helper->Script = Script;
    }
    parentItem = ref;
    if (value && i == last)
      ref->SetValue(*value);
    else
      parentValue = ref->GetValue();
    WriteBack(link, ref, places, saved);
  }
  return parentValue;
}

// ---- the direct kinds ----

namespace {

// A parameter takes its argument as it is (TzqCustomVariable::SetValue),
// a plain one by a move of the value made for it.
inline void Pass(TzqParamItem* param, Variant&& value) {
  if (!param->DirectValue)
    param->SetValue(value);
  else if (!param->IsReadOnly)
    zqMove(param->Value, value);
}

}  // namespace

// Flattened: the frame's put-aside and return and the passing of the
// arguments are the cost of every script call.
void TzqCallDesignator::Prepare() {
  const TzqDesignatorItem* link = Links(0);
  std::vector<std::pair<TzqParamItem*, TzqExpression*>> args;
  for (int a = 0; a < link->Count(); ++a) args.emplace_back(link->Proc->Params(a), link->Expressions(a));
  FArgs = std::move(args);
  FProc = link->Proc;
}

[[gnu::flatten]] Variant TzqCallDesignator::GetValue() {
  if (!FProc) Prepare();
  TzqProcVariable* proc = FProc;
  const size_t argCount = FArgs.size();
  SavedLocals saved(proc);
  if (int64_t i; argCount == 1 && FArgs[0].first->DirectValue && !FArgs[0].first->IsReadOnly &&
                 FArgs[0].second->DirectInteger(i)) {
    // An integer worked out in place goes to the parameter in place.
    zqSetInteger(FArgs[0].first->Value, i, zqIntKind(i));
  } else if (argCount == 1) {
    Pass(FArgs[0].first, FArgs[0].second->GetValue());
  } else if (argCount > 1) {
    // Every argument first, left to right: they may read the parameters
    // about to change. A few are held on the stack.
    constexpr size_t held = 4;
    Variant few[held];
    std::vector<Variant> many;
    Variant* args = few;
    if (argCount > held) {
      many.resize(argCount);
      args = many.data();
    }
    for (size_t a = 0; a < argCount; ++a) args[a] = FArgs[a].second->GetValue();
    for (size_t a = 0; a < argCount; ++a) Pass(FArgs[a].first, std::move(args[a]));
  }
  return proc->Call();
}

Variant TzqVariableDesignator::GetValue() { return RefItem->GetValue(); }

void TzqVariableDesignator::SetValue(const Variant& value) { RefItem->SetValue(value); }

Variant TzqStringDesignator::CharAt(const Variant& at) const {
  const QString text = QString::fromUtf8(static_cast<const TzqStringVariable*>(RefItem)->Str);
  return Variant(Utf8Copy(text, zqCharIndex(text, at), 1));
}

void TzqStringDesignator::WriteAt(const Variant& at, const Variant& value) {
  const QString text = QString::fromUtf8(static_cast<const TzqStringVariable*>(RefItem)->Str);
  // New bytes: a variable that shared the old text keeps it.
  static_cast<TzqStringVariable*>(RefItem)->Str = zqReplaceChar(text, zqCharIndex(text, at), value).toUtf8();
}

Variant TzqStringDesignator::GetValue() { return CharAt(IndexExpr->GetValue()); }

void TzqStringDesignator::SetValue(const Variant& value) { WriteAt(IndexExpr->GetValue(), value); }

Variant TzqStringDesignator::Bind(std::vector<Variant>& place) {
  place = {IndexExpr->GetValue()};
  return CharAt(place[0]);
}

void TzqStringDesignator::WriteBound(const std::vector<Variant>& place, const Variant& value) {
  WriteAt(place[0], value);
}

void TzqArrayDesignator::Prepare() {
  ArrayHelper->ParentObject = RefItem;
  for (int i = 0; i < IndexItem->Count() && i < ArrayHelper->Count(); ++i)
    ArrayHelper->Params(i)->SetValue(IndexItem->Expressions(i)->GetValue());
}

Variant TzqArrayDesignator::GetValue() {
  Prepare();
  return ArrayHelper->GetValue();
}

void TzqArrayDesignator::SetValue(const Variant& value) {
  Prepare();
  ArrayHelper->SetValue(value);
}

Variant TzqArrayDesignator::Bind(std::vector<Variant>& place) {
  Prepare();
  for (int i = 0; i < IndexItem->Count() && i < ArrayHelper->Count(); ++i)
    place.push_back(ArrayHelper->Params(i)->GetValue());
  return ArrayHelper->GetValue();
}

void TzqArrayDesignator::WriteBound(const std::vector<Variant>& place, const Variant& value) {
  ArrayHelper->ParentObject = RefItem;
  for (size_t i = 0; i < place.size(); ++i) ArrayHelper->Params(int(i))->SetValue(place[i]);
  ArrayHelper->SetValue(value);
}

// ---- TzqSetExpression ----

TzqSetExpression::TzqSetExpression() : TzqCustomVariable(QString(), fvtVariant, QString()) {}

void TzqSetExpression::AddEntry(TzqExpression* entry) { Add(entry); }

TzqExpression* TzqSetExpression::Entry(int index) const { return static_cast<TzqExpression*>(Items(index)); }

Variant TzqSetExpression::GetValue() {
  std::vector<Variant> values;
  for (int i = 0; i < Count(); ++i) values.push_back(Entry(i) ? Entry(i)->GetValue() : Null());
  return VarArrayOf(values);
}

bool TzqSetExpression::Contains(const Variant& value) {
  for (int i = 0; i < Count();) {
    if (i + 2 < Count() && !Entry(i + 1)) {
      if (Entry(i) && Entry(i + 2) && value >= Entry(i)->GetValue() && value <= Entry(i + 2)->GetValue())
        return true;
      i += 3;
    } else {
      if (Entry(i) && value == Entry(i)->GetValue()) return true;
      ++i;
    }
  }
  return false;
}
