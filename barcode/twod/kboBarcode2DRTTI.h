// Unit kboBarcode2DRTTI: the two-dimensional barcode object, its property
// objects and the enumerations of its symbologies in scripts.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace kboBarcode2DRTTI {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);
};

}  // namespace kboBarcode2DRTTI
