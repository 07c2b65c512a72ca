// The conversion functions: values to text (IntToStr .. BoolToStr) and text
// to values (StrToInt .. StrToBool), all through the runtime's routines with
// the fixed format settings, so StrToDate reads what DateToStr writes.
#include "platform/values/kboSysUtils.h"
#include "script/sysfuncs/zq_isysargs.h"
#include "script/sysfuncs/zq_isysfunctions.h"

using namespace zqsys;

namespace {

// IntToStr reads its argument as 64 bits although the script declaration says Integer, so a large
// Int64 is not cut on the way. The date rows take a plain day count as a double.
const NamedOperation ToText[] = {
    {"INTTOSTR", [](TzqMethodHelper* c) { return Variant(IntToStr(Arg(c, 0).AsInt64())); }},
    {"FLOATTOSTR", [](TzqMethodHelper* c) { return Variant(FloatToStr(Arg(c, 0).AsDouble())); }},
    {"DATETOSTR", [](TzqMethodHelper* c) { return Variant(DateToStr(Arg(c, 0).AsDouble())); }},
    {"TIMETOSTR", [](TzqMethodHelper* c) { return Variant(TimeToStr(Arg(c, 0).AsDouble())); }},
    {"DATETIMETOSTR", [](TzqMethodHelper* c) { return Variant(DateTimeToStr(Arg(c, 0).AsDouble())); }},
    {"BOOLTOSTR", [](TzqMethodHelper* c) { return Variant(BoolToStr(Arg(c, 0).AsBoolean())); }},
};

// The date rows wrap their result with FromDate, so the script gets a date value although the
// declarations say Extended. StrToDate and StrToTime see at most 255 bytes of the text,
// StrToDateTime all of it. StrToBool leaves the reading to the variant's own Boolean conversion.
const NamedOperation FromText[] = {
    {"STRTOINT", [](TzqMethodHelper* c) { return Variant(StrToInt(TextArg(c, 0))); }},
    {"STRTOINT64",
     [](TzqMethodHelper* c) { return Variant(static_cast<long long>(StrToInt64(TextArg(c, 0)))); }},
    {"STRTOFLOAT", [](TzqMethodHelper* c) { return Variant(StrToFloat(TextArg(c, 0))); }},
    {"STRTODATE", [](TzqMethodHelper* c) { return Variant::FromDate(StrToDate(DateText(TextArg(c, 0)))); }},
    {"STRTOTIME", [](TzqMethodHelper* c) { return Variant::FromDate(StrToTime(DateText(TextArg(c, 0)))); }},
    {"STRTODATETIME", [](TzqMethodHelper* c) { return Variant::FromDate(StrToDateTime(TextArg(c, 0))); }},
    {"STRTOBOOL", [](TzqMethodHelper* c) { return Variant(Arg(c, 0).AsBoolean()); }},
};

}  // namespace

// Searches the to-text table alone: a from-text name that arrives here gives Null, not an error.
Variant TzqSysFunctions::CallToText(const QString& name, TzqMethodHelper* caller) {
  return Dispatch(ToText, name, caller);
}

Variant TzqSysFunctions::CallFromText(const QString& name, TzqMethodHelper* caller) {
  return Dispatch(FromText, name, caller);
}
