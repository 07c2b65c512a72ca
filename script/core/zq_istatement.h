// The statements of a compiled script. The base is a block: its children are
// the statements it runs in order.
#pragma once

#include <QString>
#include <vector>

#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iitems.h"

class TzqStatement : public TzqItemList {
  KBO_CLASS(TzqStatement, TzqItemList)
 public:
  TzqStatement(TzqScript* program, const QString& unitName, const QString& sourcePos);

  // Runs the children in order: a stop request ends the block before the
  // next one (unless a finally block cleans up), a break, continue or exit
  // after the one that set it.
  virtual void Execute();
  // Execute of a plain block for a loop's body or step: one statement (the
  // common case) is called without the walk.
  void ExecuteBlock() { ExecuteBlock(Single()); }
  // The same with Single() worked out beforehand, once per loop.
  void ExecuteBlock(TzqStatement* single) {
    if (!single)
      TzqStatement::Execute();
    else if (!Program->Stopped())
      single->Execute();
  }
  // The one statement of a block of one, else null.
  TzqStatement* Single() const {
    const std::vector<TObject*>& statements = ItemVector();
    return statements.size() == 1 ? static_cast<TzqStatement*>(statements[0]) : nullptr;
  }
  TzqStatement* Statements(int index) const { return static_cast<TzqStatement*>(Items(index)); }

  TzqScript* const Program;  // the script whose flags the statement obeys
  const QString UnitName;    // empty for the main text
  const QString SourcePos;   // "line:column"

 protected:
  // The line hook, then the stop check: false when the statement must do
  // nothing more.
  bool Enter() {
    Program->RunLine(UnitName, SourcePos);
    return !Program->Stopped();
  }
  // The same for a loop, which starts no iteration after a stop request,
  // not even in a finally block.
  bool EnterLoop() {
    Program->RunLine(UnitName, SourcePos);
    return !Program->Terminated;
  }
  // After a loop body: false when the loop is to be left (break, exit or a
  // stop request); otherwise a continue is spent and the next iteration
  // passes the line hook, so that even a loop with an empty body can be
  // stopped.
  bool LoopEnd() {
    if (Program->BreakCalled || Program->ExitCalled || Program->Terminated) return false;
    Program->ContinueCalled = false;
    return EnterLoop();
  }
  // A loop leaves BreakCalled clear however it ends.
  class LoopScope {
   public:
    explicit LoopScope(TzqScript* program) : FProgram(program) {}
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

   private:
    TzqScript* const FProgram;
  };
};

// A recursive run keeps the flags of the frames around it, and the thread's
// list of runs already holds its script; only an exit is its own.
inline void TzqScript::RunRootStatement(const TzqCustomVariable* called) {
  if (!IsRunning) {
    RunOutermost(called);
    return;
  }
  struct ExitEnds {
    TzqScript* S;
    ~ExitEnds() { S->ExitCalled = false; }
  } exitEnds{this};
  ExitCalled = false;
  RunBody(called);
}

inline void TzqScript::RunBody(const TzqCustomVariable* called) {
  zqWithMemoryErrors([&] {
    if (called) RunLine(called->SourceUnit, called->SourcePos);
    FRootStatement->ExecuteBlock();
  });
}
