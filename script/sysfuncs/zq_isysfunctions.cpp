// The system library's registrations, in the order later modules and the
// builder rely on: types, the four constants, the helpers, the variables,
// the functions group by group, the variant type codes.
#include "script/sysfuncs/zq_isysfunctions.h"

#include <utility>

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_iclasses.h"
#include "script/sysfuncs/zq_isysargs.h"

KBO_CLASS_INFO(TzqSysFunctions, c) {}

namespace zqsys {

// The comparison is case-sensitive, so a table row spelled "IntToStr" would never match the
// "INTTOSTR" a handler receives. The search is linear and stops at the first match.
Variant Dispatch(std::span<const NamedOperation> operations, const QString& name, TzqMethodHelper* caller) {
  for (const NamedOperation& op : operations)
    if (name == QLatin1String(op.Name)) return op.Run(caller);
  // An unknown name is not reported: a function that is declared but has no row in its handler's
  // table quietly returns Null to the script.
  return Null();
}

// The product does the conversion, so the variant rules for arithmetic decide how a text or a
// Boolean is read; True comes out as -1.0.
double FloatArg(TzqMethodHelper* c, int i) { return (c->ParamValue(i) * Variant(1.0)).AsDouble(); }

}  // namespace zqsys

namespace {

using Handler = Variant (*)(const QString& name, TzqMethodHelper* caller);

// Several names share one code, so this table does not keep a script's Word within 16 bits: Word,
// Byte and Cardinal are all fvtInt. Handlers that need the range cut the value themselves, as
// WordArg does when it turns 65537 into 1. The date types are plain floats here, and Pointer is a
// Variant, the type nil is declared with.
const std::pair<const char*, TzqVarType> Types[] = {
    {"Byte", fvtInt},        {"Word", fvtInt},
    {"Integer", fvtInt},     {"Longint", fvtInt},
    {"Cardinal", fvtInt},    {"TColor", fvtInt},
    {"TAlphaColor", fvtInt}, {"Boolean", fvtBool},
    {"Real", fvtFloat},      {"Single", fvtFloat},
    {"Double", fvtFloat},    {"Extended", fvtFloat},
    {"Currency", fvtFloat},  {"TDate", fvtFloat},
    {"TTime", fvtFloat},     {"TDateTime", fvtFloat},
    {"Char", fvtChar},       {"String", fvtString},
    {"Variant", fvtVariant}, {"Pointer", fvtVariant},
    {"Array", fvtArray},     {"Constructor", fvtConstructor},
    {"Int64", fvtInt64},
};

// Scripts see these under the same names as the C++ constants. The list also holds varTypeMask,
// varArray and varByRef, which are a mask and flags to combine with a type code, not types of
// their own.
const std::pair<const char*, TVarType> VariantCodes[] = {
    {"varEmpty", varEmpty},       {"varNull", varNull},         {"varSmallint", varSmallint},
    {"varInteger", varInteger},   {"varSingle", varSingle},     {"varDouble", varDouble},
    {"varCurrency", varCurrency}, {"varDate", varDate},         {"varOleStr", varOleStr},
    {"varDispatch", varDispatch}, {"varError", varError},       {"varBoolean", varBoolean},
    {"varVariant", varVariant},   {"varUnknown", varUnknown},   {"varShortInt", varShortInt},
    {"varByte", varByte},         {"varWord", varWord},         {"varLongWord", varLongWord},
    {"varInt64", varInt64},       {"varStrArg", varStrArg},     {"varString", varString},
    {"varAny", varAny},           {"varTypeMask", varTypeMask}, {"varArray", varArray},
    {"varByRef", varByRef},
};

// One script function: its declaration in script syntax and the group handler that runs it. A new
// function in a group served by Dispatch needs two entries, the row here and an upper-case row in
// the handler's table, for example IntToStr here and "INTTOSTR" there.
struct Function {
  const char* Declaration;
  Handler Call;
};

using S = TzqSysFunctions;

// The handler is chosen row by row, not by the table: VarToStr is listed with the conversions but
// runs in CallOther. Each of the two conversion handlers searches its own table, so a row pointed
// at the wrong one would return Null.
const Function ConvFunctions[] = {
    {"function IntToStr(i: Integer): String", S::CallToText},
    {"function FloatToStr(e: Extended): String", S::CallToText},
    {"function DateToStr(e: Extended): String", S::CallToText},
    {"function TimeToStr(e: Extended): String", S::CallToText},
    {"function DateTimeToStr(e: Extended): String", S::CallToText},
    {"function BoolToStr(B: Boolean): string;", S::CallToText},
    {"function VarToStr(v: Variant): String", S::CallOther},
    {"function StrToInt(s: String): Integer", S::CallFromText},
    {"function StrToInt64(s: String): Int64", S::CallFromText},
    {"function StrToFloat(s: String): Extended", S::CallFromText},
    {"function StrToDate(s: String): Extended", S::CallFromText},
    {"function StrToTime(s: String): Extended", S::CallFromText},
    {"function StrToDateTime(s: String): Extended", S::CallFromText},
    {"function StrToBool(const S: string): Boolean;", S::CallFromText},
};

// The parameter order is a contract with the handlers, which read arguments by index: 0 is the
// picture or mask, 1 the value or the argument array.
const Function FormatFunctions[] = {
    {"function Format(Fmt: String; Args: array): String", S::CallFormat},
    {"function FormatFloat(Fmt: String; Value: Extended): String", S::CallFormat},
    {"function FormatDateTime(Fmt: String; DateTime: TDateTime): String", S::CallFormat},
    {"function FormatMaskText(EditMask: string; Value: string): string", S::CallFormat},
};

// DecodeDate and DecodeTime write their results by position from argument 1 on, so the var
// parameters must stay directly after the date and in this order. DaysInMonth declares Integer,
// yet its year is cut to 16 bits: 67560 counts as 2024.
const Function DateFunctions[] = {
    {"function EncodeDate(Year, Month, Day: Word): TDateTime", S::CallDate},
    {"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)", S::CallDate},
    {"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", S::CallDate},
    {"procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)", S::CallDate},
    {"function Date: TDateTime", S::CallDate},
    {"function Time: TDateTime", S::CallDate},
    {"function Now: TDateTime", S::CallDate},
    {"function DayOfWeek(aDate: TDateTime): Integer", S::CallDate},
    {"function IsLeapYear(Year: Word): Boolean", S::CallDate},
    {"function DaysInMonth(nYear, nMonth: Integer): Integer", S::CallDate},
};

// The var parameter is the text to be changed, and its place differs: first in Delete, DeleteStr
// and SetLength, second in Insert. Length and SetLength take a Variant, so their declarations do
// not limit them to texts.
const Function StringFunctions[] = {
    {"function Length(s: Variant): Integer", S::CallString},
    {"function Copy(s: String; from, count: Integer): String", S::CallString},
    {"function Pos(substr, s: String): Integer", S::CallString},
    {"procedure Delete(var s: String; from, count: Integer)", S::CallString},
    {"procedure DeleteStr(var s: String; from, count: Integer)", S::CallString},
    {"procedure Insert(s: String; var s2: String; pos: Integer)", S::CallString},
    {"function Uppercase(s: String): String", S::CallString},
    {"function Lowercase(s: String): String", S::CallString},
    {"function Trim(s: String): String", S::CallString},
    {"function NameCase(s: String): String", S::CallString},
    {"function CompareText(s, s1: String): Integer", S::CallString},
    {"function Chr(i: Integer): Char", S::CallString},
    {"function Ord(ch: Char): Integer", S::CallString},
    {"procedure SetLength(var S: Variant; L: Integer)", S::CallString},
};

// Round, Trunc and Int are declared with an Integer result, while Abs is declared Extended even
// for a whole number.
const Function MathFunctions[] = {
    {"function Round(e: Extended): Integer", S::CallMath},
    {"function Trunc(e: Extended): Integer", S::CallMath},
    {"function Int(e: Extended): Integer", S::CallMath},
    {"function Frac(X: Extended): Extended", S::CallMath},
    {"function Sqrt(e: Extended): Extended", S::CallMath},
    {"function Abs(e: Extended): Extended", S::CallMath},
    {"function Sin(e: Extended): Extended", S::CallMath},
    {"function Cos(e: Extended): Extended", S::CallMath},
    {"function ArcTan(X: Extended): Extended", S::CallMath},
    {"function Tan(X: Extended): Extended", S::CallMath},
    {"function Exp(X: Extended): Extended", S::CallMath},
    {"function Ln(X: Extended): Extended", S::CallMath},
    {"function Pi: Extended", S::CallMath},
};

// The defaults in the declarations let a script leave out the second argument: Inc(i) stands for
// Inc(i, 1).
const Function OtherFunctions[] = {
    {"procedure Inc(var i: Integer; incr: Integer = 1)", S::CallOther},
    {"procedure Dec(var i: Integer; decr: Integer = 1)", S::CallOther},
    {"procedure RaiseException(Param: String)", S::CallOther},
    {"procedure ShowMessage(Msg: Variant)", S::CallOther},
    {"procedure Randomize", S::CallOther},
    {"function Random: Extended", S::CallOther},
    {"function ValidInt(cInt: String): Boolean", S::CallOther},
    {"function ValidFloat(cFlt: String): Boolean", S::CallOther},
    {"function ValidDate(cDate: String): Boolean", S::CallOther},
    {"function ExtractFilePath(const FileName: string): string;", S::CallOther},
    {"function VarArrayCreate(Bounds: Array; Typ: Integer): Variant", S::CallOther},
    {"function VarType(V: Variant): Integer", S::CallOther},
};

void AddFunctions(TzqScript* script, std::span<const Function> functions, const QString& category) {
  for (const Function& f : functions) {
    // The lambda captures this copy of the handler pointer, so it keeps no reference to the loop's
    // row.
    const Handler call = f.Call;
    // Adapts the script's four-argument callback to a Handler. The object and class are dropped
    // because these functions belong to no object; the name is passed on, since many functions
    // share one handler and it is all that tells them apart.
    script->AddMethod(
        QLatin1String(f.Declaration),
        [call](TObject*, const kbo::ClassInfo*, const QString& name, TzqMethodHelper* caller) {
          return call(name, caller);
        },
        category);
  }
}

}  // namespace

// Fills the given script with the whole library while the module is being constructed; the script
// pointer is used at once and must not be null.
TzqSysFunctions::TzqSysFunctions(TzqScript* script) : TzqRTTIModule(script) {
  // Types come first because the constants, variables and declarations added below refer to them
  // by name.
  for (const auto& [name, typ] : Types) script->AddType(QLatin1String(name), typ);
  const QString boolean = QStringLiteral("Boolean"), variant = QStringLiteral("Variant");
  script->AddConst(QStringLiteral("True"), boolean, true);
  script->AddConst(QStringLiteral("False"), boolean, false);
  // nil is the integer 0 held in a Variant, while Null below is the Null variant, so the two are
  // different values.
  script->AddConst(QStringLiteral("nil"), variant, 0);
  script->AddConst(QStringLiteral("Null"), variant, Null());
  script->AddItem(QStringLiteral("__StringHelper"), kbo::Create<TzqStringHelper>());
  script->AddItem(QStringLiteral("__ArrayHelper"),
                  kbo::Create<TzqArrayHelper>(QStringLiteral("__ArrayHelper"), -1, fvtVariant, QString()));
  // Both exception variables start as empty texts, which is what a script reads until something
  // sets them.
  script->AddVariable(QStringLiteral("ExceptionClassName"), QStringLiteral("String"), QString());
  script->AddVariable(QStringLiteral("ExceptionMessage"), QStringLiteral("String"), QString());
  AddFunctions(script, ConvFunctions, catConv);
  AddFunctions(script, FormatFunctions, catFormat);
  AddFunctions(script, DateFunctions, catDate);
  AddFunctions(script, StringFunctions, catString);
  AddFunctions(script, MathFunctions, catMath);
  AddFunctions(script, OtherFunctions, catOther);
  // The codes are registered as Integer, the declared result type of VarType, so a script can
  // compare the two directly, as in VarType(v) = varString.
  for (const auto& [name, code] : VariantCodes)
    script->AddConst(QLatin1String(name), QStringLiteral("Integer"), int(code));
}
