// Page guides on the workspace: hovering and dragging them, removing one
// dragged off the page, snapping drag steps to them, and collecting the
// virtual guides to objects whose edges a moving edge meets exactly.
#include <cmath>

#include "designer/workspace/kboReportWorkspaceModel.h"
#include "model/kernel/kboComponent.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboMath.h"

using M = TkboDesignMode1;

namespace {

constexpr double HoverTolerance = 5;
constexpr double SnapDistance = 6;
constexpr double AlignTolerance = 0.001;
constexpr double RemovalMargin = 3;

// The first guide within the snap distance of the edge at V after the step
// D takes the step exactly onto it.
void Snap(const TStrings* guides, double v, double& d) {
  for (const auto& [index, g] : kboGuideValues(guides))
    if (std::abs(v + d - g) < SnapDistance) {
      d = g - v;
      return;
    }
}

}  // namespace

// A vertical guide wins over a horizontal one, the last of close guides
// over the earlier ones.
void TDesignerWorkspaceModel::HoverGuides(double x, double y) {
  const auto hover = [this](const TStrings* guides, double v, TCursor cursor) {
    for (const auto& [index, g] : kboGuideValues(guides))
      if (g - HoverTolerance < v && v < g + HoverTolerance) {
        MouseMode = M::dmMoveGuide;
        ShowCursor(cursor);
        FGuideIndex = index;
      }
  };
  hover(HGuides(), y, crVSplit);
  hover(VGuides(), x, crHSplit);
}

// The list the hovered guide belongs to, told by the cursor.
TStrings* TDesignerWorkspaceModel::DraggedGuides() const {
  return Cursor() == crHSplit ? VGuides() : HGuides();
}

// Guides follow the grid, without Alt inverting it.
void TDesignerWorkspaceModel::DragGuide(double x, double y) {
  TStrings* guides = DraggedGuides();
  // Undo or a page change may have shortened the list since the hover.
  if (!guides || FGuideIndex < 0 || FGuideIndex >= guides->Count()) return;
  const auto value = kboGuideValue(guides->Strings(FGuideIndex));
  if (!value) return;
  const bool vertical = guides == VGuides();
  double g = *value;
  double dx = vertical ? x - LastMousePoint.X : 0;
  double dy = vertical ? 0 : y - LastMousePoint.Y;
  const bool grid = GridAlign() && GridX() > 0 && GridY() > 0;
  if (!grid || std::abs(dx) >= GridX() || std::abs(dy) >= GridY()) {
    if (grid) {
      dx = std::trunc(dx / GridX()) * GridX();
      dy = std::trunc(dy / GridY()) * GridY();
    }
    Modified = true;
    g = kboRound8(g + (vertical ? dx : dy));
    LastMousePoint.X += dx;
    LastMousePoint.Y += dy;
  }
  guides->Put(FGuideIndex, kboGuideText(g));
  Update();
}

// A guide left within the margin of an edge goes: it could not be reached.
void TDesignerWorkspaceModel::ReleaseGuide() {
  TStrings* guides = DraggedGuides();
  if (guides && FGuideIndex >= 0 && FGuideIndex < guides->Count()) {
    const bool vertical = guides == VGuides();
    const QRect client = WorkspaceRect();
    const double extent = (vertical ? client.width() : client.height()) / Scale();
    const auto value = kboGuideValue(guides->Strings(FGuideIndex));
    if (value && (*value < RemovalMargin || *value > extent - RemovalMargin)) {
      guides->Delete(FGuideIndex);
      Modified = true;
    }
  }
  Update();
}

void TDesignerWorkspaceModel::SnapToVGuide(double v, double& dx) const {
  if (kbo::As<TkboReportPage>(Page())) Snap(VGuides(), v, dx);
}

void TDesignerWorkspaceModel::SnapToHGuide(double v, double& dy) const {
  if (kbo::As<TkboReportPage>(Page())) Snap(HGuides(), v, dy);
}

// Lines from the edge at X (after the step) up to Y, to every object whose
// left or right edge it meets.
// Objects being moved or sized are never a target, wherever they are now.
bool TDesignerWorkspaceModel::Excluded(const TSnapshotItem& item, const TkboComponent* exclude) const {
  const bool moving = MouseMode == M::dmMove || MouseMode == M::dmSize;
  return item.Object == exclude || (moving && SelectedObjects().contains(item.Object));
}

void TDesignerWorkspaceModel::AddVirtualX(const TkboComponent* exclude, double y, double x, double dx) {
  for (const TSnapshotItem& p : FObjectSnapshot) {
    if (Excluded(p, exclude)) continue;
    for (const double edge : {p.Left, p.Left + p.Width})
      if (std::abs(x + dx - edge) < AlignTolerance) FVirtualGuides.Add(edge, p.Top, edge, y);
  }
}

void TDesignerWorkspaceModel::AddVirtualY(const TkboComponent* exclude, double y, double x, double dy) {
  for (const TSnapshotItem& p : FObjectSnapshot) {
    if (Excluded(p, exclude)) continue;
    for (const double edge : {p.Top, p.Top + p.Height})
      if (std::abs(y + dy - edge) < AlignTolerance) FVirtualGuides.Add(x, edge, p.Left, edge);
  }
}

// Each snap sees the step the ones before it left. Horizontal snaps use the
// stored Left (bands start at 0), vertical ones the absolute top.
void TDesignerWorkspaceModel::CheckGuides(double& dx, double& dy, bool&) {
  if (!FShowGuides) return;
  FVirtualGuides.Clear();
  const auto leftEdge = [&](const TkboComponent* p) {
    SnapToVGuide(p->Left(), dx);
    AddVirtualX(p, p->AbsTop(), p->AbsLeft(), dx);
  };
  if (MouseButtonDown && MouseMode == M::dmSizeBand) {
    if (Objects().contains(SizedBand.get())) SnapToHGuide(SizedBand->Top() + SizedBand->Height(), dy);
  } else if (MouseMode == M::dmInsertObject || MouseMode == M::dmInsertLine) {
    const TkboInsertion& n = Insertion();
    SnapToVGuide(n.Left, dx);
    SnapToHGuide(n.Top, dy);
    AddVirtualX(nullptr, n.Top, n.Left, dx);
    AddVirtualY(nullptr, n.Top, n.Left, dy);
    if (!MouseButtonDown) {
      SnapToVGuide(n.Left + n.Width, dx);
      SnapToHGuide(n.Top + n.Height, dy);
      AddVirtualX(nullptr, n.Top, n.Left + n.Width, dx);
      AddVirtualY(nullptr, n.Top + n.Height, n.Left, dy);
    }
  } else if (MouseButtonDown && MouseMode == M::dmMove) {
    for (TkboComponent* p : SelectedObjects()) {
      if (p->AsPage() || p->AsReport()) continue;
      const double top = p->AbsTop(), absLeft = p->AbsLeft(), right = p->Left() + p->Width();
      leftEdge(p);
      AddVirtualY(p, top, absLeft, dy);
      SnapToHGuide(top, dy);
      SnapToHGuide(p->Top(), dy);
      SnapToVGuide(right, dx);
      AddVirtualX(p, top, absLeft + p->Width(), dx);
      AddVirtualY(p, top + p->Height(), absLeft, dy);
      SnapToHGuide(top + p->Height(), dy);
    }
  } else if (MouseButtonDown && MouseMode == M::dmSize && !SelectedObjects().isEmpty()) {
    const TkboComponent* p = SelectedObjects().first();
    const TkboCursorType ct = CursorType;
    const double top = p->AbsTop(), absLeft = p->AbsLeft();
    if (ct == ct1 || ct == ct4 || ct == ct6) leftEdge(p);
    if (ct == ct1 || ct == ct3 || ct == ct7) {
      SnapToHGuide(top, dy);
      AddVirtualY(p, top, absLeft, dy);
    }
    if (ct == ct2 || ct == ct3 || ct == ct5) {
      SnapToVGuide(p->Left() + p->Width(), dx);
      AddVirtualX(p, top, absLeft + p->Width(), dx);
    }
    if (ct == ct2 || ct == ct4 || ct == ct8) {
      SnapToHGuide(top + p->Height(), dy);
      AddVirtualY(p, top + p->Height(), absLeft, dy);
    }
  }
}
