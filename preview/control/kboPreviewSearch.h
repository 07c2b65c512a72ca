// The state of the last text search, shared by every preview: whether it
// ended on a hit and where that hit lies on its page. The workspaces paint
// the hit inverted on the page where their own search stopped.
#pragma once

#include "platform/kernel/kboTypes.h"

extern bool kboSearchFound;
// Bounds of the text piece of the hit, in unscaled page pixels.
extern TRect kboSearchFoundRect;
