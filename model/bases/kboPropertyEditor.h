// The bases of the designer's editors: property editors, which show and
// change one published property of the selected objects in the object
// inspector, and component editors, which give an object its own dialog and
// context-menu commands. The editors of the common property kinds are
// registered at start-up (kboRegisterBaseEditors).
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboStringList.h"

class QMenu;
class TkboComponent;
class TkboCustomDesigner;

KBO_ENUM(TkboPropertyAttribute, paValueList, paSortList, paDialog, paMultiSelect, paSubProperties, paReadOnly,
         paOwnerDraw)
using TkboPropertyAttributes = kbo::TSet<TkboPropertyAttribute>;

class TkboPropertyEditor : public TObject {
  KBO_CLASS(TkboPropertyEditor, TObject)
 public:
  TkboPropertyEditor() = default;
  // Makes an editor of the given class for a designer (null: none).
  static TkboPropertyEditor* Create(const kbo::ClassInfo& editorClass, TkboCustomDesigner* designer);

  // Moves to the next of the values offered; false when none are.
  virtual bool Edit();
  virtual TkboPropertyAttributes GetAttributes() const { return {paMultiSelect}; }
  virtual QString GetName() const;
  // Extra width of the drop-down list, for samples drawn before the entries.
  virtual int GetExtraLBSize() const { return FItemHeight + 2; }
  virtual QString GetValue() { return QStringLiteral("(Unknown)"); }
  // Fills Values with the choices; sorted when the editor asks for it.
  virtual void GetValues();
  virtual void SetValue(const QString& value) {}

  // The edited objects, each with its description of the property.
  void Add(TObject* obj, const kbo::PropInfo* prop);
  int Count() const { return int(FComponents.size()); }
  TObject* Components(int index) const { return FComponents.at(index); }
  const kbo::PropInfo* Props(int index) const { return FProps.at(index); }
  TkboCustomDesigner* Designer() const { return FDesigner; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value) { FItemHeight = value; }
  TStringList& Values() { return FValues; }

 private:
  TkboCustomDesigner* FDesigner = nullptr;
  QList<TObject*> FComponents;
  QList<const kbo::PropInfo*> FProps;
  int FItemHeight = 0;
  TStringList FValues;
};

// The base of the editors of whole objects in the designer.
class TkboComponentEditor : public TObject {
  KBO_CLASS(TkboComponentEditor, TObject)
 public:
  TkboComponentEditor() = default;
  // Makes an editor of the given class for Component, shown by Designer,
  // with Menu as the context menu it may add commands to.
  static TkboComponentEditor* Create(const kbo::ClassInfo& editorClass, TkboComponent* component,
                                     TkboCustomDesigner* designer, QMenu* menu);

  // Opens the object's dialog; true when the object changed.
  virtual bool Edit() { return false; }
  virtual bool HasEditor() const { return false; }
  virtual void GetMenuItems() {}
  // Runs the menu command of Tag; true when the object changed.
  virtual bool Execute(int tag, bool checked) { return false; }

  TkboComponent* Component() const { return FComponent; }
  TkboCustomDesigner* Designer() const { return FDesigner; }
  QMenu* Menu() const { return FMenu; }

 private:
  TkboComponent* FComponent = nullptr;
  TkboCustomDesigner* FDesigner = nullptr;
  QMenu* FMenu = nullptr;
};

// The editors of the common property kinds. What they show and accept is
// the object inspector's; here they declare their kind and attributes.
#define KBO_PROPERTY_EDITOR(Self, Base)                                          \
  class Self : public Base {                                                     \
    KBO_CLASS(Self, Base)                                                        \
   public:                                                                       \
    TkboPropertyAttributes GetAttributes() const override { return Attributes; } \
    static const TkboPropertyAttributes Attributes;                              \
  };

KBO_PROPERTY_EDITOR(TkboIntegerProperty, TkboPropertyEditor)
KBO_PROPERTY_EDITOR(TkboStringProperty, TkboPropertyEditor)
KBO_PROPERTY_EDITOR(TkboClassProperty, TkboPropertyEditor)
KBO_PROPERTY_EDITOR(TkboNameProperty, TkboStringProperty)
KBO_PROPERTY_EDITOR(TkboColorProperty, TkboIntegerProperty)
KBO_PROPERTY_EDITOR(TkboFontProperty, TkboClassProperty)
KBO_PROPERTY_EDITOR(TkboFontNameProperty, TkboStringProperty)
KBO_PROPERTY_EDITOR(TkboFontCharsetProperty, TkboIntegerProperty)
KBO_PROPERTY_EDITOR(TkboModalResultProperty, TkboIntegerProperty)
KBO_PROPERTY_EDITOR(TkboShortCutProperty, TkboPropertyEditor)
KBO_PROPERTY_EDITOR(TkboCursorProperty, TkboIntegerProperty)
KBO_PROPERTY_EDITOR(TkboDateTimeProperty, TkboPropertyEditor)
KBO_PROPERTY_EDITOR(TkboDateProperty, TkboPropertyEditor)
KBO_PROPERTY_EDITOR(TkboTimeProperty, TkboPropertyEditor)

#undef KBO_PROPERTY_EDITOR

// Registers the editors above for their types, classes and names.
void kboRegisterBaseEditors();
