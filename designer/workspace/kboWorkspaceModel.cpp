/*
 * Holds the workspace's page geometry, grid look, lock and pending insertion, and passes changes
 * on to the view through hooks that may be unset. The setters here store the new value before they
 * call a hook, so the view reads the new state from inside it. A change of paper, grid type or
 * caption visibility ends in AdjustBands(true), since the bands' places depend on them. A reload
 * runs between Lock and Unlock.
 */
#include "designer/workspace/kboWorkspaceModel.h"

#include <algorithm>
#include <cmath>

#include "model/kboModelInit.h"
#include "model/kernel/kboComponent.h"
#include "model/objects/kboLineView.h"
#include "platform/values/kboMath.h"

namespace {}  // namespace

TkboWorkspaceModel::TkboWorkspaceModel(kbo::WeakList<TkboComponent>& objects,
                                       kbo::WeakList<TkboComponent>& selectedObjects)
    : FObjects(objects), FSelectedObjects(selectedObjects) {}

void TkboWorkspaceModel::SetPageDimensions(int paperWidth, int paperHeight, const TkboPageMargins& margins) {
  FPageWidth = paperWidth;
  FPageHeight = paperHeight;
  FMargins = margins;
  // The zoom stays the same; the call resizes the panel for the new paper and announces it before
  // the bands are stacked again.
  SetScale(FScale);
  AdjustBands(true);
}

void TkboWorkspaceModel::SetScale(double value) {
  FScale = value;
  // Sets the size only, so the corner given by SetOrigin survives a zoom.
  FPanelRect.setSize(QSize(RoundPx(FPageWidth * value), RoundPx(FPageHeight * value)));
  Call(GeometryChanged);
  Call(Repaint);
}

QRect TkboWorkspaceModel::WorkspaceRect() const {
  const TkboPageMargins& m = FMargins;
  // The - 1 makes the extra pixel: paper 794 wide with margins of 38 gives 794 - 75 = 719 at scale
  // 1, where 718 are printable.
  return QRect(FPanelRect.left() + RoundPx(m.Left * FScale), FPanelRect.top() + RoundPx(m.Top * FScale),
               FPanelRect.width() - RoundPx((m.Left + m.Right - 1) * FScale),
               FPanelRect.height() - RoundPx((m.Top + m.Bottom - 1) * FScale));
}

int TkboWorkspaceModel::ToPixel(double value) const {
  const double pixel = value * FScale;
  // NaN would pass through clamp unchanged and has no integer value; infinities are caught by the
  // clamp.
  if (std::isnan(pixel)) return 0;
  return RoundPx(std::clamp(pixel, -1e9, 1e9));
}

void TkboWorkspaceModel::SetOrigin(const QPoint& value) {
  FPanelRect.moveTopLeft(value);
  Call(GeometryChanged);
}

void TkboWorkspaceModel::SetColor(TColor value) {
  FColor = value;
  Call(ColorChanged);
  Call(Repaint);
}

void TkboWorkspaceModel::SetGridType(TkboGridType value) {
  FGridType = value;
  // Comes before AdjustBands, which stacks the bands under strips of this height.
  UpdateBandCaptionHeight();
  // Handles and cursor as for a mouse resting at the origin.
  if (!FSelectedObjects.isEmpty()) MouseMove({}, 0, 0);
  AdjustBands(true);
  Call(Repaint);
}

void TkboWorkspaceModel::SetShowGrid(bool value) {
  FShowGrid = value;
  Call(Repaint);
}

void TkboWorkspaceModel::SetGrid(double x, double y) {
  FGridX = x;
  FGridY = y;
  Call(Repaint);
}

void TkboWorkspaceModel::SetGridLCD(bool value) {
  FGridLCD = value;
  Call(Repaint);
}

void TkboWorkspaceModel::SetShowBandCaptions(bool value) {
  FShowBandCaptions = value;
  UpdateBandCaptionHeight();
  AdjustBands(true);
  Call(Repaint);
}

void TkboWorkspaceModel::UpdateBandCaptionHeight() {
  switch (FGridType) {
    case gt1pt:
    case gtDialog:
      FBandCaptionHeight = 16;
      break;
    case gt1cm:
      FBandCaptionHeight = 5 * kboMillimetre;
      break;
    case gt1in:
      FBandCaptionHeight = 2 * 9.6;
      break;
    case gtChar:
      FBandCaptionHeight = 17;
      break;
    case gtNone:
      break;
  }
  // Stays after the switch, so that hidden captions win over the grid type's height.
  if (!FShowBandCaptions) FBandCaptionHeight = 0;
}

void TkboWorkspaceModel::Lock() {
  // A reload frees the edited object: the editor must not write into it later.
  Call(DiscardInplaceEditor);
  FLocked = true;
  Mode = dmSelect;
  MouseMode = TkboDesignMode1::dmNone;
  // Lets an object report a drawing failure again after the reload.
  FDrawFailures.clear();
  // Gives dragged views their alignment back, so Lock has to run while they still exist.
  AbandonGesture();
}

void TkboWorkspaceModel::Unlock() { FLocked = false; }

void TkboWorkspaceModel::SetInsertion(TkboClassRef cls, uint16_t flags, double width, double height) {
  // Width and Height start at the defaults but are overwritten by FinishInsertion; DefaultWidth
  // and DefaultHeight keep the size for a mere click.
  FInsertion = TkboInsertion{cls, FInsertion.Left, FInsertion.Top, width, height, width, height, flags};
  Mode = dmInsert;
  if (!cls) {
    Mode = dmSelect;
    MouseMode = TkboDesignMode1::dmNone;
    return;
  }
  if (cls->InheritsFrom(TkboCustomLineView::StaticClassInfo())) {
    ShowCursor(crPencil);
    MouseMode = TkboDesignMode1::dmInsertLine;
    // Parks the line one grid step, or half a one for gtChar, above and left of the origin, as
    // MouseLeave does again.
    const double part = FGridType == gtChar ? 0.5 : 1;
    FInsertion.Left = -FGridX * part;
    FInsertion.Top = -FGridY * part;
  } else {
    ShowCursor(crCross);
    MouseMode = TkboDesignMode1::dmInsertObject;
    FInsertion.Left = -1000 * FGridX;
    FInsertion.Top = -1000 * FGridY;
  }
}

void TkboWorkspaceModel::NotifyModified() {
  if (Modified && OnModify) OnModify();
  // Cleared after the hook, so a change flagged inside OnModify is not announced a second time.
  Modified = false;
}

bool TkboWorkspaceModel::FirstDrawFailure(TkboComponent* obj) {
  if (FDrawFailures.contains(obj)) return false;
  FDrawFailures.append(obj);
  return true;
}
