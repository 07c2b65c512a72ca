// Class registrations: how host classes become visible to scripts.
#pragma once

#include "platform/kernel/kboReflection.h"
#include "script/core/zq_iitems.h"

class TzqScript;

// A host class under its name, with the name of its registered ancestor.
class TzqClassVariable : public TzqCustomVariable {
  KBO_CLASS(TzqClassVariable, TzqCustomVariable)
 public:
  TzqClassVariable(const kbo::ClassInfo& classRef, const QString& ancestor);

  const kbo::ClassInfo* const ClassRef;
  const QString Ancestor;
  TzqScript* Script = nullptr;
};
