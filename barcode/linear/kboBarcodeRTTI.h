// Unit kboBarcodeRTTI: the one-dimensional barcode object and its
// symbologies in scripts.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace kboBarcodeRTTI {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);
};

}  // namespace kboBarcodeRTTI
