// What the members of the classes library do, one theme a file; the
// module's handlers choose among them by class. Each function answers the
// members of one class by upper-case name, and does nothing (answering 0)
// for a name it doesn't know.
#pragma once

#include <QString>
#include <initializer_list>
#include <span>

#include "platform/kernel/kboClasses.h"
#include "platform/values/kboVariant.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iobjects.h"

class TzqScript;
class TzqClassVariable;

namespace zq_iclassesrtti {

using TCallMember = Variant (*)(TObject* instance, const QString& name, TzqMethodHelper* caller);
using TGetMember = Variant (*)(TObject* instance, const QString& name);
using TSetMember = void (*)(TObject* instance, const QString& name, const Variant& value);

// The members of one registered class.
struct TClassMembers {
  const kbo::ClassInfo& (*ClassRef)();
  TCallMember Call;
  TGetMember Get;
  TSetMember Set;
  // Its constructors make nothing beyond the object built for them: Call is
  // not asked to construct.
  bool BuildsOnly = false;
};

// The classes of a module with what their members do.
using TClassTable = std::span<const TClassMembers>;

// An enumeration (its members 0, 1, 2 ...) or a set (1, 2, 4 ...), with its
// members in order.
struct TEnumType {
  const char* Name;
  bool IsSet;
  const char* Members;
};

// Registers a module's constants and classes into a script. Every member is
// served by the entry of the module's table for the class it is registered
// under (an inherited member arrives with its ancestor's class), by the
// member's upper-case name; with no entry or function the result is 0 and
// a write does nothing.
class TMemberRegistrar {
 public:
  TMemberRegistrar(TzqScript* script, TClassTable table);

  void IntConstants(std::initializer_list<std::pair<const char*, int>> constants) const;
  void Enums(std::span<const TEnumType> types) const;
  // A class already known (a host registered it first) keeps its members.
  template <class Members>
  void Add(const kbo::ClassInfo& cls, const char* ancestor, Members members) const {
    if (TzqClassVariable* c = AddClass(cls, ancestor)) members(*c);
  }
  void Add(const kbo::ClassInfo& cls, const char* ancestor) const { AddClass(cls, ancestor); }
  // Constructors ("constructor ...") and methods, by their declarations.
  void Methods(TzqClassVariable& c, std::initializer_list<const char*> syntaxes) const;
  void ReadOnly(TzqClassVariable& c, const char* name, const char* type) const;
  void ReadWrite(TzqClassVariable& c, const char* name, const char* type) const;
  void Indexed(TzqClassVariable& c, const char* name, const char* index, const char* type,
               bool isReadOnly) const;
  void ByDefault(TzqClassVariable& c, const char* name, const char* index, const char* type,
                 bool isReadOnly) const;
  // Events with the adapter kind that serves them.
  void Events(TzqClassVariable& c,
              std::initializer_list<std::pair<const char*, TzqEventFactory>> events) const;

 private:
  TzqClassVariable* AddClass(const kbo::ClassInfo& cls, const char* ancestor) const;
  // The entry of the class of C in the table; null for none.
  const TClassMembers* EntryOf(const TzqClassVariable& c) const;
  TzqCallMethodNewEvent CallOf(const TzqClassVariable& c) const;
  TzqGetValueEvent GetOf(const TzqClassVariable& c) const;
  TzqSetValueEvent SetOf(const TzqClassVariable& c) const;

  TzqScript* FScript;
  TClassTable FTable;
};

// ---- per theme ----
// TObject, TPersistent, TComponent.
Variant CallObject(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallPersistent(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallComponent(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetComponent(TObject* instance, const QString& name);
// TCollection, TList.
Variant CallCollection(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetCollection(TObject* instance, const QString& name);
Variant CallList(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetList(TObject* instance, const QString& name);
// TStrings, TStringList.
Variant CallStrings(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetStrings(TObject* instance, const QString& name);
void SetStrings(TObject* instance, const QString& name, const Variant& value);
Variant CallStringList(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetStringList(TObject* instance, const QString& name);
void SetStringList(TObject* instance, const QString& name, const Variant& value);
// TStream, TFileStream, TMemoryStream.
Variant CallStream(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetStream(TObject* instance, const QString& name);
void SetStream(TObject* instance, const QString& name, const Variant& value);
Variant CallFileStream(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant CallMemoryStream(TObject* instance, const QString& name, TzqMethodHelper* caller);
// TzqXMLItem, TzqXMLDocument.
Variant CallXMLItem(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetXMLItem(TObject* instance, const QString& name);
void SetXMLItem(TObject* instance, const QString& name, const Variant& value);
Variant CallXMLDocument(TObject* instance, const QString& name, TzqMethodHelper* caller);
Variant GetXMLDocument(TObject* instance, const QString& name);

// ---- shared helpers ----
// The object a member works on; raises EzqObjectError for nil. The handle
// was checked against the registered class before the handler was reached.
TObject& SelfObject(TObject* instance);
template <class T>
T& Self(TObject* instance) {
  return static_cast<T&>(SelfObject(instance));
}
// Argument Index of the call, as an object of T (null for nil) or as one
// that must be there.
template <class T>
T* ObjectArg(TzqMethodHelper* caller, int index) {
  return zqVariantToObject<T>(caller->ParamValue(index));
}
TObject& RequiredArg(TzqMethodHelper* caller, int index, const kbo::ClassInfo& cls);
template <class T>
T& Required(TzqMethodHelper* caller, int index) {
  return static_cast<T&>(RequiredArg(caller, index, T::StaticClassInfo()));
}
inline int IntArg(TzqMethodHelper* caller, int index) { return caller->ParamValue(index).AsInteger(); }
inline QString StrArg(TzqMethodHelper* caller, int index) { return caller->ParamValue(index).AsString(); }

// The script a member was called from, for the file-access policy.
inline TzqScript* ScriptOf(TzqMethodHelper* caller) { return caller->Script; }
// Whether that script runs without a user to answer a window it shows.
bool CalledUnattended(TzqMethodHelper* caller);
// Objects whose end takes them out of the one that holds them: a component
// out of its owner, a collection item out of its collection, an XML item out
// of its parent. Whatever else the host holds it keeps pointing at.
bool LeavesItsHolder(TObject& obj);
// The host's say before a script frees an object: raises for one the host
// still works on (or one that would take such an object along), and
// answers whether the object lies in a tree of the host's (a parent) that
// it leaves when freed, as it leaves an owner. Installed by the library
// that knows what its runs hold; null for none.
using TzqReleaseCheck = bool (*)(const TObject& obj, const char* what);
extern TzqReleaseCheck zqReleaseCheck;
// The same before a script has an object take another's state (Assign),
// which frees what the object holds but not the object itself: raises only.
using TzqReloadCheck = void (*)(const TObject& obj, const char* what);
extern TzqReloadCheck zqReloadCheck;

}  // namespace zq_iclassesrtti
