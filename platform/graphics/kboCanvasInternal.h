// What the parts of the canvas share: the realized font and a few rules.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>
#include <QRect>
#include <algorithm>
#include <cmath>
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

// What reaches Qt is held to what it draws: a coordinate within this many
// pixels of the origin (far beyond any page drawn, well inside what its
// rasterizer computes in), a font and a pen no larger than these. A damaged
// file may ask for any int.
constexpr int kMostPixels = 1 << 20;
constexpr int kMostFontPixels = 1 << 14;
constexpr int kMostPenWidth = 1 << 14;

inline int Bounded(int v) { return std::clamp(v, -kMostPixels, kMostPixels); }
inline double Bounded(double v) {
  return std::isnan(v) ? 0.0 : std::clamp(v, -double(kMostPixels), double(kMostPixels));
}
inline TPoint Bounded(const TPoint& p) { return TPoint(Bounded(p.X), Bounded(p.Y)); }
inline TRect Bounded(const TRect& r) {
  return TRect(Bounded(r.Left), Bounded(r.Top), Bounded(r.Right), Bounded(r.Bottom));
}

// "Everything": the region a canvas without a device can draw on.
inline const QRect kHugeRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29);

}  // namespace kbo::canvas
