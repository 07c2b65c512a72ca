// The forms library of scripts: the form library's controls, forms and
// application object with their events, and the constants of modal results,
// cursors, border styles, virtual keys and alignments. It lives with the
// controls in the model layer, whose error guard their Qt events need, and
// registers at the model's start-up.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace zq_iformsrtti {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);
};

}  // namespace zq_iformsrtti
