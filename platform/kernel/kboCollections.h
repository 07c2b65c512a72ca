// Collections: an owned list of items of one class, each knowing its
// collection and its place in it.
#pragma once

#include <vector>

#include "platform/kernel/kboClasses.h"

class TCollection;

class TCollectionItem : public TPersistent {
  KBO_CLASS(TCollectionItem, TPersistent)
 public:
  TCollectionItem() = default;
  ~TCollectionItem() override;
  // Leaves the collection when freed, also when its memory waits
  // (kboHold.h).
  void BeforeDestruction() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item into another collection (or out of any, for null).
  virtual void SetCollection(TCollection* value);
  int ID() const { return FID; }
  int Index() const;
  // Moves the item to another place in its collection.
  virtual void SetIndex(int value);
  virtual QString DisplayName() const;
  TPersistent* GetOwner() const override;

 protected:
  // Tells the collection that the item changed; AllItems says the change
  // concerns more than this one item.
  void Changed(bool allItems);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

KBO_ENUM(TCollectionNotification, cnAdded, cnExtracting, cnDeleting)

class TCollection : public TPersistent {
  KBO_CLASS(TCollection, TPersistent)
 public:
  explicit TCollection(const kbo::ClassInfo& itemClass);
  ~TCollection() override;

  const kbo::ClassInfo& ItemClass() const { return *FItemClass; }
  int Count() const { return int(FItems.size()); }
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  // Copies Source's items, item by item through Assign.
  void Assign(TPersistent* source) override;
  TCollectionItem* FindItemID(int id) const;
  int IndexOf(const TCollectionItem* item) const;
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  TPersistent* GetOwner() const override { return nullptr; }

 protected:
  // Called for a change of one item, or of all (null), outside updates.
  virtual void Update(TCollectionItem* item) {}
  virtual void Notify(TCollectionItem* item, TCollectionNotification action) {}
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);

  const kbo::ClassInfo* FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
  int FUpdateCount = 0;
};

// A collection with an owner, so that it has a name path in the inspector.
class TOwnedCollection : public TCollection {
  KBO_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* owner, const kbo::ClassInfo& itemClass)
      : TCollection(itemClass), FOwner(owner) {}
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};
