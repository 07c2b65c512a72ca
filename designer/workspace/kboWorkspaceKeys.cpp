// The workspace keyboard: stepping through objects, moving and resizing the
// selection by pixels or grid steps, and butting an object against its
// neighbour. Distances are measured in page coordinates, so that neighbours
// in other bands compare rightly.
#include <algorithm>
#include <cmath>

#include "designer/workspace/kboWorkspaceModel.h"
#include "model/objects/kboView.h"
#include "model/report/kboBand.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

constexpr double Far = 1e10;

struct TBox {
  double Left, Top, Right, Bottom;
};

TBox BoxOf(const TkboComponent* c) {
  return {c->AbsLeft(), c->AbsTop(), c->AbsLeft() + c->Width(), c->AbsTop() + c->Height()};
}

// Closed rectangles: touching counts.
bool Meets(const TBox& a, const TBox& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// The strip R sweeps moving in the direction, and the distance to C along it.
TBox Beam(const TBox& r, int dx, int dy) {
  if (dx > 0) return {r.Left, r.Top, Far, r.Bottom};
  if (dx < 0) return {-Far, r.Top, r.Right, r.Bottom};
  if (dy > 0) return {r.Left, r.Top, r.Right, Far};
  return {r.Left, -Far, r.Right, r.Bottom};
}

double Distance(const TBox& r, const TBox& c, int dx, int dy) {
  if (dx > 0) return c.Left - r.Left;
  if (dx < 0) return r.Right - c.Right;
  if (dy > 0) return c.Top - r.Top;
  return r.Bottom - c.Bottom;
}

TBox HalfPlane(const TBox& r, int dx, int dy) {
  if (dx > 0) return {r.Left, 0, Far, Far};
  if (dx < 0) return {0, 0, r.Right, Far};
  if (dy > 0) return {0, r.Top, Far, Far};
  return {0, 0, Far, r.Bottom};
}

// Negative where the two overlap.
double HorizontalGap(const TBox& r, const TBox& c) {
  return c.Left > r.Left ? c.Left - r.Right : r.Left - c.Right;
}
double VerticalGap(const TBox& r, const TBox& c) {
  return c.Top > r.Top ? c.Top - r.Bottom : r.Top - c.Bottom;
}

// Framed dot-matrix texts keep a cell between them, so that their frame
// lines do not print over each other.
struct TButtGaps {
  double Left = 0, Right = 0, Top = 0, Bottom = 0;
};

TButtGaps GapsBetween(TkboComponent* r, TkboComponent* p) {
  const auto* rm = kbo::As<TkboDMPMemoView>(r);
  const auto* pm = kbo::As<TkboDMPMemoView>(p);
  if (!rm || !pm) return {};
  const TkboFrameTypes a = rm->Frame()->Typ(), b = pm->Frame()->Typ();
  const auto gap = [](bool framed, double size) { return framed ? size : 0.0; };
  return {gap(a.Contains(ftLeft) || b.Contains(ftRight), 9.6),
          gap(a.Contains(ftRight) || b.Contains(ftLeft), 9.6),
          gap(a.Contains(ftTop) || b.Contains(ftBottom), 17),
          gap(a.Contains(ftBottom) || b.Contains(ftTop), 17)};
}

}  // namespace

void TkboWorkspaceModel::KeyDown(int key, TShiftState shift) {
  if (FLocked) return;
  if (shift.Contains(ssAlt) && RefreshMouse) RefreshMouse(shift);
  int dx = 0, dy = 0;
  switch (key) {
    case VK_TAB:
      SelectNext();
      break;
    case VK_RETURN:
      EditObject();
      break;
    case VK_DELETE:
      DeleteObjects();
      break;
    case VK_LEFT:
      dx = -1;
      break;
    case VK_RIGHT:
      dx = 1;
      break;
    case VK_UP:
      dy = -1;
      break;
    case VK_DOWN:
      dy = 1;
      break;
    default:
      break;
  }
  if (dx == 0 && dy == 0) return;
  if (shift.Contains(ssCtrl))
    MoveSelection(dx, dy, !shift.Contains(ssShift));
  else if (shift.Contains(ssShift))
    ResizeSelection(dx, dy);
  else if (shift.Contains(ssAlt))
    ButtSelection(dx, dy);
  else
    SelectNearest(dx, dy);
  KeepSelectionInView();
}

// The view follows what the keys moved, sized or chose: its bottom-right
// corner comes into view, then its top-left, which wins on a small view.
void TkboWorkspaceModel::KeepSelectionInView() {
  if (SelectedCount() == 0 || !AutoScroll) return;
  double left = Far, top = Far, right = -Far, bottom = -Far;
  for (TkboComponent* c : FSelectedObjects) {
    if (!kbo::As<TkboReportComponent>(c) || c == FPage) continue;
    const TBox box = BoxOf(c);
    left = std::min({left, box.Left, box.Right});
    top = std::min({top, box.Top, box.Bottom});
    right = std::max({right, box.Left, box.Right});
    bottom = std::max({bottom, box.Top, box.Bottom});
  }
  if (left > right) return;
  AutoScroll(ToPixel(right), ToPixel(bottom));
  AutoScroll(ToPixel(left), ToPixel(top));
}

void TkboWorkspaceModel::KeyUp(int, TShiftState) {
  if (!FLocked) NotifyModified();
}

void TkboWorkspaceModel::MoveSelection(double dx, double dy, bool byPixel) {
  if (SelectedCount() == 0) return;
  if (!byPixel || FGridType == gtChar) {
    dx *= FGridX;
    dy *= FGridY;
  }
  for (TkboComponent* c : FSelectedObjects) {
    c->SetLeft(c->Left() + dx);
    c->SetTop(c->Top() + dy);
  }
  SelectionChangedByKey();
}

void TkboWorkspaceModel::ResizeSelection(double dx, double dy) {
  if (SelectedCount() == 0) return;
  dx *= FGridX;
  dy *= FGridY;
  for (TkboComponent* c : FSelectedObjects) {
    c->SetWidth(c->Width() + dx);
    if (c->Width() < 0) c->SetWidth(c->Width() - dx);
    c->SetHeight(c->Height() + dy);
    if (c->Height() < 0) c->SetHeight(c->Height() - dy);
  }
  GrowBandsTo(FSelectedObjects);
  SelectionChangedByKey();
}

void TkboWorkspaceModel::ButtSelection(int dx, int dy) {
  TkboComponent* r = SingleSelected();
  if (!r || (dx == 0 && dy == 0)) return;
  const TBox rb = BoxOf(r), beam = Beam(rb, dx, dy);
  TkboComponent* p = nullptr;
  double best = Far;
  for (TkboComponent* c : NeighbourCandidates(r)) {
    const TBox cb = BoxOf(c);
    if (!Meets(cb, beam)) continue;
    if (const double d = Distance(rb, cb, dx, dy); d < best) {
      best = d;
      p = c;
    }
  }
  if (!p) return;
  const TButtGaps gaps = GapsBetween(r, p);
  // The neighbour may lie in another band: its place is taken in page
  // coordinates and brought back into R's parent.
  const double parentLeft = r->AbsLeft() - r->Left(), parentTop = r->AbsTop() - r->Top();
  if (dx > 0)
    r->SetLeft(p->AbsLeft() - r->Width() - gaps.Right - parentLeft);
  else if (dx < 0)
    r->SetLeft(p->AbsLeft() + p->Width() + gaps.Left - parentLeft);
  else if (dy > 0)
    r->SetTop(p->AbsTop() - r->Height() - gaps.Bottom - parentTop);
  else
    r->SetTop(p->AbsTop() + p->Height() + gaps.Top - parentTop);
  SelectionChangedByKey();
}

void TkboWorkspaceModel::SelectNearest(int dx, int dy) {
  TkboComponent* r = SingleSelected();
  if (!r || (dx == 0 && dy == 0)) return;
  const TBox rb = BoxOf(r), beam = Beam(rb, dx, dy), half = HalfPlane(rb, dx, dy);
  const bool horizontal = dx != 0;
  const QRect area = WorkspaceRect();
  // Candidates off the beam rank behind every one in it.
  const double offBeam = area.width() + area.height();
  TkboComponent* winner = nullptr;
  double best = Far;
  for (TkboComponent* c : NeighbourCandidates(r)) {
    const TBox cb = BoxOf(c);
    double score;
    if (Meets(cb, beam)) {
      score = Distance(rb, cb, dx, dy);
    } else if (Meets(cb, half)) {
      const double hgap = !horizontal ? HorizontalGap(rb, cb)
                          : dx > 0    ? cb.Left - rb.Right
                                      : rb.Left - cb.Right;
      const double vgap = horizontal ? VerticalGap(rb, cb) : dy > 0 ? cb.Top - rb.Bottom : rb.Top - cb.Bottom;
      if ((horizontal && hgap < vgap) || (!horizontal && vgap < hgap) || (hgap == 0 && vgap == 0)) continue;
      score = std::sqrt(hgap * hgap + vgap * vgap) * offBeam;
    } else {
      continue;
    }
    if (score < best) {
      best = score;
      winner = c;
    }
  }
  if (winner) SelectAlone(winner);
}

void TkboWorkspaceModel::SelectNext() {
  TkboComponent* obj = SingleSelected();
  if (!obj) return;
  TkboComponent* next = nullptr;
  if (kbo::As<TkboBand>(obj)) {
    if (!obj->Objects().isEmpty()) next = obj->Objects().first();
  } else if (kbo::As<TkboView>(obj) && obj->Parent()) {
    const QList<TkboComponent*>& siblings = obj->Parent()->Objects();
    next = siblings.at((siblings.indexOf(obj) + 1) % siblings.size());
  }
  if (next) SelectAlone(next);
}

TkboComponent* TkboWorkspaceModel::SingleSelected() const {
  return SelectedCount() == 1 ? FSelectedObjects.first() : nullptr;
}

QList<TkboComponent*> TkboWorkspaceModel::NeighbourCandidates(const TkboComponent* r) const {
  QList<TkboComponent*> result;
  for (TkboComponent* c : FObjects)
    if (c != r && kbo::As<TkboReportComponent>(c) && !kbo::As<TkboBand>(c)) result << c;
  return result;
}

void TkboWorkspaceModel::SelectAlone(TkboComponent* obj) {
  FSelectedObjects = {obj};
  UpdateSelection();
  SelectGroups();
}

// The bands take their places first (a band moved sideways or out of its
// order goes back), so that the status line shows the bounds as they end.
void TkboWorkspaceModel::SelectionChangedByKey() {
  Modified = true;
  AdjustBands(true);
  UpdateSelection();
  Call(UpdateControl);
}
