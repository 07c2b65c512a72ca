// Collections whose items are inherited from a parent report: every item has
// an inherited name, a stable identity by which a child report matches it with
// its counterpart in the parent's collection, and a flag telling that it came
// from the parent.
#pragma once

#include <QString>

#include "platform/kernel/kboCollections.h"

class TkboCollectionItem : public TCollectionItem {
  KBO_CLASS(TkboCollectionItem, TCollectionItem)
 public:
  TkboCollectionItem() = default;
  // Gives the new item of a TkboCollection a unique inherited name; runs once
  // the item is in its collection, so that the other names are known.
  void AfterConstruction() override;

  // The name by which the item is matched; the stored one here, descendants
  // with names of their own answer those.
  virtual QString GetInheritedName() const { return FInheritedName; }
  virtual void SetInheritedName(const QString& value) { FInheritedName = value; }
  // The collection writers store the inherited name themselves, with the
  // item's differences from its parent's item; reflection never writes it.
  virtual bool IsInheritedNameStored() const { return false; }
  QString InheritedName() const { return GetInheritedName(); }

  // The item came from the parent report.
  bool IsInherited = false;

 private:
  QString FInheritedName;
};

class TkboCollection : public TCollection {
  KBO_CLASS(TkboCollection, TCollection)
 public:
  using TCollection::TCollection;
  // The first item whose inherited name equals Name exactly (case counts);
  // null when none.
  virtual TkboCollectionItem* FindByInheritedName(const QString& name) const;
};

// Stores in Item the first "<class name>N" (N = 1, 2, ...) that no item of
// its collection answers as inherited name, compared without regard to case.
void kboSetUniqueInheritedName(TkboCollectionItem* item);
