// Component lookups by name for references in files.
#include "model/report/kboReport.h"
#include "model/util/kboUtils.h"

TComponent* kboFindComponent(TComponent* owner, const QString& name) {
  if (!owner || name.isEmpty() || name.contains(u'.')) return nullptr;
  if (TComponent* c = owner->FindComponent(name)) return c;
  if (kbo::As<TkboReport>(owner) && owner->Owner()) return owner->Owner()->FindComponent(name);
  return nullptr;
}

QString kboGetFullName(TComponent* root, TComponent* component) {
  if (!component) return QString();
  TComponent* owner = component->Owner();
  if (!owner || owner == root || (kbo::As<TkboReport>(root) && root->Owner() == owner))
    return component->Name();
  return QString();
}
