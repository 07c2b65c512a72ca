#include "script/core/zq_iclasses.h"

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iinterpreter.h"
#include "script/tools/zq_itools.h"

KBO_CLASS_INFO(TzqClassVariable, c) {}

TzqClassVariable::TzqClassVariable(const kbo::ClassInfo& classRef, const QString& ancestor)
    : TzqCustomVariable(classRef.Name(), fvtClass, classRef.Name()),
      ClassRef(&classRef),
      Ancestor(ancestor) {}

TzqClassVariable* TzqScript::AddClass(const kbo::ClassInfo& classRef, const QString& ancestor) {
  if (Find(classRef.Name())) return nullptr;
  auto* registration = kbo::Create<TzqClassVariable>(classRef, ancestor);
  registration->Script = this;
  AddItem(registration->Name, registration);
  return registration;
}

TzqClassVariable* TzqScript::FindClass(const QString& name) const {
  return kbo::As<TzqClassVariable>(Find(name));
}

bool zqClassesCompatible(const QString& name1, const QString& name2, const TzqScript* script) {
  const TzqClassVariable* c1 = script ? script->FindClass(name1) : nullptr;
  const TzqClassVariable* c2 = script ? script->FindClass(name2) : nullptr;
  return c1 && c2 && c2->ClassRef->InheritsFrom(*c1->ClassRef);
}
