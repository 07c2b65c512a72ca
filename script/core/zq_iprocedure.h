// A procedure or function declared in a script: its parameters, a local
// scope of its own (parameters, locals, "Result") and a body, the local
// scope's root statement. Reading its value runs it.
#pragma once

#include "script/core/zq_iitems.h"

class TzqScript;

class TzqProcVariable : public TzqCustomVariable {
  KBO_CLASS(TzqProcVariable, TzqCustomVariable)
 public:
  // The local scope's parent is the declaring script; a function gets its
  // "Result" variable (RefItem) there.
  TzqProcVariable(const QString& name, TzqVarType typ, const QString& typeName, TzqScript* parent,
                  bool isFunc = true);
  ~TzqProcVariable() override;

  // Runs the body: a function's Result, Null for a procedure.
  Variant GetValue() override;

  const bool IsFunc;
  bool Executing = false;  // while the body runs, recursive calls included
  TzqScript* LocalScript() const { return FLocalScript; }

 private:
  TzqScript* FLocalScript;
};
