// Class registrations and their members: how host classes become visible to
// scripts. A registration holds member helpers; the designator hands a
// helper the object (ParentValue, a handle) before each use, and the helper
// reads or writes a published property through reflection or calls the
// registering module's handler.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/kernel/kboReflection.h"
#include "script/core/zq_iitems.h"

class TComponent;
class TzqScript;
class TzqPropertyHelper;
class TzqMethodHelper;
class TzqCustomEvent;
class TzqProcVariable;

// Makes the adapter of an event kind for a host object and a procedure.
using TzqEventFactory = TzqCustomEvent* (*)(TObject* sender, TzqProcVariable* handler);

// Handlers get the class the member was registered under (not the object's)
// and the member's upper-cased name (".GET"/".SET" added for indexed
// properties). Instance is null for script-level functions.
using TzqGetValueEvent =
    std::function<Variant(TObject* instance, const kbo::ClassInfo* classType, const QString& propName)>;
using TzqSetValueEvent = std::function<void(TObject* instance, const kbo::ClassInfo* classType,
                                            const QString& propName, const Variant& value)>;
using TzqGetValueNewEvent = std::function<Variant(TObject* instance, const kbo::ClassInfo* classType,
                                                  const QString& propName, TzqPropertyHelper* caller)>;
using TzqSetValueNewEvent =
    std::function<void(TObject* instance, const kbo::ClassInfo* classType, const QString& propName,
                       const Variant& value, TzqPropertyHelper* caller)>;
// Params is a variant array with one element per parameter (and the value
// last for ".SET"); var parameters are read back from it.
using TzqCallMethodEvent = std::function<Variant(TObject* instance, const kbo::ClassInfo* classType,
                                                 const QString& methodName, Variant& params)>;
// The arguments are read through Caller->ParamValue(i).
using TzqCallMethodNewEvent = std::function<Variant(TObject* instance, const kbo::ClassInfo* classType,
                                                    const QString& methodName, TzqMethodHelper* caller)>;

// The base of every member: what the designator sets before each use.
class TzqCustomHelper : public TzqCustomVariable {
  KBO_CLASS(TzqCustomHelper, TzqCustomVariable)
 public:
  using TzqCustomVariable::TzqCustomVariable;

  TzqCustomVariable* ParentObject = nullptr;  // the item evaluated before this one
  Variant ParentValue;                        // its value: the object's handle for members
  TzqScript* Script = nullptr;

 protected:
  // The object of ParentValue, checked against Class (none for a null class).
  TObject* Instance(const kbo::ClassInfo* cls) const;
};

class TzqPropertyHelper : public TzqCustomHelper {
  KBO_CLASS(TzqPropertyHelper, TzqCustomHelper)
 public:
  using TzqCustomHelper::TzqCustomHelper;
  Variant GetValue() override;
  void SetValue(const Variant& value) override;

  const kbo::ClassInfo* ClassRef = nullptr;
  bool IsPublished = false;  // read and written through reflection
  TzqGetValueEvent OnGetValue;
  TzqSetValueEvent OnSetValue;
  TzqGetValueNewEvent OnGetValueNew;
  TzqSetValueNewEvent OnSetValueNew;
};

// A method, function or indexed property (and the script-level functions of
// AddMethod). Every call works on arguments of its own, so that a handler
// reached again while it runs (IIF within IIF) keeps its arguments.
class TzqMethodHelper : public TzqCustomHelper {
  KBO_CLASS(TzqMethodHelper, TzqCustomHelper)
 public:
  TzqMethodHelper(const QString& syntax, TzqScript* script);
  Variant GetValue() override;
  // An assignment to an indexed property; nothing for other methods.
  void SetValue(const Variant& value) override;

  // The arguments of the call running: 0..ParamCount-1 the parameters,
  // ParamCount the value assigned (".SET"). Outside a call, the parameters.
  Variant ParamValue(int index) const;
  void SetParamValue(int index, const Variant& value);
  Variant SetValueArg() const { return ParamValue(Count()); }

  const QString Syntax;
  QString Category;
  QString Description;
  const kbo::ClassInfo* ClassRef = nullptr;
  bool IsIndexProperty = false;
  // A constructor whose handler adds nothing to the object built for it: a
  // new instance is not handed to the handler (a call on an object is).
  bool BuildsOnly = false;
  TzqCallMethodEvent OnCall;
  TzqCallMethodNewEvent OnCallNew;

 private:
  TzqMethodHelper(TzqCustomVariable* parsed, const QString& syntax);
  // Runs a handler on the given arguments; var parameters are read back.
  Variant Call(TObject* instance, const QString& name, std::vector<Variant> args);
  Variant Construct(const kbo::ClassInfo& cls);

  std::vector<std::vector<Variant>> FFrames;  // the arguments of the calls running
};

// A component of a form under its name.
class TzqComponentHelper : public TzqCustomHelper {
  KBO_CLASS(TzqComponentHelper, TzqCustomHelper)
 public:
  explicit TzqComponentHelper(TComponent* component);
  // The component's handle: an error once the component is gone.
  Variant GetValue() override { return FHandle; }

 private:
  Variant FHandle;
};

// An event property: a script assigns a procedure's name, or "0" for none.
class TzqEventHelper : public TzqCustomHelper {
  KBO_CLASS(TzqEventHelper, TzqCustomHelper)
 public:
  TzqEventHelper(const QString& name, TzqEventFactory eventClass);
  Variant GetValue() override { return Variant(QString()); }
  // Makes an adapter owned by Script and sets the object's event to it;
  // raises SEventError when the name is no procedure or function of Script.
  void SetValue(const Variant& value) override;

  const kbo::ClassInfo* ClassRef = nullptr;
  const TzqEventFactory EventClass;
};

// The index of a character of Text (from 1, in code points) read from
// Index; raises EzqScriptError outside 1..length.
int zqCharIndex(const QString& text, const Variant& index);
// Text with its character at Index replaced by the first character of
// Value; raises EzqScriptError when Value has none.
QString zqReplaceChar(QString text, int index, const Variant& value);

// Characters of a string by index (from 1, in code points).
class TzqStringHelper : public TzqCustomHelper {
  KBO_CLASS(TzqStringHelper, TzqCustomHelper)
 public:
  TzqStringHelper();
  Variant GetValue() override;
  // Writes the changed string back through ParentObject.
  void SetValue(const Variant& value) override;
};

// Elements of the array held by ParentObject, edited in place.
class TzqArrayHelper : public TzqCustomHelper {
  KBO_CLASS(TzqArrayHelper, TzqCustomHelper)
 public:
  // DimCount -1: three index parameters, the last two optional.
  TzqArrayHelper(const QString& name, int dimCount, TzqVarType elementType, const QString& elementTypeName);
  // Null unless the value is an array of 1 to 3 dimensions.
  Variant GetValue() override;
  void SetValue(const Variant& value) override;

 private:
  std::vector<int> Indices(int dims) const;
};

// A host class under its name, with its members.
class TzqClassVariable : public TzqCustomVariable {
  KBO_CLASS(TzqClassVariable, TzqCustomVariable)
 public:
  // Adds the published properties first (sorted, without events).
  TzqClassVariable(const kbo::ClassInfo& classRef, const QString& ancestor);

  // "constructor Create(...)" becomes a function of the type "Constructor".
  TzqMethodHelper* AddConstructor(const QString& syntax, const TzqCallMethodNewEvent& handler);
  TzqMethodHelper* AddConstructor(const QString& syntax, const TzqCallMethodEvent& handler);
  TzqMethodHelper* AddMethod(const QString& syntax, const TzqCallMethodNewEvent& handler);
  TzqMethodHelper* AddMethod(const QString& syntax, const TzqCallMethodEvent& handler);
  // An event property of the class with the adapter kind that serves it.
  void AddEvent(const QString& name, TzqEventFactory eventClass);
  TzqPropertyHelper* AddProperty(const QString& name, const QString& typeName, const TzqGetValueEvent& reader,
                                 const TzqSetValueEvent& writer = nullptr);
  TzqPropertyHelper* AddProperty(const QString& name, const QString& typeName,
                                 const TzqGetValueNewEvent& reader,
                                 const TzqSetValueNewEvent& writer = nullptr);
  // IndexTypes: the index type names, separated by commas or blanks.
  template <class Handler>
  TzqMethodHelper* AddIndexProperty(const QString& name, const QString& indexTypes, const QString& typeName,
                                    const Handler& handler, bool readOnly = false) {
    TzqMethodHelper* m = AddMethod(IndexDeclaration(name, indexTypes, typeName), handler);
    m->IsIndexProperty = true;
    m->IsReadOnly = readOnly;
    return m;
  }
  template <class Handler>
  TzqMethodHelper* AddDefaultProperty(const QString& name, const QString& indexTypes, const QString& typeName,
                                      const Handler& handler, bool readOnly = false) {
    return DefaultMember = AddIndexProperty(name, indexTypes, typeName, handler, readOnly);
  }
  void AddComponent(TComponent* component);
  void AddPublishedProperties(const kbo::ClassInfo& cls);

  // The first member of that name (ASCII case), else the ancestors'.
  TzqCustomHelper* Find(const QString& name) const;
  int MemberCount() const { return FMembers.Count(); }
  TzqCustomHelper* Members(int index) const { return static_cast<TzqCustomHelper*>(FMembers.Items(index)); }

  // A type cast returns its operand; without one, a new instance of the
  // class, pending until its constructor member runs.
  Variant GetValue() override;

  const kbo::ClassInfo* const ClassRef;
  const QString Ancestor;
  TzqMethodHelper* DefaultMember = nullptr;  // the default indexed property
  TzqScript* Script = nullptr;

 private:
  static QString IndexDeclaration(const QString& name, const QString& indexTypes, const QString& typeName);
  TzqMethodHelper* AddMember(TzqMethodHelper* member);
  TzqPropertyHelper* NewProperty(const QString& name, const QString& typeName, bool readOnly);

  TzqItemList FMembers;  // owned, in registration order
};
