// The date functions. Dates are day counts since 1899-12-30 held as date
// values; the parts of a date are 16-bit unsigned numbers.
#include "platform/values/kboSysUtils.h"
#include "script/sysfuncs/zq_isysargs.h"
#include "script/sysfuncs/zq_isysfunctions.h"

using namespace zqsys;

namespace {

// The arguments are read in order, so the first bad one is the one reported.
// Scripts have their own texts: scripts test them, and the platform's
// messages for the same failures are free to change.
Variant EncodedDate(TzqMethodHelper* c) {
  const int y = WordArg(c, 0), m = WordArg(c, 1), d = WordArg(c, 2);
  TDateTime date = 0;
  if (!TryEncodeDate(y, m, d, date))
    throw EConvertError(QStringLiteral("%1-%2-%3 is not a valid date specification").arg(y).arg(m).arg(d));
  return Variant::FromDate(date);
}

Variant EncodedTime(TzqMethodHelper* c) {
  const int h = WordArg(c, 0), n = WordArg(c, 1), s = WordArg(c, 2), z = WordArg(c, 3);
  TDateTime time = 0;
  if (!TryEncodeTime(h, n, s, z, time))
    throw EConvertError(
        QStringLiteral("%1:%2:%3.%4 is not a valid time specification").arg(h).arg(n).arg(s).arg(z));
  return Variant::FromDate(time);
}

// Writes the parts into the var arguments from 1 on.
template <size_t N>
Variant WriteParts(TzqMethodHelper* c, const int (&parts)[N]) {
  for (size_t i = 0; i < N; ++i) c->SetParamValue(int(i) + 1, parts[i]);
  return Null();
}

Variant DecodedDate(TzqMethodHelper* c) {
  int y, m, d;
  DecodeDate(DateArg(c, 0), y, m, d);
  return WriteParts(c, {y, m, d});
}

Variant DecodedTime(TzqMethodHelper* c) {
  int h, n, s, z;
  DecodeTime(DateArg(c, 0), h, n, s, z);
  return WriteParts(c, {h, n, s, z});
}

const NamedOperation DateOperations[] = {
    {"ENCODEDATE", EncodedDate},
    {"DECODEDATE", DecodedDate},
    {"ENCODETIME", EncodedTime},
    {"DECODETIME", DecodedTime},
    {"DATE", [](TzqMethodHelper*) { return Variant::FromDate(Date()); }},
    {"TIME", [](TzqMethodHelper*) { return Variant::FromDate(Time()); }},
    {"NOW", [](TzqMethodHelper*) { return Variant::FromDate(Now()); }},
    {"DAYOFWEEK", [](TzqMethodHelper* c) { return Variant(DayOfWeek(DateArg(c, 0))); }},
    {"ISLEAPYEAR", [](TzqMethodHelper* c) { return Variant(IsLeapYear(WordArg(c, 0))); }},
    // A month outside 1..12 has no days.
    {"DAYSINMONTH", [](TzqMethodHelper* c) { return Variant(DaysInMonth(WordArg(c, 0), IntArg(c, 1))); }},
};

}  // namespace

Variant TzqSysFunctions::CallDate(const QString& name, TzqMethodHelper* caller) {
  return Dispatch(DateOperations, name, caller);
}
