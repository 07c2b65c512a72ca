// The horizontal and vertical alignment of a text in its box, as memo views
// publish them and the text layout draws them.
#pragma once

#include "platform/kernel/kboReflection.h"

// haBlock justifies: the lines of a paragraph but its last are spread over
// the whole width.
KBO_ENUM(TkboHAlign, haLeft, haRight, haCenter, haBlock)
KBO_ENUM(TkboVAlign, vaTop, vaBottom, vaCenter)
