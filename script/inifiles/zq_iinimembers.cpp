// The members of the ini-file classes for scripts.
#include "script/inifiles/zq_iinimembers.h"

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboStringList.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/core/zq_ilimits.h"
#include "script/tools/zq_itools.h"

namespace zq_iinirtti {

using zq_iclassesrtti::Required;
using zq_iclassesrtti::Self;
using zq_iclassesrtti::StrArg;

namespace {

// Arguments are counted from 0 in the order of the declared parameters, and the Variant does the
// conversion.
bool BoolArg(TzqMethodHelper* caller, int index) { return caller->ParamValue(index).AsBoolean(); }
double FloatArg(TzqMethodHelper* caller, int index) { return caller->ParamValue(index).AsDouble(); }
TDateTime DateArg(TzqMethodHelper* caller, int index) { return VarToDateTime(caller->ParamValue(index)); }

// A change of the ini file under Self: the policy's consent first.
TCustomIniFile& Changing(TObject* instance, TzqMethodHelper* caller) {
  // CheckWrite runs before the reference is handed out, so a caller can't change the object before
  // the policy has been asked. Only a TIniFile is asked about; other ini objects pass straight
  // through.
  auto& ini = Self<TCustomIniFile>(instance);
  CheckWrite(caller->Script, ini);
  return ini;
}

// The typed reads and writes: Section argument 0, name argument 1, value or
// default argument 2.
Variant ReadTyped(const TCustomIniFile& ini, const QString& name, TzqMethodHelper* caller, bool& known) {
  // A read may rightly give 0 or False, so the value can't tell whether the name was one of these;
  // known does. It stays true on every early return below.
  known = true;
  const QString section = StrArg(caller, 0), ident = StrArg(caller, 1);
  if (name == u"READINTEGER") return ini.ReadInteger(section, ident, caller->ParamValue(2).AsInteger());
  if (name == u"READBOOL") return ini.ReadBool(section, ident, BoolArg(caller, 2));
  if (name == u"READFLOAT") return ini.ReadFloat(section, ident, FloatArg(caller, 2));
  if (name == u"READDATE") return VarFromDateTime(ini.ReadDate(section, ident, DateArg(caller, 2)));
  if (name == u"READDATETIME") return VarFromDateTime(ini.ReadDateTime(section, ident, DateArg(caller, 2)));
  if (name == u"READTIME") return VarFromDateTime(ini.ReadTime(section, ident, DateArg(caller, 2)));
  // No name matched, and the 0 returned next is only a filler.
  known = false;
  return 0;
}

// Looks the name up in a table with one function a value type. False means that the name isn't
// there and nothing was touched, so the caller goes on to its other members.
bool WriteTyped(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  using Write = void (*)(TCustomIniFile&, const QString&, const QString&, TzqMethodHelper*);
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer
  // Write; all they need comes in as parameters.
  static const std::pair<const char16_t*, Write> writes[] = {
      {u"WRITEINTEGER", [](TCustomIniFile& ini, const QString& s, const QString& i,
                           TzqMethodHelper* c) { ini.WriteInteger(s, i, c->ParamValue(2).AsInteger()); }},
      {u"WRITEBOOL", [](TCustomIniFile& ini, const QString& s, const QString& i,
                        TzqMethodHelper* c) { ini.WriteBool(s, i, BoolArg(c, 2)); }},
      {u"WRITEFLOAT", [](TCustomIniFile& ini, const QString& s, const QString& i,
                         TzqMethodHelper* c) { ini.WriteFloat(s, i, FloatArg(c, 2)); }},
      {u"WRITEDATE", [](TCustomIniFile& ini, const QString& s, const QString& i,
                        TzqMethodHelper* c) { ini.WriteDate(s, i, DateArg(c, 2)); }},
      {u"WRITEDATETIME", [](TCustomIniFile& ini, const QString& s, const QString& i,
                            TzqMethodHelper* c) { ini.WriteDateTime(s, i, DateArg(c, 2)); }},
      {u"WRITETIME", [](TCustomIniFile& ini, const QString& s, const QString& i,
                        TzqMethodHelper* c) { ini.WriteTime(s, i, DateArg(c, 2)); }},
  };
  for (const auto& [key, write] : writes)
    if (name == QStringView(key)) {
      // All arguments are evaluated before the call, so Changing has asked for consent before the
      // table's function writes. A new row needs no check of its own.
      write(Changing(instance, caller), StrArg(caller, 0), StrArg(caller, 1), caller);
      return true;
    }
  return false;
}

}  // namespace

// Tries the constructor, then the typed reads, the typed writes and last the members written out
// below; an unknown name gives 0. CallIniFile also sends the Create of TMemIniFile here.
Variant CallCustomIniFile(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name == u"CREATE") {
    OpenForScript(caller->Script, Self<TCustomIniFile>(instance), StrArg(caller, 0));
    return zqObjectToVariant(instance);
  }
  bool known = false;
  const Variant value = ReadTyped(Self<TCustomIniFile>(instance), name, caller, known);
  // After a typed write, value is still the 0 of ReadTyped, which serves as the result of a
  // procedure.
  if (known || WriteTyped(instance, name, caller)) return value;
  auto& ini = Self<TCustomIniFile>(instance);
  if (name == u"READBINARYSTREAM") {
    const QByteArray bytes = ini.ReadBinary(StrArg(caller, 0), StrArg(caller, 1));
    // The bytes go in at the stream's position, and their number is the function's result.
    Required<TStream>(caller, 2).WriteBuffer(bytes);
    return zqIntToVariant(bytes.size());
  }
  if (name == u"WRITEBINARYSTREAM") {
    const QByteArray bytes = RemainingBytes(Required<TStream>(caller, 2));
    // RemainingBytes has already checked the plain count; here it counts double, so 1000 bytes
    // must fit as 2000. Widening to 64 bits first keeps the doubling from overflowing.
    zqCheckTextSize(int64_t(bytes.size()) * 2);
    Changing(instance, caller).WriteBinary(StrArg(caller, 0), StrArg(caller, 1), bytes);
  }
  if (name == u"SECTIONEXISTS") return ini.SectionExists(StrArg(caller, 0));
  if (name == u"VALUEEXISTS") return ini.ValueExists(StrArg(caller, 0), StrArg(caller, 1));
  // Two lines "a" and "b" become Items0=a, Items1=b and Count=2. Without IsClear, an Items2 from
  // an earlier, longer list stays in the section, but ReadTStrings stops at Count and doesn't read
  // it.
  if (name == u"WRITETSTRINGS")
    WriteTStrings(Changing(instance, caller), StrArg(caller, 0), Required<TStrings>(caller, 1),
                  BoolArg(caller, 2));
  // The declared text result is not produced.
  if (name == u"READTSTRINGS")
    ReadTStrings(ini, StrArg(caller, 0), Required<TStrings>(caller, 1), BoolArg(caller, 2));
  return 0;
}

// The tests are separate ifs, not a chain: a name matches one of them at most, reads return at
// once and procedures run on to the final 0.
Variant CallIniFile(TObject* instance, const QString& name, TzqMethodHelper* caller, bool ownsMemory) {
  auto& ini = Self<TCustomIniFile>(instance);
  // For a TIniFile these names fall through and do nothing here; its Create is the one declared on
  // TCustomIniFile.
  if (ownsMemory) {
    if (name == u"CREATE") return CallCustomIniFile(instance, name, caller);
    // In memory only.
    if (name == u"CLEAR") ini.Clear();
    if (name == u"GETSTRINGS") ini.GetStrings(Required<TStrings>(caller, 0));
    if (name == u"SETSTRINGS") ini.SetStrings(Required<TStrings>(caller, 0));
  }
  if (name == u"WRITESTRING")
    Changing(instance, caller).WriteString(StrArg(caller, 0), StrArg(caller, 1), StrArg(caller, 2));
  if (name == u"READSTRING") return ini.ReadString(StrArg(caller, 0), StrArg(caller, 1), StrArg(caller, 2));
  if (name == u"DELETEKEY") Changing(instance, caller).DeleteKey(StrArg(caller, 0), StrArg(caller, 1));
  // Reads ask for no consent: OpenForScript did so when it opened an existing file. Members that
  // change the ini go through Changing instead.
  if (name == u"READSECTION") ini.ReadSection(StrArg(caller, 0), Required<TStrings>(caller, 1));
  if (name == u"READSECTIONS") ini.ReadSections(Required<TStrings>(caller, 0));
  if (name == u"READSECTIONVALUES") ini.ReadSectionValues(StrArg(caller, 0), Required<TStrings>(caller, 1));
  if (name == u"ERASESECTION") Changing(instance, caller).EraseSection(StrArg(caller, 0));
  // For a section line a=1 the list gets just 1, where READSECTIONVALUES gives the whole line.
  if (name == u"READSECTIONVALUESEX")
    ReadSectionValuesEx(ini, StrArg(caller, 0), Required<TStrings>(caller, 1));
  // Neither operation goes through Changing, as each asks the policy itself: saving needs read
  // access to a TIniFile's file, loading needs write access.
  const bool saves = name == u"SAVEINIFILETOSTREAM";
  if (saves || name == u"LOADINIFILEFROMSTREAM") {
    // A nil stream does nothing.
    if (auto* stream = zqVariantToObject<TStream>(caller->ParamValue(0)))
      saves ? SaveIniFileToStream(caller->Script, ini, *stream)
            : LoadIniFileFromStream(caller->Script, ini, *stream);
  }
  return 0;
}

}  // namespace zq_iinirtti
