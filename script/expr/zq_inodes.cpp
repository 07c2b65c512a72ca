// The nodes of an expression tree and how each evaluates.
#include <utility>
#include <vector>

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
  // The subtrees are taken apart in a loop: a tree may be as deep as it has
  // terms, and freeing it by recursion would take stack per level.
  std::vector<TzqExpressionNode*> pending;
  // The child is detached before its parent is freed, so the destructor that Free runs on that
  // parent finds Left and Right null and goes no deeper.
  const auto take = [&pending](TzqExpressionNode*& node) {
    if (node) pending.push_back(std::exchange(node, nullptr));
  };
  take(Left);
  take(Right);
  while (!pending.empty()) {
    TzqExpressionNode* node = pending.back();
    pending.pop_back();
    take(node->Left);
    take(node->Right);
    TObject::Free(node);
  }
}

bool TzqExpressionNode::IsTrue() { return zqIsTrue(GetValue()); }

// Fills Left before Right and takes the node over, as the destructor frees both. A third operand
// raises before its Parent is changed. Parent must be right, because TzqOperatorNode::GetValue
// climbs back along it.
void TzqExpressionNode::AddNode(TzqExpressionNode* node) {
  if (!Left)
    Left = node;
  else if (!Right)
    Right = node;
  else
    throw EzqScriptError(QStringLiteral("An operator takes two operands at most"));
  if (node) node->Parent = this;
}

// Only unlinks: the node isn't freed and keeps its old Parent, so the caller must free it or add
// it elsewhere.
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
  // A single link counts as a bare parameter only without a late-binding source and without items
  // of its own; otherwise reading must go through the designator.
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

// Designator is owned, but Variable is either that same object or one the designator refers to, so
// it must not be freed here.
TzqDesignatorNode::~TzqDesignatorNode() { TObject::Free(Designator); }

Variant TzqDesignatorNode::GetValue() { return Variable->GetValue(); }

// A Boolean variable tested in place, without a copy ("if made then").
bool TzqDesignatorNode::IsTrue() {
  // With no direct value, or one that isn't a Boolean, the test falls back to GetValue through the
  // base class.
  if (const Variant* v = zqDirectValue(Variable); v && VA::Type(*v) == varBoolean) return VA::Bool(*v);
  return TzqExpressionNode::IsTrue();
}

TzqSetNode::TzqSetNode(TzqSetExpression* setExpression) : SetExpression(setExpression) { Typ = fvtVariant; }

TzqSetNode::~TzqSetNode() { TObject::Free(SetExpression); }

Variant TzqSetNode::GetValue() { return SetExpression->GetValue(); }

// ---- operators ----

TzqOperatorNode::TzqOperatorNode(TzqOperatorType op) : Op(op) { FOperator = true; }

// A lower number binds tighter: in 2 + 3 * 4 the product has level 2 and the sum level 3. An
// operator without a case gets 2, so a new one needs a case unless it belongs with multiplication.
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

// Fills left and right only when both operands can be read in place as wide integers. Otherwise,
// also when an operand is missing, it gives false and leaves both unset, so callers must not use
// them then.
inline bool TzqOperatorNode::DirectIntegers(int64_t& left, int64_t& right) const {
  const Variant* l = Left ? Left->InPlaceValue() : nullptr;
  const Variant* r = l && Right ? Right->InPlaceValue() : nullptr;
  if (!r || !zqBothWideIntegers(*l, *r)) return false;
  left = VA::Int(*l);
  right = VA::Int(*r);
  return true;
}

void TzqOperatorNode::MissingOperand() { throw EzqScriptError(QStringLiteral("An operand is missing")); }

// Evaluates a chain of left operands in a loop, so its length costs no stack. For 1 + 2 + 3,
// shaped as (1 + 2) + 3, the walk goes down to 1 + 2, where Evaluate gives 3, then climbs by
// Parent to the outer node, whose Apply adds its right operand for 6.
Variant TzqOperatorNode::GetValue() {
  TzqOperatorNode* node = this;
  while (node->Left && node->Left->IsOperator()) node = static_cast<TzqOperatorNode*>(node->Left);
  Variant value = node->Evaluate();
  while (node != this) {
    node = static_cast<TzqOperatorNode*>(node->Parent);
    value = node->Apply(std::move(value));
  }
  return value;
}

namespace {

// Arithmetic counts an Empty left operand as 0; any other is moved on.
Variant Num(Variant left) {
  if (left.IsEmpty()) return Variant(0);
  return left;
}

}  // namespace

Variant TNoneNode::Apply(Variant left) { return left; }

// Two integers read in place are combined directly unless that overflows;
// anything else is evaluated, left first, and goes through the Variant's
// operators.
#define ZQ_ARITHMETIC(Node, Overflows, Expr)                                 \
  Variant Node::Evaluate() {                                                 \
    int64_t a, b, r;                                                         \
    if (DirectIntegers(a, b) && !Overflows(a, b, &r)) return zqIntResult(r); \
    return Apply(L());                                                       \
  }                                                                          \
  Variant Node::Apply(Variant l) {                                           \
    if (l.IsEmpty()) l = Variant(0);                                         \
    const Variant r = R();                                                   \
    return Expr;                                                             \
  }
// 9223372036854775807 + 1 overflows 64 bits, so it leaves the integer path and zqAdd makes the sum
// from the Variants. Empty counts as 0 on the left only; an Empty right operand reaches zqAdd
// unchanged.
ZQ_ARITHMETIC(TPlusNode, zqAddOverflows, zqAdd(l, r))
ZQ_ARITHMETIC(TMinusNode, zqSubOverflows, zqSub(l, r))
ZQ_ARITHMETIC(TMulNode, zqMulOverflows, zqMul(l, r))
#undef ZQ_ARITHMETIC

// A comparison is a Boolean, as a value or as a condition.
#define ZQ_COMPARISON(Node, IntExpr, Expr)                     \
  bool Node::Test(const Variant& l) const {                    \
    const Variant r = R();                                     \
    return Expr;                                               \
  }                                                            \
  bool Node::IsTrue() {                                        \
    int64_t a, b;                                              \
    return DirectIntegers(a, b) ? IntExpr : Test(L());         \
  }                                                            \
  Variant Node::Evaluate() { return Variant(Node::IsTrue()); } \
  Variant Node::Apply(Variant left) { return Variant(Test(left)); }
ZQ_COMPARISON(TGreatNode, a > b, zqGreater(l, r))
ZQ_COMPARISON(TLessNode, a < b, zqLess(l, r))
ZQ_COMPARISON(TLessEqNode, a <= b, zqLessEq(l, r))
ZQ_COMPARISON(TGreatEqNode, a >= b, zqGreaterEq(l, r))
ZQ_COMPARISON(TNonEqNode, a != b, !zqEqual(l, r))
ZQ_COMPARISON(TEqNode, a == b, zqEqual(l, r))
#undef ZQ_COMPARISON

// The other binary operators: the left operand is in hand before the right
// one is evaluated.
#define ZQ_BINARY(Node, Expr)      \
  Variant Node::Apply(Variant l) { \
    const Variant r = R();         \
    return Expr;                   \
  }
ZQ_BINARY(TDivFloatNode, Num(l) / r)
ZQ_BINARY(TDivIntNode, VarIntDiv(Num(l), r))
ZQ_BINARY(TModNode, VarMod(Num(l), r))
ZQ_BINARY(TXorNode, VarXor(l, r))
ZQ_BINARY(TShlNode, VarShl(l, r))
ZQ_BINARY(TShrNode, VarShr(l, r))
#undef ZQ_BINARY
Variant TNotNode::Apply(Variant left) { return VarNot(left); }
// The operand of a unary operator sits in Left and Right is never read, so the loop in GetValue
// can treat the node like a binary one.
Variant TUnMinusNode::Apply(Variant left) { return VarNeg(left); }

Variant TStrCatNode::Apply(Variant left) {
  const Variant r = R();
  return zqJoin(left, r);
}

// With two static Boolean operands the left one may decide alone, and is the
// result; otherwise both are evaluated, left first.
Variant TAndNode::Apply(Variant left) {
  // "False and X" returns without calling R(), so X has no effects then, while "True and X" gives
  // X. Without OptimizeBool integers are combined by bits: 6 and 3 gives 2.
  if (OptimizeBool) return left.AsBoolean() ? R() : left;
  const Variant r = R();
  return VarAnd(left, r);
}

Variant TOrNode::Apply(Variant left) {
  // The mirror of TAndNode: "True or X" skips X, and 6 or 3 without OptimizeBool gives 7.
  if (OptimizeBool) return left.AsBoolean() ? left : R();
  const Variant r = R();
  return VarOr(left, r);
}

// Brackets are folded away while the tree is shaped.
Variant TLeftBracketNode::Apply(Variant) { throw EzqScriptError(QStringLiteral("Missing )")); }
Variant TRightBracketNode::Apply(Variant) { throw EzqScriptError(QStringLiteral("Missing (")); }

Variant TInNode::Apply(Variant left) {
  const Variant l = std::move(left);
  if (auto* set = kbo::As<TzqSetNode>(Right)) return Variant(set->SetExpression->Contains(l));
  const Variant r = R();
  if (VarArrayDimCount(r) != 1)
    throw EVariantInvalidOpError(QStringLiteral("The right operand of \"in\" must be a set or an array"));
  // Null between two elements makes them the bounds of a range.
  const int low = VarArrayLowBound(r, 1);
  const int high = VarArrayHighBound(r, 1);
  // In the array 1, 5, Null, 9, 12 the value 7 matches at index 1, as it lies between 5 and 9. An
  // empty array has high below low, so the answer is False.
  for (int i = low; i <= high; ++i) {
    const Variant e = r.GetElement({i});
    if (l == e) return Variant(true);
    // The bound keeps i + 2 inside the array, so a Null in last place opens no range and is
    // compared like any other element.
    if (i < high - 1 && r.GetElement({i + 1}).IsNull()) {
      if (l >= e && l <= r.GetElement({i + 2})) return Variant(true);
      // Together with the loop's own step this passes Null and the upper bound: from 5 at index 1
      // to 12 at index 4.
      i += 2;
    }
  }
  return Variant(false);
}

// The right operand is never evaluated; only the class its designator ends in is used. That check
// comes before the null test, so a null object on the left gives False, but still raises when the
// right side is no class.
Variant TIsNode::Apply(Variant left) {
  const TObject* obj = zqVariantToObject(left, TObject::StaticClassInfo());
  auto* right = kbo::As<TzqDesignatorNode>(Right);
  auto* cls = right ? kbo::As<TzqClassVariable>(right->Designator->LastRef()) : nullptr;
  if (!cls) throw EzqScriptError(QStringLiteral("The right operand of \"is\" must be a class"));
  return Variant(obj && obj->InheritsFrom(*cls->ClassRef));
}
