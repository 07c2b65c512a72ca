// The workspace tools other than select: the hand drags the page in its
// scroll box, the zoom tool zooms by steps or to a box, the text tool edits
// or draws out a text object, and the format painter copies a text's look.
#include <algorithm>
#include <cmath>

#include "designer/workspace/kboReportWorkspaceModel.h"
#include "model/kboModelInit.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/values/kboMath.h"

using M = TkboDesignMode1;

namespace {

// The smallest scale a zoom click gives and the designer's largest.
constexpr double MinZoom = 0.2, MaxZoom = 20;

// The rubber band with its corners ordered.
TkboRect Ordered(const TkboRect& r) {
  return {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
}

// The object meets R (report units): its stored Left and Width, its
// absolute top and bottom.
bool Meets(const TkboComponent* c, const TkboRect& r) {
  const double top = c->AbsTop();
  return c->Left() <= r.Right && r.Left <= c->Left() + c->Width() && top <= r.Bottom &&
         r.Top <= top + c->Height();
}

TkboRect Unscaled(const TkboRect& r, double scale) {
  return {r.Left / scale, r.Top / scale, r.Right / scale, r.Bottom / scale};
}

}  // namespace

void TDesignerWorkspaceModel::ToolCursor() {
  switch (FTool) {
    case dtHand:
      return ShowCursor(crHand);
    case dtZoom:
      return ShowCursor(crZoom);
    case dtText:
      return ShowCursor(crIBeam);
    case dtFormat:
      return ShowCursor(crFormat);
    case dtSelect:
      return;
  }
}

// The page follows the hand; at the end of the scroll range the point stays
// where it was grabbed.
void TDesignerWorkspaceModel::HandMove(int x, int y) {
  if (!ScrollBoxSize || !ScrollPosition || !SetScrollPosition) return;
  const double dx = x - LastMousePoint.X, dy = y - LastMousePoint.Y;
  const QPoint before = ScrollPosition();
  SetScrollPosition(before.x() - RoundPx(dx), before.y() - RoundPx(dy));
  const QPoint after = ScrollPosition();
  if (after.x() == before.x()) LastMousePoint.X = x;
  if (after.y() == before.y()) LastMousePoint.Y = y;
}

// Every requested scale stays within the designer's range: a box drawn in
// a scroll box narrower than its 16 pixels of border would ask for a scale
// of zero or below.
void TDesignerWorkspaceModel::Zoom(double scale) {
  if (!std::isfinite(scale)) return;
  scale = std::clamp(scale, MinZoom, MaxZoom);
  if (OnZoom)
    OnZoom(scale);
  else
    SetScale(scale);
}

// Scrolls the report point (X, Y) at scale S0 to the view's corner, less
// (ShiftX, ShiftY); margins are the page's millimetres.
void TDesignerWorkspaceModel::ScrollTo(double x, double y, double s0, int shiftX, int shiftY) {
  auto* page = kbo::As<TkboReportPage>(Page());
  if (!ScrollBoxSize || !SetScrollPosition || !page) return;
  const double s = Scale();
  SetScrollPosition(RoundPx((x / s0 + kboMillimetre * page->LeftMargin) * s - shiftX),
                    RoundPx((y / s0 + kboMillimetre * page->TopMargin) * s - shiftY));
}

void TDesignerWorkspaceModel::ZoomRelease(TMouseButton button) {
  const TkboRect z = Ordered(SelectionRect);
  SelectionRect = {0, 0, 0, 0};
  MouseMode = M::dmNone;
  const double s0 = Scale();
  const QSize view = ScrollBoxSize ? ScrollBoxSize() : QSize();
  const int w = view.width(), h = view.height();
  const double zw = z.Right - z.Left, zh = z.Bottom - z.Top;
  if (zw > 5 && zh > 5) {
    const double kx = zw / (w - 16), ky = zh / (h - 16);
    Zoom(ky <= kx ? (w - 16) / zw * s0 : (h - 16) / zh * s0);
    ScrollTo(z.Left, z.Top, s0, 0, 0);
    return;
  }
  if (button == mbRight) {
    if (s0 >= 2)
      Zoom(s0 - 1);
    else if (s0 > 0.4)
      Zoom(s0 - 0.25);
  } else {
    Zoom(s0 >= 1 ? s0 + 1 : s0 + 0.25);
  }
  ScrollTo(z.Left, z.Top, s0, w / 2, h / 2);
}

// A drawn-out box becomes a new text object on the grid; a click (or a
// smaller box) edits the text under it.
void TDesignerWorkspaceModel::TextRelease() {
  MouseMode = M::dmNone;
  MouseButtonDown = false;
  TkboRect r = Ordered(SelectionRect);
  SelectionRect = {0, 0, 0, 0};
  if (HideInplaceEditor) HideInplaceEditor();
  InplaceObject = nullptr;
  const double s = Scale();
  if (r.Right - r.Left >= 5 && r.Bottom - r.Top >= 5) {
    if (GridAlign() && GridX() > 0 && GridY() > 0) {
      const auto onGrid = [](double v, double step) { return std::trunc(v / step) * step; };
      r = {onGrid(r.Left, GridX()), onGrid(r.Top, GridY()), onGrid(r.Right, GridX()),
           onGrid(r.Bottom, GridY())};
    }
    TkboInsertion& n = PendingInsertion();
    n.Left = r.Left / s;
    n.Top = r.Top / s;
    n.Width = (r.Right - r.Left) / s;
    n.Height = (r.Bottom - r.Top) / s;
    n.ComponentClass =
        kbo::As<TkboDMPPage>(Page()) ? &TkboDMPMemoView::StaticClassInfo() : &TkboMemoView::StaticClassInfo();
    if (OnInsert) OnInsert();
    n.ComponentClass = nullptr;
    AdjustBands(true);
    if (!SelectedObjects().isEmpty() && kbo::As<TkboCustomMemoView>(SelectedObjects().first()))
      InplaceObject = SelectedObjects().first();
  } else {
    const TkboRect hit = Unscaled(r, s);
    for (TkboComponent* c : Objects())
      if (kbo::As<TkboCustomMemoView>(c) && Meets(c, hit)) InplaceObject = c;
  }
  if (!InplaceObject) return;
  SelectedObjects() = {InplaceObject.get()};
  SelectGroups();
  if (ShowInplaceEditor) ShowInplaceEditor();
}

// The first text object under the click, other than the selected one and
// open to changes, takes the look of the first selected text.
void TDesignerWorkspaceModel::FormatRelease(int x, int y) {
  SelectionRect = {double(x), double(y), double(x + 1), double(y + 1)};
  const TkboRect hit = Unscaled(SelectionRect, Scale());
  SelectionRect = {0, 0, 0, 0};
  auto* source =
      SelectedObjects().isEmpty() ? nullptr : kbo::As<TkboCustomMemoView>(SelectedObjects().first());
  if (!source) return;
  const QList<TkboComponent*>& objects = Objects();
  for (qsizetype i = objects.size() - 1; i >= 0; --i) {
    auto* memo = kbo::As<TkboMemoView>(objects.at(i));
    if (!memo || memo == source || memo->Restrictions().Contains(rfDontModify) || !Meets(memo, hit)) continue;
    memo->SetColor(source->GetColor());
    memo->SetFont(source->Font());
    memo->SetFrame(source->Frame());
    memo->SetBrushStyle(source->GetBrushStyle());
    memo->SetHAlign(source->HAlign());
    memo->SetVAlign(source->VAlign());
    Modified = true;
    NotifyModified();
    return;
  }
}
