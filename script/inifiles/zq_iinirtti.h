// The ini-file library of scripts: the settings-file classes of the
// platform (TCustomIniFile, TMemIniFile, TIniFile) with typed reads and
// writes, and four operations of its own: a string list saved into a
// section and read back, and an ini file's text copied to and from a
// stream. Every file an ini object reads or writes passes the scripts'
// file-access policy first.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace zq_iinirtti {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);
};

}  // namespace zq_iinirtti
