// The statements of a compiled script. The base is a block: its children are
// the statements it runs in order.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iitems.h"
#include "script/core/zq_iobjects.h"

// What a statement leaves to the statements around it: to go on, or a jump
// they pass on until a loop (or the run) takes it. A jump travels as the
// result, so that a block tests one value per statement and a return leaves
// every level at once. Ordered by strength: of two jumps pending at the end
// of a finally block, the greater goes on.
enum class TzqFlow : uint8_t { Next, Continue, Break, Exit };

class TzqStatement : public TzqItemList {
  KBO_CLASS(TzqStatement, TzqItemList)
 public:
  TzqStatement(TzqScript* program, const QString& unitName, const QString& sourcePos);

  // Runs the children in order: a stop request ends the block before the
  // next one (unless a finally block cleans up), a break, continue or exit
  // after the one that made it, which the block passes on.
  virtual TzqFlow Execute();
  // Execute of a plain block for a loop's body or step: one statement (the
  // common case) is called without the walk.
  TzqFlow ExecuteBlock() { return ExecuteBlock(Single()); }
  // The same with Single() worked out beforehand, once per loop.
  TzqFlow ExecuteBlock(TzqStatement* single) {
    if (!single) return TzqStatement::Execute();
    return Program->Stopped() ? TzqFlow::Next : single->Execute();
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
  // After a loop body that ended with Flow: false when the loop is to be
  // left (break, exit or a stop request); otherwise a continue is spent and
  // the next iteration passes the line hook, so that even a loop with an
  // empty body can be stopped.
  bool LoopEnd(TzqFlow flow) {
    if (flow >= TzqFlow::Break || Program->Terminated) return false;
    Program->ContinueCalled = false;
    return EnterLoop();
  }
  // What a loop left by LoopEnd passes on: an exit, else nothing.
  static TzqFlow LoopLeft(TzqFlow flow) { return flow == TzqFlow::Exit ? TzqFlow::Exit : TzqFlow::Next; }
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
  const TzqScriptCode scriptCode;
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
