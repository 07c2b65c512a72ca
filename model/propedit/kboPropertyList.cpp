/*
 * Builds the rows by reflection: SetComponent sorts an object's properties, AddRow gives each an
 * editor and recurses into held objects, and the parent links up the nesting stop circles. For a
 * selection, kboCreatePropertyList builds a full list per object and Reduce folds the others into
 * the first, copying their object and property pairs into its editors. Those other lists are freed
 * on return, so the result may keep no pointer to their rows. Every row built here has an editor,
 * and the code relies on that without checking.
 */
#include "model/propedit/kboPropertyList.h"

#include <algorithm>
#include <vector>

#include "model/bases/kboRegistries.h"
#include "model/kernel/kboComponent.h"
#include "model/propedit/kboPropertyEditors.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPropertyItem, c) {}
KBO_CLASS_INFO(TkboPropertyList, c) {}

namespace {

// Components are persistent too but are left out, so AddRow never nests the rows of a component
// under a property that merely refers to it.
bool IsPersistentClass(const kbo::PropInfo& p) {
  const kbo::ClassInfo* cls = p.PropClass();
  return cls && cls->InheritsFrom(TPersistent::StaticClassInfo()) &&
         !cls->InheritsFrom(TComponent::StaticClassInfo());
}

// The editor of a property of a kind, when the registry names none.
const kbo::ClassInfo* DefaultEditor(const kbo::PropInfo& p) {
  switch (p.Kind) {
    case kbo::TypeKind::Integer:
    case kbo::TypeKind::Int64:
      return &TkboIntegerProperty::StaticClassInfo();
    case kbo::TypeKind::Char:
      return &TkboCharProperty::StaticClassInfo();
    case kbo::TypeKind::Enumeration:
    case kbo::TypeKind::Boolean:
      return &TkboEnumProperty::StaticClassInfo();
    case kbo::TypeKind::Float:
      return &TkboFloatProperty::StaticClassInfo();
    case kbo::TypeKind::String:
      return &TkboStringProperty::StaticClassInfo();
    case kbo::TypeKind::Set:
      return &TkboSetProperty::StaticClassInfo();
    // A class property whose class is unknown or lies outside TPersistent ends with null and so
    // gets no row.
    case kbo::TypeKind::Class: {
      const kbo::ClassInfo* cls = p.PropClass();
      if (cls && cls->InheritsFrom(TComponent::StaticClassInfo()))
        return &TkboComponentProperty::StaticClassInfo();
      return IsPersistentClass(p) ? &TkboClassProperty::StaticClassInfo() : nullptr;
    }
    case kbo::TypeKind::Variant:
    case kbo::TypeKind::Method:
      return nullptr;
  }
  return nullptr;
}

bool AllowsSeveral(const TkboPropertyItem& row) {
  return row.Editor()->GetAttributes().Contains(paMultiSelect);
}

// Null for a set row: its nested list also has a component, but that is the object owning the set,
// not a held one.
const TObject* HeldObject(const TkboPropertyItem& row) {
  const TkboPropertyList* sub = row.SubProperty();
  return sub && row.Editor()->GetPropInfo()->Kind == kbo::TypeKind::Class ? sub->Component() : nullptr;
}

// The row of List that stands for the same property as Row: the same name,
// kind and type, and held objects of the same class where both have nested
// rows for one.
TkboPropertyItem* Counterpart(const TkboPropertyList& list, const TkboPropertyItem& row) {
  const TkboPropertyEditor& editor = *row.Editor();
  const kbo::PropInfo& prop = *editor.GetPropInfo();
  for (int i = 0; i < list.Count(); ++i) {
    TkboPropertyItem* other = list.Items(i);
    const kbo::PropInfo& otherProp = *other->Editor()->GetPropInfo();
    if (other->Editor()->GetName() != editor.GetName() || otherProp.Kind != prop.Kind ||
        otherProp.Type() != prop.Type())
      continue;
    // A clash of held classes ends the search, so the row goes. If only one side has nested rows
    // the match stands, and Reduce later drops just the nesting.
    const TObject* held = HeldObject(row);
    const TObject* otherHeld = HeldObject(*other);
    if (held && otherHeld && held->ClassType().Name() != otherHeld->ClassType().Name()) return nullptr;
    return other;
  }
  return nullptr;
}

// Keeps the rows of Result that every further list shares and that allow a
// multiple selection in all of them, and gives their editors the further
// lists' objects; nested rows likewise. Rows are matched by what they
// stand for, never by their places.
void Reduce(TkboPropertyList& result, const std::vector<TkboPropertyList*>& others) {
  // Runs backwards, since Delete moves the later rows down by one.
  for (int i = result.Count() - 1; i >= 0; --i) {
    TkboPropertyItem* row = result.Items(i);
    std::vector<TkboPropertyItem*> matches;
    bool keep = AllowsSeveral(*row);
    for (TkboPropertyList* other : others) {
      TkboPropertyItem* match = keep ? Counterpart(*other, *row) : nullptr;
      keep = match && AllowsSeveral(*match);
      if (!keep) break;
      matches.push_back(match);
    }
    if (!keep) {
      result.Delete(i);
      continue;
    }
    // Reached only when every other list gave a match, so the objects are added in the order of
    // the selection, after the first one.
    TkboPropertyEditor& editor = *row->Editor();
    for (const TkboPropertyItem* match : matches)
      for (int k = 0; k < match->Editor()->Count(); ++k)
        editor.Add(match->Editor()->Components(k), match->Editor()->Props(k));
    if (!row->SubProperty()) continue;
    std::vector<TkboPropertyList*> subs;
    for (const TkboPropertyItem* match : matches)
      if (match->SubProperty()) subs.push_back(match->SubProperty());
    // Nested rows that would change only some of the objects are dropped.
    if (subs.size() == matches.size()) Reduce(*row->SubProperty(), subs);
    // With three objects, the last holding nothing here, there are two matches but one nested
    // list: the nesting goes and the row stays. A nesting that Reduce emptied goes too.
    if (subs.size() != matches.size() || row->SubProperty()->Count() == 0) row->SetSubProperty(nullptr);
  }
}

}  // namespace

const kbo::ClassInfo* kboPropertyEditorClass(const kbo::ClassInfo& objectClass, const kbo::PropInfo& prop) {
  const int index = kboPropertyEditors().GetPropertyEditor(prop.Type(), &objectClass, prop.Name);
  // A registry entry wins even when its editor class is null; that null hides the property instead
  // of falling back to the default.
  return index >= 0 ? kboPropertyEditors().Items(index)->EditorClass : DefaultEditor(prop);
}

TkboPropertyItem::~TkboPropertyItem() = default;

void TkboPropertyItem::SetSubProperty(kbo::Owned<TkboPropertyList> value) { FSubProperty = std::move(value); }

TkboPropertyList::TkboPropertyList(TkboCustomDesigner* designer, TkboPropertyList* parent)
    : TCollection(TkboPropertyItem::StaticClassInfo()), FDesigner(designer), FParent(parent) {}

TkboPropertyItem* TkboPropertyList::Find(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Editor()->GetName().compare(name, Qt::CaseInsensitive) == 0) return Items(i);
  return nullptr;
}

bool TkboPropertyList::OnPath(const TObject* obj) const {
  for (const TkboPropertyList* list = this; list; list = list->FParent)
    if (list->FComponent.Is(obj)) return true;
  return false;
}

void TkboPropertyList::SetComponent(TObject* value) {
  // Set before any row is added, because OnPath reads it: if A holds B and B refers back to A, the
  // row in B's list finds A up the chain and stops there instead of nesting forever.
  FComponent = value;
  Clear();
  if (!value) return;
  std::vector<const kbo::PropInfo*> props;
  for (const kbo::PropPtr& p : value->ClassType().Properties())
    if (p->Kind != kbo::TypeKind::Method) props.push_back(p.get());
  // Stable, so names that differ only in letter case keep the order in which the class lists them.
  std::stable_sort(props.begin(), props.end(), [](const kbo::PropInfo* a, const kbo::PropInfo* b) {
    return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0;
  });
  for (const kbo::PropInfo* p : props) AddRow(value, *p);
}

void TkboPropertyList::AddRow(TObject* obj, const kbo::PropInfo& prop) {
  const kbo::ClassInfo* editorClass = kboPropertyEditorClass(obj->ClassType(), prop);
  // Leaves before Add, so that no row without an editor enters the list.
  if (!editorClass) return;
  TkboPropertyItem* row = Add();
  row->SetEditor(kbo::Owned<TkboPropertyEditor>(TkboPropertyEditor::Create(*editorClass, FDesigner)));
  row->Editor()->Add(obj, &prop);
  if (prop.Kind == kbo::TypeKind::Set && prop.Enum) {
    auto members = kbo::MakeOwned<TkboPropertyList>(FDesigner, this);
    // Assigned directly, since SetComponent would fill this list with the properties of the
    // object.
    members->FComponent = obj;
    // Stops at 32 elements: an enumeration of 40 values gets rows for 0 to 31.
    for (int i = 0; i < std::min(prop.Enum->Count(), 32); ++i) {
      auto element = kbo::Owned<TkboPropertyEditor>(
          TkboPropertyEditor::Create(TkboSetElementProperty::StaticClassInfo(), FDesigner));
      static_cast<TkboSetElementProperty&>(*element).Element = i;
      element->Add(obj, &prop);
      members->Add()->SetEditor(std::move(element));
    }
    row->SetSubProperty(std::move(members));
  } else if (prop.Kind == kbo::TypeKind::Class && IsPersistentClass(prop)) {
    TObject* held = prop.GetObj(obj);
    if (!held || OnPath(held)) return;
    auto nested = kbo::MakeOwned<TkboPropertyList>(FDesigner, this);
    nested->SetComponent(held);
    if (nested->Count() > 0) row->SetSubProperty(std::move(nested));
  }
}

kbo::Owned<TkboPropertyList> kboCreatePropertyList(const QList<TObject*>& objects,
                                                   TkboCustomDesigner* designer) {
  if (objects.isEmpty()) return {};
  std::vector<kbo::Owned<TkboPropertyList>> lists;
  // A null among several objects gives an empty list, which leaves no row after Reduce.
  for (TObject* obj : objects) {
    lists.push_back(kbo::MakeOwned<TkboPropertyList>(designer));
    lists.back()->SetComponent(obj);
  }
  // With one object every row stays, those of unique values too.
  if (lists.size() > 1) {
    std::vector<TkboPropertyList*> others;
    for (size_t i = 1; i < lists.size(); ++i) others.push_back(lists[i].get());
    Reduce(*lists.front(), others);
  }
  return std::move(lists.front());
}

kbo::Owned<TkboPropertyList> kboCreatePropertyList(const QList<TkboComponent*>& objects,
                                                   TkboCustomDesigner* designer) {
  return kboCreatePropertyList(QList<TObject*>(objects.begin(), objects.end()), designer);
}
