// Integer points, sizes and rectangles of device pixels, in the shape of the
// original runtime's Types unit. A rectangle holds its right and bottom edges
// outside: (0, 0, 10, 5) covers the pixels 0..9 by 0..4.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <climits>

struct TPoint {
  int X = 0;
  int Y = 0;
  constexpr TPoint() = default;
  constexpr TPoint(int x, int y) : X(x), Y(y) {}
  constexpr bool operator==(const TPoint&) const = default;
  QPoint ToQPoint() const { return QPoint(X, Y); }
};

struct TSize {
  int cx = 0;
  int cy = 0;
  constexpr TSize() = default;
  constexpr TSize(int w, int h) : cx(w), cy(h) {}
  constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr TRect() = default;
  constexpr TRect(int left, int top, int right, int bottom)
      : Left(left), Top(top), Right(right), Bottom(bottom) {}
  constexpr bool operator==(const TRect&) const = default;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr TPoint TopLeft() const { return TPoint(Left, Top); }
  constexpr TPoint BottomRight() const { return TPoint(Right, Bottom); }
  // No pixel inside: right at or left of left, or bottom at or above top.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  // The same rectangle with left <= right and top <= bottom.
  constexpr TRect Normalized() const {
    return TRect(std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom));
  }
  // The Qt rectangle of the same pixels (QRect keeps its right edge inside).
  QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
  static TRect FromQRect(const QRect& r) {
    return TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
  }
};

// The rectangle that stands for "everything": what a canvas without clipping
// answers as its clip rectangle when it knows no device size.
constexpr TRect MaxRect() { return TRect(0, 0, INT_MAX, INT_MAX); }

constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect(left, top, right, bottom); }
constexpr TRect Bounds(int left, int top, int width, int height) {
  return TRect(left, top, left + width, top + height);
}
constexpr TPoint Point(int x, int y) { return TPoint(x, y); }

// The common part of A and B in R; false (and R empty) when they do not meet.
inline bool IntersectRect(TRect& r, const TRect& a, const TRect& b) {
  r = TRect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom));
  if (r.IsEmpty()) {
    r = TRect();
    return false;
  }
  return true;
}
// The smallest rectangle holding A and B; an empty one counts as absent.
inline bool UnionRect(TRect& r, const TRect& a, const TRect& b) {
  if (a.IsEmpty())
    r = b;
  else if (b.IsEmpty())
    r = a;
  else
    r = TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
              std::max(a.Bottom, b.Bottom));
  return !r.IsEmpty();
}
inline void OffsetRect(TRect& r, int dx, int dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}
// Grows R by DX on the left and right and DY at the top and bottom
// (shrinks it for negative values).
inline void InflateRect(TRect& r, int dx, int dy) {
  r.Left -= dx;
  r.Right += dx;
  r.Top -= dy;
  r.Bottom += dy;
}
// True when P lies in R: the left and top edges belong to R, the right and
// bottom edges do not.
constexpr bool PtInRect(const TRect& r, const TPoint& p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
constexpr bool IsRectEmpty(const TRect& r) { return r.IsEmpty(); }
