#include "platform/kernel/kboClasses.h"

#include <algorithm>
#include <utility>

#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboHold.h"
#include "platform/kernel/kboWeak.h"
#include "platform/values/kboVariant.h"

const kbo::ClassInfo& TObject::StaticClassInfo() {
  static const kbo::ClassInfo info(QStringLiteral("TObject"), nullptr,
                                   [](TComponent*) -> TObject* { return new TObject(); });
  return info;
}

void (*kboScriptObjectFreed)(TObject* obj) = nullptr;

TObject::~TObject() {
  if (FWeak) kbo::WeakLink::Forget(this);
  if (FHandedToScript && kboScriptObjectFreed) kboScriptObjectFreed(this);
}

void TObject::Free(TObject* obj) {
  // An object whose memory a hold keeps (kboHold.h) is freed already.
  if (!obj || obj->FFreed) return;
  obj->FFreed = true;
  // Weak references stop resolving as the free begins, before what it
  // runs can reach them; a free that fails does not bring them back.
  if (obj->FWeak) kbo::WeakLink::Forget(obj);
  try {
    obj->BeforeDestruction();
  } catch (...) {
    obj->FFreed = false;
    throw;
  }
  GiveBack(obj);
}

void TObject::FreeAfterFailure(TObject* obj) noexcept {
  try {
    Free(obj);
  } catch (...) {
    // Free left it whole; it goes without its BeforeDestruction.
    obj->FFreed = true;
    GiveBack(obj);
  }
}

void TObject::GiveBack(TObject* obj) {
  if (std::exchange(obj->FHandedToScript, false) && kboScriptObjectFreed) kboScriptObjectFreed(obj);
  if (obj->FHolds == 0)
    Destroy(obj);
  else
    obj->FMemoryWaits = true;
}

void TObject::Destroy(TObject* obj) noexcept {
  void* memory = dynamic_cast<void*>(obj);
  obj->~TObject();
  ::operator delete(memory);
}

void TObject::operator delete(TObject* obj, std::destroying_delete_t) { FreeAfterFailure(obj); }

KBO_CLASS_INFO(TPersistent, c) {}

void TPersistent::Assign(TPersistent* source) {
  if (!source) throw EConvertError(QStringLiteral("Cannot assign a nil to a %1.").arg(ClassName()));
  source->AssignTo(this);
}

bool TPersistent::AssignPublished(const TPersistent* source) {
  if (!source || !source->InheritsFrom(ClassType())) return false;
  for (const kbo::PropPtr& p : ClassType().Properties()) {
    switch (p->Kind) {
      case kbo::TypeKind::Float:
        if (p->SetFloat) p->SetFloat(this, p->GetFloat(source));
        break;
      case kbo::TypeKind::String:
        if (p->SetStr) p->SetStr(this, p->GetStr(source));
        break;
      case kbo::TypeKind::Variant:
        if (p->SetVar) p->SetVar(this, p->GetVar(source));
        break;
      case kbo::TypeKind::Class:
        if (p->SetObj) p->SetObj(this, p->GetObj(source));
        break;
      case kbo::TypeKind::Method:
        break;
      default:
        if (p->SetOrd) p->SetOrd(this, p->GetOrd(source));
    }
  }
  return true;
}

void TPersistent::AssignTo(TPersistent* dest) {
  throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2.")
                          .arg(ClassName(), dest ? dest->ClassName() : QStringLiteral("nil")));
}

namespace kbo {

QString AsciiUpper(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

bool AsciiSameText(const QString& a, const QString& b) { return AsciiNoCaseEqual(a, b); }

}  // namespace kbo

bool IsValidIdent(const QString& ident) {
  if (ident.isEmpty()) return false;
  for (qsizetype i = 0; i < ident.size(); ++i) {
    const char16_t ch = ident.at(i).unicode();
    const bool letter = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'_';
    if (!letter && !(i > 0 && ch >= u'0' && ch <= u'9')) return false;
  }
  return true;
}

KBO_CLASS_INFO(TComponent, c) {
  c.prop("Name", &TComponent::FName, &TComponent::SetName).stored(false);
  c.prop("Tag", &TComponent::FTag, &TComponent::SetTag).def(0);
}

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->Insert(this);
}

TComponent::~TComponent() {
  // A component deleted without Free still leaves its owner and its partners;
  // one whose free failed halfway, or that code its end ran made known to a
  // partner again, leaves them here. What it still owns goes, without the
  // end that fails now: a destructor cannot fail.
  try {
    Destroying();
    NotifyFreeNotifiers();
    while (TComponent* c = LastComponent()) {
      Remove(c);
      FreeAfterFailure(c);
    }
    if (FOwner) FOwner->RemoveComponent(this);
  } catch (...) {
  }
}

void TComponent::AfterConstruction() {
  if (FOwner) FOwner->Notification(this, opInsert);
}

void TComponent::BeforeDestruction() {
  // Each step may run code of the program's user (a form's OnDestroy runs a
  // script), which may fail: each can run again, so that the next free of
  // one whose free failed halfway takes up where it stopped.
  Destroying();
  NotifyFreeNotifiers();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  ForEachOwned([](TComponent* c) { c->Destroying(); });
}

void TComponent::NotifyFreeNotifiers() {
  // The link goes both ways: the partner forgets this one, and this one,
  // which code may still hold whole after its free, forgets the partner,
  // which would no longer tell it of its own end.
  while (!FFreeNotifies.empty()) {
    TComponent* other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = other->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    other->Notification(this, opRemove);
    Notification(other, opRemove);
  }
}

void TComponent::SetName(const QString& newName) {
  if (FName == newName) return;
  if (!newName.isEmpty() && !IsValidIdent(newName))
    throw EComponentError(QStringLiteral("\"%1\" is not a valid component name").arg(newName));
  if (FOwner)
    FOwner->ValidateRename(this, FName, newName);
  else
    ValidateRename(nullptr, FName, newName);
  ChangeName(newName);
}

void TComponent::ChangeName(const QString& newName) {
  if (FOwner) {
    if (!FName.isEmpty()) FOwner->FNameIndex.Remove(FName, this);
    if (!newName.isEmpty()) FOwner->FNameIndex.Add(newName, this);
  }
  FName = newName;
}

void TComponent::ValidateRename(TComponent* component, const QString& curName, const QString& newName) {
  if (component && !kbo::AsciiSameText(curName, newName) && component->FOwner == this &&
      FindComponent(newName))
    throw EComponentError(
        QStringLiteral("Duplicate name: A component named \"%1\" already exists").arg(newName));
}

int TComponent::ComponentCount() const {
  Compact();
  return int(FComponents.size());
}

TComponent* TComponent::Components(int index) const {
  Compact();
  if (index < 0 || index >= int(FComponents.size()))
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
  return FComponents[size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  FOwner->Compact();
  return int(FIndexInOwner);
}

void TComponent::Compact() const {
  if (FHoles == 0) return;
  size_t j = 0;
  for (TComponent* c : FComponents)
    if (c) {
      c->FIndexInOwner = j;
      FComponents[j++] = c;
    }
  FComponents.resize(j);
  FHoles = 0;
}

TComponent* TComponent::FindComponent(const QString& name) const {
  if (name.isEmpty()) return nullptr;
  TComponent* found = nullptr;
  int count = 0;
  FNameIndex.ForEach(name, [&](TComponent* c) {
    found = c;
    ++count;
  });
  if (count < 2) return found;
  // Several components with one name (possible only through ChangeName): the
  // first in the list wins.
  Compact();
  for (TComponent* c : FComponents)
    if (c && kbo::AsciiNoCaseEqual(c->FName, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  if (component->FOwner == this) return;
  ValidateRename(component, QString(), component->FName);
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  ValidateRename(component, component->FName, QString());
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  component->FIndexInOwner = FComponents.size();
  FComponents.push_back(component);
  component->FOwner = this;
  if (!component->FName.isEmpty()) FNameIndex.Add(component->FName, component);
}

void TComponent::Remove(TComponent* component) {
  const size_t i = component->FIndexInOwner;
  if (component->FOwner != this || i >= FComponents.size() || FComponents[i] != component) return;
  if (i + 1 == FComponents.size()) {
    FComponents.pop_back();
  } else {
    FComponents[i] = nullptr;
    ++FHoles;
  }
  if (FHoles > 64 && FHoles * 2 > FComponents.size()) Compact();
  if (!component->FName.isEmpty()) FNameIndex.Remove(component->FName, component);
  component->FOwner = nullptr;
}

TComponent* TComponent::LastComponent() {
  // Holes are left by components freed by one freed before them.
  while (!FComponents.empty() && !FComponents.back()) {
    FComponents.pop_back();
    --FHoles;
  }
  return FComponents.empty() ? nullptr : FComponents.back();
}

void TComponent::DestroyComponents() {
  while (TComponent* c = LastComponent()) {
    Remove(c);
    try {
      Free(c);
    } catch (...) {
      // Kept, so that the next free of this one tries it again.
      if (!c->FOwner) Insert(c);
      throw;
    }
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(component);
    component->FreeNotification(this);
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  auto drop = [](std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  };
  drop(FFreeNotifies, component);
  drop(component->FFreeNotifies, this);
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  SetState(csDesigning, value);
  if (setChildren) ForEachOwned([&](TComponent* c) { c->SetDesigning(value, true); });
}

void TComponent::SetAncestor(bool value) {
  SetState(csAncestor, value);
  ForEachOwned([&](TComponent* c) { c->SetAncestor(value); });
}

void TComponent::SetState(TComponentStateItem item, bool on) {
  if (on)
    FComponentState.Include(item);
  else
    FComponentState.Exclude(item);
}
