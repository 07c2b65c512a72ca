/*
 * Reads and writes Boolean properties by name through an object's class information, and finds the
 * selected objects a menu item may change. A table of items is used twice: kboAddCheckItems builds
 * the menu from it, reading each check from the editor's component, and kboApplyCheckItem later
 * finds the chosen tag in it and writes that property. Objects without the property are passed
 * over silently.
 */
#include "designtools/components/kboCheckItems.h"

#include "model/bases/kboCustomDesigner.h"
#include "model/kernel/kboComponent.h"
#include "model/propedit/kboPropertyEditor.h"
#include "model/util/kboRes.h"

namespace {

// Null for a null object, an unknown name or a property without an ordinal reader, so callers test
// one pointer. The writer is left to the caller to check.
const kbo::PropInfo* BoolProp(const TObject* object, const char* name) {
  if (!object) return nullptr;
  const kbo::PropInfo* prop = object->ClassType().FindProperty(QString::fromLatin1(name));
  return prop && prop->GetOrd ? prop : nullptr;
}

}  // namespace

void kboAddCheckItems(TkboComponentEditor& editor, std::span<const TkboCheckItem> items) {
  for (const TkboCheckItem& item : items)
    editor.AddItem(kboGet(item.Key), item.Tag, kboBoolProperty(editor.Component(), item.Property));
}

bool kboApplyCheckItem(TObject* object, std::span<const TkboCheckItem> items, int tag, bool checked) {
  for (const TkboCheckItem& item : items)
    if (item.Tag == tag) {
      kboSetBoolProperty(object, item.Property, checked);
      // True means the tag was found, even if the object has no such property and nothing was
      // written.
      return true;
    }
  return false;
}

bool kboBoolProperty(const TObject* object, const char* name) {
  const kbo::PropInfo* prop = BoolProp(object, name);
  return prop && prop->GetOrd(object) != 0;
}

void kboSetBoolProperty(TObject* object, const char* name, bool value) {
  const kbo::PropInfo* prop = BoolProp(object, name);
  if (prop && prop->SetOrd) prop->SetOrd(object, value ? 1 : 0);
}

bool kboMenuMayModify(const TkboComponent* object) {
  return object && !object->Restrictions().Contains(rfDontModify);
}

bool kboSingleSelection(const TkboComponentEditor& editor) {
  return !editor.Designer() || editor.Designer()->SelectedObjects().size() <= 1;
}

TkboComponent* kboFirstModifiable(const TkboComponentEditor& editor) {
  TkboComponent* first =
      editor.Designer() ? editor.Designer()->SelectedObjects().value(0) : editor.Component();
  return kboMenuMayModify(first) ? first : nullptr;
}

bool kboForEachModifiable(const TkboComponentEditor& editor, const kbo::ClassInfo& cls,
                          const std::function<void(TkboComponent&)>& apply) {
  if (!editor.Designer()) return false;
  bool found = false;
  for (TkboComponent* object : editor.Designer()->SelectedObjects()) {
    // The class test lets apply cast statically to the class of cls.
    if (!object || !object->ClassType().InheritsFrom(cls) || !kboMenuMayModify(object)) continue;
    apply(*object);
    found = true;
  }
  return found;
}
