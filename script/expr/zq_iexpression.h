// Expressions: a tree of operand and operator nodes, shaped by operator
// priority as the builder adds the items of an expression in source order,
// typed once by Finalize and then evaluated any number of times. Values are
// Variants; the arithmetic, comparisons and conversions are the Variant's.
#pragma once

#include <QString>
#include <utility>

#include "script/core/zq_iitems.h"
#include "script/core/zq_ivalues.h"

class TzqScript;
class TzqDesignator;
class TzqSetExpression;

KBO_ENUM(TzqOperatorType, opNone, opGreat, opLess, opLessEq, opGreatEq, opNonEq, opEq, opPlus, opMinus, opOr,
         opXor, opMul, opDivFloat, opDivInt, opMod, opAnd, opShl, opShr, opLeftBracket, opRightBracket, opNot,
         opUnMinus, opIn, opIs)

// The abstract expression the statements and designators hold.
class TzqCustomExpression : public TzqCustomVariable {
  KBO_CLASS(TzqCustomExpression, TzqCustomVariable)
 public:
  using TzqCustomVariable::TzqCustomVariable;
};

class TzqExpressionNode : public TzqCustomVariable {
  KBO_CLASS(TzqExpressionNode, TzqCustomVariable)
 public:
  TzqExpressionNode();
  // A constant: the type follows the value's kind.
  explicit TzqExpressionNode(const Variant& value);
  ~TzqExpressionNode() override;
  void AfterConstruction() override;

  // Lower binds tighter; 5, 6 and 7 are the brackets and the root.
  virtual int Priority() const = 0;
  // The value as a condition; comparisons answer without making a Variant.
  virtual bool IsTrue();
  // Becomes Left when that is empty, else Right.
  void AddNode(TzqExpressionNode* node);
  // Unlinks the child without freeing it.
  void RemoveNode(TzqExpressionNode* node);

  // The value without evaluating anything: a constant's, or that of a plain
  // variable or parameter read without a hook; null otherwise.
  const Variant* InPlaceValue() const { return zqDirectValue(FDirect); }
  // The item InPlaceValue reads; null when there is none.
  TzqCustomVariable* DirectItem() const { return FDirect; }
  bool IsOperator() const { return FOperator; }

  TzqExpressionNode* Left = nullptr;   // owned
  TzqExpressionNode* Right = nullptr;  // owned
  TzqExpressionNode* Parent = nullptr;

 protected:
  TzqCustomVariable* FDirect = nullptr;  // the item holding the node's value
  bool FOperator = false;
};

// A constant.
class TzqOperandNode : public TzqExpressionNode {
  KBO_CLASS(TzqOperandNode, TzqExpressionNode)
 public:
  using TzqExpressionNode::TzqExpressionNode;
  int Priority() const override { return 0; }
};

// A designator; reads the plain variable directly when it is one.
class TzqDesignatorNode : public TzqOperandNode {
  KBO_CLASS(TzqDesignatorNode, TzqOperandNode)
 public:
  explicit TzqDesignatorNode(TzqDesignator* designator);
  ~TzqDesignatorNode() override;
  Variant GetValue() override;
  bool IsTrue() override;

  TzqDesignator* const Designator;  // owned
  TzqCustomVariable* const Variable;
};

// A set constructor.
class TzqSetNode : public TzqOperandNode {
  KBO_CLASS(TzqSetNode, TzqOperandNode)
 public:
  explicit TzqSetNode(TzqSetExpression* setExpression);
  ~TzqSetNode() override;
  Variant GetValue() override;

  TzqSetExpression* const SetExpression;  // owned
};

class TzqOperatorNode : public TzqExpressionNode {
  KBO_CLASS(TzqOperatorNode, TzqExpressionNode)
 public:
  explicit TzqOperatorNode(TzqOperatorType op);
  int Priority() const override;
  // The operators down the left side are applied in a loop, bottom first:
  // a long chain a + b + c ... takes no stack per term.
  Variant GetValue() final;

  // The value from a left operand already evaluated, for a node whose left
  // operand is no operator (GetValue's walk down the left side then ends
  // at once).
  Variant ApplyTo(Variant left) { return Apply(std::move(left)); }

  const TzqOperatorType Op;
  bool OptimizeBool = false;  // both operands statically Boolean: short-circuit

 protected:
  // The node's value, its left operand evaluated first.
  virtual Variant Evaluate() { return Apply(L()); }
  // The node's value from its left operand's: evaluates the right operand
  // when the operator needs it.
  virtual Variant Apply(Variant left) = 0;

  // Both operands are integers (Integer or Int64) that need no evaluation:
  // their values.
  bool DirectIntegers(int64_t& left, int64_t& right) const;
  Variant L() const {
    if (!Left) MissingOperand();
    return Left->GetValue();
  }
  Variant R() const {
    if (!Right) MissingOperand();
    return Right->GetValue();
  }

 private:
  [[noreturn]] static void MissingOperand();
};

// One class per operator, each with its own evaluation. Arithmetic reads two
// Integers in place; a comparison also answers as a condition.
#define ZQ_OPERATOR_NODE(Name)              \
  class Name : public TzqOperatorNode {     \
    KBO_CLASS(Name, TzqOperatorNode)        \
   public:                                  \
    using TzqOperatorNode::TzqOperatorNode; \
                                            \
   protected:                               \
    Variant Apply(Variant left) override;   \
  };
#define ZQ_ARITHMETIC_NODE(Name)            \
  class Name : public TzqOperatorNode {     \
    KBO_CLASS(Name, TzqOperatorNode)        \
   public:                                  \
    using TzqOperatorNode::TzqOperatorNode; \
                                            \
   protected:                               \
    Variant Evaluate() override;            \
    Variant Apply(Variant left) override;   \
  };
#define ZQ_COMPARISON_NODE(Name)            \
  class Name : public TzqOperatorNode {     \
    KBO_CLASS(Name, TzqOperatorNode)        \
   public:                                  \
    using TzqOperatorNode::TzqOperatorNode; \
    bool IsTrue() override;                 \
                                            \
   protected:                               \
    Variant Evaluate() override;            \
    Variant Apply(Variant left) override;   \
                                            \
   private:                                 \
    bool Test(const Variant& left) const;   \
  };
ZQ_OPERATOR_NODE(TNoneNode)
ZQ_COMPARISON_NODE(TGreatNode)
ZQ_COMPARISON_NODE(TLessNode)
ZQ_COMPARISON_NODE(TLessEqNode)
ZQ_COMPARISON_NODE(TGreatEqNode)
ZQ_COMPARISON_NODE(TNonEqNode)
ZQ_COMPARISON_NODE(TEqNode)
ZQ_ARITHMETIC_NODE(TPlusNode)
ZQ_OPERATOR_NODE(TStrCatNode)
ZQ_ARITHMETIC_NODE(TMinusNode)
ZQ_OPERATOR_NODE(TOrNode)
ZQ_OPERATOR_NODE(TXorNode)
ZQ_ARITHMETIC_NODE(TMulNode)
ZQ_OPERATOR_NODE(TDivFloatNode)
ZQ_OPERATOR_NODE(TDivIntNode)
ZQ_OPERATOR_NODE(TModNode)
ZQ_OPERATOR_NODE(TAndNode)
ZQ_OPERATOR_NODE(TShlNode)
ZQ_OPERATOR_NODE(TShrNode)
ZQ_OPERATOR_NODE(TLeftBracketNode)
ZQ_OPERATOR_NODE(TRightBracketNode)
ZQ_OPERATOR_NODE(TNotNode)
ZQ_OPERATOR_NODE(TUnMinusNode)
ZQ_OPERATOR_NODE(TInNode)
ZQ_OPERATOR_NODE(TIsNode)
#undef ZQ_OPERATOR_NODE
#undef ZQ_ARITHMETIC_NODE
#undef ZQ_COMPARISON_NODE

class TzqExpression final : public TzqCustomExpression {
  KBO_CLASS(TzqExpression, TzqCustomExpression)
 public:
  // Operators nest this deep at most through their right operands and
  // brackets, which typing and evaluation follow by recursion; chains down
  // the left side (a + b + c ...) run in loops and may be as long as memory
  // allows. Deeper trees fail to finalize with "Nesting too deep".
  static constexpr int MaxNesting = 2000;

  explicit TzqExpression(TzqScript* script);
  ~TzqExpression() override;

  // Each takes over its argument and hangs it below CurNode.
  void AddConst(const Variant& value);
  void AddDesignator(TzqDesignator* designator);
  void AddSet(TzqSetExpression* setExpression);
  // An operator by its text ("+", "div", "(", "unminus" ... any case);
  // raises for a text that names none and for a ")" without its "(".
  void AddOperator(const QString& text);
  // Drops the placeholder root and types the tree: the position of the first
  // operator whose operands do not fit, else empty.
  QString Finalize();
  // A one-operand expression's operand (a designator's variable), else null.
  TzqCustomVariable* SingleItem() const;
  // For Dest := Dest op E (or E op Dest for + and * on a number): reduces the
  // expression to E and returns "+", "-", "*", "/" or "&"; " " when it cannot.
  QString Optimize(TzqCustomVariable* dest);

  // Inline: a call's argument is evaluated within the call's own path.
  Variant GetValue() override {
    if (int64_t r; DirectInteger(r)) return zqIntResult(r);
    if (FFlatRoot) return FFlatRoot->ApplyTo(FFlatLeft->GetValue());
    return FRoot->GetValue();
  }
  // The sum, difference or product of two integers read in place, as the
  // operator's node combines them (the value is then zqIntResult of R):
  // false when the expression is none, or its operands are not such
  // integers, or the result overflows.
  bool DirectInteger(int64_t& r) const {
    if (FArithmetic == opNone) return false;
    int64_t a, b;
    if (!DirectOperands(a, b)) return false;
    return !(FArithmetic == opPlus    ? zqAddOverflows(a, b, &r)
             : FArithmetic == opMinus ? zqSubOverflows(a, b, &r)
                                      : zqMulOverflows(a, b, &r));
  }
  // The value as a condition (a Boolean, else converted as AsBoolean does).
  // A comparison of two values read in place (a loop's i <= n) compares
  // two integers without a call.
  bool IsTrue() {
    if (int64_t a, b; FCompare != opNone && DirectOperands(a, b)) return Compare(a, b);
    return FRoot->IsTrue();
  }
  // Writes through the one designator; ignored when read-only.
  void SetValue(const Variant& value) override;

  TzqExpressionNode* Root() const { return FRoot; }
  TzqExpressionNode* CurNode() const { return FCurNode; }
  TzqScript* const Script;
  QString SourceText;  // what a macro function receives for this argument

 private:
  void AddNode(TzqExpressionNode* node);
  // Types the subtree; Nesting counts the right operands above it.
  TzqTypeDesc TypeOf(TzqExpressionNode* node, QString& misfit, int nesting);
  // One operator's type from its operands' types.
  TzqTypeDesc TypeOf(TzqOperatorNode* op, const TzqTypeDesc& t1, const TzqTypeDesc& t2, QString& misfit);
  // Replaces the root by one of its operands, freeing the rest.
  void ReduceTo(TzqExpressionNode* operand);
  // Sets FCompare (or FArithmetic) and its operands when the root compares
  // (or adds, subtracts or multiplies) two values read in place.
  void FindComparison();
  // Which outcomes of comparing two integers (less, equal, greater: bits
  // 0, 1, 2) make the comparison FCompare true, so that it is answered
  // without a branch per operator.
  static uint8_t OutcomesOf(TzqOperatorType op);
  bool Compare(int64_t a, int64_t b) const {
    if (a < b) return FCompareOutcomes & 1;
    return (FCompareOutcomes >> (a == b ? 1 : 2)) & 1;
  }
  // The two operands of FCompare or FArithmetic as integers read in place;
  // false when either holds no integer or is read through a hook.
  bool DirectOperands(int64_t& a, int64_t& b) const {
    const Variant* l = zqDirectValue(*FCompareLeft);
    if (!l || !zqIsWideInteger(*l)) return false;
    a = VA::Int(*l);
    if (FIntegerRight) {
      b = FRightInteger;
      return true;
    }
    const Variant* r = zqDirectValue(*FCompareRight);
    if (!r || !zqIsWideInteger(*r)) return false;
    b = VA::Int(*r);
    return true;
  }

  TzqExpressionNode* FRoot;
  TzqExpressionNode* FCurNode;
  // Either is set only with both operands' items.
  TzqOperatorType FCompare = opNone;
  TzqOperatorType FArithmetic = opNone;
  uint8_t FCompareOutcomes = 0;
  TzqCustomVariable* FCompareLeft = nullptr;
  TzqCustomVariable* FCompareRight = nullptr;
  // The right operand is an integer constant (the 1 of n - 1): its value,
  // read without its item.
  bool FIntegerRight = false;
  int64_t FRightInteger = 0;
  // The root when it is an operator whose left operand is none (a call
  // plus a call), so that evaluating it skips the walk.
  TzqOperatorNode* FFlatRoot = nullptr;
  // What its left operand reads: a designator's item, else the operand.
  TzqCustomVariable* FFlatLeft = nullptr;
};
