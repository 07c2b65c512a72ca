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
  // All that the scripts of one run hold together: what the process takes
  // beyond what it held when the run began (TzqScriptRun).
  int64_t RunBytes = int64_t(1) << 30;
};
inline TzqScriptLimits& zqScriptLimits() {
  static TzqScriptLimits limits;
  return limits;
}

// What the heap holds for the program now, in bytes.
int64_t zqHeapBytesInUse();

// The span of a run whose scripts share RunBytes: a report's preparation.
// Runs inside a run (a report shown from a report's script) share the
// outermost one's budget.
class TzqScriptRun {
 public:
  TzqScriptRun();
  ~TzqScriptRun();
  TzqScriptRun(const TzqScriptRun&) = delete;
  TzqScriptRun& operator=(const TzqScriptRun&) = delete;
};

// Raises EOutOfMemory when, with More bytes more, the process holds more
// than RunBytes beyond what it held when the current run began; nothing
// outside a run. Cheap enough for every growth of a megabyte and for the
// line hook now and then, not for every statement.
void zqCheckRunMemory(int64_t more = 0);
// The same for a growth of Bytes when it is a large one.
inline void zqCheckRunGrowth(int64_t bytes) {
  if (bytes >= (int64_t(1) << 20)) zqCheckRunMemory(bytes);
}

// Raises EOutOfMemory when Size passes Cap: What names the thing ("A text"),
// Unit what Size counts ("bytes"). A large growth is also held to the
// run's budget.
inline void zqCheckScriptSize(int64_t size, int64_t cap, const char* what, const char* unit) {
  zqCheckRunGrowth(size);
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
