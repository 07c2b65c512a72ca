// The report library of scripts: the report's classes (pages, bands, views,
// datasets, variables, styles, engine and outline) with their script-only
// members, the report's unit constants and enumerations, the shared
// variables object and the report functions. It registers at the model's
// start-up, after the forms library.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace kboclassrtti {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);
};

}  // namespace kboclassrtti
