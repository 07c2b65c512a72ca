/*
 * Tests whether two areas overlap along one axis and, in the methods that return an area, yields
 * the shared span once that test has passed.
 */
#include "model/kernel/kboGeometry.h"

#include <algorithm>

namespace {
constexpr double kTolerance = 0.0001;
}

bool TkboRectArea::InterceptsX(const TkboRectArea& other) const {
  // With X1 at 100 the limit is 99.9999, so an area starting at 99.99995 does not intercept.
  return other.X < X1 - kTolerance && other.X1 > X + kTolerance;
}

bool TkboRectArea::InterceptsY(const TkboRectArea& other) const {
  return other.Y < Y1 - kTolerance && other.Y1 > Y + kTolerance;
}

std::optional<TkboRectArea> TkboRectArea::InterceptX(const TkboRectArea& other) const {
  if (!InterceptsX(other)) return std::nullopt;
  return TkboRectArea(std::max(X, other.X), 0, std::min(X1, other.X1), 0);
}

std::optional<TkboRectArea> TkboRectArea::InterceptY(const TkboRectArea& other) const {
  if (!InterceptsY(other)) return std::nullopt;
  return TkboRectArea(0, std::max(Y, other.Y), 0, std::min(Y1, other.Y1));
}
