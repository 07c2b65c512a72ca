// The classes library of scripts: the component model's basic classes
// (objects, persistent objects, collections, lists, string lists, streams,
// components) and the script XML tree, with their constants. The other
// library modules register their classes with these as ancestors.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace zq_iclassesrtti {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);
};

}  // namespace zq_iclassesrtti
