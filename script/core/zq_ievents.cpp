/*
 * Ties a host object's event to a script procedure. Assigning the event looks the procedure up by
 * name, builds an adapter around it and stores the adapter's callable in the host's property. When
 * the event fires, the arguments are copied into the procedure's parameters and the procedure
 * runs.
 */
#include "script/core/zq_ievents.h"

#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboHold.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iconst.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_iobjects.h"
#include "script/core/zq_iprocedure.h"

KBO_CLASS_INFO(TzqCustomEvent, c) {}
KBO_CLASS_INFO(TzqEventHelper, c) {}

TzqCustomEvent::TzqCustomEvent(TObject* sender, TzqProcVariable* handler)
    : Sender(sender), FHandler(zqObjectToVariant(handler)) {}

Variant TzqCustomEvent::Handle() { return zqObjectToVariant(this); }

TzqCustomEvent* TzqCustomEvent::Find(const Variant& handle) {
  return kbo::As<TzqCustomEvent>(zqFindObject(handle));
}

TzqProcVariable* TzqCustomEvent::Handler() const { return kbo::As<TzqProcVariable>(zqFindObject(FHandler)); }

void TzqCustomEvent::CallHandler(const std::vector<Variant>& args) {
  TzqProcVariable* proc = Handler();
  if (!proc || proc->Executing) return;
  // The host goes on with its object, and the adapter with itself, once the
  // handler returns, whatever it freed.
  const kbo::Hold<TObject> sender(Sender);
  const kbo::Hold<TzqCustomEvent> self(this);
  // Only the parameters both sides have: extra ones keep their values.
  for (int i = 0; i < proc->Count() && i < int(args.size()); ++i) proc->Params(i)->Value = args[size_t(i)];
  // Reading the procedure's value is what runs it; the result is dropped.
  proc->GetValue();
}

TzqEventHelper::TzqEventHelper(const QString& name, TzqEventFactory eventClass)
    : TzqCustomHelper(name, fvtString, QString()), EventClass(eventClass) {}

// The value is the procedure's name. The text "0" leaves the callable empty, and that empty
// callable is what the property then gets.
void TzqEventHelper::SetValue(const Variant& value) {
  TObject* obj = Instance(ClassRef);
  if (!obj) throw EzqObjectError(QStringLiteral("Event %1 set without an object").arg(Name));
  const kbo::PropInfo* prop = obj->ClassType().FindProperty(Name);
  if (!prop || !prop->SetEvent)
    throw EPropertyError(QStringLiteral("%1 has no event %2 a script can set").arg(obj->ClassName(), Name));
  const QString procName = value.AsString();
  std::any method;
  if (procName != QLatin1String("0")) {
    // Without a Script the lookup gives null and the next line throws, so Script is set wherever
    // it is used below.
    auto* proc = Script ? kbo::As<TzqProcVariable>(Script->Find(procName)) : nullptr;
    if (!proc) throw Exception(zqScriptMessages().SEventError);
    TzqCustomEvent* adapter = EventClass(obj, proc);
    // The script's item list owns the adapter from here on and frees it with the other items.
    Script->AddItem(QString(), adapter);
    method = adapter->GetMethod();
  }
  prop->SetEvent(obj, method);
}

void TzqClassVariable::AddEvent(const QString& name, TzqEventFactory eventClass) {
  auto* helper = kbo::Create<TzqEventHelper>(name, eventClass);
  helper->ClassRef = ClassRef;
  FMembers.Add(helper);
}
