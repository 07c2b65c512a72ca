/*
 * Turns guide texts into finite positions and back, skipping entries that give none.
 */
#include "designer/workspace/kboPageGuides.h"

#include <cmath>

#include "platform/kernel/kboStringList.h"
#include "platform/values/kboMath.h"

std::optional<double> kboGuideValue(const QString& text) {
  double value = 0;
  if (!TryStrToFloatLenient(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString kboGuideText(double value) { return FloatToStr(value); }

QList<std::pair<int, double>> kboGuideValues(const TStrings* guides) {
  QList<std::pair<int, double>> result;
  if (!guides) return result;
  // Of "10", "x", "2,5" the result is {0, 10} and {2, 2.5}: the index still addresses the list.
  for (int i = 0; i < guides->Count(); ++i)
    if (const auto value = kboGuideValue(guides->Strings(i))) result.append({i, *value});
  return result;
}
