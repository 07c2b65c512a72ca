// TObject, TPersistent and TComponent for scripts, with the rule of what a
// script may free.
#include "platform/kernel/kboCollections.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/core/zq_iinterpreter.h"
#include "script/xml/zq_xml.h"

namespace zq_iclassesrtti {

TzqReleaseCheck zqReleaseCheck = nullptr;
TzqReloadCheck zqReloadCheck = nullptr;

TObject& SelfObject(TObject* instance) {
  if (!instance) throw EzqObjectError(QStringLiteral("Access to a member of nil"));
  return *instance;
}

TObject& RequiredArg(TzqMethodHelper* caller, int index, const kbo::ClassInfo& cls) {
  TObject* obj = zqVariantToObject(caller->ParamValue(index), cls);
  if (!obj) throw EzqObjectError(QStringLiteral("A %1 is needed, not nil").arg(cls.Name()));
  return *obj;
}

bool CalledUnattended(TzqMethodHelper* caller) {
  return caller && caller->Script && caller->Script->IsUnattended();
}

bool LeavesItsHolder(TObject& obj) {
  if (auto* c = kbo::As<TComponent>(&obj)) return c->Owner() != nullptr;
  if (auto* item = kbo::As<TCollectionItem>(&obj)) return item->Collection() != nullptr;
  if (auto* item = kbo::As<TzqXMLItem>(&obj)) return item->Parent() != nullptr;
  return false;
}

namespace {

// Whether Obj is the script, one of its scopes, or owns one of them.
bool HoldsScript(const TObject& obj, const TzqScript* script) {
  for (const TzqScript* s = script; s; s = s->Parent())
    for (const TComponent* c = s; c; c = c->Owner())
      if (c == &obj) return true;
  return false;
}

// Free from a script, whatever the class the call was made through (an
// object's own, or TObject's by a cast): the host's say first, then only
// what the script created, or what leaves its holder or the host's tree
// when freed; never the running script or what owns it.
void FreeFromScript(TObject* instance, const TzqScript* script) {
  if (!instance) return;
  TObject& obj = *instance;
  const bool inHostTree = zqReleaseCheck && zqReleaseCheck(obj, "freed");
  if (!inHostTree && !zqIsScriptCreated(&obj) && !LeavesItsHolder(obj))
    throw EzqObjectError(
        QStringLiteral("The %1 belongs to the program: a script cannot free it").arg(obj.ClassName()));
  if (HoldsScript(obj, script))
    throw EzqObjectError(
        QStringLiteral("The %1 runs the script: a script cannot free it").arg(obj.ClassName()));
  TObject::Free(&obj);
}

}  // namespace

Variant CallObject(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  // The engine built the object of the class written before the call.
  // Strings of their own: most names differ from them in size alone.
  if (name == QStringLiteral("CREATE")) return zqObjectToVariant(instance);
  if (name == QStringLiteral("FREE")) FreeFromScript(instance, ScriptOf(caller));
  if (name == QStringLiteral("CLASSNAME")) return Variant(SelfObject(instance).ClassName());
  return 0;
}

Variant CallPersistent(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name == u"ASSIGN") {
    // A component takes the other's state by reading it anew.
    if (zqReloadCheck) zqReloadCheck(Self<TPersistent>(instance), "reloaded");
    Self<TPersistent>(instance).Assign(ObjectArg<TPersistent>(caller, 0));
  }
  return 0;
}

Variant CallComponent(TObject* instance, const QString& name, TzqMethodHelper*) {
  // The engine built it with its owner, through the class's own constructor.
  if (name == u"CREATE") return zqObjectToVariant(instance);
  return 0;
}

Variant GetComponent(TObject* instance, const QString& name) {
  if (name == u"OWNER") return zqObjectToVariant(Self<TComponent>(instance).Owner());
  return 0;
}

}  // namespace zq_iclassesrtti
