// The workspace's mouse buttons: what a press arms and selects, what a
// release finishes and announces, and the end of a gesture whose release
// never comes. The steps while the mouse moves are in kboWorkspaceDrag.cpp.
#include <algorithm>

#include "designer/workspace/kboWorkspaceHitTest.h"
#include "designer/workspace/kboWorkspaceModel.h"
#include "model/kboModelInit.h"
#include "model/kernel/kboComponent.h"
#include "model/objects/kboLineView.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"

using M = TkboDesignMode1;

namespace {

bool IsContainer(const TkboComponent* c) { return c->ComponentStyle().Contains(csContainer); }

}  // namespace

void TkboWorkspaceModel::ShowCursor(TCursor cursor) {
  FCursor = cursor;
  if (SetCursor) SetCursor(cursor);
}

void TkboWorkspaceModel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  FPointer = QPoint(x, y);
  if (FLocked || MouseButtonDown || (button != mbLeft && button != mbRight)) return;
  FShift = shift;
  Call(HideInplaceEditor);
  const QList<TkboComponent*> before = FSelectedObjects;
  Call(FocusWorkspace);
  MouseButtonDown = true;
  LastMousePoint = {x / FScale, y / FScale};
  const bool selecting = MouseMode == M::dmNone;
  if (selecting && shift.Contains(ssCtrl))
    StartSelectionRect(x, y);
  else if (selecting)
    SelectAt(x, y);
  if (MouseMode == M::dmMove && FSelectedObjects.size() == 1 && kbo::As<TkboBand>(FSelectedObjects.first()) &&
      shift.Contains(ssAlt))
    AdjustBands(false);  // the band moves without its objects
  if (MouseMode == M::dmScale) StartScale();
  if (MouseMode == M::dmInsertLine) {
    FInsertion.Width = 0;
    FInsertion.Height = 0;
  }
  if (selecting) {
    if (FSelectedObjects == before)
      Call(UpdateControl);
    else
      SelectGroups();
  }
  if (button == mbRight) {
    // Its release is never handled: nothing may stay armed.
    ResetMouseMode();
    MouseButtonDown = false;
    Call(UpdateControl);
    if (PopupMenu) PopupMenu(x, y);
    return;
  }
  if (MouseMode == M::dmMove) FreeAligns();
}

void TkboWorkspaceModel::StartSelectionRect(int x, int y) {
  FSelectedObjects.clear();
  MouseMode = M::dmSelectionRect;
  SelectionRect = {double(x), double(y), double(x), double(y)};
}

// The topmost object hit (a container's child, unless the container takes
// the drag itself) becomes the selection, joins it or, with Shift, leaves it.
void TkboWorkspaceModel::SelectAt(int x, int y) {
  const double rx = x / FScale, ry = y / FScale;
  TkboComponent* hit = nullptr;
  const QList<TkboComponent*> objects = FObjects.Live();
  for (qsizetype i = objects.size() - 1; i >= 0 && !hit; --i) {
    TkboComponent* c = objects.at(i);
    if (kbo::As<TkboReportComponent>(c) && kboHitObject(c, rx, ry, FBandCaptionHeight)) hit = c;
  }
  if (!hit) return StartSelectionRect(x, y);
  // ContainerMouseDown: a container may take the drag itself.
  if (IsContainer(hit) && hit->DesignMouseDown(nullptr, x, y)) {
    MouseMode = M::dmContainer;
  } else if (IsContainer(hit)) {
    const QList<TkboComponent*>& children = hit->Objects();
    for (qsizetype i = children.size() - 1; i >= 0; --i)
      if (children.at(i)->Visible() && kboHitObject(children.at(i), rx, ry, FBandCaptionHeight)) {
        hit = children.at(i);
        break;
      }
  }
  if (!FShift.Contains(ssShift)) {
    if (!FSelectedObjects.contains(hit)) FSelectedObjects = {hit};
  } else if (FSelectedObjects.contains(hit)) {
    FSelectedObjects.removeAll(hit);
  } else {
    FSelectedObjects.append(hit);
  }
  FSelectedObjects.removeAll(FPage);
  if (FSelectedObjects.isEmpty()) {
    // The last one left by Shift: nothing to move, the page stands for it.
    MouseMode = M::dmNone;
    if (FPage) FSelectedObjects.append(FPage);
  } else if (MouseMode != M::dmContainer) {
    MouseMode = M::dmMove;
  }
}

void TkboWorkspaceModel::StartScale() {
  const TkboRect b = GetSelectionBounds();
  ScaleRect = {b.Left, b.Top, b.Left + b.Right, b.Top + b.Bottom};
  SavedScaleRect = ScaleRect;
  FRectsBeforeScale.clear();
  for (TkboComponent* c : FSelectedObjects)
    FRectsBeforeScale << TkboRect{c->AbsLeft(), c->AbsTop(), c->Width(), c->Height()};
}

// Aligned views are dragged freely and take their alignment back at the
// release.
void TkboWorkspaceModel::FreeAligns() {
  for (TkboComponent* c : FSelectedObjects)
    if (auto* view = kbo::As<TkboView>(c)) {
      FSavedAligns.append({view, view->Align()});
      view->SetAlign(baNone);
    }
}

void TkboWorkspaceModel::RestoreAligns() {
  for (const auto& [view, align] : FSavedAligns)
    if (view && FObjects.contains(view.get())) view->SetAlign(align);
  FSavedAligns.clear();
}

// An armed insertion stays armed, so that the next object can be placed.
void TkboWorkspaceModel::ResetMouseMode() {
  const bool inserting = Mode == dmInsert && FInsertion.ComponentClass &&
                         (MouseMode == M::dmInsertObject || MouseMode == M::dmInsertLine);
  if (!inserting) MouseMode = M::dmNone;
}

void TkboWorkspaceModel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Exactly one release per press: a release whose press was not seen, or
  // whose gesture ended already, does nothing.
  if (FLocked || button != mbLeft || !MouseButtonDown) return;
  FShift = shift;
  const QList<TkboComponent*> before = FSelectedObjects;
  MouseButtonDown = false;
  if (Mode == dmInsert && FInsertion.ComponentClass &&
      (MouseMode == M::dmInsertObject || MouseMode == M::dmInsertLine))
    FinishInsertion();
  if (MouseMode == M::dmSelectionRect) FinishSelectionRect();
  if (MouseMode == M::dmInplaceEdit && FObjects.contains(InplaceObject.get())) {
    FSelectedObjects = {InplaceObject.get()};
    SelectGroups();
    Call(ShowInplaceEditor);
    MouseMode = M::dmNone;
  }
  FinishDrag();
  // ContainerMouseUp
  if (MouseMode == M::dmContainer && !FSelectedObjects.isEmpty())
    FSelectedObjects.first()->DesignMouseUp(nullptr, x, y);
  AdjustBands(true);
  if (FSelectedObjects == before)
    Call(UpdateControl);
  else
    SelectGroups();
  NotifyModified();
  CursorType = ct0;
  SizedBand = nullptr;
  ResetMouseMode();
  if (OnNotifyPosition)
    OnNotifyPosition(SelectedCount() ? GetSelectionBounds() : TkboRect{x / FScale, y / FScale, 0, 0});
}

// The rectangle drawn out becomes the new object's bounds: straight lines
// run from their left or top end, diagonal ones keep their direction, and
// other objects only clicked or barely dragged take their default size.
void TkboWorkspaceModel::FinishInsertion() {
  TkboInsertion& n = FInsertion;
  double left = n.Left, top = n.Top, right = n.Left + n.Width, bottom = n.Top + n.Height;
  const TkboClassRef cls = n.ComponentClass;
  if (cls->InheritsFrom(TkboCustomLineView::StaticClassInfo()) && n.Flags == 0) {
    if (n.Width < 0) right = left - n.Width;
    if (n.Height < 0) bottom = top - n.Height;
    const double formerLeft = left, formerTop = top;
    if (n.Width < 0 && -n.Width > std::abs(n.Height)) {
      left += n.Width;
      right = formerLeft;
    }
    if (n.Height < 0 && -n.Height > std::abs(n.Width)) {
      top += n.Height;
      bottom = formerTop;
    }
  } else if (!(cls->InheritsFrom(TkboLineView::StaticClassInfo()) && n.Flags != 0)) {
    // Asymmetric on purpose: a flat drag keeps its height of 0.
    if ((0 <= n.Width && n.Width < 4) || (0 < n.Height && n.Height < 4)) {
      right = left + n.DefaultWidth;
      bottom = top + n.DefaultHeight;
    }
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  n.Left = kboRound8(left);
  n.Top = kboRound8(top);
  n.Width = kboRound8(right - left);
  n.Height = kboRound8(bottom - top);
  Call(OnInsert);
}

// Every object but the bands that meets the rubber band is selected, a
// container's children in its place; the page when none does.
void TkboWorkspaceModel::FinishSelectionRect() {
  const TkboRect& s = SelectionRect;
  const TkboRect r{std::min(s.Left, s.Right) / FScale, std::min(s.Top, s.Bottom) / FScale,
                   std::max(s.Left, s.Right) / FScale, std::max(s.Top, s.Bottom) / FScale};
  FSelectedObjects.clear();
  const auto select = [this](TkboComponent* c) {
    if (!FSelectedObjects.contains(c)) FSelectedObjects.append(c);
  };
  for (TkboComponent* c : FObjects) {
    if (!kbo::As<TkboReportComponent>(c) || kbo::As<TkboBand>(c)) continue;
    if (!IsContainer(c)) {
      if (kboMeetsRect(c, r)) select(c);
      continue;
    }
    for (TkboComponent* child : c->Objects())
      if (child->Visible() && kboMeetsRect(child, r)) select(child);
  }
  if (FSelectedObjects.isEmpty() && FPage) FSelectedObjects.append(FPage);
  // The band is gone with the release.
  SelectionRect = {0, 0, 0, 0};
  Call(Repaint);
}

// A move gives the views their alignment back; positions and sizes are
// rounded only now, so that the steps add up without drift.
void TkboWorkspaceModel::FinishDrag() {
  if (MouseMode == M::dmMove) RestoreAligns();
  if (MouseMode == M::dmMove || MouseMode == M::dmSize)
    for (TkboComponent* c : FSelectedObjects) {
      c->SetLeft(kboRound8(c->Left()));
      c->SetTop(kboRound8(c->Top()));
      c->SetWidth(kboRound8(c->Width()));
      c->SetHeight(kboRound8(c->Height()));
    }
  if (MouseMode == M::dmSizeBand && FObjects.contains(SizedBand.get()))
    SizedBand->SetHeight(kboRound8(SizedBand->Height()));
}

void TkboWorkspaceModel::MouseLeave() {
  FPointer.reset();
  if (FLocked) return;
  if (!MouseButtonDown && MouseMode == M::dmInsertObject) {
    FInsertion.Left = -1000 * FGridX;
    FInsertion.Top = -1000 * FGridY;
    Call(UpdateControl);
  } else if (!MouseButtonDown && MouseMode == M::dmInsertLine) {
    const double part = FGridType == gtChar ? 0.5 : 1;
    FInsertion.Left = -FGridX * part;
    FInsertion.Top = -FGridY * part;
    Call(Repaint);
  }
  if (Mode == dmDrag) SetInsertion(nullptr, 0, 0, 0);
}

void TkboWorkspaceModel::EndGesture() {
  if (!MouseButtonDown) return;
  MouseUp(mbLeft, {}, ToPixel(LastMousePoint.X), ToPixel(LastMousePoint.Y));
}

// Locked before the report is replaced: the gesture is dropped, not
// finished, since its objects are about to go.
void TkboWorkspaceModel::AbandonGesture() {
  RestoreAligns();
  MouseButtonDown = false;
  SelectionRect = {0, 0, 0, 0};
  SizedBand = nullptr;
  CursorType = ct0;
}
