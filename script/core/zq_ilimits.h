// The most a script may make of anything that grows: beyond these sizes a
// script would exhaust memory long before it ends, so the growth is refused
// with a script error that try ... except catches.
#pragma once

#include <QString>
#include <cstdint>

#include "script/core/zq_iitems.h"

// One set for the process; a host that runs scripts in less memory (or a
// test) may lower them.
struct TzqScriptLimits {
  int64_t ArrayElements = int64_t(1) << 22;  // of an array, lines of a list
  int64_t TextBytes = int64_t(1) << 26;
  int64_t StreamBytes = int64_t(1) << 28;    // held by a memory stream
  int64_t PicturePixels = int64_t(1) << 26;  // of a bitmap a script sizes
};
inline TzqScriptLimits& zqScriptLimits() {
  static TzqScriptLimits limits;
  return limits;
}

// Raises EOutOfMemory when Size passes Cap: What names the thing ("A text"),
// Unit what Size counts ("bytes").
inline void zqCheckScriptSize(int64_t size, int64_t cap, const char* what, const char* unit) {
  if (size > cap)
    throw EOutOfMemory(QStringLiteral("%1 of %2 %3 is more than the %4 a script may have")
                           .arg(QLatin1String(what))
                           .arg(size)
                           .arg(QLatin1String(unit))
                           .arg(cap));
}

// A text of Size bytes, checked before it is made.
inline void zqCheckTextSize(int64_t size) {
  zqCheckScriptSize(size, zqScriptLimits().TextBytes, "A text", "bytes");
}
