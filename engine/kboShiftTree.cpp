#include "engine/kboShiftTree.h"

#include <QHash>
#include <QRectF>
#include <algorithm>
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

// W lies directly below A: nothing between them in the order lies between
// them on the page across the width they share.
bool IsShiftChild(const std::vector<Node>& nodes, size_t a, size_t w) {
  const QRectF& above = nodes[a].Bounds;
  const QRectF& below = nodes[w].Bounds;
  if (OverlapVertically(above, below) || above.top() >= below.top() ||
      !OverlapHorizontally(below, above.left(), above.right()))
    return false;
  const double left = std::max(above.left(), below.left());
  const double right = std::min(above.right(), below.right());
  for (size_t k = a + 1; k < w; ++k) {
    const QRectF& between = nodes[k].Bounds;
    if (!OverlapVertically(between, above) && !OverlapVertically(between, below) &&
        OverlapHorizontally(between, left, right))
      return false;
  }
  return true;
}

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
  for (size_t a = 0; a < nodes.size(); ++a) {
    QList<TkboReportComponent*>& shiftChildren =
        nodes[a].Object ? nodes[a].Object->ShiftChildren() : band->ShiftChildren();
    for (size_t w = a + 1; w < nodes.size(); ++w)
      if (IsShiftChild(nodes, a, w)) shiftChildren << nodes[w].Object;
  }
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
