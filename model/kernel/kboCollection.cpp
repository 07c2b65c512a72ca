#include "model/kernel/kboCollection.h"

#include <vector>

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboCollectionItem, c) {
  c.prop("InheritedName", &TkboCollectionItem::InheritedName, &TkboCollectionItem::SetInheritedName)
      .stored(&TkboCollectionItem::IsInheritedNameStored);
}

void TkboCollectionItem::AfterConstruction() {
  inherited::AfterConstruction();
  // Only collections that are inherited match their items by name; items of
  // plain collections (a script's array may hold very many) skip the search.
  if (kbo::As<TkboCollection>(Collection())) kboSetUniqueInheritedName(this);
}

KBO_CLASS_INFO(TkboCollection, c) {}

TkboCollectionItem* TkboCollection::FindByInheritedName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    auto* item = kbo::As<TkboCollectionItem>(Items(i));
    if (item && item->GetInheritedName() == name) return item;
  }
  return nullptr;
}

namespace {
// The number N when Name is Base followed by N in plain decimal (no sign, no
// leading zero), Base compared without regard to case; 0 otherwise.
int64_t NumberAfter(const QString& name, const QString& base) {
  if (name.size() <= base.size() || name.size() > base.size() + 18 ||
      !name.startsWith(base, Qt::CaseInsensitive) || name[base.size()] == u'0')
    return 0;
  int64_t n = 0;
  for (qsizetype i = base.size(); i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (c < u'0' || c > u'9') return 0;
    n = n * 10 + (c - u'0');
  }
  return n;
}
}  // namespace

void kboSetUniqueInheritedName(TkboCollectionItem* item) {
  // Only names of the form <class name>N can be taken, and with Count items
  // the first free N is at most Count + 1: one pass marks the numbers in use.
  const QString base = item->ClassName();
  TCollection* collection = item->Collection();
  const int count = collection ? collection->Count() : 1;
  std::vector<bool> used(size_t(count) + 2);
  auto mark = [&](const TkboCollectionItem* other) {
    const int64_t n = NumberAfter(other->GetInheritedName(), base);
    if (n > 0 && n <= count + 1) used[size_t(n)] = true;
  };
  mark(item);
  if (collection && collection->ItemClass().InheritsFrom(TkboCollectionItem::StaticClassInfo()))
    for (int i = 0; i < count; ++i) mark(static_cast<TkboCollectionItem*>(collection->Items(i)));
  int n = 1;
  while (used[size_t(n)]) ++n;
  item->SetInheritedName(base + QString::number(n));
}
