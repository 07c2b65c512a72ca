// The classes library's registrations and its three handlers.
#include "script/classes/zq_iclassesrtti.h"

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboList.h"
#include "platform/kernel/kboStringList.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/xml/zq_xml.h"

namespace zq_iclassesrtti {

namespace {

// The classes of the library with what their members do; the constructors
// of most make nothing beyond the object built for them.
const TClassMembers kMembers[] = {
    {&TObject::StaticClassInfo, CallObject, nullptr, nullptr, true},
    {&TPersistent::StaticClassInfo, CallPersistent, nullptr, nullptr},
    {&TCollection::StaticClassInfo, CallCollection, GetCollection, nullptr},
    {&TList::StaticClassInfo, CallList, GetList, nullptr},
    {&TStrings::StaticClassInfo, CallStrings, GetStrings, SetStrings, true},
    {&TStringList::StaticClassInfo, CallStringList, GetStringList, SetStringList},
    {&TStream::StaticClassInfo, CallStream, GetStream, SetStream},
    {&TFileStream::StaticClassInfo, CallFileStream, nullptr, nullptr},
    {&TMemoryStream::StaticClassInfo, CallMemoryStream, nullptr, nullptr},
    {&TComponent::StaticClassInfo, CallComponent, GetComponent, nullptr, true},
    {&TzqXMLItem::StaticClassInfo, CallXMLItem, GetXMLItem, SetXMLItem, true},
    {&TzqXMLDocument::StaticClassInfo, CallXMLDocument, GetXMLDocument, nullptr, true},
};

}  // namespace

// Registers the whole library on construction. Ancestors come before the classes that name them,
// and a new class needs both its registration here and an entry in kMembers, or its members answer
// 0.
TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  // May be local: the handlers keep copies of the function pointers, and the lambdas below run
  // inside Add while it still exists.
  const TMemberRegistrar r(script, kMembers);
  // The file modes are the platform's own values, which CallFileStream tests as bits. The seek
  // origins are written out and must match the cases of OriginOf.
  r.IntConstants({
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
  });
  // The order is the value: dupIgnore is 0, dupAccept 1 and dupError 2. Get and SetStringList pass
  // these numbers by cast, so a new order here would change what scripts mean.
  script->AddEnum(QStringLiteral("TDuplicates"), QStringLiteral("dupIgnore, dupAccept, dupError"));
  script->AddEnum(QStringLiteral("TPrinterOrientation"), QStringLiteral("poPortrait, poLandscape"));

  // The empty ancestor makes this the root.
  r.Add(TObject::StaticClassInfo(), "", [&](TzqClassVariable& c) {
    // Inherited by the classes below, so Free on a list or a stream also arrives in CallObject and
    // passes the rule of what a script may free.
    r.Methods(c, {"constructor Create", "procedure Free", "function ClassName: String"});
  });
  r.Add(TPersistent::StaticClassInfo(), "TObject",
        [&](TzqClassVariable& c) { r.Methods(c, {"procedure Assign(Source: TPersistent)"}); });
  // Has no members and no table entry, but must be known as the type of TCollection's Items;
  // Assign comes to it from TPersistent.
  r.Add(TCollectionItem::StaticClassInfo(), "TPersistent");
  r.Add(TCollection::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    r.Methods(c, {"procedure Clear"});
    r.ReadOnly(c, "Count", "Integer");
    // Read-only, in step with CallCollection, which knows ITEMS.GET but no ITEMS.SET.
    r.ByDefault(c, "Items", "Integer", "TCollectionItem", true);
  });
  // Stands under TObject and not TPersistent, so a script's list has no Assign.
  r.Add(TList::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    r.Methods(c,
              {"function Add(Item: TObject): Integer", "procedure Clear", "procedure Delete(Index: Integer)",
               "function IndexOf(Item: TObject): Integer", "procedure Insert(Index: Integer; Item: TObject)",
               "function Remove(Item: TObject): Integer"});
    r.ReadOnly(c, "Count", "Integer");
    // Writable: list[0] := obj arrives in CallList as ITEMS.SET with 0 and the object.
    r.ByDefault(c, "Items", "Integer", "TObject", false);
  });
  r.Add(TStrings::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    // A name declared here must have its upper-case twin in CallStrings. One that is misspelt
    // still registers, but the call does nothing and answers 0.
    r.Methods(c, {"constructor Create", "function Add(const S: string): Integer",
                  "function AddObject(const S: string; AObject: TObject): Integer", "procedure Clear",
                  "procedure Delete(Index: Integer)", "function IndexOf(const S: string): Integer",
                  "function IndexOfName(const Name: string): Integer",
                  "function IndexOfObject(AObject: TObject): Integer",
                  "procedure Insert(Index: Integer; const S: string)",
                  "procedure InsertObject(Index: Integer; const S: string; AObject: TObject)",
                  "procedure LoadFromFile(const FileName: string)",
                  "procedure LoadFromStream(Stream: TStream)", "procedure SaveToFile(const FileName: string)",
                  "procedure Move(CurIndex, NewIndex: Integer)", "procedure SaveToStream(Stream: TStream)"});
    // CommaText and Text are plain properties, so they go through GetStrings and SetStrings, where
    // their sizes are checked.
    r.ReadWrite(c, "CommaText", "string");
    r.ReadOnly(c, "Count", "Integer");
    r.Indexed(c, "Names", "Integer", "string", true);
    r.Indexed(c, "Objects", "Integer", "TObject", false);
    // Indexed by a string, the name of a line "name=value"; the other indexes of this class are
    // line numbers.
    r.Indexed(c, "Values", "String", "string", false);
    // The default property, so that list[0] reads the first line through STRINGS.GET.
    r.ByDefault(c, "Strings", "Integer", "string", false);
    r.ReadWrite(c, "Text", "string");
  });
  // Adds just what TStrings lacks. The members of TStrings stay registered under that class, and
  // CallStrings serves them for a string list too.
  r.Add(TStringList::StaticClassInfo(), "TStrings", [&](TzqClassVariable& c) {
    // Index must stay a var parameter in second place: CallStringList writes the position back to
    // argument 1.
    r.Methods(c, {"function Find(s: String; var Index: Integer): Boolean", "procedure Sort"});
    r.ReadWrite(c, "Duplicates", "TDuplicates");
    r.ReadWrite(c, "Sorted", "Boolean");
  });
  r.Add(TStream::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    // Buffer is var for Read, which fills argument 0 and answers the number of bytes read; for
    // Write it is a plain value.
    r.Methods(c, {"function Read(var Buffer: string; Count: Longint): Longint",
                  "function Write(Buffer: string; Count: Longint): Longint",
                  "function Seek(Offset: Longint; Origin: Word): Longint",
                  "function CopyFrom(Source: TStream; Count: Longint): Longint"});
    // Position can be set as well as moved by Seek. Size has no case in SetStream and is
    // read-only.
    r.ReadWrite(c, "Position", "Longint");
    r.ReadOnly(c, "Size", "Longint");
  });
  // This constructor does more than build: its entry is not BuildsOnly, so that CallFileStream is
  // asked to check the access and open the file.
  r.Add(TFileStream::StaticClassInfo(), "TStream",
        [&](TzqClassVariable& c) { r.Methods(c, {"constructor Create(Filename: String; Mode: Word)"}); });
  r.Add(TMemoryStream::StaticClassInfo(), "TStream", [&](TzqClassVariable& c) {
    // No constructor of its own is declared, as a memory stream needs no arguments to start empty.
    r.Methods(c, {"procedure Clear", "procedure LoadFromStream(Stream: TStream)",
                  "procedure LoadFromFile(Filename: String)", "procedure SaveToStream(Stream: TStream)",
                  "procedure SaveToFile(Filename: String)"});
  });
  r.Add(TComponent::StaticClassInfo(), "TPersistent", [&](TzqClassVariable& c) {
    // The owner is handed over when the engine builds the object, so CallComponent doesn't read
    // AOwner.
    r.Methods(c, {"constructor Create(AOwner: TComponent)"});
    r.ReadOnly(c, "Owner", "TComponent");
  });
  r.Add(TzqXMLItem::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    r.Methods(c, {"constructor Create", "procedure AddItem(Item: TzqXMLItem)", "procedure Clear",
                  "procedure InsertItem(Index: Integer; Item: TzqXMLItem)", "function Add: TzqXMLItem",
                  "function Find(const Name: String): Integer",
                  "function FindItem(const Name: String): TzqXMLItem", "function Root: TzqXMLItem"});
    r.ReadWrite(c, "Data", "Integer");
    r.ReadOnly(c, "Count", "Integer");
    // Read-only by index; the tree is changed through Add, AddItem, InsertItem and Clear.
    r.ByDefault(c, "Items", "Integer", "TzqXMLItem", true);
    // Indexed by a string and writable, so both reads and writes go to CallXMLItem, not to
    // GetXMLItem or SetXMLItem.
    r.Indexed(c, "Prop", "String", "String", false);
    r.ReadWrite(c, "Name", "String");
    r.ReadOnly(c, "Parent", "TzqXMLItem");
    r.ReadWrite(c, "Text", "String");
  });
  r.Add(TzqXMLDocument::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    r.Methods(c, {"constructor Create", "procedure SaveToStream(Stream: TStream)",
                  "procedure LoadFromStream(Stream: TStream)", "procedure SaveToFile(const FileName: String)",
                  "procedure LoadFromFile(const FileName: String)"});
    // Read-only, as the table gives this class no Set function: a writable property here would
    // drop its value.
    r.ReadOnly(c, "Root", "TzqXMLItem");
  });
}

}  // namespace zq_iclassesrtti
