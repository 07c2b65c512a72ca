// The expression: shaping the tree as items arrive, typing it, reducing
// x := x op y to an in-place update.
#include "script/expr/zq_iexpression.h"

#include <vector>

#include "platform/kernel/kboClassBuilder.h"
#include "script/expr/zq_idesignator.h"
#include "script/tools/zq_itools.h"

KBO_CLASS_INFO(TzqExpression, c) {}

namespace {

struct OperatorEntry {
  const char* Text;
  TzqOperatorType Op;
  TzqOperatorNode* (*Make)(TzqOperatorType op);
};

template <class T>
TzqOperatorNode* MakeNode(TzqOperatorType op) {
  return kbo::Create<T>(op);
}

// The texts the grammars deliver, upper-cased.
const OperatorEntry Operators[] = {
    {" ", opNone, MakeNode<TNoneNode>},
    {">", opGreat, MakeNode<TGreatNode>},
    {"<", opLess, MakeNode<TLessNode>},
    {"<=", opLessEq, MakeNode<TLessEqNode>},
    {">=", opGreatEq, MakeNode<TGreatEqNode>},
    {"<>", opNonEq, MakeNode<TNonEqNode>},
    {"=", opEq, MakeNode<TEqNode>},
    {"+", opPlus, MakeNode<TPlusNode>},
    {"STRCAT", opPlus, MakeNode<TStrCatNode>},
    {"-", opMinus, MakeNode<TMinusNode>},
    {"OR", opOr, MakeNode<TOrNode>},
    {"XOR", opXor, MakeNode<TXorNode>},
    {"*", opMul, MakeNode<TMulNode>},
    {"/", opDivFloat, MakeNode<TDivFloatNode>},
    {"DIV", opDivInt, MakeNode<TDivIntNode>},
    {"MOD", opMod, MakeNode<TModNode>},
    {"AND", opAnd, MakeNode<TAndNode>},
    {"SHL", opShl, MakeNode<TShlNode>},
    {"SHR", opShr, MakeNode<TShrNode>},
    {"(", opLeftBracket, MakeNode<TLeftBracketNode>},
    {")", opRightBracket, MakeNode<TRightBracketNode>},
    {"NOT", opNot, MakeNode<TNotNode>},
    {"UNMINUS", opUnMinus, MakeNode<TUnMinusNode>},
    {"IN", opIn, MakeNode<TInNode>},
    {"IS", opIs, MakeNode<TIsNode>},
};

TzqOperatorNode* NewOperator(const QString& text) {
  const QString key = text.toUpper();
  for (const OperatorEntry& e : Operators)
    if (key == QLatin1String(e.Text)) return e.Make(e.Op);
  throw EzqScriptError(QStringLiteral("Unknown operator: %1").arg(text));
}

// Operators a left operand of each type allows.
bool AllowedFor(TzqVarType left, TzqOperatorType op) {
  switch (left) {
    case fvtBool:
      return op == opNonEq || op == opEq || op == opOr || op == opXor || op == opAnd || op == opNot;
    case fvtChar:
    case fvtString:
      return (op >= opGreat && op <= opPlus) || op == opIn;
    case fvtClass:
    case fvtArray:
      return op == opNonEq || op == opEq;
    default:
      return true;
  }
}

bool IsComparison(TzqOperatorType op) { return (op >= opGreat && op <= opEq) || op == opIn || op == opIs; }

}  // namespace

TzqExpression::TzqExpression(TzqScript* script)
    : TzqCustomExpression(QString(), fvtVariant, QString()),
      Script(script),
      FRoot(kbo::Create<TNoneNode>(opNone)),
      FCurNode(FRoot) {}

TzqExpression::~TzqExpression() { TObject::Free(FRoot); }

void TzqExpression::AddNode(TzqExpressionNode* node) {
  node->SourcePos = SourcePos;
  try {
    FCurNode->AddNode(node);
  } catch (...) {
    TObject::Free(node);
    throw;
  }
  FCurNode = node;
}

// A constant is typed by its value in every language: in a == 1 || b == 2
// the last comparison meets a Boolean with an Integer and is refused.
void TzqExpression::AddConst(const Variant& value) { AddNode(kbo::Create<TzqOperandNode>(value)); }

void TzqExpression::AddDesignator(TzqDesignator* designator) {
  AddNode(kbo::Create<TzqDesignatorNode>(designator));
}

void TzqExpression::AddSet(TzqSetExpression* setExpression) {
  AddNode(kbo::Create<TzqSetNode>(setExpression));
}

void TzqExpression::AddOperator(const QString& text) {
  TzqOperatorNode* node = NewOperator(text);
  node->SourcePos = SourcePos;
  switch (node->Op) {
    case opNone:
      // The root's own kind: placed in the tree, it would climb past the
      // root. Only a damaged stored program names it.
      TObject::Free(node);
      throw EzqScriptError(QStringLiteral("Unknown operator: %1").arg(text));
    case opLeftBracket:
    case opNot:
    case opUnMinus:
      // Placed like an operand: what follows hangs below it.
      AddNode(node);
      return;
    case opRightBracket: {
      TObject::Free(node);
      TzqExpressionNode* b = FCurNode;
      while (b->Priority() <= 5) b = b->Parent;
      if (b->Priority() != 6) throw EzqScriptError(QStringLiteral("Missing ("));
      // The bracketed subtree takes the bracket's place as one operand.
      TzqExpressionNode* inner = b->Left;
      if (!inner) throw EzqScriptError(QStringLiteral("An expression is empty"));
      b->RemoveNode(inner);
      TzqExpressionNode* parent = b->Parent;
      parent->RemoveNode(b);
      TObject::Free(b);
      parent->AddNode(inner);
      FCurNode = inner;
      return;
    }
    default:
      break;
  }
  if (FCurNode == FRoot) {
    FRoot->AddNode(node);
  } else {
    TzqExpressionNode* n = FCurNode->Parent;
    TzqExpressionNode* p = FCurNode;
    if (FCurNode->Priority() == 6) {
      n = FCurNode;
      p = nullptr;
    }
    // Climbing past equal priorities groups them from the left.
    while (n->Priority() <= node->Priority()) {
      p = n;
      n = n->Parent;
    }
    n->RemoveNode(p);
    n->AddNode(node);
    node->AddNode(p);
  }
  FCurNode = node;
}

TzqTypeDesc TzqExpression::TypeOf(TzqExpressionNode* node, QString& misfit, int nesting) {
  if (!node) return TzqTypeDesc(fvtVariant, QString());
  if (!node->IsOperator()) return node->TypeDesc();
  if (nesting > MaxNesting) throw EzqScriptError(QStringLiteral("Nesting too deep"));
  // Down the left side in a loop, as the evaluation goes; only the right
  // operands nest. Every node's subtrees are typed before the node, left
  // first, and a "(" never closed counts before what it holds.
  auto* op = static_cast<TzqOperatorNode*>(node);
  for (;;) {
    if (op->Op == opLeftBracket && misfit.isEmpty()) misfit = op->SourcePos;  // a "(" never closed
    if (!op->Left || !op->Left->IsOperator()) break;
    op = static_cast<TzqOperatorNode*>(op->Left);
  }
  TzqTypeDesc type = TypeOf(op->Left, misfit, nesting);
  for (;;) {
    type = TypeOf(op, type, TypeOf(op->Right, misfit, nesting + 1), misfit);
    if (op == node) return type;
    op = static_cast<TzqOperatorNode*>(op->Parent);
  }
}

TzqTypeDesc TzqExpression::TypeOf(TzqOperatorNode* op, const TzqTypeDesc& t1, const TzqTypeDesc& t2,
                                  QString& misfit) {
  // Only two static Booleans let the left one decide alone; a Variant on
  // either side has both evaluated.
  if (t1.Typ == fvtBool && t2.Typ == fvtBool) op->OptimizeBool = true;
  const bool fits = (op->Op == opIs && t1.Typ == fvtClass && t2.Typ == fvtClass) ||
                    (zqTypesCompatible(t1, t2, Script) && AllowedFor(t1.Typ, op->Op));
  // Int64 counts as an integer here as it does where it fits.
  const auto integer = [](TzqVarType t) { return t == fvtInt || t == fvtInt64; };
  TzqTypeDesc result = t1;
  if (!fits) {
    if (misfit.isEmpty()) misfit = op->SourcePos;
  } else if (IsComparison(op->Op)) {
    // Whatever widening the operands need, a comparison is a Boolean.
    result.Typ = fvtBool;
  } else if ((integer(t1.Typ) && t2.Typ == fvtFloat) || (t1.Typ == fvtFloat && integer(t2.Typ)) ||
             (integer(t1.Typ) && integer(t2.Typ) && op->Op == opDivFloat)) {
    result.Typ = fvtFloat;
  }
  op->Typ = result.Typ;
  op->TypeName = result.TypeName;
  return result;
}

QString TzqExpression::Finalize() {
  TzqExpressionNode* placeholder = FRoot;
  FRoot = placeholder->Left;
  placeholder->RemoveNode(FRoot);
  TObject::Free(placeholder);
  if (!FRoot) throw EzqScriptError(QStringLiteral("An expression is empty"));
  FRoot->Parent = nullptr;
  FCurNode = FRoot;

  QString misfit;
  const TzqTypeDesc type = TypeOf(FRoot, misfit, 0);
  Typ = type.Typ;
  TypeName = type.TypeName;
  auto* single = kbo::As<TzqDesignatorNode>(FRoot);
  IsReadOnly = !single || single->Designator->IsReadOnly;
  FindComparison();
  return misfit;
}

void TzqExpression::FindComparison() {
  FCompare = FArithmetic = opNone;
  FIntegerRight = false;
  auto* root = kbo::As<TzqOperatorNode>(FRoot);
  FFlatRoot = root && root->Left && !root->Left->IsOperator() ? root : nullptr;
  if (FFlatRoot) {
    auto* designator = kbo::As<TzqDesignatorNode>(FFlatRoot->Left);
    FFlatLeft = designator ? designator->Variable : FFlatRoot->Left;
  }
  if (!root || !root->Left || !root->Right) return;
  FCompareLeft = root->Left->DirectItem();
  FCompareRight = root->Right->DirectItem();
  if (!FCompareLeft || !FCompareRight) return;
  const Variant* right = zqDirectValue(FCompareRight);
  FIntegerRight =
      &FCompareRight->ClassType() == &TzqOperandNode::StaticClassInfo() && right && zqIsWideInteger(*right);
  FRightInteger = FIntegerRight ? VA::Int(*right) : 0;
  if (root->Op >= opGreat && root->Op <= opEq) {
    FCompare = root->Op;
    FCompareOutcomes = OutcomesOf(FCompare);
  } else if (kbo::As<TPlusNode>(root) || kbo::As<TMinusNode>(root) || kbo::As<TMulNode>(root))
    FArithmetic = root->Op;
}

uint8_t TzqExpression::OutcomesOf(TzqOperatorType op) {
  constexpr uint8_t less = 1, equal = 2, greater = 4;
  switch (op) {
    case opGreat:
      return greater;
    case opLess:
      return less;
    case opLessEq:
      return less | equal;
    case opGreatEq:
      return greater | equal;
    case opNonEq:
      return less | greater;
    default:
      return equal;
  }
}

TzqCustomVariable* TzqExpression::SingleItem() const {
  if (auto* d = kbo::As<TzqDesignatorNode>(FRoot)) return d->Variable;
  return kbo::As<TzqOperandNode>(FRoot);
}

void TzqExpression::ReduceTo(TzqExpressionNode* operand) {
  FRoot->RemoveNode(operand);
  TObject::Free(FRoot);
  FRoot = FCurNode = operand;
  operand->Parent = nullptr;
  FindComparison();
}

namespace {

// The variable a plain variable designator writes; null otherwise.
TzqCustomVariable* PlainVariable(TzqCustomVariable* item) {
  auto* d = kbo::As<TzqVariableDesignator>(item);
  return d ? d->RefItem : nullptr;
}

TzqCustomVariable* PlainVariable(TzqExpressionNode* node) {
  auto* d = kbo::As<TzqDesignatorNode>(node);
  return d ? PlainVariable(d->Designator) : nullptr;
}

// Whether the subtree only reads constants, variables and parameters: no
// call in it can change the variable an in-place update reads after it.
bool ReadsOnly(TzqExpressionNode* node) {
  std::vector<TzqExpressionNode*> pending{node};
  while (!pending.empty()) {
    TzqExpressionNode* n = pending.back();
    pending.pop_back();
    if (n->IsOperator()) {
      for (TzqExpressionNode* child : {n->Left, n->Right})
        if (child) pending.push_back(child);
    } else if (auto* d = kbo::As<TzqDesignatorNode>(n)) {
      if (kbo::As<TzqDesignator>(d->Variable)) return false;
    } else if (kbo::As<TzqSetNode>(n)) {
      return false;
    }
  }
  return true;
}

}  // namespace

QString TzqExpression::Optimize(TzqCustomVariable* dest) {
  const QString none = QStringLiteral(" ");
  TzqCustomVariable* var = PlainVariable(dest);
  auto* root = kbo::As<TzqOperatorNode>(FRoot);
  if (!var || !root) return none;
  // A join is no addition: s := s & e appends e as text.
  if (kbo::As<TStrCatNode>(root)) {
    if (PlainVariable(root->Left) != var || !root->Right || !ReadsOnly(root->Right)) return none;
    ReduceTo(root->Right);
    return QStringLiteral("&");
  }
  static const char* const texts[] = {"+", "-", "*", "/"};
  int which;
  switch (root->Op) {
    case opPlus:
      which = 0;
      break;
    case opMinus:
      which = 1;
      break;
    case opMul:
      which = 2;
      break;
    case opDivFloat:
      which = 3;
      break;
    default:
      return none;
  }
  // The update evaluates the rest before it reads the variable: x := x + f
  // stays as it is when f might change x.
  if (PlainVariable(root->Left) == var && root->Right && ReadsOnly(root->Right)) {
    ReduceTo(root->Right);
  } else if (PlainVariable(root->Right) == var && (root->Op == opPlus || root->Op == opMul) &&
             var->Typ != fvtString && var->Typ != fvtVariant) {
    ReduceTo(root->Left);
  } else {
    return none;
  }
  return QLatin1String(texts[which]);
}

void TzqExpression::SetValue(const Variant& value) {
  if (IsReadOnly) return;
  if (auto* d = kbo::As<TzqDesignatorNode>(FRoot)) d->Designator->SetValue(value);
}
