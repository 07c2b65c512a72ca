/*
 * Names the properties that count as sizes and holds a length to the drawable range.
 */
#include "designer/core/kboLengthRange.h"

#include <algorithm>
#include <cmath>

#include "model/objects/kboLineView.h"
#include "model/util/kboUtils.h"

bool kboIsObjectSize(const QString& propName, const TObject* obj) {
  return (propName == QLatin1String("Width") || propName == QLatin1String("Height")) &&
         !kbo::As<const TkboLineView>(obj);
}

std::optional<double> kboHeldLength(double value, bool isSize) {
  // Tested before the clamp, which would pass NaN through; -5 is refused as a size but kept
  // otherwise.
  if (!std::isfinite(value) || (isSize && value < 0)) return std::nullopt;
  return std::clamp(value, -kboMaxAttrNumber, kboMaxAttrNumber);
}
