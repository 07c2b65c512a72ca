/*
 * Gives the editor bases their behaviour: factories that make an editor from a class descriptor,
 * the step to the next offered value, and the table that ties common property types to editor
 * classes. An editor is created first and then given its objects through Add, and its name comes
 * from the first property added. Edit works through the virtual GetValues, GetValue and SetValue,
 * so a subclass that overrides these gets the cycling without an Edit of its own.
 */
#include "model/bases/kboPropertyEditor.h"

#include "model/bases/kboClassRef.h"
#include "model/bases/kboRegistries.h"
#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPropertyEditor, c) {}
KBO_CLASS_INFO(TkboComponentEditor, c) {}

// Defines an editor's class info together with the static set its GetAttributes returns. With no
// attributes listed the set is empty, so even the paMultiSelect of the base is absent.
#define KBO_PROPERTY_EDITOR_INFO(Self, ...) \
  KBO_CLASS_INFO(Self, c) {}                \
  const TkboPropertyAttributes Self::Attributes = TkboPropertyAttributes{__VA_ARGS__};

KBO_PROPERTY_EDITOR_INFO(TkboIntegerProperty, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboStringProperty, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboClassProperty, paMultiSelect, paSubProperties, paReadOnly)
// A name is unique: the row leaves a multiple selection.
KBO_PROPERTY_EDITOR_INFO(TkboNameProperty)
KBO_PROPERTY_EDITOR_INFO(TkboColorProperty, paValueList, paMultiSelect, paOwnerDraw)
KBO_PROPERTY_EDITOR_INFO(TkboFontProperty, paDialog, paMultiSelect, paSubProperties, paReadOnly)
KBO_PROPERTY_EDITOR_INFO(TkboFontNameProperty, paValueList, paSortList, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboFontCharsetProperty, paValueList, paSortList, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboModalResultProperty, paValueList, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboShortCutProperty, paValueList, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboCursorProperty, paValueList, paSortList, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboDateTimeProperty, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboDateProperty, paMultiSelect)
KBO_PROPERTY_EDITOR_INFO(TkboTimeProperty, paMultiSelect)

#undef KBO_PROPERTY_EDITOR_INFO

TkboPropertyEditor* TkboPropertyEditor::Create(const kbo::ClassInfo& editorClass,
                                               TkboCustomDesigner* designer) {
  // FDesigner is private and has no setter, so the callback is where it gets its value.
  return kboCreateFromClass<TkboPropertyEditor>(
      editorClass, nullptr, [designer](TkboPropertyEditor& e) { e.FDesigner = designer; });
}

bool TkboPropertyEditor::Edit() {
  // The base GetValues only empties the list, so an editor that offers no choices leaves with
  // false and its property untouched.
  GetValues();
  if (FValues.Count() == 0) return false;
  // With the values A, B, C: from A next is 1, from C (index 2, Count - 1) it is 0, and an
  // unlisted value gives -1 and so 0 too.
  const int current = FValues.IndexOf(GetValue());
  // After the last value, or from a value not offered, start again.
  const int next = current < 0 || current == FValues.Count() - 1 ? 0 : current + 1;
  SetValue(FValues[next]);
  return true;
}

QString TkboPropertyEditor::GetName() const { return FProps.isEmpty() ? QString() : FProps.first()->Name; }

void TkboPropertyEditor::GetValues() {
  FValues.Clear();
  FValues.SetSorted(GetAttributes().Contains(paSortList));
}

// Both lists grow together here, so one index names an object and its own property description.
void TkboPropertyEditor::Add(TObject* obj, const kbo::PropInfo* prop) {
  FComponents.append(obj);
  FProps.append(prop);
}

TkboComponentEditor* TkboComponentEditor::Create(const kbo::ClassInfo& editorClass, TkboComponent* component,
                                                 TkboCustomDesigner* designer, QMenu* menu) {
  return kboCreateFromClass<TkboComponentEditor>(editorClass, nullptr, [&](TkboComponentEditor& e) {
    e.FComponent = component;
    e.FDesigner = designer;
    e.FMenu = menu;
  });
}

// Register doesn't look for duplicates, so a second call would list every row again.
void kboRegisterBaseEditors() {
  struct Entry {
    const char* Type;  // empty: any type
    const kbo::ClassInfo* Class;
    const char* Name;  // empty: any property
    const kbo::ClassInfo& Editor;
  };
  // Order matters for a font's Name, which fits both the general Name row and the TFont row. The
  // lookup runs from the last entry back, so the TFont row must stay below the general one to win.
  const Entry entries[] = {
      {"String", nullptr, "Name", TkboNameProperty::StaticClassInfo()},
      {"TColor", nullptr, "", TkboColorProperty::StaticClassInfo()},
      {"TFont", nullptr, "", TkboFontProperty::StaticClassInfo()},
      {"String", &TFont::StaticClassInfo(), "Name", TkboFontNameProperty::StaticClassInfo()},
      {"Integer", &TFont::StaticClassInfo(), "Charset", TkboFontCharsetProperty::StaticClassInfo()},
      {"TModalResult", nullptr, "", TkboModalResultProperty::StaticClassInfo()},
      {"TShortCut", nullptr, "", TkboShortCutProperty::StaticClassInfo()},
      {"TCursor", nullptr, "", TkboCursorProperty::StaticClassInfo()},
      {"TDateTime", nullptr, "", TkboDateTimeProperty::StaticClassInfo()},
      {"TDate", nullptr, "", TkboDateProperty::StaticClassInfo()},
      {"TTime", nullptr, "", TkboTimeProperty::StaticClassInfo()},
  };
  for (const Entry& e : entries)
    kboPropertyEditors().Register(QLatin1String(e.Type), e.Class, QLatin1String(e.Name), &e.Editor);
}
