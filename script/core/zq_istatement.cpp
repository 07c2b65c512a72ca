#include "script/core/zq_istatement.h"

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"

KBO_CLASS_INFO(TzqStatement, c) {}

TzqStatement::TzqStatement(TzqScript* program, const QString& unitName, const QString& sourcePos)
    : Program(program), UnitName(unitName), SourcePos(sourcePos) {}

// Not inlined: the compiler would otherwise inline the walk into itself,
// guessing that a child is a block, and pay for it on every call.
[[gnu::noinline]] TzqFlow TzqStatement::Execute() {
  // By index into the list as it stands, without a bounds check per step.
  TzqScript* const program = Program;
  const std::vector<TObject*>& statements = ItemVector();
  for (size_t i = 0; i < statements.size(); ++i) {
    if (program->Stopped()) break;
    if (const TzqFlow flow = static_cast<TzqStatement*>(statements[i])->Execute(); flow != TzqFlow::Next)
      return flow;
  }
  return TzqFlow::Next;
}

TzqStatement::LoopScope::~LoopScope() { FProgram->BreakCalled = false; }
