/*
 * Keeps five process-wide lists of what can be plugged in, and finds the entry that serves a given
 * class or property. Small templates do the searching, removing and appending for all of them.
 * Object, export filter and wizard lists skip repeats, while the two editor lists accept them and
 * let registration order settle which entry applies. A property entry without an editor class is a
 * marker that hides the property, and event properties are served through a remembered index
 * instead of the search.
 */
#include "model/bases/kboRegistries.h"

#include "model/bases/kboClassRef.h"
#include "model/bases/kboCustomExportFilter.h"
#include "model/data/kboDataSet.h"
#include "model/propedit/kboPropertyEditor.h"
#include "model/util/kboUtils.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboObjectItem, c) {}
KBO_CLASS_INFO(TkboObjectCollection, c) {}
KBO_CLASS_INFO(TkboComponentEditorItem, c) {}
KBO_CLASS_INFO(TkboComponentEditorCollection, c) {}
KBO_CLASS_INFO(TkboPropertyEditorItem, c) {}
KBO_CLASS_INFO(TkboPropertyEditorCollection, c) {}
KBO_CLASS_INFO(TkboExportFilterItem, c) {}
KBO_CLASS_INFO(TkboExportFilterCollection, c) {}
KBO_CLASS_INFO(TkboWizardItem, c) {}
KBO_CLASS_INFO(TkboWizardCollection, c) {}

namespace {

// Gives the first match in index order; the return type follows Items, so callers get their own
// item type without a cast.
template <class C, class Pred>
auto FirstWhere(const C& collection, Pred pred) -> decltype(collection.Items(0)) {
  for (int i = 0; i < collection.Count(); ++i)
    if (pred(*collection.Items(i))) return collection.Items(i);
  return nullptr;
}

// Frees every item that Pred selects, in one pass from the first.
template <class C, class Pred>
void RemoveWhere(C& collection, Pred pred) {
  // After a deletion the next item has moved to index i, so i grows only when an item stays. With
  // A, B, C and both A and B selected, i is 0 for all three tests and becomes 1 once C is kept.
  for (int i = 0; i < collection.Count();)
    if (pred(*collection.Items(i)))
      collection.Delete(i);
    else
      ++i;
}

template <class C>
auto AddItem(C& collection) {
  // The cast holds because each collection passes its own item class to the TCollection
  // constructor.
  return static_cast<decltype(collection.Items(0))>(collection.Add());
}

TkboObjectCategories DefaultCategory(const kbo::ClassInfo& cls) {
  // Datasets are dialog components too: they are asked for first.
  if (cls.InheritsFrom(TkboDataSet::StaticClassInfo()) ||
      cls.InheritsFrom(TkboCustomDatabase::StaticClassInfo()))
    return {ctData};
  if (cls.InheritsFrom(TkboDialogControl::StaticClassInfo()) ||
      cls.InheritsFrom(TkboDialogComponent::StaticClassInfo()))
    return {ctDialog};
  // ctDMP is never chosen here; a class meant for it has to be registered with an explicit
  // category.
  return {ctReport};
}

// An event property's type: a "Tkbo..." name whose first "event" ends it.
bool IsEventType(const QString& typeName) {
  const QString lower = typeName.toLower();
  if (!lower.startsWith(QLatin1String("tkbo"))) return false;
  const qsizetype p = lower.indexOf(QLatin1String("event"));
  // "TkboNotifyEvent" has "event" at 10 and 10 + 5 is its length of 15, so it passes.
  // "TkboEventList" has it at 4, and 9 is not 13, so it fails.
  return p >= 0 && p + 5 == lower.size();
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The single instances, made on first use.
template <class T>
T*& Slot() {
  // Handing out the pointer itself lets callers see whether an instance exists without making one,
  // and lets kboFreeRegistries reset it.
  static T* instance = nullptr;
  return instance;
}

template <class T>
T& Instance() {
  T*& slot = Slot<T>();
  // Once kboFreeRegistries has reset the slot, the next access makes a new, empty registry.
  if (!slot) slot = kbo::Create<T>();
  return *slot;
}

}  // namespace

// ---- Report objects -----------------------------------------------------

void TkboObjectCollection::RegisterObject(TkboClassRef classRef, TBitmap* buttonBitmap,
                                          const QString& buttonHint, const QString& categoryName,
                                          uint16_t flags, int imageIndex, TkboObjectCategories category) {
  // The same class may come several times with other flags (the variants of
  // the designer's line and shape tools); category buttons always come in.
  if (classRef &&
      FirstWhere(*this, [&](const TkboObjectItem& i) { return i.ClassRef == classRef && i.Flags == flags; }))
    return;
  // A class listed with several flag values comes through here once for each of them.
  if (classRef) kbo::RegisterClass(*classRef);
  TkboObjectItem* item = AddItem(*this);
  item->ClassRef = classRef;
  item->ButtonBitmap = buttonBitmap;
  item->ButtonHint = buttonHint;
  item->CategoryName = categoryName;
  item->Flags = flags;
  item->ImageIndex = imageIndex;
  // A category passed in wins over the derived one; a category button keeps what it was given, as
  // it has no class to judge by.
  item->Category = classRef && category.Empty() ? DefaultCategory(*classRef) : category;
}

void TkboObjectCollection::RegisterObjectShort(TkboClassRef classRef, TBitmap* buttonBitmap,
                                               const QString& categoryName) {
  // Leaves the category empty, so it is worked out from the class.
  RegisterObject(classRef, buttonBitmap, QString(), categoryName);
}

void TkboObjectCollection::RegisterCategory(const QString& categoryName, TBitmap* buttonBitmap,
                                            const QString& buttonHint, int imageIndex) {
  // A null class skips the duplicate test, so the same category registered twice shows two
  // buttons.
  RegisterObject(nullptr, buttonBitmap, buttonHint, categoryName, 0, imageIndex);
}

void TkboObjectCollection::Unregister(TkboClassRef classRef) {
  RemoveWhere(*this, [&](const TkboObjectItem& i) { return i.ClassRef == classRef; });
  // All flag variants went in the pass above, so no remaining entry needs the class by name.
  if (classRef) kbo::UnRegisterClass(*classRef);
}

TkboObjectItem* TkboObjectCollection::ItemOfClass(const kbo::ClassInfo& cls) const {
  // Descriptors are compared by address, so a derived class doesn't match; of several flag
  // variants the first registered is returned.
  return FirstWhere(*this, [&](const TkboObjectItem& i) { return i.ClassRef == &cls; });
}

// ---- Component editors --------------------------------------------------

void TkboComponentEditorCollection::Register(const kbo::ClassInfo& componentClass,
                                             const kbo::ClassInfo& editorClass) {
  TkboComponentEditorItem* item = AddItem(*this);
  item->ComponentClass = &componentClass;
  item->EditorClass = &editorClass;
}

void TkboComponentEditorCollection::Unregister(const kbo::ClassInfo& editorClass) {
  RemoveWhere(*this, [&](const TkboComponentEditorItem& i) { return i.EditorClass == &editorClass; });
}

TkboComponentEditor* TkboComponentEditorCollection::GetComponentEditor(TkboComponent* component,
                                                                       TkboCustomDesigner* designer,
                                                                       QMenu* menu) const {
  if (!component) return nullptr;
  const kbo::ClassInfo& cls = component->ClassType();
  const TkboComponentEditorItem* found = nullptr;
  // An exact match ends the search, while an ancestor match is only remembered and gives way to a
  // later one. Order decides, not closeness: if a near ancestor was registered before a distant
  // one, the distant one's editor is used.
  for (int i = 0; i < Count(); ++i) {
    const TkboComponentEditorItem* item = Items(i);
    if (item->ComponentClass == &cls) {
      found = item;
      break;
    }
    if (cls.InheritsFrom(*item->ComponentClass)) found = item;
  }
  return found ? TkboComponentEditor::Create(*found->EditorClass, component, designer, menu) : nullptr;
}

// ---- Property editors ---------------------------------------------------

void TkboPropertyEditorCollection::Register(const QString& propertyType, TkboClassRef componentClass,
                                            const QString& propertyName, TkboClassRef editorClass) {
  TkboPropertyEditorItem* item = AddItem(*this);
  item->PropertyType = propertyType;
  item->ComponentClass = componentClass;
  item->PropertyName = propertyName;
  item->EditorClass = editorClass;
}

void TkboPropertyEditorCollection::RegisterEventEditor(const kbo::ClassInfo& editorClass) {
  Register(QString(), nullptr, QString(), &editorClass);
  // Add appends, so the new entry is the last. Its empty type matches no named type in the
  // ordinary search, which is why the index is kept; registering another event editor moves the
  // index to that one.
  FEventEditorIndex = Count() - 1;
}

// Every removal in this class goes through here to keep the index true. With the event editor at
// 3, deleting 1 makes it 2, deleting 3 makes it -1, and deleting 5 leaves it.
void TkboPropertyEditorCollection::DeleteItem(int index) {
  if (index == FEventEditorIndex)
    FEventEditorIndex = -1;
  else if (index < FEventEditorIndex)
    --FEventEditorIndex;
  Delete(index);
}

void TkboPropertyEditorCollection::Unregister(const kbo::ClassInfo& editorClass) {
  // Going from the end, a deletion shifts only items already looked at.
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->EditorClass == &editorClass) DeleteItem(i);
}

void TkboPropertyEditorCollection::UnregisterHidden(const kbo::ClassInfo& componentClass,
                                                    const QString& propertyName) {
  for (int i = Count() - 1; i >= 0; --i) {
    const TkboPropertyEditorItem* item = Items(i);
    // Entries with a real editor for the same property stay. The class must be the very one the
    // property was hidden for: what was hidden on a base can't be shown again through a derived
    // class.
    if (!item->EditorClass && item->ComponentClass == &componentClass &&
        SameText(item->PropertyName, propertyName))
      DeleteItem(i);
  }
}

int TkboPropertyEditorCollection::GetPropertyEditor(const QString& propertyType, const TObject* component,
                                                    const QString& propertyName) const {
  // Without a component only the entries that name no component class can match.
  return GetPropertyEditor(propertyType, component ? &component->ClassType() : nullptr, propertyName);
}

int TkboPropertyEditorCollection::GetPropertyEditor(const QString& propertyType, const kbo::ClassInfo* cls,
                                                    const QString& propertyName) const {
  // Event types never reach the search, so hiding entries and editors registered by class or name
  // have no effect on them.
  if (IsEventType(propertyType)) return FEventEditorIndex;
  int typeOnly = -1;
  // From the last registration back, so later registrations override
  // earlier ones; among several editors for a type alone the earliest wins.
  for (int i = Count() - 1; i >= 0; --i) {
    const TkboPropertyEditorItem* item = Items(i);
    if (!item->ComponentClass) {
      if (!SameText(item->PropertyType, propertyType)) continue;
      // A match on type alone doesn't end the search, since an entry naming the property may stand
      // earlier. Each further one overwrites the last: with such entries at 7 and 2, the result is
      // 2.
      if (item->PropertyName.isEmpty())
        typeOnly = i;
      else if (SameText(item->PropertyName, propertyName))
        return i;
    } else if (cls && cls->InheritsFrom(*item->ComponentClass) &&
               SameText(item->PropertyName, propertyName)) {
      // The property type isn't compared when a class is given, which is how a hiding entry,
      // registered with an empty type, matches.
      return i;
    }
  }
  return typeOnly;
}

// A hiding entry works by being later than the editors it covers; an editor registered afterwards
// for the same class and property is found first and brings the property back.
void kboHideProperties(const kbo::ClassInfo& componentClass, const QString& names) {
  for (const QString& name : kboSetCommaText(names, u';'))
    kboPropertyEditors().Register(QString(), &componentClass, name, nullptr);
}

void kboShowProperties(const kbo::ClassInfo& componentClass, const QString& names) {
  // Hiding entries don't count up: one call here undoes any number of earlier hidings of the name.
  for (const QString& name : kboSetCommaText(names, u';'))
    kboPropertyEditors().UnregisterHidden(componentClass, name);
}

// ---- Export filters -----------------------------------------------------

void TkboExportFilterCollection::Register(TkboCustomExportFilter* filter) {
  // Null is turned away because Unregister takes an entry without a filter for a dead one and
  // removes it.
  if (!filter || FirstWhere(*this, [&](const TkboExportFilterItem& i) { return i.Filter.Is(filter); }))
    return;
  AddItem(*this)->Filter = filter;
}

// Heard also from the filter's destructor, once its free has begun: then
// the entries that name no filter any more go (none is listed without one).
void TkboExportFilterCollection::Unregister(TkboCustomExportFilter* filter) {
  RemoveWhere(*this, [&](const TkboExportFilterItem& i) { return !i.Filter || i.Filter.Is(filter); });
}

// ---- Wizards ------------------------------------------------------------

void TkboWizardCollection::Register(const kbo::ClassInfo& classRef, int imageIndex) {
  // The first registration of a class wins, with or without bitmaps; a later one doesn't update
  // its images.
  if (FirstWhere(*this, [&](const TkboWizardItem& i) { return i.ClassRef == &classRef; })) return;
  TkboWizardItem* item = AddItem(*this);
  item->ClassRef = &classRef;
  item->ImageIndex = imageIndex;
}

void TkboWizardCollection::RegisterWithBitmaps(const kbo::ClassInfo& classRef, TBitmap* buttonBitmap,
                                               bool isToolbarWizard, TBitmap* listBitmap) {
  if (FirstWhere(*this, [&](const TkboWizardItem& i) { return i.ClassRef == &classRef; })) return;
  TkboWizardItem* item = AddItem(*this);
  item->ClassRef = &classRef;
  item->ButtonBitmap = buttonBitmap;
  item->ListBitmap = listBitmap;
  item->IsToolbarWizard = isToolbarWizard;
  // The designer adds the bitmaps to its image lists and fills the indexes.
  item->ImageIndex = -1;
  // Set explicitly because the field starts at 0, which Register leaves as it is.
  item->ButtonImageIndex = -1;
}

void TkboWizardCollection::Unregister(const kbo::ClassInfo& classRef) {
  RemoveWhere(*this, [&](const TkboWizardItem& i) { return i.ClassRef == &classRef; });
}

// ---- The single instances -----------------------------------------------

TkboObjectCollection& kboObjects() { return Instance<TkboObjectCollection>(); }
TkboComponentEditorCollection& kboComponentEditors() { return Instance<TkboComponentEditorCollection>(); }
TkboPropertyEditorCollection& kboPropertyEditors() { return Instance<TkboPropertyEditorCollection>(); }
TkboExportFilterCollection& kboExportFilters() { return Instance<TkboExportFilterCollection>(); }
TkboWizardCollection& kboWizards() { return Instance<TkboWizardCollection>(); }

void kboUnregisterExportFilter(TkboCustomExportFilter* filter) {
  // Looks at the slot instead of calling kboExportFilters, which would make a new registry after
  // shut-down just to remove nothing from it.
  if (TkboExportFilterCollection* filters = Slot<TkboExportFilterCollection>()) filters->Unregister(filter);
}

// Works on the slots, not the accessors, so a registry that was never used isn't made only to be
// freed.
void kboFreeRegistries() {
  FreeAndNil(Slot<TkboObjectCollection>());
  FreeAndNil(Slot<TkboComponentEditorCollection>());
  FreeAndNil(Slot<TkboPropertyEditorCollection>());
  FreeAndNil(Slot<TkboExportFilterCollection>());
  FreeAndNil(Slot<TkboWizardCollection>());
}
