/*
 * Answers hit questions from a component's absolute bounds alone; nothing is stored between calls.
 * Clicks and rectangle tests first put the edges in order, then treat a diagonal line by its
 * distance from the point rather than by its box. During sizing, kboHandleAt names the handle,
 * kboHandleCursor turns that into a cursor, and kboFlippedHandle swaps it when a size goes
 * negative.
 */
#include "designer/workspace/kboWorkspaceHitTest.h"

#include <algorithm>
#include <cmath>

#include "model/kernel/kboComponent.h"
#include "model/objects/kboLineView.h"
#include "model/report/kboBand.h"

namespace {

// A line from corner to corner: its slope and the distance weight of its
// side values.
bool IsDiagonalLine(const TkboComponent* c) {
  auto* line = kbo::As<TkboLineView>(const_cast<TkboComponent*>(c));
  // Zero sizes are left out because SideOfLine divides by the width; such lines are tested by
  // their box.
  return line && line->Diagonal() && c->Width() != 0 && c->Height() != 0;
}

// Which side of the diagonal line through C's top-left corner (X, Y) lies
// on, as a signed distance.
double SideOfLine(const TkboComponent* c, double x, double y) {
  const double k = c->Height() / c->Width();
  // The cosine turns the vertical offset into a perpendicular distance, positive above the line.
  // With width 30 and height 40 it is 0.6, so a point 10 units above gives 6.
  return (k * (x - c->AbsLeft()) - (y - c->AbsTop())) * std::cos(std::atan2(k, 1));
}

struct TEdges {
  double Left, Top, Right, Bottom;
};

// A negative size puts the far edge first: left 50 with width -20 becomes 30 to 50.
TEdges Ordered(const TkboComponent* c) {
  const double l = c->AbsLeft(), t = c->AbsTop(), r = l + c->Width(), b = t + c->Height();
  return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

bool kboNearPoint(double px, double py, double x, double y) {
  return px - 2 <= x && x <= px + 3 && py - 2 <= y && y <= py + 3;
}

bool kboNearLine(double p, double v) { return p - 2 <= v && v <= p + 2; }

bool kboHitObject(const TkboComponent* c, double x, double y, double captionHeight) {
  const TEdges e = Ordered(c);
  // SideOfLine measures to an endless line, so the widened box is what stops hits beyond the two
  // ends.
  if (IsDiagonalLine(c))
    return e.Left - 5 <= x && x <= e.Right + 5 && e.Top - 5 <= y && y <= e.Bottom + 5 &&
           std::abs(SideOfLine(c, x, y)) < 5;
  const double a = c->Width() == 0 ? 4 : 0;
  const double b = c->Width() != 0 && c->Height() == 0 ? 4 : 0;
  double leftReach = a, topReach = b;
  // The caption height replaces the reach on one side only: left for a vertical band, top for the
  // others.
  if (auto* band = kbo::As<TkboBand>(const_cast<TkboComponent*>(c))) {
    if (band->Vertical())
      leftReach = captionHeight;
    else
      topReach = captionHeight;
  }
  return e.Left - leftReach <= x && x <= e.Right + a && e.Top - topReach <= y && y <= e.Bottom + b;
}

bool kboContainsPoint(const TkboComponent* c, double x, double y) {
  const double tx = c->Width() == 0 ? 4 : 0, ty = c->Width() != 0 ? 4 : 0;
  const double l = c->AbsLeft(), t = c->AbsTop();
  return l - tx <= x && x <= l + c->Width() + tx && t - ty <= y && y <= t + c->Height() + ty;
}

bool kboMeetsRect(const TkboComponent* c, const TkboRect& r) {
  const TEdges e = Ordered(c);
  if (e.Left > r.Right || e.Right < r.Left || e.Top > r.Bottom || e.Bottom < r.Top) return false;
  if (!IsDiagonalLine(c)) return true;
  // The line misses the rectangle only if all four corners lie strictly on one side. A corner
  // exactly on it counts for neither, so touching is a hit.
  int above = 0, below = 0;
  for (const double x : {r.Left, r.Right})
    for (const double y : {r.Top, r.Bottom}) {
      const double side = SideOfLine(c, x, y);
      above += side > 0;
      below += side < 0;
    }
  return above < 4 && below < 4;
}

TkboCursorType kboHandleAt(const TkboComponent* o, double x, double y) {
  const double l = o->AbsLeft(), t = o->AbsTop(), w = o->Width(), h = o->Height();
  const struct {
    TkboCursorType Type;
    double X, Y;
  } handles[] = {{ct1, l, t},         {ct2, l + w, t + h},     {ct3, l + w, t},
                 {ct4, l, t + h},     {ct5, l + w, t + h / 2}, {ct6, l, t + h / 2},
                 {ct7, l + w / 2, t}, {ct8, l + w / 2, t + h}};
  TkboCursorType ct = ct0;
  // The first match wins, so on a small object, where the windows overlap, corners go before side
  // handles.
  for (const auto& handle : handles)
    if (kboNearPoint(handle.X, handle.Y, x, y)) {
      ct = handle.Type;
      break;
    }
  auto* line = kbo::As<TkboCustomLineView>(const_cast<TkboComponent*>(o));
  if (!line) return ct;
  // A diagonal line has its two end points; a straight one the handles
  // along its own direction.
  if (line->Diagonal()) return ct == ct1 ? ct9 : ct == ct2 ? ct10 : ct0;
  // A vertical line's corners coincide in pairs and become its top and bottom handles. With the
  // height zero too, the next line then leaves ct0.
  if (w == 0) ct = ct == ct1 || ct == ct3 ? ct7 : ct == ct2 || ct == ct4 ? ct8 : ct0;
  if (h == 0) ct = ct == ct1 || ct == ct4 ? ct6 : ct == ct2 || ct == ct3 ? ct5 : ct0;
  return ct;
}

TCursor kboHandleCursor(TkboCursorType ct) {
  switch (ct) {
    case ct1:
    case ct2:
      return crSizeNWSE;
    case ct3:
    case ct4:
      return crSizeNESW;
    case ct5:
    case ct6:
      return crSizeWE;
    case ct7:
    case ct8:
      return crSizeNS;
    case ct9:
    case ct10:
      return crCross;
    case ct0:
      break;
  }
  return crDefault;
}

// Dragging the right handle ct5 past the left edge makes the width negative and gives ct6. A
// handle that cannot cause the flip, such as ct7 for width, gives ct0; line ends keep theirs.
TkboCursorType kboFlippedHandle(TkboCursorType ct, bool widthNegative, bool heightNegative) {
  // Indexed by ct0..ct10.
  static constexpr TkboCursorType widthOnly[] = {ct0, ct3, ct4, ct1, ct2, ct6, ct5, ct0, ct0, ct9, ct10};
  static constexpr TkboCursorType heightOnly[] = {ct0, ct4, ct3, ct2, ct1, ct0, ct0, ct8, ct7, ct9, ct10};
  static constexpr TkboCursorType both[] = {ct0, ct2, ct1, ct4, ct3, ct0, ct0, ct0, ct0, ct9, ct10};
  // Must be tested first, or a corner dragged past both edges would flip in width only: ct2 has to
  // become ct1, not ct4.
  if (widthNegative && heightNegative) return both[ct];
  if (widthNegative) return widthOnly[ct];
  if (heightNegative) return heightOnly[ct];
  return ct;
}
