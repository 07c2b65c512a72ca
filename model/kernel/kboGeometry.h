// Rectangles and points in report pixels, and the overlap tests of the
// engine and the designer.
#pragma once

#include <optional>

#include "platform/graphics/kboUnits.h"

struct TkboRect {
  double Left, Top, Right, Bottom;
};

struct TkboPoint {
  double X, Y;
};

inline TkboRect kboRect(double left, double top, double right, double bottom) {
  return {left, top, right, bottom};
}

inline TkboPoint kboPoint(double x, double y) { return {x, y}; }

// A rectangular area: X, Y left and top, X1, Y1 right and bottom. Areas that
// only touch, or overlap by no more than 0.0001, do not intercept.
class TkboRectArea {
 public:
  TkboRectArea(double x, double y, double x1, double y1) : X(x), Y(y), X1(x1), Y1(y1) {}

  bool InterceptsX(const TkboRectArea& other) const;
  bool InterceptsY(const TkboRectArea& other) const;
  // The common horizontal span (Y and Y1 are 0), or none.
  std::optional<TkboRectArea> InterceptX(const TkboRectArea& other) const;
  // The common vertical span (X and X1 are 0), or none.
  std::optional<TkboRectArea> InterceptY(const TkboRectArea& other) const;

  double X, Y, X1, Y1;
};
