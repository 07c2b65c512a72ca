// The graphics library of scripts: the platform's fonts, pens, brushes,
// canvases and pictures, the named colours and the drawing enumerations.
// The forms and report libraries name its TCanvas, TFont and colours.
#pragma once

#include "script/core/zq_iinterpreter.h"

namespace zq_igraphicsrtti {

class TFunctions : public TzqRTTIModule {
 public:
  explicit TFunctions(TzqScript* script);
};

}  // namespace zq_igraphicsrtti
