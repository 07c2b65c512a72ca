// The statement kinds of a compiled script. Each runs the line hook and the
// stop check once per execution, and a loop again before each further
// iteration, except the block, break, continue, the case selector and with;
// break, continue and exit travel as the statements' results, and are shown
// to the host in the flags of the statement's Program as well.
#pragma once

#include <QByteArray>
#include <QString>

#include "script/core/zq_istatement.h"
#include "script/core/zq_ivalues.h"

class TzqCustomVariable;
class TzqDesignator;
class TzqExpression;
class TzqSetExpression;

// Target := Source (Optimize picks the direct variable and operand).
class TzqAssignmentStmt : public TzqStatement {
  KBO_CLASS(TzqAssignmentStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  ~TzqAssignmentStmt() override;
  TzqFlow Execute() override;
  void Optimize();

  TzqDesignator* Designator = nullptr;  // owned
  TzqExpression* Expression = nullptr;  // owned
  TzqCustomVariable* Target = nullptr;
  TzqCustomVariable* Source = nullptr;

 protected:
  // The line hook and the stop check, then Optimize when it has not run.
  bool Begin() {
    if (!Enter()) return false;
    if (!Source) Optimize();  // which sets Target too
    return true;
  }
  // Target := Target op Source in place for two integers read in place:
  // false, changing nothing, when the general path must run.
  template <bool (*Overflows)(int64_t, int64_t, int64_t*)>
  bool UpdateInteger();
  // The value to store; the compound kinds read the source, then the target.
  virtual Variant NewValue();
  // The general path: NewValue through the target's SetValue.
  virtual void Store();
  // Stores Value through the target's SetValue, an integer in place.
  void StoreValue(const Variant& value);

  // How a compound assignment grows a target's own text in place: Takes
  // says whether the source's value is appended, Bytes gives its bytes;
  // Join is the result of the general path.
  struct TzqAppend {
    Variant (*Join)(const Variant&, const Variant&);
    bool (*Takes)(const Variant&);
    QByteArray (*Bytes)(const Variant&);
  };
  // Evaluates the source, then appends it to a target holding a text of
  // its own (linear in a loop while the variable holds the only reference),
  // or stores Join of the two; the general Store for any other target.
  void StoreAppended(const TzqAppend& append);

  // The integer kinds the target stores in place (set by Optimize).
  TzqIntegerStore FStore = TzqIntegerStore::None;
};

// Target := Target + Source in place, and the other three.
class TzqAssignPlusStmt : public TzqAssignmentStmt {
  KBO_CLASS(TzqAssignPlusStmt, TzqAssignmentStmt)
 public:
  using TzqAssignmentStmt::TzqAssignmentStmt;
  TzqFlow Execute() override;

 protected:
  // A text joined to a text variable grows it in place.
  void Store() override;
  Variant NewValue() override;
};
class TzqAssignMinusStmt : public TzqAssignmentStmt {
  KBO_CLASS(TzqAssignMinusStmt, TzqAssignmentStmt)
 public:
  using TzqAssignmentStmt::TzqAssignmentStmt;
  TzqFlow Execute() override;

 protected:
  Variant NewValue() override;
};
class TzqAssignMulStmt : public TzqAssignmentStmt {
  KBO_CLASS(TzqAssignMulStmt, TzqAssignmentStmt)
 public:
  using TzqAssignmentStmt::TzqAssignmentStmt;
  TzqFlow Execute() override;

 protected:
  Variant NewValue() override;
};
// A quotient is no integer: always the general path.
class TzqAssignDivStmt : public TzqAssignmentStmt {
  KBO_CLASS(TzqAssignDivStmt, TzqAssignmentStmt)
 public:
  using TzqAssignmentStmt::TzqAssignmentStmt;
  TzqFlow Execute() override;

 protected:
  Variant NewValue() override;
};

// Target := Target & Source, BasicScript's join: a text target grows in
// place by the source as text.
class TzqAssignJoinStmt : public TzqAssignmentStmt {
  KBO_CLASS(TzqAssignJoinStmt, TzqAssignmentStmt)
 public:
  using TzqAssignmentStmt::TzqAssignmentStmt;
  TzqFlow Execute() override;

 protected:
  void Store() override;
  Variant NewValue() override;
};

// A call for its effect; AssignOperator "+" or "-" increments or decrements.
// Final, so that a loop whose step it is calls it directly.
class TzqCallStmt final : public TzqStatement {
  KBO_CLASS(TzqCallStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  ~TzqCallStmt() override;
  TzqFlow Execute() override {
    if (!Enter()) return TzqFlow::Next;
    if (!FPrepared) Prepare();
    // A counter in a plain variable steps in place while it stays an integer.
    if (!FStep || !zqUpdateInteger<zqAddOverflows>(FCounter, FStore, FStep)) Call();
    return TzqFlow::Next;
  }

  TzqDesignator* Designator = nullptr;  // owned
  QString AssignOperator;

 private:
  // Worked out from the two fields above at the first run.
  void Prepare();
  // The call, or the increment or decrement through the designator.
  void Call();
  bool FPrepared = false;
  int FStep = 0;                                   // +1 or -1 for an increment or decrement
  TzqCustomVariable* FCounter = nullptr;           // the plain variable stepped, if it is one
  TzqIntegerStore FStore = TzqIntegerStore::None;  // what the counter stores in place
};

// The children are the then-branch.
class TzqIfStmt : public TzqStatement {
  KBO_CLASS(TzqIfStmt, TzqStatement)
 public:
  TzqIfStmt(TzqScript* program, const QString& unitName, const QString& sourcePos);
  ~TzqIfStmt() override;
  TzqFlow Execute() override;

  TzqExpression* Condition = nullptr;  // owned
  TzqStatement* const ElseStmt;        // owned
};

// A branch of a case statement, chosen by its set; runs as a block.
class TzqCaseSelector : public TzqStatement {
  KBO_CLASS(TzqCaseSelector, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  ~TzqCaseSelector() override;
  bool Contains(const Variant& value);

  TzqSetExpression* SetExpression = nullptr;  // owned
};

// The children are the selectors; the first that holds the value runs.
class TzqCaseStmt : public TzqStatement {
  KBO_CLASS(TzqCaseStmt, TzqStatement)
 public:
  TzqCaseStmt(TzqScript* program, const QString& unitName, const QString& sourcePos);
  ~TzqCaseStmt() override;
  TzqFlow Execute() override;

  TzqExpression* Condition = nullptr;  // owned
  TzqStatement* const ElseStmt;        // owned
};

// The body runs at least once; the loop ends when the condition equals
// not InverseCondition (repeat-until, or do-while when inverse).
class TzqRepeatStmt : public TzqStatement {
  KBO_CLASS(TzqRepeatStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  ~TzqRepeatStmt() override;
  TzqFlow Execute() override;

  TzqExpression* Condition = nullptr;  // owned
  bool InverseCondition = false;
};

class TzqWhileStmt : public TzqStatement {
  KBO_CLASS(TzqWhileStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  ~TzqWhileStmt() override;
  TzqFlow Execute() override;

  TzqExpression* Condition = nullptr;  // owned
};

// The counting loop: 32-bit bounds computed once, each value stored
// straight into the variable.
class TzqForStmt : public TzqStatement {
  KBO_CLASS(TzqForStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  ~TzqForStmt() override;
  TzqFlow Execute() override;

  TzqExpression* BeginValue = nullptr;  // owned
  bool Down = false;
  TzqExpression* EndValue = nullptr;  // owned
  TzqCustomVariable* Variable = nullptr;
};

// The BasicScript loop: Variant bounds and step, the direction from the
// step's sign; a step of 0 loops until break, exit or a stop.
class TzqVbForStmt : public TzqStatement {
  KBO_CLASS(TzqVbForStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  ~TzqVbForStmt() override;
  TzqFlow Execute() override;

  TzqExpression* BeginValue = nullptr;  // owned
  TzqExpression* EndValue = nullptr;    // owned
  TzqExpression* Step = nullptr;        // owned; none means 1
  TzqCustomVariable* Variable = nullptr;
};

// for (First; Expression; Second) of C++Script and JScript.
class TzqCppForStmt : public TzqStatement {
  KBO_CLASS(TzqCppForStmt, TzqStatement)
 public:
  TzqCppForStmt(TzqScript* program, const QString& unitName, const QString& sourcePos);
  ~TzqCppForStmt() override;
  TzqFlow Execute() override;

  TzqStatement* const FirstStmt;        // owned
  TzqExpression* Expression = nullptr;  // owned; none loops until break
  TzqStatement* const SecondStmt;       // owned

 private:
  // SecondStmt's one statement when it is a call or step (i++), else null.
  TzqCallStmt* StepStmt() const;
};

// try ... except (IsExcept) or try ... finally; the children are the
// protected block, ExceptStmt the handler or the finally block.
class TzqTryStmt : public TzqStatement {
  KBO_CLASS(TzqTryStmt, TzqStatement)
 public:
  TzqTryStmt(TzqScript* program, const QString& unitName, const QString& sourcePos);
  ~TzqTryStmt() override;
  TzqFlow Execute() override;

  bool IsExcept = false;
  TzqStatement* const ExceptStmt;  // owned
};

class TzqBreakStmt : public TzqStatement {
  KBO_CLASS(TzqBreakStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  TzqFlow Execute() override;
};

class TzqContinueStmt : public TzqStatement {
  KBO_CLASS(TzqContinueStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  TzqFlow Execute() override;
};

// Leaves the procedure; a return's assignment of its value, when it has
// one, is its child and runs first.
class TzqExitStmt : public TzqStatement {
  KBO_CLASS(TzqExitStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  TzqFlow Execute() override;
};

// Fills the hidden with-variable; the body follows as ordinary statements.
class TzqWithStmt : public TzqStatement {
  KBO_CLASS(TzqWithStmt, TzqStatement)
 public:
  using TzqStatement::TzqStatement;
  ~TzqWithStmt() override;
  TzqFlow Execute() override;

  TzqDesignator* Designator = nullptr;  // owned
  TzqCustomVariable* Variable = nullptr;
};
