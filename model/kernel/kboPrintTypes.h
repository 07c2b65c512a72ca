// The duplex choice of a report page and of a print job; the printer layer
// turns it into the device's duplex coding.
#pragma once

#include "platform/kernel/kboReflection.h"

KBO_ENUM(TkboDuplexMode, dmNone, dmVertical, dmHorizontal, dmSimplex)
