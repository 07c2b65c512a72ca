/*
 * Tells whether a screen exceeds 96 logical dots per inch.
 */
#include "platform/graphics/kboUnits.h"

#include <QScreen>

bool kboHighDpi(const QScreen* screen) {
  return screen && screen->logicalDotsPerInch() > kboScreenPixelsPerInch;
}
