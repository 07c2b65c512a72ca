/*
 * Keeps a list of items and each item's pointer back to its collection in step. Items join through
 * InsertItem and leave through RemoveItem, which set the list, the pointer and the notifications
 * together. Freeing an item takes it off the list, so emptying a collection means freeing its last
 * item until none is left. Changes reach Update only while FUpdateCount is 0.
 */
#include "platform/kernel/kboCollections.h"

#include <algorithm>

#include "platform/kernel/kboScopeGuard.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TCollectionItem, c) {}

TCollectionItem::~TCollectionItem() {
  // BeforeDestruction has normally cleared FCollection by now; this covers an item destroyed
  // without it.
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::BeforeDestruction() {
  TPersistent::BeforeDestruction();
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* value) {
  if (FCollection == value) return;
  if (FCollection) FCollection->RemoveItem(this);
  // The item gets a new ID here, since IDs are numbered by each collection.
  if (value) value->InsertItem(this);
}

int TCollectionItem::Index() const { return FCollection ? FCollection->IndexOf(this) : -1; }

void TCollectionItem::SetIndex(int value) {
  const int cur = Index();
  if (cur < 0 || cur == value) return;
  auto& items = FCollection->FItems;
  // Clamped against the size before the erase: with 3 items, 9 becomes 2, which is the end of the
  // 2 left and still a valid place to insert.
  value = std::clamp(value, 0, int(items.size()) - 1);
  items.erase(items.begin() + cur);
  items.insert(items.begin() + value, this);
  Changed(true);
}

QString TCollectionItem::DisplayName() const { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollectionItem::Changed(bool allItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(allItems ? nullptr : this);
}

KBO_CLASS_INFO(TCollection, c) {}

TCollection::TCollection(const kbo::ClassInfo& itemClass) : FItemClass(&itemClass) {}

TCollection::~TCollection() {
  FUpdateCount = 1;  // no change notifications while going
  while (!FItems.empty()) Free(FItems.back());
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
  return FItems[size_t(index)];
}

TCollectionItem* TCollection::Add() {
  TObject* obj = FItemClass->NewInstance(nullptr);
  auto* item = kbo::As<TCollectionItem>(obj);
  if (!item) {
    TObject::FreeAfterFailure(obj);
    throw EListError(QStringLiteral("%1 is not a collection item class").arg(FItemClass->Name()));
  }
  try {
    item->SetCollection(this);
    item->AfterConstruction();
  } catch (...) {
    // The item may already be in the list; freeing it takes it out again.
    Free(item);
    throw;
  }
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  // Sent while the item is still listed; the free then sends cnExtracting through RemoveItem.
  Notify(item, cnDeleting);
  Free(item);
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  const auto update = kbo::UpdateScope(*this);
  while (!FItems.empty()) Free(FItems.back());
}

void TCollection::Assign(TPersistent* source) {
  auto* src = kbo::As<TCollection>(source);
  if (!src) return TPersistent::Assign(source);
  // Spans Clear's own update scope, so the count goes 1, 2, 1 and emptying the list reports
  // nothing by itself.
  const auto update = kbo::UpdateScope(*this);
  Clear();
  for (TCollectionItem* item : src->FItems) Add()->Assign(item);
}

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

int TCollection::IndexOf(const TCollectionItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
  FItems.push_back(item);
  item->FCollection = this;
  // Numbers are not reused: after IDs 0, 1, 2 lose 1, the next item gets 3, so an ID is no index.
  item->FID = FNextID++;
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // Comes before the erase, so the handler still finds the item's Index and Collection.
  Notify(item, cnExtracting);
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it != FItems.end()) FItems.erase(it);
  item->FCollection = nullptr;
  Changed();
}

KBO_CLASS_INFO(TOwnedCollection, c) {}
