// The workspace while the mouse moves: with no button, the hover that arms
// sizing, scaling, band-edge drags and inplace editing and places the
// insertion frame; with the button down, one drag step of the operation
// armed, filtered by CheckMove, then auto-scroll and the position announced.
#include <cmath>

#include "designer/workspace/kboWorkspaceHitTest.h"
#include "designer/workspace/kboWorkspaceModel.h"
#include "model/kboModelInit.h"
#include "model/kernel/kboComponent.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"

using M = TkboDesignMode1;

namespace {

// How far a side may stand past a band and still count as inside it.
constexpr double kboDragTolerance = 0.0001;

// An object of an ancestor report may not leave its band vertically.
bool LeavesItsBand(const TkboComponent* c, double top) {
  const TkboComponent* parent = c->Parent();
  return kbo::As<TkboView>(const_cast<TkboComponent*>(c)) && c->IsAncestor() && parent &&
         (top < -kboDragTolerance || top > parent->Height());
}

TkboBand* VerticalBand(TkboComponent* c) {
  auto* band = kbo::As<TkboBand>(c);
  return band && band->Vertical() ? band : nullptr;
}

}  // namespace

bool TkboWorkspaceModel::CheckMove(double& dx, double& dy) {
  // A grid step that is no length means no snapping.
  const bool grid = FGridX > 0 && FGridY > 0;
  const bool snap = grid && (FGridAlign != FShift.Contains(ssAlt));
  bool cancel = false;
  if (snap && std::abs(dx) < FGridX && std::abs(dy) < FGridY) {
    cancel = true;
  } else if (snap) {
    dx = std::trunc(dx / FGridX) * FGridX;
    dy = std::trunc(dy / FGridY) * FGridY;
  }
  if (dx == 0 && dy == 0) cancel = true;
  CheckGuides(dx, dy, cancel);
  return cancel;
}

// The step from the last accepted point to (X, Y); true when dropped.
bool TkboWorkspaceModel::Step(double x, double y, double& dx, double& dy) {
  dx = x - LastMousePoint.X;
  dy = y - LastMousePoint.Y;
  return CheckMove(dx, dy);
}

// Only accepted steps advance, so the pointer may run ahead of the objects
// by less than a grid step.
void TkboWorkspaceModel::Advance(double dx, double dy) {
  LastMousePoint.X += dx;
  LastMousePoint.Y += dy;
  Call(UpdateControl);
}

void TkboWorkspaceModel::MouseMove(TShiftState shift, int x, int y) {
  FPointer = QPoint(x, y);
  if (FLocked) return;
  FShift = shift;
  const double rx = x / FScale, ry = y / FScale;
  TkboRect announced = SelectedCount() > 0 ? GetSelectionBounds() : TkboRect{rx, ry, 0, 0};
  if (!MouseButtonDown) {
    if (Mode == dmSelect) {
      HoverHandles(rx, ry);
      if (MouseMode != M::dmSize && MouseMode != M::dmScale) HoverBandEdges(rx, ry);
      if (shift.Contains(ssAlt)) HoverInplace(rx, ry);
    }
    if (MouseMode == M::dmInsertObject || MouseMode == M::dmInsertLine) {
      double dx = rx - FInsertion.Left, dy = ry - FInsertion.Top;
      if (CheckMove(dx, dy)) return;
      FInsertion.Left += dx;
      FInsertion.Top += dy;
      Call(MouseMode == M::dmInsertObject ? UpdateControl : Repaint);
      announced = {FInsertion.Left, FInsertion.Top, MouseMode == M::dmInsertObject ? FInsertion.Width : 0,
                   MouseMode == M::dmInsertObject ? FInsertion.Height : 0};
    }
    if (Mode == dmSelect && MouseMode != M::dmSize && MouseMode != M::dmScale) {
      // ContainerMouseMove
      for (TkboComponent* c : FObjects)
        if (c->ComponentStyle().Contains(csContainer) && kboContainsPoint(c, rx, ry))
          c->DesignMouseMove(nullptr, x, y);
    }
  } else if (MouseMode == M::dmSelectionRect) {
    Call(Repaint);
    SelectionRect.Right = x;
    SelectionRect.Bottom = y;
    Call(Repaint);
  } else if (DragStep(rx, ry, announced)) {
    return;
  }
  if (MouseButtonDown && FCursor != crHand && AutoScroll) AutoScroll(x, y);
  if ((SelectedCount() == 0 || MouseButtonDown) && OnNotifyPosition) OnNotifyPosition(announced);
}

// One step of the operation under way; true when CheckMove dropped it.
bool TkboWorkspaceModel::DragStep(double x, double y, TkboRect& announced) {
  switch (MouseMode) {
    case M::dmSizeBand:
      return DragBandEdge(x, y, announced);
    case M::dmMove:
      return !FShift.Contains(ssShift) && MoveSelection(x, y, announced);
    case M::dmSize:
      return SizeObject(x, y, announced);
    case M::dmScale:
      return ScaleSelection(x, y, announced);
    case M::dmInsertObject:
    case M::dmInsertLine:
      return DragInsertion(x, y, announced);
    case M::dmContainer: {
      double dx, dy;
      if (Step(x, y, dx, dy)) return true;
      Modified = true;
      // ContainerMouseMove
      if (!FSelectedObjects.isEmpty())
        FSelectedObjects.first()->DesignMouseMove(nullptr, ToPixel(x), ToPixel(y));
      Advance(dx, dy);
      return false;
    }
    default:
      return false;
  }
}

// The single selected object arms sizing at one of its handles; several arm
// scaling at the bottom-right corner of the right-most one.
void TkboWorkspaceModel::HoverHandles(double x, double y) {
  const int count = SelectedCount();
  if (count == 0) return ShowCursor(crDefault);
  if (count >= 2) {
    MouseMode = M::dmScale;
    TkboComponent* o = RightBottomObject();
    if (o && kboNearPoint(o->AbsLeft() + o->Width(), o->AbsTop() + o->Height(), x, y))
      return ShowCursor(crSizeNWSE);
    MouseMode = M::dmNone;
    return ShowCursor(crDefault);
  }
  MouseMode = M::dmSize;
  CursorType = kboHandleAt(FSelectedObjects.first(), x, y);
  // An object lying over a band's handle takes the press.
  if (kbo::As<TkboBand>(FSelectedObjects.first()) && ViewAt(x, y)) CursorType = ct0;
  if (CursorType == ct0) MouseMode = M::dmNone;
  ShowCursor(kboHandleCursor(CursorType));
}

void TkboWorkspaceModel::HoverBandEdges(double x, double y) {
  ShowCursor(crDefault);
  MouseMode = M::dmNone;
  for (TkboComponent* c : FObjects) {
    auto* band = kbo::As<TkboBand>(c);
    if (!band) continue;
    const bool near = band->Vertical() ? kboNearLine(band->Left() + band->Width(), x)
                                       : kboNearLine(band->Top() + band->Height(), y);
    if (!near) continue;
    // An object hanging over the edge takes the press.
    if (ViewAt(x, y)) return;
    ShowCursor(band->Vertical() ? crHSplit : crVSplit);
    MouseMode = M::dmSizeBand;
    SizedBand = band;
    return;
  }
}

bool TkboWorkspaceModel::ViewAt(double x, double y) const {
  for (TkboComponent* c : FObjects)
    if (kbo::As<TkboReportComponent>(c) && !kbo::As<TkboBand>(c) && !c->AsPage() &&
        kboHitObject(c, x, y, FBandCaptionHeight))
      return true;
  return false;
}

void TkboWorkspaceModel::HoverInplace(double x, double y) {
  ShowCursor(crDefault);
  MouseMode = M::dmNone;
  for (TkboComponent* c : FObjects)
    if (kbo::As<TkboCustomMemoView>(c) && kboContainsPoint(c, x, y)) {
      InplaceObject = c;
      ShowCursor(crIBeam);
      MouseMode = M::dmInplaceEdit;
      return;
    }
}

bool TkboWorkspaceModel::DragBandEdge(double x, double y, TkboRect& announced) {
  double dx, dy;
  // Armed by hovering: the band may have been deleted since.
  if (!FObjects.contains(SizedBand.get()) || Step(x, y, dx, dy)) return true;
  Modified = true;
  if (SizedBand->Vertical())
    SizedBand->SetWidth(SizedBand->Width() + dx);
  else
    SizedBand->SetHeight(SizedBand->Height() + dy);
  FitBandToObjects(SizedBand.get());
  AdjustBands(true);
  Advance(dx, dy);
  announced = {SizedBand->Left(), SizedBand->Top(), SizedBand->Width(), SizedBand->Height()};
  return false;
}

// A vertical band's first move takes the views across it along.
void TkboWorkspaceModel::GatherBandViews(TkboBand* band) {
  for (TkboComponent* c : FObjects)
    if (kbo::As<TkboView>(c) && band->Left() - kboDragTolerance <= c->Left() &&
        c->Left() + c->Width() <= band->Left() + band->Width() + kboDragTolerance &&
        !FSelectedObjects.contains(c))
      FSelectedObjects.append(c);
}

bool TkboWorkspaceModel::MoveSelection(double x, double y, TkboRect& announced) {
  double dx, dy;
  if (FSelectedObjects.isEmpty() || Step(x, y, dx, dy)) return true;
  if (!Modified && FSelectedObjects.size() == 1)
    if (TkboBand* band = VerticalBand(FSelectedObjects.first())) GatherBandViews(band);
  if (VerticalBand(FSelectedObjects.first())) dy = 0;
  Modified = true;
  for (TkboComponent* c : FSelectedObjects) {
    c->SetLeft(c->Left() + dx);
    // A child of a selected object moves with it.
    if (FSelectedObjects.contains(c->Parent())) continue;
    const double top = c->Top() + dy;
    if (!LeavesItsBand(c, top)) c->SetTop(top);
  }
  Advance(dx, dy);
  announced = GetSelectionBounds();
  return false;
}

bool TkboWorkspaceModel::SizeObject(double x, double y, TkboRect& announced) {
  double dx, dy;
  if (FSelectedObjects.isEmpty() || Step(x, y, dx, dy)) return true;
  Modified = true;
  TkboComponent* o = FSelectedObjects.first();
  const TkboRect before{o->Left(), o->Top(), o->Width(), o->Height()};
  const TkboCursorType handle = CursorType;
  const auto left = [&] {
    o->SetLeft(o->Left() + dx);
    o->SetWidth(o->Width() - dx);
  };
  const auto top = [&] {
    o->SetTop(o->Top() + dy);
    o->SetHeight(o->Height() - dy);
  };
  const auto right = [&] { o->SetWidth(o->Width() + dx); };
  const auto bottom = [&] { o->SetHeight(o->Height() + dy); };
  switch (handle) {
    case ct1:
    case ct9:
      left(), top();
      break;
    case ct2:
    case ct10:
      right(), bottom();
      break;
    case ct3:
      top(), right();
      break;
    case ct4:
      left(), bottom();
      break;
    case ct5:
      right();
      break;
    case ct6:
      left();
      break;
    case ct7:
      top();
      break;
    case ct8:
      bottom();
      break;
    case ct0:
      break;
  }
  // Turned inside out: the drag goes on with the opposite handle on an
  // object of positive size. Diagonal lines keep their signed sizes.
  auto* line = kbo::As<TkboLineView>(o);
  if (!(line && line->Diagonal()) && (o->Width() < 0 || o->Height() < 0)) {
    CursorType = kboFlippedHandle(CursorType, o->Width() < 0, o->Height() < 0);
    if (o->Width() < 0) {
      o->SetWidth(-o->Width());
      o->SetLeft(o->Left() - o->Width());
    }
    if (o->Height() < 0) {
      o->SetHeight(-o->Height());
      o->SetTop(o->Top() - o->Height());
    }
    ShowCursor(kboHandleCursor(CursorType));
  }
  if (o->Left() < 0) o->SetLeft(0);
  if (LeavesItsBand(o, o->Top())) o->SetBounds(before.Left, before.Top, before.Right, before.Bottom);
  if (auto* band = kbo::As<TkboBand>(o)) {
    // The objects stay where they are on the page.
    if (handle == ct1 || handle == ct3 || handle == ct7)
      for (TkboComponent* c : band->Objects()) c->SetTop(c->Top() - dy);
    FitBandToObjects(band);
    AdjustBands(true);
  } else if (GrowBandsTo({o})) {
    AdjustBands(true);
  }
  Advance(dx, dy);
  announced = {o->Left(), o->Top(), o->Width(), o->Height()};
  return false;
}

// The selection's box grows or shrinks from its top-left corner; a side of
// no length keeps the factor 1, so positions stay finite.
bool TkboWorkspaceModel::ScaleSelection(double x, double y, TkboRect& announced) {
  double dx, dy;
  if (Step(x, y, dx, dy)) return true;
  Modified = true;
  TkboRect& r = ScaleRect;
  const TkboRect& s = SavedScaleRect;
  if (r.Right + dx >= r.Left && r.Bottom + dy >= r.Top) {
    r.Right += dx;
    r.Bottom += dy;
  }
  const double savedWidth = s.Right - s.Left, savedHeight = s.Bottom - s.Top;
  const double kx = savedWidth > 0 ? (r.Right - r.Left) / savedWidth : 1;
  const double ky = savedHeight > 0 ? (r.Bottom - r.Top) / savedHeight : 1;
  const QList<TkboComponent*> selected = FSelectedObjects.Live();
  for (qsizetype i = 0; i < selected.size() && i < FRectsBeforeScale.size(); ++i) {
    TkboComponent* c = selected.at(i);
    const TkboRect& b = FRectsBeforeScale.at(i);
    c->SetLeft((b.Left - s.Left) * kx + s.Left);
    const TkboComponent* parent = c->Parent();
    const double parentTop = kbo::As<TkboBand>(const_cast<TkboComponent*>(parent)) ? parent->Top() : 0;
    c->SetTop((b.Top - s.Top) * ky + s.Top - parentTop);
    c->SetWidth(kx * b.Right);
    c->SetHeight(ky * b.Bottom);
  }
  Advance(dx, dy);
  announced = {r.Right - r.Left, r.Bottom - r.Top, kx, ky};
  return false;
}

// The new object's far corner (a line's end point) follows the mouse.
bool TkboWorkspaceModel::DragInsertion(double x, double y, TkboRect& announced) {
  const bool line = MouseMode == M::dmInsertLine;
  double dx = x - FInsertion.Left - (line ? FInsertion.Width : 0);
  double dy = y - FInsertion.Top - (line ? FInsertion.Height : 0);
  if (CheckMove(dx, dy)) return true;
  FInsertion.Width = line ? FInsertion.Width + dx : dx;
  FInsertion.Height = line ? FInsertion.Height + dy : dy;
  Call(line ? Repaint : UpdateControl);
  announced = {FInsertion.Left, FInsertion.Top, FInsertion.Width, FInsertion.Height};
  return false;
}
