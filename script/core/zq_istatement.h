// The statements of a compiled script. The base is a block: its children are
// the statements it runs in order.
#pragma once

#include <QString>

#include "script/core/zq_iitems.h"

class TzqScript;

class TzqStatement : public TzqItemList {
  KBO_CLASS(TzqStatement, TzqItemList)
 public:
  TzqStatement(TzqScript* program, const QString& unitName, const QString& sourcePos);

  // Runs the children in order: a stop request ends the block before the
  // next one, a break, continue or exit after the one that set it.
  virtual void Execute();
  TzqStatement* Statements(int index) const { return static_cast<TzqStatement*>(Items(index)); }

  TzqScript* const Program;  // the script whose flags the statement obeys
  const QString UnitName;    // empty for the main text
  const QString SourcePos;   // "line:column"
};
