/*
 * Keeps named values in flat lists that are searched from the front by name. In the dictionary a
 * name with a leading blank opens a category, so categories exist purely through item order, and
 * the category methods work on the index range between a header and the end of its block. Saving
 * turns each variable into the text of one XML item; loading fills a separate list and copies it
 * over once everything was readable. The script array uses the same variable class without
 * categories, and one shared dictionary is made on demand.
 */
#include "model/data/kboVariables.h"

#include <memory>

#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboFiles.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboUtf8.h"

namespace {
// An empty name is no header, which is why BlockEnd tests for unnamed items separately.
bool IsHeader(const QString& name) { return name.startsWith(u' '); }
}  // namespace

// ---------------------------------------------------------------------------
// TkboVariable

KBO_CLASS_INFO(TkboVariable, c) {
  c.prop("Name", &TkboVariable::FName, &TkboVariable::FName);
  c.prop("Value", &TkboVariable::FValue, &TkboVariable::FValue);
}

QString TkboVariable::GetInheritedName() const {
  return FName.isEmpty() ? TkboCollectionItem::GetInheritedName() : FName;
}

void TkboVariable::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboVariable>(source);
  if (!src) return inherited::Assign(source);
  FName = src->FName;
  FValue = src->FValue;
  IsInherited = src->IsInherited;
}

// ---------------------------------------------------------------------------
// TkboVariables

KBO_CLASS_INFO(TkboVariables, c) {}

TkboVariables::TkboVariables() : TkboCollection(TkboVariable::StaticClassInfo()) {}

int TkboVariables::IndexOf(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (kboSameName(Items(i)->Name(), name)) return i;
  return -1;
}

Variant TkboVariables::GetVariable(const QString& name) const {
  const int i = IndexOf(name);
  return i < 0 ? Null() : Items(i)->Value();
}

void TkboVariables::SetVariable(const QString& name, const Variant& value) {
  const int i = IndexOf(name);
  TkboVariable* v = i < 0 ? Add() : Items(i);
  // The name is set just for a new item, so an existing one keeps its spelling: setting "total"
  // when "Total" exists changes the value and leaves "Total".
  if (i < 0) v->SetName(name);
  v->SetValue(value);
}

int TkboVariables::IndexOfCategory(const QString& category) const { return IndexOf(u' ' + category); }

// Takes the index after a header, or 0 for the items before any header. With the names " A", "x",
// "y", " B", BlockEnd(1) gives 3 and BlockEnd(4) gives 4, an empty block at the end of the list.
int TkboVariables::BlockEnd(int first) const {
  int i = first;
  while (i < Count() && !Items(i)->Name().isEmpty() && !IsHeader(Items(i)->Name())) ++i;
  return i;
}

void TkboVariables::GetCategoriesList(TStrings& list, bool clearList) const {
  if (clearList) list.Clear();
  for (int i = 0; i < Count(); ++i)
    if (IsHeader(Items(i)->Name())) list.Add(Utf8Copy(Items(i)->Name(), 2, 255));
}

void TkboVariables::GetVariablesList(const QString& category, TStrings& list) const {
  // Cleared before the category is looked up, so an unknown category gives an empty list and not
  // the caller's old content.
  list.Clear();
  int first = 0;
  if (!category.isEmpty()) {
    const int header = IndexOfCategory(category);
    if (header < 0) return;
    first = header + 1;
  }
  const int end = BlockEnd(first);
  for (int i = first; i < end; ++i) list.Add(Items(i)->Name());
}

void TkboVariables::DeleteCategory(const QString& name) {
  const int header = IndexOfCategory(name);
  if (header < 0) return;
  const auto update = kbo::UpdateScope(*this);
  // Runs backwards because each Delete shifts the items behind it. With the header at 2 and items
  // at 3 and 4, BlockEnd(3) is 5 and the indexes 4, 3 and 2 go in turn, the header last.
  for (int i = BlockEnd(header + 1) - 1; i >= header; --i) Delete(i);
}

void TkboVariables::DeleteVariable(const QString& name) {
  const int i = IndexOf(name);
  if (i >= 0) Delete(i);
}

void TkboVariables::AddVariable(const QString& category, const QString& name, const Variant& value) {
  const int header = IndexOfCategory(category);
  // This check comes before the search by name, so an unknown category also leaves an existing
  // variable's value alone.
  if (header < 0) return;
  const int i = IndexOf(name);
  if (i >= 0) return Items(i)->SetValue(value);
  // The index after the block's last item is where the next header stands, so inserting there
  // pushes that header back and keeps the new variable in this category.
  TkboVariable* v = Insert(BlockEnd(header + 1));
  v->SetName(name);
  v->SetValue(value);
}

void TkboVariables::SaveToStream(TStream& stream) {
  TkboXMLDocument doc;
  doc.SetAutoIndent(true);
  doc.Root()->SetName("variables");
  SaveToXMLItem(doc.Root());
  doc.SaveToStream(stream);
}

void TkboVariables::SaveToFile(const QString& fileName) {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

void TkboVariables::SaveToXMLItem(TkboXMLItem* item) {
  TkboXMLSerializer serializer(nullptr);
  for (int i = 0; i < Count(); ++i) item->Add("item")->SetText(serializer.ObjToXML(Items(i)));
}

void TkboVariables::LoadFromStream(TStream& stream) {
  // The document is read completely before the dictionary changes, so that a
  // broken file leaves the variables as they were.
  TkboXMLDocument doc;
  doc.LoadFromStream(stream);
  if (doc.Root()->Name().compare("variables", Qt::CaseInsensitive) == 0)
    LoadFromXMLItem(doc.Root());
  else
    Clear();
}

void TkboVariables::LoadFromFile(const QString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TkboVariables::LoadFromXMLItem(TkboXMLItem* item) {
  // Read into a list of its own first: an entry that can't be read (a bad
  // character reference in its name or value) raises, and the dictionary
  // stays as it was instead of taking a variable without name or value.
  TkboVariables loaded;
  TkboXMLSerializer serializer(nullptr);
  for (int i = 0; i < item->Count(); ++i) {
    TkboXMLItem* child = item->Items(i);
    if (child->Name().compare("item", Qt::CaseInsensitive) == 0)
      serializer.XMLToObj(child->Text(), loaded.Add());
  }
  // The serializer collects its errors, so they are looked at after the loop; the first one is
  // raised before Assign touches the dictionary.
  if (serializer.Errors().Count() > 0) throw EConvertError(serializer.Errors().Get(0));
  Assign(&loaded);
}

// ---------------------------------------------------------------------------
// TkboArray

KBO_CLASS_INFO(TkboArray, c) {}

TkboArray::TkboArray() : TCollection(TkboVariable::StaticClassInfo()) {}

TkboVariable* TkboArray::Find(const QString& key) const {
  for (int i = 0; i < Count(); ++i)
    if (kboSameName(Items(i)->Name(), key)) return Items(i);
  return nullptr;
}

Variant TkboArray::GetVariable(const Variant& key) const {
  // The key is turned into text before the search, so the number 1 and the text "1" reach the same
  // entry.
  TkboVariable* v = Find(VarToStr(key));
  return v ? v->Value() : Null();
}

void TkboArray::SetVariable(const Variant& key, const Variant& value) {
  const QString name = VarToStr(key);
  TkboVariable* v = Find(name);
  if (!v) {
    // The cast holds because the constructor gave the collection TkboVariable as its item class.
    v = static_cast<TkboVariable*>(Add());
    v->SetName(name);
  }
  v->SetValue(value);
}

// ---------------------------------------------------------------------------

namespace {
kbo::Owned<TkboVariables>& GlobalVariables() {
  // A static inside the function is built at the first call, so it doesn't depend on the order in
  // which other static objects are set up. It stays null until kboGlobalVariables fills it.
  static kbo::Owned<TkboVariables> instance;
  return instance;
}
}  // namespace

TkboVariables& kboGlobalVariables() {
  auto& instance = GlobalVariables();
  if (!instance) instance.reset(kbo::Create<TkboVariables>());
  return *instance;
}

// References handed out earlier become invalid here; a later kboGlobalVariables call starts with a
// new, empty dictionary.
void kboFreeGlobalVariables() { GlobalVariables().reset(); }

bool kboHasGlobalVariables() { return GlobalVariables() != nullptr; }
