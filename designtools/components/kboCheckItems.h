// Context-menu items that show and switch one Boolean property of report
// objects, as most component editors offer them: the check shows the value
// of the object the menu was opened for, and choosing the item writes the
// new state through the property's writer, so the object's own rules apply.
#pragma once

#include <functional>
#include <span>

namespace kbo {
class ClassInfo;
}

class TObject;
class TkboComponent;
class TkboComponentEditor;

struct TkboCheckItem {
  int Tag;
  const char* Key;       // the resource key of the caption
  const char* Property;  // a published Boolean property
};

// Adds the items to the editor's menu, checked by its component's values.
void kboAddCheckItems(TkboComponentEditor& editor, std::span<const TkboCheckItem> items);
// Writes the property of the item of Tag on Object; false when no item has
// that tag.
bool kboApplyCheckItem(TObject* object, std::span<const TkboCheckItem> items, int tag, bool checked);
// A Boolean property by name; false, and nothing written, when the object
// publishes no such property.
bool kboBoolProperty(const TObject* object, const char* name);
void kboSetBoolProperty(TObject* object, const char* name, bool value);
// Whether a menu item may change the object: it is not protected.
bool kboMenuMayModify(const TkboComponent* object);

// Editors whose items act on one object offer them only while at most one
// object is selected, and change the first selected one.
bool kboSingleSelection(const TkboComponentEditor& editor);
// The first selected object when a menu item may change it; null otherwise.
TkboComponent* kboFirstModifiable(const TkboComponentEditor& editor);
// Runs Apply on every selected object of the class (or derived) that a
// menu may modify; true when there was one.
bool kboForEachModifiable(const TkboComponentEditor& editor, const kbo::ClassInfo& cls,
                          const std::function<void(TkboComponent&)>& apply);
