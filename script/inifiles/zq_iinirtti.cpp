// The ini-file library's registrations and its two handlers.
#include "script/inifiles/zq_iinirtti.h"

#include "platform/io/kboIniFile.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/inifiles/zq_iinimembers.h"

namespace zq_iinirtti {

Variant TFunctions::CallMethod(TObject* instance, const kbo::ClassInfo* classType, const QString& methodName,
                               TzqMethodHelper* caller) {
  if (classType == &TCustomIniFile::StaticClassInfo()) return CallCustomIniFile(instance, methodName, caller);
  if (classType == &TMemIniFile::StaticClassInfo()) return CallIniFile(instance, methodName, caller, true);
  if (classType == &TIniFile::StaticClassInfo()) return CallIniFile(instance, methodName, caller, false);
  return 0;
}

Variant TFunctions::GetProp(TObject* instance, const kbo::ClassInfo* classType, const QString& propName) {
  if (classType == &TCustomIniFile::StaticClassInfo() && propName == u"FILENAME" && instance)
    return Variant(static_cast<TCustomIniFile*>(instance)->FileName());
  return 0;
}

TFunctions::TFunctions(TzqScript* script) : TzqRTTIModule(script) {
  const TzqCallMethodNewEvent call = &TFunctions::CallMethod;
  const auto methods = [&](TzqClassVariable& c, std::initializer_list<const char*> syntaxes) {
    zq_iclassesrtti::AddMethods(c, syntaxes, call);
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
  const auto sharedTail = {"procedure SaveIniFileToStream(oStream: TStream)",
                           "procedure LoadIniFileFromStream(oStream: TStream)"};

  if (TzqClassVariable* c = script->AddClass(TCustomIniFile::StaticClassInfo(), QStringLiteral("TObject"))) {
    methods(
        *c,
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
    c->AddProperty(QStringLiteral("FileName"), QStringLiteral("String"), &TFunctions::GetProp);
  }
  if (TzqClassVariable* c =
          script->AddClass(TMemIniFile::StaticClassInfo(), QStringLiteral("TCustomIniFile"))) {
    methods(*c, {"constructor Create(const FileName: String)"});
    methods(*c, sharedHead);
    methods(*c, {"procedure Clear", "procedure GetStrings(List: TStrings)",
                 "procedure SetStrings(List: TStrings)"});
    methods(*c, sharedTail);
  }
  if (TzqClassVariable* c = script->AddClass(TIniFile::StaticClassInfo(), QStringLiteral("TCustomIniFile"))) {
    methods(*c, sharedHead);
    methods(*c, sharedTail);
  }
}

}  // namespace zq_iinirtti
