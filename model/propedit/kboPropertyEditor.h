// The bases of the designer's editors: property editors, which show and
// change one published property of the selected objects in the object
// inspector, and component editors, which give an object its own dialog and
// context-menu commands. The editors of the common property kinds are in
// kboPropertyEditors.h.
//
// A property editor holds the edited objects, each with its description of
// the property: reading shows the first object's value, writing changes every
// object whose property has a writer, or none when one write fails.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboStringList.h"
#include "platform/kernel/kboTypes.h"
#include "platform/kernel/kboWeak.h"
#include "platform/values/kboSysUtils.h"

class QAction;
class QMenu;
class TCanvas;
class TkboComponent;
class TkboCustomDesigner;
class Variant;

KBO_ENUM(TkboPropertyAttribute, paValueList, paSortList, paDialog, paMultiSelect, paSubProperties, paReadOnly,
         paOwnerDraw)
using TkboPropertyAttributes = kbo::TSet<TkboPropertyAttribute>;

class TkboPropertyEditor : public TObject {
  KBO_CLASS(TkboPropertyEditor, TObject)
 public:
  TkboPropertyEditor() = default;
  // Makes an editor of the given class for a designer (null: none).
  static TkboPropertyEditor* Create(const kbo::ClassInfo& editorClass, TkboCustomDesigner* designer);

  // Moves to the value after the current one among those offered, wrapping
  // after the last; false when none are offered. Editors with a dialog open
  // it instead and answer whether it was confirmed.
  virtual bool Edit();
  virtual TkboPropertyAttributes GetAttributes() const { return {paMultiSelect}; }
  virtual QString GetName() const;
  // Extra width of the drop-down list, for samples drawn before the entries.
  virtual int GetExtraLBSize() const { return FItemHeight + 2; }
  virtual QString GetValue() const { return QStringLiteral("(Unknown)"); }
  // Fills Values with the choices; sorted when the editor asks for it.
  virtual void GetValues();
  // Writes the value of a text; a text that is no value of the property
  // raises and changes nothing.
  virtual void SetValue(const QString& value) {}
  // Draws entry Index of Values as a row of the drop-down list: the row in
  // the canvas's brush (which the list sets for the entry's state), then the
  // text after room for a sample.
  virtual void DrawListItem(TCanvas& canvas, int index, const TRect& rect);
  // Draws the value's text in the inspector's row, after room for a sample.
  virtual void DrawValue(TCanvas& canvas, const TRect& rect);

  // The edited objects, each with its description of the property.
  void Add(TObject* obj, const kbo::PropInfo* prop);
  int Count() const { return int(FComponents.size()); }
  // Null for an object freed since (a script of a run may free the
  // objects the designer shows): the values read and written leave it out.
  TObject* Components(int index) const { return FComponents.at(index).get(); }
  const kbo::PropInfo* Props(int index) const { return FProps.at(index); }
  TObject* GetComponent() const { return FComponents.isEmpty() ? nullptr : FComponents.first().get(); }
  TkboComponent* GetReportComponent() const;
  const kbo::PropInfo* GetPropInfo() const { return FProps.value(0); }

  // The first object's value.
  double GetFloatValue() const;
  int64_t GetOrdValue() const;
  QString GetStrValue() const;
  Variant GetVarValue() const;
  TObject* GetObjValue() const;
  // Writes every object. SetOrdValue also holds the designer's inspector
  // updates until just before the last object is written, so that only the
  // last change rebuilds the inspector.
  void SetFloatValue(double value);
  void SetOrdValue(int64_t value);
  void SetStrValue(const QString& value);
  void SetVarValue(const Variant& value);
  void SetObjValue(TObject* value);

  void AddValue(const QString& text) { FValues.Add(text); }
  TkboCustomDesigner* Designer() const { return FDesigner; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value) { FItemHeight = value; }
  TStringList& Values() { return FValues; }

 protected:
  // The error of a text that is no value of the property.
  [[noreturn]] static void InvalidValue();

 private:
  // Write writes one object and answers how to undo that, or nothing for a
  // property without a writer (the object is skipped). When one write fails,
  // those made are undone in reverse, and the inspector's updates are on.
  using TWrite = std::function<std::function<void()>(TObject*, const kbo::PropInfo&)>;
  void WriteEach(const TWrite& write, bool holdInspector = false);

  TkboCustomDesigner* FDesigner = nullptr;
  QList<kbo::Weak<TObject>> FComponents;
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
  // Adds the object's commands to Menu (through AddItem).
  virtual void GetMenuItems() {}
  // Runs the menu command of Tag; true when the object changed.
  virtual bool Execute(int tag, bool checked) { return false; }

  // A command of the context menu, owned by the menu, with Tag as its data;
  // the caption "-" makes a separator.
  QAction* AddItem(const QString& caption, int tag, bool checked);

  // Null once the object is freed.
  TkboComponent* Component() const { return FComponent.get(); }
  TkboCustomDesigner* Designer() const { return FDesigner; }
  QMenu* Menu() const { return FMenu; }

 private:
  kbo::Weak<TkboComponent> FComponent;
  TkboCustomDesigner* FDesigner = nullptr;
  QMenu* FMenu = nullptr;
};

// The settings with which the editors show and read numbers, dates and
// times: the locale's, unless others were installed (tests use a locale of
// their own). Installing null restores the locale's; answers the previous.
const TFormatSettings& kboInspectorFormatSettings();
const TFormatSettings* kboSetInspectorFormatSettings(const TFormatSettings* settings);

// A number as typed into the inspector: "," and "." both stand for the
// decimal separator, blanks around it are ignored; EConvertError otherwise.
double kboInspectorStrToFloat(const QString& text);
