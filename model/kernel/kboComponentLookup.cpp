// Component lookups by name for references in files.
#include "model/kernel/kboComponent.h"
#include "model/util/kboUtils.h"

namespace {
bool IsReport(TComponent* c) {
  auto* component = kbo::As<TkboComponent>(c);
  return component && component->AsReport();
}
}  // namespace

TComponent* kboFindComponent(TComponent* owner, const QString& name) {
  if (!owner || name.isEmpty() || name.contains(u'.')) return nullptr;
  if (TComponent* c = owner->FindComponent(name)) return c;
  // The owner's own components come first; only a report falls back to its siblings, so a name
  // found inside the report hides the same name beside it.
  if (IsReport(owner) && owner->Owner()) return owner->Owner()->FindComponent(name);
  return nullptr;
}

QString kboGetFullName(TComponent* root, TComponent* component) {
  if (!component) return QString();
  TComponent* owner = component->Owner();
  // These are the places kboFindComponent searches from root, plus ownerless components; anything
  // owned elsewhere gets an empty name.
  if (!owner || owner == root || (IsReport(root) && root->Owner() == owner)) return component->Name();
  return QString();
}
