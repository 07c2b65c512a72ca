// What the handlers of the system library share: the table that picks an
// operation by its upper-cased name, and the readings of arguments.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "platform/values/kboVariant.h"
#include "script/core/zq_iclasses.h"

namespace zqsys {

using Operation = Variant (*)(TzqMethodHelper* caller);
struct NamedOperation {
  const char* Name;  // upper case, as handlers receive it
  Operation Run;
};

// Runs the operation of that exact name; Null when the group has none.
Variant Dispatch(std::span<const NamedOperation> operations, const QString& name, TzqMethodHelper* caller);

inline Variant Arg(TzqMethodHelper* c, int i) { return c->ParamValue(i); }
inline QString TextArg(TzqMethodHelper* c, int i) { return c->ParamValue(i).AsString(); }
inline int IntArg(TzqMethodHelper* c, int i) { return c->ParamValue(i).AsInteger(); }
// The argument as a 16-bit unsigned number: its low 16 bits.
inline int WordArg(TzqMethodHelper* c, int i) { return int(uint16_t(c->ParamValue(i).AsInt64())); }
// The argument multiplied by 1.0 as variants, taken as a floating-point
// number: texts of numbers are read, Booleans count as -1 and 0.
double FloatArg(TzqMethodHelper* c, int i);
// What StrToDate and StrToTime read of a text: its first 255 bytes.
inline QString DateText(const QString& text) { return QString::fromUtf8(text.toUtf8().left(255)); }
// A date-time argument: numbers as day counts, texts as date-time text.
inline double DateArg(TzqMethodHelper* c, int i) { return c->ParamValue(i).AsDate(); }

}  // namespace zqsys
