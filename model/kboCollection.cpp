/*
 * Gives collection items the names by which FindByInheritedName can match them. AfterConstruction
 * calls kboSetUniqueInheritedName, which joins the class name and the first number that is not
 * taken in the collection.
 */
#include "model/kboCollection.h"

#include <QSet>

#include "platform/kboClassBuilder.h"
#include "platform/kboUtf8.h"

KBO_CLASS_INFO(TkboCollectionItem, c) {
  c.prop("InheritedName", &TkboCollectionItem::InheritedName, &TkboCollectionItem::SetInheritedName)
      .stored(&TkboCollectionItem::IsInheritedNameStored);
}

void TkboCollectionItem::AfterConstruction() {
  inherited::AfterConstruction();
  kboSetUniqueInheritedName(this);
}

KBO_CLASS_INFO(TkboCollection, c) {}

TkboCollectionItem* TkboCollection::FindByInheritedName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    // Items of other classes are passed over; the comparison is exact, case included.
    auto* item = kbo::As<TkboCollectionItem>(Items(i));
    if (item && item->GetInheritedName() == name) return item;
  }
  return nullptr;
}

void kboSetUniqueInheritedName(TkboCollectionItem* item) {
  // The item's own present name counts as taken too, so a repeated call never gives the same name
  // again. Names differing only in case clash.
  QSet<QString> used{Utf8LowerCase(item->GetInheritedName())};
  if (TCollection* collection = item->Collection()) {
    for (int i = 0; i < collection->Count(); ++i)
      if (auto* other = kbo::As<TkboCollectionItem>(collection->Items(i)))
        used.insert(Utf8LowerCase(other->GetInheritedName()));
  }
  const QString base = item->ClassName();
  QString name;
  for (int n = 1;; ++n) {
    name = base + QString::number(n);
    if (!used.contains(Utf8LowerCase(name))) break;
  }
  item->SetInheritedName(name);
}
