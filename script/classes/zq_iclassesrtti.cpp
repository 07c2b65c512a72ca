// The classes library's registrations and its three handlers.
#include "script/classes/zq_iclassesrtti.h"

#include <iterator>

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboList.h"
#include "platform/kernel/kboStringList.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/xml/zq_xml.h"

namespace zq_iclassesrtti {

namespace {

// The classes of the library with what their members do.
const TClassMembers* MembersOf(const kbo::ClassInfo* cls) {
  static const TClassMembers table[] = {
      {&TObject::StaticClassInfo, CallObject, nullptr, nullptr},
      {&TPersistent::StaticClassInfo, CallPersistent, nullptr, nullptr},
      {&TCollection::StaticClassInfo, CallCollection, GetCollection, nullptr},
      {&TList::StaticClassInfo, CallList, GetList, nullptr},
      {&TStrings::StaticClassInfo, CallStrings, GetStrings, SetStrings},
      {&TStringList::StaticClassInfo, CallStringList, GetStringList, SetStringList},
      {&TStream::StaticClassInfo, CallStream, GetStream, SetStream},
      {&TFileStream::StaticClassInfo, CallFileStream, nullptr, nullptr},
      {&TMemoryStream::StaticClassInfo, CallMemoryStream, nullptr, nullptr},
      {&TComponent::StaticClassInfo, CallComponent, GetComponent, nullptr},
      {&TzqXMLItem::StaticClassInfo, CallXMLItem, GetXMLItem, SetXMLItem},
      {&TzqXMLDocument::StaticClassInfo, CallXMLDocument, GetXMLDocument, nullptr},
  };
  for (const TClassMembers& m : table)
    if (&m.ClassRef() == cls) return &m;
  return nullptr;
}

}  // namespace

void AddMethods(TzqClassVariable& c, std::initializer_list<const char*> syntaxes,
                const TzqCallMethodNewEvent& handler) {
  for (const char* syntax : syntaxes) {
    const QString text = QLatin1String(syntax);
    if (text.startsWith(QLatin1String("constructor ")))
      c.AddConstructor(text, handler);
    else
      c.AddMethod(text, handler);
  }
}

Variant TFunctions::CallMethod(TObject* instance, const kbo::ClassInfo* classType, const QString& methodName,
                               TzqMethodHelper* caller) {
  const TClassMembers* m = MembersOf(classType);
  return m && m->Call ? m->Call(instance, methodName, caller) : Variant(0);
}

Variant TFunctions::GetProp(TObject* instance, const kbo::ClassInfo* classType, const QString& propName) {
  const TClassMembers* m = MembersOf(classType);
  return m && m->Get ? m->Get(instance, propName) : Variant(0);
}

void TFunctions::SetProp(TObject* instance, const kbo::ClassInfo* classType, const QString& propName,
                         const Variant& value) {
  const TClassMembers* m = MembersOf(classType);
  if (m && m->Set) m->Set(instance, propName, value);
}

TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  const TzqCallMethodNewEvent call = &TFunctions::CallMethod;
  const TzqGetValueEvent get = &TFunctions::GetProp;
  const TzqSetValueEvent set = &TFunctions::SetProp;
  TzqScript* s = script;

  const std::pair<const char*, int> constants[] = {
      {"fmCreate", fmCreate},
      {"fmOpenRead", fmOpenRead},
      {"fmOpenWrite", fmOpenWrite},
      {"fmOpenReadWrite", fmOpenReadWrite},
      {"fmShareExclusive", fmShareExclusive},
      {"fmShareDenyWrite", fmShareDenyWrite},
      {"fmShareDenyNone", fmShareDenyNone},
      {"soFromBeginning", 0},
      {"soFromCurrent", 1},
      {"soFromEnd", 2},
  };
  for (const auto& [name, value] : constants)
    s->AddConst(QLatin1String(name), QStringLiteral("Integer"), value);
  s->AddEnum(QStringLiteral("TDuplicates"), QStringLiteral("dupIgnore, dupAccept, dupError"));
  s->AddEnum(QStringLiteral("TPrinterOrientation"), QStringLiteral("poPortrait, poLandscape"));

  // A class already known (a host registered it first) keeps its members.
  const auto add = [s](const kbo::ClassInfo& cls, const char* ancestor, auto members) {
    if (TzqClassVariable* c = s->AddClass(cls, QLatin1String(ancestor))) members(*c);
  };
  const auto methods = [&](TzqClassVariable& c, std::initializer_list<const char*> syntaxes) {
    AddMethods(c, syntaxes, call);
  };
  const auto readOnly = [&](TzqClassVariable& c, const char* name, const char* type) {
    c.AddProperty(QLatin1String(name), QLatin1String(type), get);
  };
  const auto readWrite = [&](TzqClassVariable& c, const char* name, const char* type) {
    c.AddProperty(QLatin1String(name), QLatin1String(type), get, set);
  };
  const auto indexed = [&](TzqClassVariable& c, const char* name, const char* index, const char* type,
                           bool isReadOnly) {
    c.AddIndexProperty(QLatin1String(name), QLatin1String(index), QLatin1String(type), call, isReadOnly);
  };
  const auto byDefault = [&](TzqClassVariable& c, const char* name, const char* index, const char* type,
                             bool isReadOnly) {
    c.AddDefaultProperty(QLatin1String(name), QLatin1String(index), QLatin1String(type), call, isReadOnly);
  };

  add(TObject::StaticClassInfo(), "", [&](TzqClassVariable& c) {
    methods(c, {"constructor Create", "procedure Free", "function ClassName: String"});
  });
  add(TPersistent::StaticClassInfo(), "TObject",
      [&](TzqClassVariable& c) { methods(c, {"procedure Assign(Source: TPersistent)"}); });
  add(TCollectionItem::StaticClassInfo(), "TPersistent", [](TzqClassVariable&) {});
  add(TCollection::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    methods(c, {"procedure Clear"});
    readOnly(c, "Count", "Integer");
    byDefault(c, "Items", "Integer", "TCollectionItem", true);
  });
  add(TList::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    methods(c, {"function Add(Item: TObject): Integer", "procedure Clear", "procedure Delete(Index: Integer)",
                "function IndexOf(Item: TObject): Integer", "procedure Insert(Index: Integer; Item: TObject)",
                "function Remove(Item: TObject): Integer"});
    readOnly(c, "Count", "Integer");
    byDefault(c, "Items", "Integer", "TObject", false);
  });
  add(TStrings::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    methods(c, {"constructor Create", "function Add(const S: string): Integer",
                "function AddObject(const S: string; AObject: TObject): Integer", "procedure Clear",
                "procedure Delete(Index: Integer)", "function IndexOf(const S: string): Integer",
                "function IndexOfName(const Name: string): Integer",
                "function IndexOfObject(AObject: TObject): Integer",
                "procedure Insert(Index: Integer; const S: string)",
                "procedure InsertObject(Index: Integer; const S: string; AObject: TObject)",
                "procedure LoadFromFile(const FileName: string)", "procedure LoadFromStream(Stream: TStream)",
                "procedure SaveToFile(const FileName: string)", "procedure Move(CurIndex, NewIndex: Integer)",
                "procedure SaveToStream(Stream: TStream)"});
    readWrite(c, "CommaText", "string");
    readOnly(c, "Count", "Integer");
    indexed(c, "Names", "Integer", "string", true);
    indexed(c, "Objects", "Integer", "TObject", false);
    indexed(c, "Values", "String", "string", false);
    byDefault(c, "Strings", "Integer", "string", false);
    readWrite(c, "Text", "string");
  });
  add(TStringList::StaticClassInfo(), "TStrings", [&](TzqClassVariable& c) {
    methods(c, {"function Find(s: String; var Index: Integer): Boolean", "procedure Sort"});
    readWrite(c, "Duplicates", "TDuplicates");
    readWrite(c, "Sorted", "Boolean");
  });
  add(TStream::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    methods(c, {"function Read(var Buffer: string; Count: Longint): Longint",
                "function Write(Buffer: string; Count: Longint): Longint",
                "function Seek(Offset: Longint; Origin: Word): Longint",
                "function CopyFrom(Source: TStream; Count: Longint): Longint"});
    readWrite(c, "Position", "Longint");
    readOnly(c, "Size", "Longint");
  });
  add(TFileStream::StaticClassInfo(), "TStream",
      [&](TzqClassVariable& c) { methods(c, {"constructor Create(Filename: String; Mode: Word)"}); });
  add(TMemoryStream::StaticClassInfo(), "TStream", [&](TzqClassVariable& c) {
    methods(c, {"procedure Clear", "procedure LoadFromStream(Stream: TStream)",
                "procedure LoadFromFile(Filename: String)", "procedure SaveToStream(Stream: TStream)",
                "procedure SaveToFile(Filename: String)"});
  });
  add(TComponent::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    methods(c, {"constructor Create(AOwner: TComponent)"});
    readOnly(c, "Owner", "TComponent");
  });
  add(TzqXMLItem::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    methods(c, {"constructor Create", "procedure AddItem(Item: TzqXMLItem)", "procedure Clear",
                "procedure InsertItem(Index: Integer; Item: TzqXMLItem)", "function Add: TzqXMLItem",
                "function Find(const Name: String): Integer",
                "function FindItem(const Name: String): TzqXMLItem", "function Root: TzqXMLItem"});
    readWrite(c, "Data", "Integer");
    readOnly(c, "Count", "Integer");
    byDefault(c, "Items", "Integer", "TzqXMLItem", true);
    indexed(c, "Prop", "String", "String", false);
    readWrite(c, "Name", "String");
    readOnly(c, "Parent", "TzqXMLItem");
    readWrite(c, "Text", "String");
  });
  add(TzqXMLDocument::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    methods(c, {"constructor Create", "procedure SaveToStream(Stream: TStream)",
                "procedure LoadFromStream(Stream: TStream)", "procedure SaveToFile(const FileName: String)",
                "procedure LoadFromFile(const FileName: String)"});
    readOnly(c, "Root", "TzqXMLItem");
  });
}

}  // namespace zq_iclassesrtti
