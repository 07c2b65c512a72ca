// The printer orientation of the component library, shared by the report
// pages (which store it) and the printer layer (which applies it).
#pragma once

#include "platform/kernel/kboReflection.h"

KBO_ENUM(TPrinterOrientation, poPortrait, poLandscape, poReverseLandscape, poReversePortrait)

// The sheet of a landscape or reverse landscape page lies wide; the other two
// stand upright.
inline bool kboLandscapeLike(TPrinterOrientation orientation) {
  return orientation == poLandscape || orientation == poReverseLandscape;
}
