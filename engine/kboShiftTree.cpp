#include "engine/kboShiftTree.h"

#include <QHash>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/kboPositionOrder.h"
#include "model/objects/kboView.h"
#include "model/report/kboBand.h"

namespace {

constexpr double kboShiftTolerance = 0.0001;

// Each of the two ranges starts at least the tolerance before the other ends.
bool Overlap(double start1, double end1, double start2, double end2) {
  return start1 + kboShiftTolerance <= end2 && start2 + kboShiftTolerance <= end1;
}

bool OverlapVertically(const QRectF& a, const QRectF& b) {
  return Overlap(a.top(), a.bottom(), b.top(), b.bottom());
}

bool OverlapHorizontally(const QRectF& a, double left, double right) {
  return Overlap(a.left(), a.right(), left, right);
}

struct Node {
  TkboReportComponent* Object;  // null for the root above the band's views
  QRectF Bounds;
  // Finite, well within range, and at least kboShiftRegularHeight high: such
  // a view lies clear of another only by a clear margin, and its place in
  // the order follows its top to a hundredth.
  bool Regular;
};

constexpr double kboShiftRegularHeight = 0.05;
constexpr double kboShiftRegularRange = 1e9;

bool IsRegular(const QRectF& r, double relativeTop) {
  const auto within = [](double v) { return std::abs(v) < kboShiftRegularRange; };
  return within(relativeTop) && within(r.top()) && within(r.bottom()) && std::isfinite(r.left()) &&
         std::isfinite(r.right()) && r.height() >= kboShiftRegularHeight;
}

// A view later in the order that lies clear of W and spans its width blocks
// every view before it that W could hang from, except those it overlaps
// vertically: whatever width such a view shares with W, it shares with K.
bool CoversWidth(const QRectF& k, const QRectF& w) {
  return k.left() <= w.left() && k.left() + kboShiftTolerance <= w.right() && w.right() <= k.right() &&
         w.left() + kboShiftTolerance <= k.right();
}

// The views by their place in the order, for finding the last one before a
// place that shares some width with a given span and is either irregular
// or reaches down to a given line: no other can hang a view nor stand
// between two.
class TkboShiftIndex {
 public:
  static constexpr size_t None = size_t(-1);
  explicit TkboShiftIndex(const std::vector<Node>& nodes) {
    while (FSize < nodes.size()) FSize *= 2;
    constexpr double inf = std::numeric_limits<double>::infinity();
    FMinLeft.assign(2 * FSize, inf);
    FMaxRight.assign(2 * FSize, -inf);
    FLowestRegular.assign(2 * FSize, -inf);
    FIrregular.assign(2 * FSize, false);
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Node& n = nodes[i];
      FMinLeft[FSize + i] = n.Bounds.left();
      FMaxRight[FSize + i] = n.Bounds.right();
      if (n.Regular)
        FLowestRegular[FSize + i] = n.Bounds.bottom();
      else
        FIrregular[FSize + i] = true;
    }
    for (size_t i = FSize; i-- > 1;) {
      // A side that is no number overlaps nothing, and hides nothing else.
      FMinLeft[i] = std::fmin(FMinLeft[2 * i], FMinLeft[2 * i + 1]);
      FMaxRight[i] = std::fmax(FMaxRight[2 * i], FMaxRight[2 * i + 1]);
      FLowestRegular[i] = std::max(FLowestRegular[2 * i], FLowestRegular[2 * i + 1]);
      FIrregular[i] = FIrregular[2 * i] || FIrregular[2 * i + 1];
    }
  }
  // The last place before End whose view overlaps [Left, Right] across and
  // is irregular or ends at Line or lower.
  size_t LastBefore(size_t end, double left, double right, double line) const {
    return Find(1, 0, FSize, end, left, right, line);
  }

 private:
  size_t Find(size_t at, size_t from, size_t to, size_t end, double left, double right, double line) const {
    if (from >= end || !Overlap(FMinLeft[at], FMaxRight[at], left, right) ||
        (!FIrregular[at] && FLowestRegular[at] < line))
      return None;
    if (to - from == 1) return from;
    const size_t middle = (from + to) / 2;
    const size_t found = Find(2 * at + 1, middle, to, end, left, right, line);
    return found != None ? found : Find(2 * at, from, middle, end, left, right, line);
  }

  size_t FSize = 1;
  std::vector<double> FMinLeft, FMaxRight, FLowestRegular;
  std::vector<bool> FIrregular;
};

// W lies directly below A: nothing between them in the order lies between
// them on the page across the width they share. Between holds the views
// between them that lie clear of W and share some of its width, the best
// candidate first; no other view between can stand between them.
bool IsShiftChild(const std::vector<Node>& nodes, size_t a, size_t w, const std::vector<size_t>& between) {
  const QRectF& above = nodes[a].Bounds;
  const QRectF& below = nodes[w].Bounds;
  if (OverlapVertically(above, below) || above.top() >= below.top() ||
      !OverlapHorizontally(below, above.left(), above.right()))
    return false;
  const double left = std::max(above.left(), below.left());
  const double right = std::min(above.right(), below.right());
  return std::none_of(between.rbegin(), between.rend(), [&](size_t k) {
    const QRectF& view = nodes[k].Bounds;
    return !OverlapVertically(view, above) && OverlapHorizontally(view, left, right);
  });
}

}  // namespace

void kbo::BuildShiftTree(TkboBand* band) {
  // Kept while the band's children stay as they were: a script may free a
  // view of its own band between the band's prints.
  if (!band->ShiftChildren().isEmpty() && band->ShiftTreeEdits == band->ChildEdits()) return;
  band->ShiftChildren().clear();
  band->ShiftTreeEdits = band->ChildEdits();
  QList<TkboReportComponent*> children;
  for (TkboComponent* c : band->Objects())
    if (auto* obj = kbo::As<TkboReportComponent>(c)) children << obj;
  kbo::SortByPosition<TkboReportComponent>(children, [](const TkboReportComponent* c) { return c->Top(); });

  // The root lies just above the band, and above any view that starts
  // higher than the band, so that every view is reached from it.
  double top = band->AbsTop();
  for (TkboReportComponent* c : children) top = std::min(top, c->AbsTop());
  const QRectF root(band->AbsLeft(), top - 2, band->Width(), 1);
  std::vector<Node> nodes{{nullptr, root, IsRegular(root, band->Top())}};
  for (TkboReportComponent* c : children) {
    c->ShiftChildren().clear();
    const QRectF bounds(c->AbsLeft(), c->AbsTop(), c->Width(), c->Height());
    nodes.push_back({c, bounds, IsRegular(bounds, c->Top())});
  }

  // Each view's parents, walking up the order from it over the views that
  // share some of its width. Once a view clear of it spans its width, only
  // views reaching down to that view's top can still be parents; of the
  // rest only irregular ones can stand between (a regular view that ends
  // higher lies clear below or above any view that reaches that far).
  const TkboShiftIndex index(nodes);
  std::vector<std::vector<size_t>> parents(nodes.size());
  std::vector<size_t> between;
  for (size_t w = 1; w < nodes.size(); ++w) {
    const QRectF& below = nodes[w].Bounds;
    between.clear();
    double line = -std::numeric_limits<double>::infinity();
    for (size_t a = index.LastBefore(w, below.left(), below.right(), line); a != TkboShiftIndex::None;
         a = index.LastBefore(a, below.left(), below.right(), line)) {
      if (IsShiftChild(nodes, a, w, between)) parents[w].push_back(a);
      const QRectF& view = nodes[a].Bounds;
      if (OverlapVertically(view, below)) continue;
      between.push_back(a);
      if (CoversWidth(view, below)) {
        const double covered = view.top() + kboShiftTolerance;
        line = std::isnan(covered) ? std::numeric_limits<double>::infinity() : std::max(line, covered);
      }
    }
  }
  // The shift children in the order of the views.
  for (size_t w = 1; w < nodes.size(); ++w)
    for (auto it = parents[w].rbegin(); it != parents[w].rend(); ++it)
      (nodes[*it].Object ? nodes[*it].Object->ShiftChildren() : band->ShiftChildren()) << nodes[w].Object;
}

void kbo::ShiftObjects(TkboBand* band) {
  // Every view below the band once, each after all views above it: a view
  // reached through several parents is moved once, as far as the furthest
  // of them sends it, and a graph of many paths takes one step per edge.
  QHash<TkboReportComponent*, QList<TkboReportComponent*>> parents;
  QList<TkboReportComponent*> reached{band};
  for (qsizetype i = 0; i < reached.size(); ++i)
    for (TkboReportComponent* child : reached[i]->ShiftChildren()) {
      if (!parents.contains(child)) reached << child;
      parents[child] << reached[i];
    }
  QHash<TkboReportComponent*, qsizetype> waiting;
  for (auto it = parents.cbegin(); it != parents.cend(); ++it) waiting[it.key()] = it.value().size();
  QHash<TkboReportComponent*, double> passed{{band, 0.0}};
  QList<TkboReportComponent*> ready{band};
  while (!ready.isEmpty()) {
    TkboReportComponent* object = ready.takeFirst();
    for (TkboReportComponent* child : object->ShiftChildren())
      if (--waiting[child] == 0) ready << child;
    auto* view = kbo::As<TkboView>(object);
    if (!view) continue;
    double fromParents = 0, overlap = 0;
    for (TkboReportComponent* parent : parents.value(object)) {
      fromParents = std::max(fromParents, passed.value(parent));
      // Only a view pushes what overlaps it.
      if (parent != band) overlap = std::max(overlap, parent->Top() + parent->Height() - view->Top());
    }
    double move = 0;
    switch (view->ShiftMode()) {
      case smAlways:
        move = fromParents;
        break;
      case smWhenOverlapped:
        move = overlap;
        break;
      case smDontShift:
        break;
    }
    view->SetTop(view->Top() + move);
    passed[view] = (view->ShiftMode() == smDontShift ? fromParents : move) + view->Growth;
    view->Growth = 0;
  }
}
