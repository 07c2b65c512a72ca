// TCollection, TList, TStrings and TStringList for scripts.
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboList.h"
#include "platform/kernel/kboStringList.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/core/zq_ilimits.h"
#include "script/files/zq_ifileaccess.h"
#include "script/tools/zq_itools.h"

namespace zq_iclassesrtti {

namespace {

// Room for More entries in a list of Count.
void CheckRoom(int64_t count, int64_t more) {
  // The sum is made in 64 bits, so an int Count near its top can't wrap before it is compared with
  // the limit.
  zqCheckScriptSize(count + more, zqScriptLimits().ArrayElements, "A list", "entries");
}

// The most lines a text can give: one more than its line breaks, or for a
// comma text its commas and blanks; checked before the list is filled.
void CheckLines(const QString& text, bool commaText) {
  // An upper bound, not the exact count: it starts at 1 because a text without breaks is still a
  // line. "a\r\nb" gives 3, one for each break character, though it holds two lines; as comma
  // text, "a, b" also gives 3.
  int64_t lines = 1;
  for (const QChar c : text)
    if (c == u'\n' || c == u'\r' || (commaText && (c == u',' || c <= u' '))) ++lines;
  // The new text replaces what the list holds, so the present entries don't count.
  CheckRoom(0, lines);
}

// The size of the list as one text, checked before it is made; each line
// counted with its break, or its quotes and comma.
void CheckJoined(const TStrings& list, bool commaText) {
  // Two lines "ab" and "c" count (2 + 2) + (1 + 2) = 7 as text and (4 + 3) + (2 + 3) = 12 as comma
  // text. There the length is doubled because a quote inside a quoted entry is written twice.
  int64_t size = 0;
  for (int i = 0; i < list.Count(); ++i)
    size += commaText ? 2 * int64_t(list.Get(i).size()) + 3 : list.Get(i).size() + 2;
  zqCheckTextSize(size);
}

void SetLines(TStrings& list, const QString& text) {
  CheckLines(text, false);
  list.SetText(text);
}

// The text of a stream from its position, as a string list loads it.
QString StreamText(TStream& stream) {
  // Counted in bytes, before reading. UTF-8 spends at least one byte on a UTF-16 unit, so the
  // decoded text can't be longer than this.
  zqCheckTextSize(stream.Size() - stream.Position());
  return QString::fromUtf8(stream.ReadAll());
}

}  // namespace

Variant CallCollection(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& c = Self<TCollection>(instance);
  if (name == u"CLEAR") c.Clear();
  // The default property Items is served here and not in GetCollection, because a getter has no
  // caller to take the index from.
  if (name == u"ITEMS.GET") return zqObjectToVariant(c.Items(IntArg(caller, 0)));
  return 0;
}

Variant GetCollection(TObject* instance, const QString& name) {
  if (name == u"COUNT") return Self<TCollection>(instance).Count();
  return 0;
}

// List entries and attached objects are weak references: one a script freed
// meanwhile reads as an error, never as memory.
Variant CallList(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& list = Self<TList>(instance);
  // Before the change, so that a refused entry leaves the list as it was. ITEMS.SET replaces an
  // entry and needs no room.
  if (name == u"ADD" || name == u"INSERT") CheckRoom(list.Count(), 1);
  if (name == u"ADD") return list.Add(ObjectArg<TObject>(caller, 0));
  if (name == u"CLEAR") list.Clear();
  if (name == u"DELETE") list.Delete(IntArg(caller, 0));
  if (name == u"INDEXOF") return list.IndexOf(ObjectArg<TObject>(caller, 0));
  if (name == u"INSERT") list.Insert(IntArg(caller, 0), ObjectArg<TObject>(caller, 1));
  if (name == u"REMOVE") return list.Remove(ObjectArg<TObject>(caller, 0));
  if (name == u"ITEMS.GET") return zqHeldObjectToVariant(list.Items(IntArg(caller, 0)));
  // On a write the index comes first and the new value follows as argument 1; nil is stored as a
  // null entry.
  if (name == u"ITEMS.SET") list.SetItems(IntArg(caller, 0), ObjectArg<TObject>(caller, 1));
  return 0;
}

Variant GetList(TObject* instance, const QString& name) {
  if (name == u"COUNT") return Self<TList>(instance).Count();
  return 0;
}

Variant CallStrings(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  // Nothing to set up: the object was built before the call, which is why this class is marked
  // BuildsOnly in kMembers.
  if (name == u"CREATE") return zqObjectToVariant(instance);
  auto& list = Self<TStrings>(instance);
  // VALUES.SET is among them because setting a name the list lacks adds a line; it is checked even
  // when the name is there.
  if (name == u"ADD" || name == u"ADDOBJECT" || name == u"INSERT" || name == u"INSERTOBJECT" ||
      name == u"VALUES.SET")
    CheckRoom(list.Count(), 1);
  if (name == u"ADD") return list.Add(StrArg(caller, 0));
  if (name == u"ADDOBJECT") return list.AddObject(StrArg(caller, 0), ObjectArg<TObject>(caller, 1));
  if (name == u"CLEAR") list.Clear();
  if (name == u"DELETE") list.Delete(IntArg(caller, 0));
  if (name == u"INDEXOF") return list.IndexOf(StrArg(caller, 0));
  if (name == u"INDEXOFNAME") return list.IndexOfName(StrArg(caller, 0));
  if (name == u"INDEXOFOBJECT") return list.IndexOfObject(ObjectArg<TObject>(caller, 0));
  if (name == u"INSERT") list.Insert(IntArg(caller, 0), StrArg(caller, 1));
  if (name == u"INSERTOBJECT")
    list.InsertObject(IntArg(caller, 0), StrArg(caller, 1), ObjectArg<TObject>(caller, 2));
  if (name == u"LOADFROMFILE") {
    // The access check runs while the argument is made, so a refused path is not opened, and the
    // file is opened by the path the check returns. The list's own loading is not used, as it
    // would skip the size and line checks.
    TFileStream file(zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), TzqFileAccessKind::Read),
                     fmOpenRead | fmShareDenyWrite);
    SetLines(list, StreamText(file));
  }
  // Loads from the stream's current position: with size 10 and position 4 it takes 6 bytes. A
  // script that has just written the stream must seek back first.
  if (name == u"LOADFROMSTREAM") SetLines(list, StreamText(Required<TStream>(caller, 0)));
  if (name == u"SAVETOFILE")
    list.SaveToFile(zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), TzqFileAccessKind::Write));
  if (name == u"MOVE") list.Move(IntArg(caller, 0), IntArg(caller, 1));
  if (name == u"SAVETOSTREAM") list.SaveToStream(Required<TStream>(caller, 0));
  if (name == u"NAMES.GET") return list.Names(IntArg(caller, 0));
  if (name == u"OBJECTS.GET") return zqHeldObjectToVariant(list.GetObject(IntArg(caller, 0)));
  if (name == u"OBJECTS.SET") list.PutObject(IntArg(caller, 0), ObjectArg<TObject>(caller, 1));
  if (name == u"VALUES.GET") return list.Values(StrArg(caller, 0));
  if (name == u"VALUES.SET") list.SetValue(StrArg(caller, 0), StrArg(caller, 1));
  if (name == u"STRINGS.GET") return list.Get(IntArg(caller, 0));
  if (name == u"STRINGS.SET") list.Put(IntArg(caller, 0), StrArg(caller, 1));
  return 0;
}

Variant GetStrings(TObject* instance, const QString& name) {
  auto& list = Self<TStrings>(instance);
  // Must come before the two reads below, which build the whole text in memory.
  if (name == u"COMMATEXT" || name == u"TEXT") CheckJoined(list, name == u"COMMATEXT");
  if (name == u"COMMATEXT") return list.CommaText();
  if (name == u"COUNT") return list.Count();
  if (name == u"TEXT") return list.Text();
  return 0;
}

void SetStrings(TObject* instance, const QString& name, const Variant& value) {
  auto& list = Self<TStrings>(instance);
  if (name == u"COMMATEXT") {
    // Taken once, so that the text counted is the very one set.
    const QString text = value.AsString();
    CheckLines(text, true);
    list.SetCommaText(text);
  }
  if (name == u"TEXT") SetLines(list, value.AsString());
}

Variant CallStringList(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& list = Self<TStringList>(instance);
  if (name == u"FIND") {
    // Find is a var parameter's writer: the index goes back into the script's second argument
    // whether or not the string was found, and starts at 0 to be defined in both cases.
    int index = 0;
    const bool found = list.Find(StrArg(caller, 0), index);
    caller->SetParamValue(1, index);
    return found;
  }
  if (name == u"SORT") list.Sort();
  return 0;
}

Variant GetStringList(TObject* instance, const QString& name) {
  auto& list = Self<TStringList>(instance);
  if (name == u"DUPLICATES") return int(list.Duplicates());
  if (name == u"SORTED") return list.Sorted();
  return 0;
}

void SetStringList(TObject* instance, const QString& name, const Variant& value) {
  auto& list = Self<TStringList>(instance);
  if (name == u"DUPLICATES") {
    const int rule = value.AsInteger();
    // The cast below would accept whatever integer a script passes, so the range is tested before
    // the list is touched.
    if (rule < dupIgnore || rule > dupError)
      throw EzqScriptError(QStringLiteral("%1 is no TDuplicates value").arg(rule));
    list.SetDuplicates(TDuplicates(rule));
  }
  if (name == u"SORTED") list.SetSorted(value.AsBoolean());
}

}  // namespace zq_iclassesrtti
