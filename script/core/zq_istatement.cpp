#include "script/core/zq_istatement.h"

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"

KBO_CLASS_INFO(TzqStatement, c) {}

TzqStatement::TzqStatement(TzqScript* program, const QString& unitName, const QString& sourcePos)
    : Program(program), UnitName(unitName), SourcePos(sourcePos) {}

void TzqStatement::Execute() {
  for (int i = 0; i < Count(); ++i) {
    if (Program->Stopped()) break;
    Statements(i)->Execute();
    if (Program->BreakCalled || Program->ContinueCalled || Program->ExitCalled) break;
  }
}

TzqStatement::LoopScope::~LoopScope() { FProgram->BreakCalled = false; }
