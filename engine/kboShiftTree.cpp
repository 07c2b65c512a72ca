#include "engine/kboShiftTree.h"

#include <QHash>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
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
};

// Views about as thin as the tolerance: a horizontal line. Only such views
// can lie clear of a thicker view that starts within the same hundredth of
// a pixel, where the order by position does not follow the tops. A place
// that is no number compares with nothing, and is taken as thin.
constexpr double kboThinView = 0.02;
// How far above a view a view later in the order may start: the order
// rounds tops to hundredths, and sums of places may be off by a last digit.
constexpr double kboOrderSlack = 0.011;

bool IsThin(const QRectF& r) {
  return !(r.height() >= kboThinView && std::abs(r.top()) < 1e12 && std::abs(r.bottom()) < 1e12);
}

// The hundredth of a pixel a top rounds to; one for all that is no number.
long long RunKey(double top) {
  return std::isfinite(top) ? std::llround(std::clamp(top, -1e15, 1e15) * 100) : 0;
}

// W lies directly below A: nothing in the order between them lies between
// them on the page across the width they share. The views between that lie
// clear of W vertically are Thick and Thin (the other views between can
// never stand between); Thick is in the order of the walk up, so that
// those below A come first.
bool IsShiftChild(const std::vector<Node>& nodes, size_t a, size_t w, const std::vector<size_t>& thick,
                  const std::vector<size_t>& thin) {
  const QRectF& above = nodes[a].Bounds;
  const QRectF& below = nodes[w].Bounds;
  if (OverlapVertically(above, below) || above.top() >= below.top() ||
      !OverlapHorizontally(below, above.left(), above.right()))
    return false;
  const double left = std::max(above.left(), below.left());
  const double right = std::min(above.right(), below.right());
  const auto blocks = [&](size_t k) {
    const QRectF& between = nodes[k].Bounds;
    return !OverlapVertically(between, above) && OverlapHorizontally(between, left, right);
  };
  // A thick view starts no higher than a hundredth above A's top: it is
  // clear of A only below it, unless A is thin itself. The walk up meets
  // them from the lowest.
  const bool aThin = IsThin(above);
  for (size_t k : thick) {
    if (!aThin && nodes[k].Bounds.top() + kboShiftTolerance + kboOrderSlack < above.bottom()) break;
    if (blocks(k)) return false;
  }
  return std::none_of(thin.begin(), thin.end(), blocks);
}

// The intervals of [From, To] that views clear of it cover: full once they
// leave no gap, each joining the next only where they overlap by more than
// the tolerance on both sides.
class TkboShiftCover {
 public:
  TkboShiftCover(double from, double to) : FFrom(from), FTo(to) {}
  // Adds [Left, Right]; true once the whole span is covered.
  bool Add(double left, double right) {
    const double margin = 2 * kboShiftTolerance;
    auto it = FSpans.lower_bound(left);
    if (it != FSpans.begin()) {
      auto before = std::prev(it);
      if (before->second >= left + margin) {
        left = before->first;
        right = std::max(right, before->second);
        it = FSpans.erase(before);
      }
    }
    while (it != FSpans.end() && it->first <= right - margin) {
      right = std::max(right, it->second);
      it = FSpans.erase(it);
    }
    FSpans[left] = right;
    const auto first = FSpans.begin();
    return first->first <= FFrom && first->second >= FTo;
  }

 private:
  double FFrom, FTo;
  std::map<double, double> FSpans;  // left to right, apart by gaps
};

// The views by their place in the order, for finding the last one before a
// place that shares some width with a given span: those that share none can
// neither hang a view nor stand between two.
class TkboAcrossIndex {
 public:
  static constexpr size_t None = size_t(-1);
  explicit TkboAcrossIndex(const std::vector<Node>& nodes) {
    while (FSize < nodes.size()) FSize *= 2;
    FMinLeft.assign(2 * FSize, std::numeric_limits<double>::infinity());
    FMaxRight.assign(2 * FSize, -std::numeric_limits<double>::infinity());
    for (size_t i = 0; i < nodes.size(); ++i) {
      FMinLeft[FSize + i] = nodes[i].Bounds.left();
      FMaxRight[FSize + i] = nodes[i].Bounds.right();
    }
    for (size_t i = FSize; i-- > 1;) {
      // A side that is no number overlaps nothing, and hides nothing else.
      FMinLeft[i] = std::fmin(FMinLeft[2 * i], FMinLeft[2 * i + 1]);
      FMaxRight[i] = std::fmax(FMaxRight[2 * i], FMaxRight[2 * i + 1]);
    }
  }
  // The last place before End whose view overlaps [Left, Right] across.
  size_t LastBefore(size_t end, double left, double right) const {
    return Find(1, 0, FSize, end, left, right);
  }

 private:
  size_t Find(size_t at, size_t from, size_t to, size_t end, double left, double right) const {
    if (from >= end || !Overlap(FMinLeft[at], FMaxRight[at], left, right)) return None;
    if (to - from == 1) return from;
    const size_t middle = (from + to) / 2;
    const size_t found = Find(2 * at + 1, middle, to, end, left, right);
    return found != None ? found : Find(2 * at, from, middle, end, left, right);
  }

  size_t FSize = 1;
  std::vector<double> FMinLeft, FMaxRight;
};

}  // namespace

void kbo::BuildShiftTree(TkboBand* band) {
  if (!band->ShiftChildren().isEmpty()) return;
  QList<TkboReportComponent*> children;
  for (TkboComponent* c : band->Objects())
    if (auto* obj = kbo::As<TkboReportComponent>(c)) children << obj;
  kbo::SortByPosition<TkboReportComponent>(children, [](const TkboReportComponent* c) { return c->Top(); });

  // The root lies just above the band, and above any view that starts
  // higher than the band, so that every view is reached from it.
  double top = band->AbsTop();
  for (TkboReportComponent* c : children) top = std::min(top, c->AbsTop());
  std::vector<Node> nodes{{nullptr, QRectF(band->AbsLeft(), top - 2, band->Width(), 1)}};
  for (TkboReportComponent* c : children) {
    c->ShiftChildren().clear();
    nodes.push_back({c, QRectF(c->AbsLeft(), c->AbsTop(), c->Width(), c->Height())});
  }
  const size_t count = nodes.size();
  // The lowest bottom up to each view, and where each view's run of views
  // in the same hundredth of a pixel starts, with the thin ones of the run.
  std::vector<double> lowest(count);
  std::vector<size_t> runStart(count);
  std::vector<std::vector<size_t>> runThin(count);
  for (size_t i = 0; i < count; ++i) {
    lowest[i] = std::max(i > 0 ? lowest[i - 1] : nodes[i].Bounds.bottom(), nodes[i].Bounds.bottom());
    const bool sameRun = i > 1 && RunKey(nodes[i].Bounds.top()) == RunKey(nodes[i - 1].Bounds.top());
    runStart[i] = sameRun ? runStart[i - 1] : i;
  }
  for (size_t i = 1; i < count; ++i)
    if (IsThin(nodes[i].Bounds)) runThin[runStart[i]].push_back(i);

  // Each view's parents, found walking up the order from it: the views of
  // its own run that may lie clear of it first, then those above the run
  // that share some of its width, until the views clear of it cover its
  // width and nothing higher reaches down past them.
  const TkboAcrossIndex across(nodes);
  std::vector<std::vector<size_t>> parents(count);
  std::vector<size_t> thick, thin;
  for (size_t w = 1; w < count; ++w) {
    const QRectF& below = nodes[w].Bounds;
    thick.clear();
    thin.clear();
    TkboShiftCover cover(below.left(), below.right());
    bool covered = false;
    double coverTop = 0;
    const auto visit = [&](size_t a) {
      if (IsShiftChild(nodes, a, w, thick, thin)) parents[w].push_back(a);
      const QRectF& r = nodes[a].Bounds;
      if (OverlapVertically(r, below)) return;
      (IsThin(r) ? thin : thick).push_back(a);
      if (!covered && std::abs(r.top()) < 1e12 && r.bottom() <= below.top() + kboShiftTolerance &&
          std::isfinite(r.left()) && std::isfinite(r.right()) && r.width() > 0 &&
          cover.Add(r.left(), r.right())) {
        covered = true;
        coverTop = r.top();
      }
    };
    const size_t start = runStart[w];
    if (IsThin(below)) {
      for (size_t a = w; a-- > start;) visit(a);
    } else {
      const std::vector<size_t>& runThins = runThin[start];
      for (auto it = std::lower_bound(runThins.begin(), runThins.end(), w); it != runThins.begin();)
        visit(*--it);
    }
    for (size_t a = across.LastBefore(start, below.left(), below.right()); a != TkboAcrossIndex::None;
         a = across.LastBefore(a, below.left(), below.right())) {
      // Every view from here up ends above the cover's top: each lies clear
      // above a view that covers what it shares with W.
      if (covered && lowest[a] + kboShiftTolerance + kboOrderSlack < coverTop) break;
      visit(a);
    }
  }
  // The shift children in the order of the views, as a walk down finds them.
  for (size_t w = 1; w < count; ++w)
    for (size_t a : parents[w])
      (nodes[a].Object ? nodes[a].Object->ShiftChildren() : band->ShiftChildren()) << nodes[w].Object;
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
