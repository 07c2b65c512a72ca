// The ini-file library's registrations and what serves its members.
#include "script/inifiles/zq_iinirtti.h"

#include "platform/io/kboIniFile.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/inifiles/zq_iinimembers.h"

namespace zq_iinirtti {

namespace {

using zq_iclassesrtti::TClassMembers;

// A handler in kMembers has three parameters and no room for ownsMemory, so each class gets a
// small function that fixes the flag. True opens the branch with Create, Clear, GetStrings and
// SetStrings.
Variant CallMemIniFile(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  return CallIniFile(instance, name, caller, true);
}

// With false, CallIniFile skips that branch and serves only what both classes share.
Variant CallFileIniFile(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  return CallIniFile(instance, name, caller, false);
}

Variant GetCustomIniFile(TObject* instance, const QString& name) {
  // The cast is unchecked and relies on kMembers pairing this getter with TCustomIniFile; without
  // an instance the result is 0.
  if (name == u"FILENAME" && instance) return Variant(static_cast<TCustomIniFile*>(instance)->FileName());
  return 0;
}

// After the class come its handlers for calls, for reading and for writing properties, null where
// there is none. FileName is the one property, so only the first row has a getter and no row has a
// setter.
const TClassMembers kMembers[] = {
    {&TCustomIniFile::StaticClassInfo, CallCustomIniFile, GetCustomIniFile, nullptr},
    {&TMemIniFile::StaticClassInfo, CallMemIniFile, nullptr, nullptr},
    {&TIniFile::StaticClassInfo, CallFileIniFile, nullptr, nullptr},
};

}  // namespace

// The declarations below and the handlers must agree: a handler compares the member's name in
// upper case and reads its parameters by position, so renaming a member or moving a parameter here
// means changing its branch too.
TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  const zq_iclassesrtti::TMemberRegistrar r(script, kMembers);
  // Takes lists written in place as well as the two named ones, which are initializer lists
  // themselves.
  const auto methods = [&r](TzqClassVariable& c, std::initializer_list<const char*> syntaxes) {
    r.Methods(c, syntaxes);
  };
  // What TMemIniFile and TIniFile share, after the constructor.
  const auto sharedHead = {"procedure WriteString(const Section, Ident, Value: String)",
                           "function ReadString(const Section, Ident, Default: String): String;",
                           "procedure ReadSectionValuesEx(const Section: String; Strings: TStrings)",
                           "procedure DeleteKey(const Section, Ident: String)",
                           "procedure ReadSection(const Section: String; Strings: TStrings)",
                           "procedure ReadSections(Strings: TStrings)",
                           "procedure ReadSectionValues(const Section: String; Strings: TStrings)",
                           "procedure EraseSection(const Section: String)"};
  // Kept apart from sharedHead because TMemIniFile declares its own three methods between the two.
  // The arrays behind both lists last until this constructor ends, so the lambdas may hold them by
  // reference.
  const auto sharedTail = {"procedure SaveIniFileToStream(oStream: TStream)",
                           "procedure LoadIniFileFromStream(oStream: TStream)"};

  // The typed members keep one layout, section, name, then value or default, on which ReadTyped
  // and WriteTyped rely for arguments 0 to 2. IsClear is True unless the script says otherwise, so
  // WriteTStrings then erases the section first and ReadTStrings empties the list.
  r.Add(TCustomIniFile::StaticClassInfo(), "TObject", [&](TzqClassVariable& c) {
    methods(
        c,
        {"constructor Create(const FileName: String)",
         "function ReadInteger(const Section, Ident: String; Default: LongInt): LongInt",
         "procedure WriteInteger(const Section, Ident: String; Value: LongInt)",
         "function ReadBool(const Section, Ident: String; Default: Boolean): Boolean",
         "procedure WriteBool(const Section, Ident: String; Value: Boolean)",
         "function ReadDate(const Section, Name: String; Default: TDateTime): TDateTime",
         "procedure WriteDate(const Section, Name: String; Value: TDateTime)",
         "function ReadDateTime(const Section, Name: String; Default: TDateTime): TDateTime",
         "procedure WriteDateTime(const Section, Name: String; Value: TDateTime)",
         "function ReadFloat(const Section, Name: String; Default: Double): Double",
         "procedure WriteFloat(const Section, Name: String; Value: Double)",
         "function ReadTime(const Section, Name: String; Default: TDateTime): TDateTime",
         "procedure WriteTime(const Section, Name: String; Value: TDateTime);",
         "function ReadBinaryStream(const Section, Name: String; Value: TStream): Integer",
         "procedure WriteBinaryStream(const Section, Name: String; Value: TStream)",
         "function SectionExists(const Section: String): Boolean",
         "function ValueExists(const Section, Ident: String): Boolean",
         "procedure WriteTStrings(const Section :String; Value :TStrings; IsClear :Boolean = True)",
         "function ReadTStrings(const Section :String; Value :TStrings; IsClear :Boolean = True): String;"});
    r.ReadOnly(c, "FileName", "String");
  });
  r.Add(TMemIniFile::StaticClassInfo(), "TCustomIniFile", [&](TzqClassVariable& c) {
    // Goes through CallIniFile to CallCustomIniFile, so a memory ini is opened under the same
    // policy as the others.
    methods(c, {"constructor Create(const FileName: String)"});
    methods(c, sharedHead);
    // Declared here only: on TIniFile the same names would reach CallIniFile with ownsMemory false
    // and quietly return 0.
    methods(c, {"procedure Clear", "procedure GetStrings(List: TStrings)",
                "procedure SetStrings(List: TStrings)"});
    methods(c, sharedTail);
  });
  // No constructor of its own: Create comes from TCustomIniFile, whose handler opens the file
  // through OpenForScript.
  r.Add(TIniFile::StaticClassInfo(), "TCustomIniFile", [&](TzqClassVariable& c) {
    methods(c, sharedHead);
    methods(c, sharedTail);
  });
}

}  // namespace zq_iinirtti
