// The object inspector's rows: one per published property of an object (no
// events of the method kind), sorted by name, each with the editor that the
// property-editor registry or the property's kind gives it; sets and held
// objects have nested rows. A property hidden for the object's class, or of a
// kind without an editor, has no row.
#pragma once

#include <QList>
#include <QString>

#include "model/propedit/kboPropertyEditor.h"
#include "platform/kernel/kboCollections.h"

class TkboPropertyList;

// The editor class of a property of objects of a class: the one the
// property-editor registry names, else the default of the property's kind;
// null for a hidden property and for a kind without an editor.
const kbo::ClassInfo* kboPropertyEditorClass(const kbo::ClassInfo& objectClass, const kbo::PropInfo& prop);

class TkboPropertyItem : public TCollectionItem {
  KBO_CLASS(TkboPropertyItem, TCollectionItem)
 public:
  TkboPropertyItem() = default;
  ~TkboPropertyItem() override;
  TkboPropertyEditor* Editor() const { return FEditor.get(); }
  void SetEditor(kbo::Owned<TkboPropertyEditor> value) { FEditor = std::move(value); }
  // The nested rows; null when the row has none.
  TkboPropertyList* SubProperty() const { return FSubProperty.get(); }
  void SetSubProperty(kbo::Owned<TkboPropertyList> value);
  bool Expanded = false;  // the inspector's fold state

 private:
  kbo::Owned<TkboPropertyEditor> FEditor;
  kbo::Owned<TkboPropertyList> FSubProperty;
};

class TkboPropertyList : public TCollection {
  KBO_CLASS(TkboPropertyList, TCollection)
 public:
  explicit TkboPropertyList(TkboCustomDesigner* designer, TkboPropertyList* parent = nullptr);
  TkboPropertyItem* Items(int index) const {
    return static_cast<TkboPropertyItem*>(TCollection::Items(index));
  }
  TkboPropertyItem* Add() { return static_cast<TkboPropertyItem*>(TCollection::Add()); }
  // The row whose editor has that name (letter case ignored); null when none.
  TkboPropertyItem* Find(const QString& name) const;

  // Rebuilds the rows for the object (none for null).
  void SetComponent(TObject* value);
  // Null once the object is freed.
  TObject* Component() const { return FComponent.get(); }
  TkboCustomDesigner* Designer() const { return FDesigner; }
  // The list that holds the row this list is nested in; null for a top list.
  TkboPropertyList* Parent() const { return FParent; }

 private:
  void AddRow(TObject* obj, const kbo::PropInfo& prop);
  // Whether Obj is shown by this list or one it is nested in: a held object
  // that refers back to one of them gets no nested rows.
  bool OnPath(const TObject* obj) const;

  kbo::Weak<TObject> FComponent;
  TkboCustomDesigner* FDesigner;
  TkboPropertyList* FParent;
};

// The rows shared by every object of the selection, their editors holding
// all the objects: the first object's value is shown, a write changes all.
// With several objects only the rows whose editors allow a multiple
// selection stay, and only where every object has the property with the
// same kind and type (and held objects of the same class). Null for no
// object.
kbo::Owned<TkboPropertyList> kboCreatePropertyList(const QList<TObject*>& objects,
                                                   TkboCustomDesigner* designer);
kbo::Owned<TkboPropertyList> kboCreatePropertyList(const QList<TkboComponent*>& objects,
                                                   TkboCustomDesigner* designer);
