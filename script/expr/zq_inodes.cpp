// The nodes of an expression tree and how each evaluates.
#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iobjects.h"
#include "script/core/zq_ivalues.h"
#include "script/expr/zq_idesignator.h"
#include "script/expr/zq_iexpression.h"

KBO_CLASS_INFO(TzqCustomExpression, c) {}
KBO_CLASS_INFO(TzqExpressionNode, c) {}
KBO_CLASS_INFO(TzqOperandNode, c) {}
KBO_CLASS_INFO(TzqDesignatorNode, c) {}
KBO_CLASS_INFO(TzqSetNode, c) {}
KBO_CLASS_INFO(TzqOperatorNode, c) {}
KBO_CLASS_INFO(TNoneNode, c) {}
KBO_CLASS_INFO(TGreatNode, c) {}
KBO_CLASS_INFO(TLessNode, c) {}
KBO_CLASS_INFO(TLessEqNode, c) {}
KBO_CLASS_INFO(TGreatEqNode, c) {}
KBO_CLASS_INFO(TNonEqNode, c) {}
KBO_CLASS_INFO(TEqNode, c) {}
KBO_CLASS_INFO(TPlusNode, c) {}
KBO_CLASS_INFO(TStrCatNode, c) {}
KBO_CLASS_INFO(TMinusNode, c) {}
KBO_CLASS_INFO(TOrNode, c) {}
KBO_CLASS_INFO(TXorNode, c) {}
KBO_CLASS_INFO(TMulNode, c) {}
KBO_CLASS_INFO(TDivFloatNode, c) {}
KBO_CLASS_INFO(TDivIntNode, c) {}
KBO_CLASS_INFO(TModNode, c) {}
KBO_CLASS_INFO(TAndNode, c) {}
KBO_CLASS_INFO(TShlNode, c) {}
KBO_CLASS_INFO(TShrNode, c) {}
KBO_CLASS_INFO(TLeftBracketNode, c) {}
KBO_CLASS_INFO(TRightBracketNode, c) {}
KBO_CLASS_INFO(TNotNode, c) {}
KBO_CLASS_INFO(TUnMinusNode, c) {}
KBO_CLASS_INFO(TInNode, c) {}
KBO_CLASS_INFO(TIsNode, c) {}

// ---- TzqExpressionNode ----

TzqExpressionNode::TzqExpressionNode() : TzqCustomVariable(QString(), fvtInt, QString()) {}

namespace {

TzqVarType TypeOfValue(const Variant& v) {
  switch (VarType(v)) {
    case varBoolean:
      return fvtBool;
    case varSingle:
    case varDouble:
    case varCurrency:
      return fvtFloat;
    case varString:
    case varOleStr:
      return fvtString;
    default:
      return fvtInt;
  }
}

}  // namespace

TzqExpressionNode::TzqExpressionNode(const Variant& value)
    : TzqCustomVariable(QString(), TypeOfValue(value), QString()) {
  Value = value;
}

void TzqExpressionNode::AfterConstruction() {
  TzqCustomVariable::AfterConstruction();
  // A constant holds its value.
  if (&ClassType() == &TzqOperandNode::StaticClassInfo()) {
    DirectValue = true;
    FDirect = this;
  }
}

TzqExpressionNode::~TzqExpressionNode() {
  TObject::Free(Left);
  TObject::Free(Right);
}

bool TzqExpressionNode::IsTrue() { return zqIsTrue(GetValue()); }

void TzqExpressionNode::AddNode(TzqExpressionNode* node) {
  if (!Left)
    Left = node;
  else if (!Right)
    Right = node;
  else
    throw EzqScriptError(QStringLiteral("An operator takes two operands at most"));
  if (node) node->Parent = this;
}

void TzqExpressionNode::RemoveNode(TzqExpressionNode* node) {
  if (Left == node)
    Left = nullptr;
  else if (Right == node)
    Right = nullptr;
}

// ---- operands ----

namespace {

// The item a designator reads: the variable of a plain one, the parameter
// alone, else the designator.
TzqCustomVariable* ReadItem(TzqDesignator* d) {
  if (kbo::As<TzqVariableDesignator>(d)) return d->RefItem;
  if (d->Count() == 1 && !d->LateBindingSource && !d->Links(0)->Count())
    if (auto* param = kbo::As<TzqParamItem>(d->Links(0)->Ref)) return param;
  return d;
}

}  // namespace

TzqDesignatorNode::TzqDesignatorNode(TzqDesignator* designator)
    : Designator(designator), Variable(ReadItem(designator)) {
  Typ = designator->Typ;
  TypeName = designator->TypeName;
  FDirect = Variable;
}

TzqDesignatorNode::~TzqDesignatorNode() { TObject::Free(Designator); }

Variant TzqDesignatorNode::GetValue() { return Variable->GetValue(); }

TzqSetNode::TzqSetNode(TzqSetExpression* setExpression) : SetExpression(setExpression) { Typ = fvtVariant; }

TzqSetNode::~TzqSetNode() { TObject::Free(SetExpression); }

Variant TzqSetNode::GetValue() { return SetExpression->GetValue(); }

// ---- operators ----

TzqOperatorNode::TzqOperatorNode(TzqOperatorType op) : Op(op) {}

int TzqOperatorNode::Priority() const {
  switch (Op) {
    case opNone:
      return 7;
    case opLeftBracket:
      return 6;
    case opRightBracket:
      return 5;
    case opGreat:
    case opLess:
    case opLessEq:
    case opGreatEq:
    case opNonEq:
    case opEq:
    case opIn:
    case opIs:
      return 4;
    case opPlus:
    case opMinus:
    case opOr:
    case opXor:
      return 3;
    case opNot:
    case opUnMinus:
      return 1;
    default:
      return 2;
  }
}

inline bool TzqOperatorNode::DirectIntegers(int64_t& left, int64_t& right) const {
  const Variant* l = Left ? Left->InPlaceValue() : nullptr;
  const Variant* r = l && Right ? Right->InPlaceValue() : nullptr;
  if (!r || !zqBothIntegers(*l, *r)) return false;
  left = VA::Int(*l);
  right = VA::Int(*r);
  return true;
}

void TzqOperatorNode::MissingOperand() { throw EzqScriptError(QStringLiteral("An operand is missing")); }

Variant TNoneNode::GetValue() { return L(); }
// Two Integers read in place are compared or combined directly; anything
// else is evaluated and goes through the Variant's operators.
#define ZQ_INTEGER_FIRST(Node, IntExpr, Expr) \
  Variant Node::GetValue() {                  \
    int64_t a, b;                             \
    if (DirectIntegers(a, b)) return IntExpr; \
    return Expr;                              \
  }
ZQ_INTEGER_FIRST(TPlusNode, zqIntResult(a + b), zqAdd(NumL(), R()))
ZQ_INTEGER_FIRST(TMinusNode, zqIntResult(a - b), zqSub(NumL(), R()))
ZQ_INTEGER_FIRST(TMulNode, zqIntResult(a* b), zqMul(NumL(), R()))
#undef ZQ_INTEGER_FIRST

// A comparison is a Boolean, as a value or as a condition.
#define ZQ_COMPARISON(Node, IntExpr, Expr)        \
  bool Node::IsTrue() {                           \
    int64_t a, b;                                 \
    return DirectIntegers(a, b) ? IntExpr : Expr; \
  }                                               \
  Variant Node::GetValue() { return Variant(Node::IsTrue()); }
ZQ_COMPARISON(TGreatNode, a > b, zqGreater(L(), R()))
ZQ_COMPARISON(TLessNode, a < b, zqLess(L(), R()))
ZQ_COMPARISON(TLessEqNode, a <= b, zqLessEq(L(), R()))
ZQ_COMPARISON(TGreatEqNode, a >= b, zqGreaterEq(L(), R()))
ZQ_COMPARISON(TNonEqNode, a != b, !zqEqual(L(), R()))
ZQ_COMPARISON(TEqNode, a == b, zqEqual(L(), R()))
#undef ZQ_COMPARISON
Variant TDivFloatNode::GetValue() { return NumL() / R(); }
Variant TDivIntNode::GetValue() { return VarIntDiv(NumL(), R()); }
Variant TModNode::GetValue() { return VarMod(NumL(), R()); }
Variant TXorNode::GetValue() { return VarXor(L(), R()); }
Variant TShlNode::GetValue() { return VarShl(L(), R()); }
Variant TShrNode::GetValue() { return VarShr(L(), R()); }
Variant TNotNode::GetValue() { return VarNot(L()); }
Variant TUnMinusNode::GetValue() { return VarNeg(L()); }

Variant TStrCatNode::GetValue() {
  const Variant l = L();
  const Variant r = R();
  zqCheckJoinedText(l, r);
  if (VarType(l) == varString) return Variant(VarToStr(l) + VarToStr(r));
  return l + r;
}

// With two Boolean operands the left one may decide alone, and is the result.
Variant TAndNode::GetValue() {
  const Variant l = L();
  if (OptimizeBool) return l.AsBoolean() ? R() : l;
  return VarAnd(l, R());
}

Variant TOrNode::GetValue() {
  const Variant l = L();
  if (OptimizeBool) return l.AsBoolean() ? l : R();
  return VarOr(l, R());
}

// Brackets are folded away while the tree is shaped.
Variant TLeftBracketNode::GetValue() { throw EzqScriptError(QStringLiteral("Missing )")); }
Variant TRightBracketNode::GetValue() { throw EzqScriptError(QStringLiteral("Missing (")); }

Variant TInNode::GetValue() {
  const Variant l = L();
  if (auto* set = kbo::As<TzqSetNode>(Right)) return Variant(set->SetExpression->Contains(l));
  const Variant r = R();
  if (VarArrayDimCount(r) != 1)
    throw EVariantInvalidOpError(QStringLiteral("The right operand of \"in\" must be a set or an array"));
  // Null between two elements makes them the bounds of a range.
  const int low = VarArrayLowBound(r, 1);
  const int high = VarArrayHighBound(r, 1);
  for (int i = low; i <= high; ++i) {
    const Variant e = r.GetElement({i});
    if (l == e) return Variant(true);
    if (i < high - 1 && r.GetElement({i + 1}).IsNull()) {
      if (l >= e && l <= r.GetElement({i + 2})) return Variant(true);
      i += 2;
    }
  }
  return Variant(false);
}

Variant TIsNode::GetValue() {
  const TObject* obj = zqVariantToObject(L(), TObject::StaticClassInfo());
  auto* right = kbo::As<TzqDesignatorNode>(Right);
  auto* cls = right ? kbo::As<TzqClassVariable>(right->Designator->LastRef()) : nullptr;
  if (!cls) throw EzqScriptError(QStringLiteral("The right operand of \"is\" must be a class"));
  return Variant(obj && obj->InheritsFrom(*cls->ClassRef));
}
