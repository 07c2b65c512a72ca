// What the parts of the canvas share: the realized font and a few rules.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QRect>
#include <optional>

#include "platform/graphics/kboCanvas.h"

struct TCanvas::FontCache {
  QFont Font;
  int PixelSize = 13;
  int Ascent = 0;
  int Descent = 0;
  int Leading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  std::optional<QFontMetricsF> Metrics;
  QHash<char32_t, int> Advances;
  std::optional<QRawFont> Raw;
  // The unhinted outlines of placed text, at the size last asked for.
  std::optional<QRawFont> Placed;
};

namespace kbo::canvas {

// Pen styles drawn with gaps.
inline bool IsBroken(TPenStyle style) {
  return style == psDash || style == psDot || style == psDashDot || style == psDashDotDot ||
         style == psAlternate || style == psUserStyle;
}

// "Everything": the region a canvas without a device can draw on.
inline const QRect kHugeRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);

}  // namespace kbo::canvas
