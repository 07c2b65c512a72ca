// A procedure or function declared in a script: its parameters, a local
// scope of its own (parameters, locals, "Result") and a body, the local
// scope's root statement. Reading its value runs it.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "script/core/zq_iitems.h"

class TzqScript;
class TzqStringVariable;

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

  // While a recursive call runs, the values the running call keeps in the
  // local scope (locals, parameters, Result) are put aside: SaveLocals
  // returns the depth that RestoreLocals brings them back from, innermost
  // first.
  size_t SaveLocals();
  void RestoreLocals(size_t depth);

 private:
  struct Local {
    TzqCustomVariable* Item = nullptr;
    TzqStringVariable* Text = nullptr;  // the same item when it keeps its value as text
  };
  struct SavedValue {
    Local Of;
    Variant Value;
    QByteArray Str;
  };
  // The variables and parameters of the local scope, found again when its
  // items change.
  const std::vector<Local>& Locals();
  const std::vector<Local>& FindLocals();  // Locals worked out afresh

  TzqScript* FLocalScript;
  std::vector<Local> FLocals;
  uint64_t FLocalsVersion = ~uint64_t(0);
  // The values put aside, one frame per depth, innermost call last; kept
  // allocated between calls.
  std::vector<std::vector<SavedValue>> FSaved;
  size_t FSavedDepth = 0;
};
