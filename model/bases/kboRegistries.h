// The process-wide registries through which units that don't know one another
// meet: report-object classes for the designer's palette and for loading by
// class name, component and property editors, export filters and wizards.
// Each is made by its accessor on first use and freed by kboFreeRegistries;
// none owns the classes, bitmaps or filters it lists.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboWeak.h"

class QMenu;
class TBitmap;
class TkboComponent;
class TkboComponentEditor;
class TkboCustomDesigner;
class TkboCustomExportFilter;

// On which kinds of page an object may be inserted.
KBO_ENUM(TkboObjectCategory, ctData, ctReport, ctDialog, ctDMP)
using TkboObjectCategories = kbo::TSet<TkboObjectCategory>;

// Class references are class descriptors; a null one stands for "none".
using TkboClassRef = const kbo::ClassInfo*;

// ---- Report objects -----------------------------------------------------

class TkboObjectItem : public TCollectionItem {
  KBO_CLASS(TkboObjectItem, TCollectionItem)
 public:
  TkboClassRef ClassRef = nullptr;  // null for a category button
  TBitmap* ButtonBitmap = nullptr;
  int ImageIndex = -1;  // in the object image list
  QString ButtonHint;   // a resource key or a plain name
  QString CategoryName;
  uint16_t Flags = 0;  // handed to the designer's constructor of the object
  TkboObjectCategories Category;
};

class TkboObjectCollection : public TCollection {
  KBO_CLASS(TkboObjectCollection, TCollection)
 public:
  TkboObjectCollection() : TCollection(TkboObjectItem::StaticClassInfo()) {}
  TkboObjectItem* Items(int index) const { return static_cast<TkboObjectItem*>(TCollection::Items(index)); }

  // Lists a class (with these flags once only) and registers it for loading
  // by class name. Without a category, datasets and databases get ctData,
  // dialog controls and components ctDialog, other objects ctReport.
  void RegisterObject(TkboClassRef classRef, TBitmap* buttonBitmap, const QString& buttonHint,
                      const QString& categoryName, uint16_t flags = 0, int imageIndex = -1,
                      TkboObjectCategories category = {});
  void RegisterObjectShort(TkboClassRef classRef, TBitmap* buttonBitmap, const QString& categoryName);
  // A palette button that stands for a category.
  void RegisterCategory(const QString& categoryName, TBitmap* buttonBitmap, const QString& buttonHint,
                        int imageIndex = -1);
  // Removes every entry of the class (null: every category button) and
  // takes the class out of the registry of classes by name.
  void Unregister(TkboClassRef classRef);
  // The first entry of exactly this class; null when there is none.
  TkboObjectItem* ItemOfClass(const kbo::ClassInfo& cls) const;
};

// ---- Component editors --------------------------------------------------

class TkboComponentEditorItem : public TCollectionItem {
  KBO_CLASS(TkboComponentEditorItem, TCollectionItem)
 public:
  TkboClassRef ComponentClass = nullptr;
  TkboClassRef EditorClass = nullptr;
};

class TkboComponentEditorCollection : public TCollection {
  KBO_CLASS(TkboComponentEditorCollection, TCollection)
 public:
  TkboComponentEditorCollection() : TCollection(TkboComponentEditorItem::StaticClassInfo()) {}
  TkboComponentEditorItem* Items(int index) const {
    return static_cast<TkboComponentEditorItem*>(TCollection::Items(index));
  }
  void Register(const kbo::ClassInfo& componentClass, const kbo::ClassInfo& editorClass);
  void Unregister(const kbo::ClassInfo& editorClass);
  // A new editor for the component: the one registered for its exact class,
  // else the latest registered for one of its ancestors; null when none.
  // The caller frees it.
  TkboComponentEditor* GetComponentEditor(TkboComponent* component, TkboCustomDesigner* designer,
                                          QMenu* menu) const;
};

// ---- Property editors ---------------------------------------------------

class TkboPropertyEditorItem : public TCollectionItem {
  KBO_CLASS(TkboPropertyEditorItem, TCollectionItem)
 public:
  QString PropertyType;  // a type name; empty for any type
  TkboClassRef ComponentClass = nullptr;
  QString PropertyName;
  TkboClassRef EditorClass = nullptr;  // null hides the property
};

class TkboPropertyEditorCollection : public TCollection {
  KBO_CLASS(TkboPropertyEditorCollection, TCollection)
 public:
  TkboPropertyEditorCollection() : TCollection(TkboPropertyEditorItem::StaticClassInfo()) {}
  TkboPropertyEditorItem* Items(int index) const {
    return static_cast<TkboPropertyEditorItem*>(TCollection::Items(index));
  }
  void Register(const QString& propertyType, TkboClassRef componentClass, const QString& propertyName,
                TkboClassRef editorClass);
  // The editor of every property whose type is an event type.
  void RegisterEventEditor(const kbo::ClassInfo& editorClass);
  void Unregister(const kbo::ClassInfo& editorClass);
  // Drops the entries that hide the property of the class.
  void UnregisterHidden(const kbo::ClassInfo& componentClass, const QString& propertyName);
  // The index of the entry that serves the property, -1 when none; an entry
  // without an editor class means the property is hidden.
  int GetPropertyEditor(const QString& propertyType, const TObject* component,
                        const QString& propertyName) const;
  // The same for a property of objects of a class (null: of no class).
  int GetPropertyEditor(const QString& propertyType, const kbo::ClassInfo* componentClass,
                        const QString& propertyName) const;
  int EventEditorIndex() const { return FEventEditorIndex; }

 private:
  // Deletes item Index; the event editor's index follows its item, or goes
  // with it.
  void DeleteItem(int index);
  int FEventEditorIndex = -1;
};

// Hides the properties named in Names (separated by ";") for objects of the
// class and of every class derived from it.
void kboHideProperties(const kbo::ClassInfo& componentClass, const QString& names);
// Takes back what kboHideProperties hid for the class.
void kboShowProperties(const kbo::ClassInfo& componentClass, const QString& names);

// ---- Export filters -----------------------------------------------------

class TkboExportFilterItem : public TCollectionItem {
  KBO_CLASS(TkboExportFilterItem, TCollectionItem)
 public:
  // A filter leaves the list as its memory goes; from the start of its free
  // until then this names none, and the lists offer it no more.
  kbo::Weak<TkboCustomExportFilter> Filter;
};

class TkboExportFilterCollection : public TCollection {
  KBO_CLASS(TkboExportFilterCollection, TCollection)
 public:
  TkboExportFilterCollection() : TCollection(TkboExportFilterItem::StaticClassInfo()) {}
  TkboExportFilterItem* Items(int index) const {
    return static_cast<TkboExportFilterItem*>(TCollection::Items(index));
  }
  // Lists the filter once; nothing for null.
  void Register(TkboCustomExportFilter* filter);
  // Drops the filter's entries; the filter itself stays.
  void Unregister(TkboCustomExportFilter* filter);
};

// ---- Wizards ------------------------------------------------------------

class TkboWizardItem : public TCollectionItem {
  KBO_CLASS(TkboWizardItem, TCollectionItem)
 public:
  TkboClassRef ClassRef = nullptr;
  TBitmap* ButtonBitmap = nullptr;
  TBitmap* ListBitmap = nullptr;  // null: ButtonBitmap serves the list too
  int ImageIndex = -1;
  int ButtonImageIndex = 0;
  bool IsToolbarWizard = false;  // the wizard also gets a tool-bar button
};

class TkboWizardCollection : public TCollection {
  KBO_CLASS(TkboWizardCollection, TCollection)
 public:
  TkboWizardCollection() : TCollection(TkboWizardItem::StaticClassInfo()) {}
  TkboWizardItem* Items(int index) const { return static_cast<TkboWizardItem*>(TCollection::Items(index)); }
  // Both list a class once.
  void Register(const kbo::ClassInfo& classRef, int imageIndex);
  void RegisterWithBitmaps(const kbo::ClassInfo& classRef, TBitmap* buttonBitmap, bool isToolbarWizard,
                           TBitmap* listBitmap);
  void Unregister(const kbo::ClassInfo& classRef);
};

// ---- The single instances -----------------------------------------------

TkboObjectCollection& kboObjects();
TkboComponentEditorCollection& kboComponentEditors();
TkboPropertyEditorCollection& kboPropertyEditors();
TkboExportFilterCollection& kboExportFilters();
TkboWizardCollection& kboWizards();
// Takes a filter out of the export-filter registry when that exists (a
// filter may outlive the library's shut-down).
void kboUnregisterExportFilter(TkboCustomExportFilter* filter);
// Frees the registries: objects, component editors, property editors,
// export filters, wizards.
void kboFreeRegistries();
