// The nodes of an expression tree and how each evaluates.
#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iobjects.h"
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

TzqExpressionNode::~TzqExpressionNode() {
  TObject::Free(Left);
  TObject::Free(Right);
}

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

TzqCustomVariable* ReadItem(TzqDesignator* d) { return kbo::As<TzqVariableDesignator>(d) ? d->RefItem : d; }

}  // namespace

TzqDesignatorNode::TzqDesignatorNode(TzqDesignator* designator)
    : Designator(designator), Variable(ReadItem(designator)) {
  Typ = designator->Typ;
  TypeName = designator->TypeName;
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

Variant TzqOperatorNode::L() const {
  if (!Left) throw EzqScriptError(QStringLiteral("An operand is missing"));
  return Left->GetValue();
}

Variant TzqOperatorNode::R() const {
  if (!Right) throw EzqScriptError(QStringLiteral("An operand is missing"));
  return Right->GetValue();
}

Variant TzqOperatorNode::NumL() const {
  Variant l = L();
  return l.IsEmpty() ? Variant(0) : l;
}

Variant TNoneNode::GetValue() { return L(); }
Variant TGreatNode::GetValue() { return Variant(L() > R()); }
Variant TLessNode::GetValue() { return Variant(L() < R()); }
Variant TLessEqNode::GetValue() { return Variant(L() <= R()); }
Variant TGreatEqNode::GetValue() { return Variant(L() >= R()); }
Variant TNonEqNode::GetValue() { return Variant(!(L() == R())); }
Variant TEqNode::GetValue() { return Variant(L() == R()); }
Variant TPlusNode::GetValue() { return NumL() + R(); }
Variant TMinusNode::GetValue() { return NumL() - R(); }
Variant TMulNode::GetValue() { return NumL() * R(); }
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
  if (VarType(l) == varString) return Variant(VarToStr(l) + VarToStr(R()));
  return l + R();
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
