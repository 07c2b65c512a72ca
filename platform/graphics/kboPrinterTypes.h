// The printer orientation of the component library, shared by the report
// pages (which store it) and the printer layer (which applies it).
#pragma once

#include "platform/kernel/kboReflection.h"

KBO_ENUM(TPrinterOrientation, poPortrait, poLandscape, poReverseLandscape, poReversePortrait)
