// Building variables, parameters and arrays, and the lookups of names and
// types.
#include "platform/values/kboUtf8.h"
#include "script/builder/zq_ibuildtools.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"
#include "script/expr/zq_idesignator.h"
#include "script/expr/zq_iexpression.h"
#include "script/statements/zq_istatements.h"
#include "script/tools/zq_itools.h"
#include "script/translator/zq_iilparser.h"

using namespace zqbuild;

namespace {

// More elements than this in a declared array are refused: the bounds are
// outside input, and the array is allocated at once.
constexpr int64_t MaxArrayElements = int64_t(1) << 24;

// The start value of a variable without an initial value. Types not listed, Variant among them,
// start as Null.
Variant DefaultValueOf(TzqVarType typ) {
  switch (typ) {
    case fvtInt:
    case fvtFloat:
    case fvtClass:
    case fvtInt64:
      return Variant(0);
    case fvtBool:
      return Variant(false);
    case fvtChar:
    case fvtString:
      return Variant(QString());
    default:
      return Null();
  }
}

}  // namespace

// ---- names and types ----

TzqCustomVariable* TzqILParser::FindVariable(TzqScript* s, const QString& name) {
  if (TzqCustomVariable* item = s->Find(name)) return item;
  if (FDeclarationsRequired) FailNamed(M().SIdUndeclared, name);
  // Undeclared names become Variants of the compiled script, wherever they stand.
  auto* item = kbo::Create<TzqVariable>(name, fvtVariant, QString());
  FTargetScript->AddItem(name, item);
  return item;
}

// Looks only in s itself, so a routine may reuse a name that is declared outside it.
void TzqILParser::CheckUnique(TzqScript* s, const QString& name) {
  if (s->FindLocal(name)) FailNamed(M().SIdRedeclared, name);
}

namespace {

// The alias of Name in a types element, else Name.
bool FindAlias(const TzqXMLItem* types, QString& name) {
  // The element name is the alias and its type property the real name, compared without regard to
  // case. One step is taken: an alias that leads to another alias is not followed. Name is left as
  // it was when nothing matches.
  if (!types) return false;
  const QByteArray key = name.toUtf8();
  for (int i = 0; i < types->Count(); ++i) {
    const TzqXMLItem* t = types->Items(i);
    if (t->Name().compare(key, Qt::CaseInsensitive) == 0) {
      name = QString::fromUtf8(t->Prop("type"));
      return true;
    }
  }
  return false;
}

const TzqXMLItem* TypesOf(const TzqXMLItem* root) {
  const int at = root ? root->Find("types") : -1;
  return at >= 0 ? root->Items(at) : nullptr;
}

}  // namespace

TzqVarType TzqILParser::LookupType(const QString& typeName) {
  QString name = typeName;
  // Aliases of the program come before those of the grammar, which is asked only when the program
  // has none for this name.
  if (!FindAlias(TypesOf(FProgramRoot), name)) FindAlias(TypesOf(FGrammar.Root()), name);
  const TzqVarType typ = zqStrToVarType(name, FTargetScript);
  // The result is not needed; the call is there to refuse an unknown class name at its
  // declaration.
  if (typ == fvtClass) LookupClass(name);
  return typ;
}

TzqClassVariable* TzqILParser::LookupClass(const QString& className) {
  TzqClassVariable* cls = FTargetScript->FindClass(className);
  if (!cls) FailNamed(M().SUnknownType, className);
  return cls;
}

// The order matters: a is the target of the assignment and b the source.
void TzqILParser::CheckCompatible(TzqCustomVariable* a, TzqCustomVariable* b) {
  if (!zqAssignCompatible(a, b, FTargetScript))
    Fail(M().SIncompatibleTypes + QStringLiteral(": '") + a->FullTypeName() + QStringLiteral("', '") +
         b->FullTypeName() + u'\'');
}

// ---- variables ----

Variant TzqILParser::EvaluateNow(TzqXMLItem* expr, TzqScript* s, TzqCustomVariable* dest) {
  // Runs the expression during the build and frees it, leaving only the value. With a null dest
  // the type is not checked.
  Owned<TzqExpression> x(BuildExpression(expr, s));
  if (dest) CheckCompatible(dest, x.get());
  return x->GetValue();
}

Variant TzqILParser::BuildArray(TzqXMLItem* array, TzqScript* s, int& dims) {
  std::vector<int> bounds;
  int64_t elements = 1;
  for (int i = 0; i < array->Count(); ++i) {
    TzqXMLItem* dim = array->Items(i);
    if (!Is(dim, "dim")) continue;
    // A dimension with one child is a size, with two a pair of bounds: 5 gives 0 to 4, while 1 and
    // 10 give 1 to 10.
    const int low = dim->Count() > 1 ? EvaluateNow(Child(dim, 0, "expr"), s, nullptr).AsInteger() : 0;
    const int high = dim->Count() > 1 ? EvaluateNow(Child(dim, 1, "expr"), s, nullptr).AsInteger()
                                      : EvaluateNow(Child(dim, 0, "expr"), s, nullptr).AsInteger() - 1;
    // Counted in 64 bits and tested after each dimension, so the product cannot overflow: it is at
    // most 2^24 before being multiplied by at most 2^32. An empty range counts as 1, since a zero
    // would hide the size of the other dimensions.
    elements *= std::max<int64_t>(int64_t(high) - low + 1, 1);
    if (elements > MaxArrayElements)
      Fail(QStringLiteral("Array too large: more than %1 elements").arg(MaxArrayElements));
    bounds.push_back(low);
    bounds.push_back(high);
  }
  // An array without dimensions becomes a single one from 0 to 0, which holds one element.
  if (bounds.empty()) bounds = {0, 0};
  dims = int(bounds.size() / 2);
  return VarArrayCreate(bounds, varVariant);
}

// The caller has checked that the name is free, and adds the returned variable to its scope. With
// a list, an initial value becomes a statement in it; without one, as for parameters, it is
// evaluated at once.
TzqCustomVariable* TzqILParser::CreateVariable(TzqXMLItem* e, TzqScript* s, const QString& name,
                                               TzqStatement* list, bool param, bool byRef) {
  // Saved now because visiting the type below moves FBuildPos away from the name.
  const QString startPos = FBuildPos;
  QString typeName = QStringLiteral("Variant");
  bool typeAfter = false;
  for (int i = 0; i < e->Count(); ++i) {
    if (!Is(e->Items(i), "type")) continue;
    Visit(e->Items(i));
    typeName = Text(e->Items(i));
    typeAfter = i != 0;
    break;
  }
  TzqVarType typ = LookupType(typeName);
  Variant value = DefaultValueOf(typ);

  // The array and init elements of this name.
  int at = 0;
  while (at < e->Count() &&
         !(Is(e->Items(at), "ident") && !Text(e->Items(at)).compare(name, Qt::CaseInsensitive)))
    ++at;
  TzqXMLItem* array = nullptr;
  TzqXMLItem* init = nullptr;
  for (int i = at + 1; i < e->Count(); ++i) {
    TzqXMLItem* c = e->Items(i);
    // With the type first, as in "int a = 1, b", each name has its own parts and the search stops
    // at the next one. With the type last, the names share what follows them, so in "a, b: Integer
    // = 1" both get the 1.
    if (!typeAfter && Is(c, "ident")) break;
    if (Is(c, "array")) array = c;
    if (Is(c, "init")) init = c;
  }
  int dims = 0;
  if (array) value = BuildArray(array, s, dims);
  if (init && !list) {
    Owned<TzqVariable> temp(kbo::Create<TzqVariable>(QString(), typ, typeName));
    value = EvaluateNow(Child(init, 0, "expr"), s, temp.get());
  }

  Owned<TzqCustomVariable> item;
  if (param)
    item.reset(kbo::Create<TzqParamItem>(name, typ, typeName, init != nullptr, byRef));
  else if ((typ == fvtChar || typ == fvtString) && !array)  // an array of texts holds the array
    item.reset(kbo::Create<TzqStringVariable>(name, typ, typeName));
  else
    item.reset(kbo::Create<TzqVariable>(name, typ, typeName));
  if (kbo::As<TzqStringVariable>(item.get()))
    item->SetValue(value);
  else
    item->Value = value;
  if (array) {
    // The helper keeps the element type, so it is made before Typ changes to fvtArray. It is
    // stored in s under an empty name, and the variable only refers to it.
    auto* helper = kbo::Create<TzqArrayHelper>(QString(), dims, typ, typeName);
    s->AddItem(QString(), helper);
    item->RefItem = helper;
    item->Typ = fvtArray;
  }
  item->SourcePos = startPos;
  item->SourceUnit = FCurrentUnit;
  item->OnGetVarValue = FTargetScript->OnGetVarValue;
  if (init && list) {
    // Runs each time the list runs: in declaration order, on every call for locals.
    Owned<TzqVariableDesignator> d(kbo::Create<TzqVariableDesignator>(s));
    d->AddLink(item.get(), startPos);
    d->Finalize();
    Owned<TzqExpression> x(BuildExpression(Child(init, 0, "expr"), s));
    CheckCompatible(item.get(), x.get());
    auto* stmt = kbo::Create<TzqAssignmentStmt>(s, FCurrentUnit, QString::fromUtf8(e->Prop("pos")));
    stmt->Designator = d.release();
    stmt->Expression = x.release();
    stmt->Optimize();
    // Added directly and not through Append, so the declaration is not recorded as an executable
    // line.
    list->Add(stmt);
  }
  return item.release();
}
