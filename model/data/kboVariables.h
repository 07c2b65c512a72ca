// The dictionary of a report: named values, mostly expression texts, in one
// flat ordered list. An item whose name begins with a blank is the header of a
// category; the items after it, up to the next header, belong to it. The
// dictionary has a file of its own ("kbw": <variables> with one <item> each).
#pragma once

#include <QString>

#include "model/kernel/kboCollection.h"
#include "platform/values/kboVariant.h"

class TStream;
class TStrings;
class TkboXMLItem;

class TkboVariable : public TkboCollectionItem {
  KBO_CLASS(TkboVariable, TkboCollectionItem)
 public:
  TkboVariable() = default;

  const QString& Name() const { return FName; }
  void SetName(const QString& value) { FName = value; }
  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& value) { FValue = value; }
  // Variables are matched by their names; only an unnamed one answers the
  // stored inherited name.
  QString GetInheritedName() const override;
  // Copies Name, Value and IsInherited of another variable.
  void Assign(TPersistent* source) override;

 private:
  QString FName;
  Variant FValue = Null();
};

class TkboVariables : public TkboCollection {
  KBO_CLASS(TkboVariables, TkboCollection)
 public:
  TkboVariables();

  TkboVariable* Items(int index) const { return static_cast<TkboVariable*>(TkboCollection::Items(index)); }
  TkboVariable* Add() { return static_cast<TkboVariable*>(TkboCollection::Add()); }
  TkboVariable* Insert(int index) { return static_cast<TkboVariable*>(TkboCollection::Insert(index)); }
  // The first item of that name, without regard to case (headers keep their
  // leading blank); -1 when none.
  int IndexOf(const QString& name) const;
  // The value by name; Null when there is none.
  Variant GetVariable(const QString& name) const;
  // Sets the value by name, appending a variable when there is none.
  void SetVariable(const QString& name, const Variant& value);

  // The category names (headers without their blank), appended in order.
  void GetCategoriesList(TStrings& list, bool clearList = true) const;
  // The names in Category (empty: the items before the first header).
  void GetVariablesList(const QString& category, TStrings& list) const;
  // Frees the category's header and its items.
  void DeleteCategory(const QString& name);
  void DeleteVariable(const QString& name);
  // Replaces the value of the variable Name wherever it stands; a new name
  // goes at the end of Category. Nothing happens for an unknown category.
  void AddVariable(const QString& category, const QString& name, const Variant& value);

  void SaveToStream(TStream& stream);
  // Writes through a temporary file that then replaces FileName.
  void SaveToFile(const QString& fileName);
  void SaveToXMLItem(TkboXMLItem* item);
  // A malformed document raises and leaves the dictionary as it was; one
  // with another root gives an empty dictionary. Values come back as texts.
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const QString& fileName);
  void LoadFromXMLItem(TkboXMLItem* item);

 private:
  // The index of the header of Category (compared without case); -1 when none.
  int IndexOfCategory(const QString& category) const;
  // The index after the last item of the block starting at First: the next
  // header or unnamed item, or the end.
  int BlockEnd(int first) const;
};

// A map from keys to values for scripts; keys are compared as texts, without
// regard to case.
class TkboArray : public TCollection {
  KBO_CLASS(TkboArray, TCollection)
 public:
  TkboArray();
  TkboVariable* Items(int index) const { return static_cast<TkboVariable*>(TCollection::Items(index)); }
  Variant GetVariable(const Variant& key) const;
  void SetVariable(const Variant& key, const Variant& value);

 private:
  TkboVariable* Find(const QString& key) const;
};

// The variables shared by every report (such as "CopyName" with a copy
// number), created on first use and freed by DoneModel.
TkboVariables& kboGlobalVariables();
void kboFreeGlobalVariables();
// Whether the shared variables exist (without making them).
bool kboHasGlobalVariables();
