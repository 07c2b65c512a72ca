// Building expressions, set constructors and designators.
#include "platform/values/kboUtf8.h"
#include "script/builder/zq_ibuildtools.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"
#include "script/expr/zq_idesignator.h"
#include "script/expr/zq_iexpression.h"
#include "script/tools/zq_itools.h"
#include "script/translator/zq_iilparser.h"

using namespace zqbuild;

namespace {

// The 0-based byte offset of a position text in a text of that size whose
// line starts are LineStarts (as the lexer keeps them); -1 outside it.
qsizetype OffsetOf(const std::vector<int>& lineStarts, qsizetype size, const QByteArray& pos) {
  if (pos.isEmpty()) return -1;
  const TPoint p = zqPosToPoint(QString::fromLatin1(pos));
  if (p.Y < 1 || p.X < 1 || p.Y > int(lineStarts.size())) return -1;
  const qsizetype offset = qsizetype(lineStarts[size_t(p.Y - 1)]) + p.X - 1;
  return offset <= size ? offset : -1;
}

}  // namespace

// ---- expressions ----

TzqExpression* TzqILParser::BuildExpression(TzqXMLItem* e, TzqScript* s) {
  Owned<TzqExpression> x(kbo::Create<TzqExpression>(FTargetScript));
  AddExpressionItems(e, s, x.get());
  // What a macro function receives: the text of the unit the expression is in.
  const auto unit =
      FCurrentUnit.isEmpty() ? FUnitSources.end() : FUnitSources.find(Utf8UpperCase(FCurrentUnit));
  // An empty or unknown unit name selects the lexer's main text. The search uses the upper-case
  // name, so the keys of FUnitSources must be upper case.
  const bool main = unit == FUnitSources.end();
  const QByteArray& text = main ? FLexer.Text() : unit->second.Text;
  const std::vector<int>& lineStarts = main ? FLexer.LineStarts() : unit->second.LineStarts;
  const qsizetype size = main ? FLexer.Size() : text.size();
  const qsizetype from = OffsetOf(lineStarts, size, e->Prop("pos"));
  const qsizetype to = OffsetOf(lineStarts, size, e->Prop("pos1"));
  // Cut as bytes and only then decoded, since the offsets count bytes: from 4 to 9 takes five
  // bytes, the end not included. Without a usable position SourceText is not set here.
  if (from >= 0 && to >= from) x->SourceText = QString::fromUtf8(text.constData() + from, to - from);
  // Finalize answers the position of a type misfit, or an empty text; the position goes into
  // FBuildPos first so that the error points there.
  const QString misfit = x->Finalize();
  if (!misfit.isEmpty()) {
    FBuildPos = misfit;
    Fail(M().SIncompatibleTypes);
  }
  return x.release();
}

void TzqILParser::AddExpressionItems(TzqXMLItem* e, TzqScript* s, TzqExpression* x) {
  const BuildDepth depth(this);
  for (int i = 0; i < e->Count(); ++i) {
    TzqXMLItem* c = e->Items(i);
    Visit(c);
    x->SourcePos = FBuildPos;
    const QByteArray kind = Kind(c);
    if (kind == "expr") {
      AddExpressionItems(c, s, x);
    } else if (kind == "op") {
      const QString op = Text(c).toLower();
      // A leftover of an alternative that failed during translation.
      if (i == e->Count() - 1 && op != u')') continue;
      x->AddOperator(op);
    } else if (kind == "number" || kind == "string") {
      x->AddConst(zqLiteralToVariant(c->Prop("text")));
    } else if (kind == "dsgn") {
      x->AddDesignator(BuildDesignator(c, s, TzqDesignatorMode::Plain));
    } else if (kind == "new") {
      x->AddDesignator(BuildDesignator(Child(c, 0, "dsgn"), s, TzqDesignatorMode::New));
    } else if (kind == "set") {
      x->AddSet(BuildSet(c, s));
    } else {
      Malformed(c);
    }
  }
}

// A null entry marks a range between the entry before it and the one after: children for 1, 3,
// range and 5 become 1, 3, null, 5, which reads as 1 and 3 to 5.
TzqSetExpression* TzqILParser::BuildSet(TzqXMLItem* e, TzqScript* s) {
  Owned<TzqSetExpression> set(kbo::Create<TzqSetExpression>());
  for (int i = 0; i < e->Count(); ++i) {
    TzqXMLItem* c = e->Items(i);
    if (Is(c, "expr"))
      set->AddEntry(BuildExpression(c, s));
    else if (Is(c, "range"))
      set->AddEntry(nullptr);
    else
      Malformed(c);
  }
  return set.release();
}

// ---- designators ----

TzqDesignator* TzqILParser::BuildDesignator(TzqXMLItem* e, TzqScript* s, TzqDesignatorMode mode) {
  return BuildDesignatorFrom(e, s, mode, nullptr);
}

// Walks the children left to right: a node extends the chain, and an expr becomes an argument of
// the last link, so arguments must follow their name. With first given, the first node is resolved
// as a member of it rather than looked up as a name.
TzqDesignator* TzqILParser::BuildDesignatorFrom(TzqXMLItem* e, TzqScript* s, TzqDesignatorMode mode,
                                                TzqCustomVariable* first) {
  Owned<TzqDesignator> d(kbo::Create<TzqDesignator>(s));
  if (first) d->AddLink(first, QString());
  for (int i = 0; i < e->Count(); ++i) {
    TzqXMLItem* c = e->Items(i);
    Visit(c);
    const QByteArray kind = Kind(c);
    if (kind == "node") {
      // False means the rest of the chain was put off to run time. The designator is then already
      // finalized, so CompleteDesignator is skipped and only the arguments are checked.
      if (!AddDesignatorNode(e, i, s, d.get(), mode)) {
        CheckArguments(d.get());
        return d.release();
      }
    } else if (kind == "expr") {
      if (!d->Count()) Malformed(c);
      d->Links(d->Count() - 1)->Add(BuildExpression(c, s));
    } else if (kind == "addr") {
      // A routine's address is its name as a string.
      if (i != 0 || e->Count() != 2 || !Is(e->Items(1), "node")) Fail(M().SVarRequired);
      auto* name = kbo::Create<TzqStringVariable>(QString(), fvtString, QString());
      name->SetValue(Text(e->Items(1)));
      s->AddItem(QString(), name);
      d->AddLink(name, FBuildPos);
      break;
    } else {
      Malformed(c);
    }
  }
  return CompleteDesignator(d.release(), s, mode);
}

namespace {

// The registration of an object's class or of its nearest registered ancestor.
TzqClassVariable* ClassOf(const TObject* obj, const TzqScript* script) {
  for (const kbo::ClassInfo* c = &obj->ClassType(); c; c = c->Parent())
    if (TzqClassVariable* cls = script->FindClass(c->Name())) return cls;
  return nullptr;
}

}  // namespace

// Resumes a chain that LateBind put off: first stands for the part already resolved, rest holds
// the remaining items. FAtRunTime makes an empty variant an error instead of a reason to put the
// chain off again.
TzqDesignator* TzqILParser::BuildLateDesignator(TzqScript* s, TzqCustomVariable* first, TzqXMLItem* rest) {
  TzqILParser parser(s);
  parser.FAtRunTime = true;
  return parser.BuildDesignatorFrom(rest, s, TzqDesignatorMode::Plain, first);
}

// Works on a copy, so the tree e stays whole. Item 0 is freed repeatedly, the next one moving up
// each time: for items a, b, c and from 1 the copy keeps b and c.
void TzqILParser::LateBind(TzqXMLItem* e, int from, TzqDesignator* d) {
  d->Finalize();
  auto* rest = kbo::Create<TzqXMLItem>();
  rest->Assign(e);
  for (int i = 0; i < from; ++i) TObject::Free(rest->Items(0));
  d->LateBindingSource = rest;
}

// Answers false when this node and all after it were left to run time. The first node is looked up
// as a name, innermost with scope first; later nodes are resolved by the type of the link before
// them.
bool TzqILParser::AddDesignatorNode(TzqXMLItem* e, int index, TzqScript* s, TzqDesignator* d,
                                    TzqDesignatorMode mode) {
  const QString x = Text(e->Items(index));
  if (d->Count() == 0) {
    for (auto w = FWithScopes.rbegin(); w != FWithScopes.rend(); ++w) {
      TzqCustomVariable* hidden = s->FindLocal(w->Name);
      if (!hidden) continue;
      if (hidden->Typ == fvtVariant) {
        // A variant's members are unknown while building, so a name the script knows wins and ends
        // the search through the outer scopes; any other name is taken as a member and put off.
        if (s->Find(x)) break;
        d->AddLink(hidden, FBuildPos);
        LateBind(e, index, d);
        return false;
      }
      if (TzqCustomHelper* member = LookupClass(hidden->TypeName)->Find(x)) {
        d->AddLink(hidden, FBuildPos);
        d->AddLink(member, FBuildPos);
        return true;
      }
    }
    TzqCustomVariable* item = FindVariable(s, x);
    d->AddLink(item, FBuildPos);
    if (mode == TzqDesignatorMode::New) {
      auto* cls = kbo::As<TzqClassVariable>(item);
      if (!cls) Fail(M().SClassRequired);
      TzqCustomHelper* create = cls->Find(QStringLiteral("Create"));
      if (!create) FailNamed(M().SIdUndeclared, QStringLiteral("Create"));
      // Create becomes the last link, so arguments that follow go to the constructor, not to the
      // class.
      d->AddLink(create, FBuildPos);
    }
    return true;
  }

  TzqDesignatorItem* previous = d->Links(d->Count() - 1);
  TzqCustomVariable* p = previous->Ref;
  const bool bracket = x == u'[';
  auto* method = kbo::As<TzqMethodHelper>(p);
  // Indexed records that the "[" was seen. In P[1][2] the first bracket only sets it, and the
  // second falls through to the type of the property's value.
  if (method && method->IsIndexProperty && !previous->Indexed) {
    // The "[" of an indexed property: its indices go to the property itself.
    previous->Indexed = true;
    FBuildPos = previous->SourcePos;
    if (!bracket) Fail(M().SIndexRequired);
    return true;
  }

  TzqVarType typ = p->Typ;
  QString typeName = p->TypeName;
  Variant value = Null();
  // Only stored values are read while building: nothing runs.
  const bool readable = zqIsStoredValue(p);
  if (readable) value = p->GetValue();
  if (typ == fvtVariant) {
    if (!readable || ((VarIsNull(value) || VarIsEmpty(value)) && !FAtRunTime)) {
      // Decided by the value the chain computes at run time.
      LateBind(e, index, d);
      return false;
    }
    if (VarIsArray(value)) {
      if (!bracket) Fail(M().SIndexRequired);
      d->AddLink(FindVariable(s, QStringLiteral("__ArrayHelper")), FBuildPos)->Indexed = true;
      return true;
    }
    if (VarIsStr(value)) {
      typ = fvtString;
    } else {
      // A variant holds an object as a number. One that matches no object is refused; otherwise
      // the nearest registered class replaces the variant type, and the switch below goes on as
      // for a typed variable.
      const TObject* obj = VarIsNumeric(value) ? zqFindObject(value) : nullptr;
      if (!obj) Fail(M().SClassRequired);
      TzqClassVariable* cls = ClassOf(obj, FTargetScript);
      if (!cls) FailNamed(M().SUnknownType, obj->ClassName());
      typ = fvtClass;
      typeName = cls->Name;
    }
  }

  switch (typ) {
    case fvtString:
    case fvtChar:
      if (!bracket) Fail(M().SStringError);
      d->AddLink(FindVariable(s, QStringLiteral("__StringHelper")), FBuildPos)->Indexed = true;
      return true;
    case fvtClass: {
      TzqClassVariable* cls = LookupClass(typeName);
      if (bracket) {
        if (!cls->DefaultMember) Fail(QString(M().SClassError).replace(QStringLiteral("%s"), cls->Name));
        d->AddLink(cls->DefaultMember, FBuildPos)->Indexed = true;
        return true;
      }
      if (TzqCustomHelper* member = cls->Find(x)) {
        d->AddLink(member, FBuildPos);
        return true;
      }
      // A component the object owns, under its name.
      auto* owner = readable ? kbo::As<TComponent>(zqFindObject(value)) : nullptr;
      TComponent* owned = owner ? owner->FindComponent(x) : nullptr;
      if (!owned) FailNamed(M().SIdUndeclared, x);
      auto* item = kbo::Create<TzqVariable>(QString(), fvtClass, owned->ClassName());
      // The component found now is stored in a nameless variable, so the link refers to this
      // object, not to its name.
      item->Value = zqObjectToVariant(owned);
      s->AddItem(QString(), item);
      d->AddLink(item, FBuildPos);
      return true;
    }
    case fvtArray:
      if (!kbo::As<TzqArrayHelper>(p->RefItem)) Fail(M().SArrayRequired);
      d->AddLink(p->RefItem, FBuildPos)->Indexed = true;
      return true;
    default:
      Fail(M().SArrayRequired);
  }
}

// Takes ownership of built. Delete turns into a call of Free on the last link, which must be a
// class or a variant; that link is added before Finalize, so the finalized chain includes it.
TzqDesignator* TzqILParser::CompleteDesignator(TzqDesignator* built, TzqScript* s, TzqDesignatorMode mode) {
  Owned<TzqDesignator> d(built);
  if (!d->Count()) Fail(M().SVarRequired);
  if (mode == TzqDesignatorMode::Delete) {
    const TzqCustomVariable* last = d->LastRef();
    if (last->Typ != fvtClass && last->Typ != fvtVariant) Fail(M().SClassRequired);
    TzqClassVariable* object = LookupClass(QStringLiteral("TObject"));
    TzqCustomHelper* free = object->Find(QStringLiteral("Free"));
    if (!free) FailNamed(M().SIdUndeclared, QStringLiteral("Free"));
    d->AddLink(free, FBuildPos);
  }
  d->Finalize();
  TzqDesignator* direct = nullptr;
  switch (d->Kind) {
    case dkVariable:
      direct = kbo::Create<TzqVariableDesignator>(s);
      break;
    case dkStringArray:
      direct = kbo::Create<TzqStringDesignator>(s);
      break;
    case dkArray:
      direct = kbo::Create<TzqArrayDesignator>(s);
      break;
    case dkCall:
      direct = kbo::Create<TzqCallDesignator>(s);
      break;
    default:
      break;
  }
  if (direct) {
    // Borrow must come before reset, which frees the general designator it takes from.
    direct->Borrow(d.get());
    d.reset(direct);
  }
  CheckArguments(d.get());
  return d.release();
}

void TzqILParser::CheckArguments(TzqDesignator* d) {
  for (int i = 0; i < d->Count(); ++i) {
    TzqDesignatorItem* link = d->Links(i);
    TzqCustomVariable* ref = link->Ref;
    if (kbo::As<TzqDesignator>(ref)) continue;
    FBuildPos = link->SourcePos;
    // With three parameters of which one is required, one argument passes and gets two defaults
    // below, none is too few and four are too many.
    if (link->Count() < ref->RequiredParamCount()) Fail(M().SNotEnoughParams);
    if (link->Count() > ref->Count()) Fail(M().STooManyParams);
    // A var parameter writes back into its argument, which must take it.
    for (int a = 0; a < link->Count(); ++a) {
      // Runs before the defaults are added, so it judges only the arguments given in the script.
      const auto* param = kbo::As<TzqParamItem>(ref->Params(a));
      if (!param || !param->IsVarParam || !link->Expressions(a)->IsReadOnly) continue;
      FBuildPos = link->Expressions(a)->SourcePos;
      Fail(M().SVarRequired);
    }
    for (int a = link->Count(); a < ref->Count(); ++a) {
      // Missing optional arguments: their defaults, as constants.
      Owned<TzqExpression> x(kbo::Create<TzqExpression>(FTargetScript));
      x->AddConst(ref->Params(a)->DefaultValue);
      x->Finalize();
      link->Add(x.release());
    }
    for (int a = 0; a < link->Count(); ++a) {
      FBuildPos = link->Expressions(a)->SourcePos;
      // Covers the defaults just added as well as the given arguments, by now exactly one for each
      // parameter.
      CheckCompatible(ref->Params(a), link->Expressions(a));
    }
  }
}
