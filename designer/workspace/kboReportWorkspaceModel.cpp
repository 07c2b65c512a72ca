// The report-page workspace's state and the order in which its mouse steps
// wrap the inherited ones; the tools, guides and drop button have files of
// their own.
#include "designer/workspace/kboReportWorkspaceModel.h"

#include <algorithm>
#include <utility>

#include "model/kboModelInit.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboVirtualKeys.h"

using M = TkboDesignMode1;

void TDesignerWorkspaceModel::SetShowGuides(bool value) {
  FShowGuides = value;
  if (Repaint) Repaint();
}

TStrings* TDesignerWorkspaceModel::HGuides() const {
  auto* page = kbo::As<TkboReportPage>(Page());
  return page ? page->HGuides() : nullptr;
}

TStrings* TDesignerWorkspaceModel::VGuides() const {
  auto* page = kbo::As<TkboReportPage>(Page());
  return page ? page->VGuides() : nullptr;
}

// A new page, or a report about to be replaced, frees the memos the drop
// button and its list point to.
void TDesignerWorkspaceModel::ForgetDropButton() {
  FDropButtonMemo = nullptr;
  if (FFieldListShown && CloseFieldList) CloseFieldList();
  FFieldListMemo = nullptr;
  FFieldListShown = false;
}

void TDesignerWorkspaceModel::SetPage(TkboPage* value) {
  ForgetDropButton();
  FObjectSnapshot.clear();
  FVirtualGuides.Clear();
  TkboWorkspaceModel::SetPage(value);
}

void TDesignerWorkspaceModel::Lock() {
  ForgetDropButton();
  FObjectSnapshot.clear();
  FVirtualGuides.Clear();
  EndPasteDrag();
  TkboWorkspaceModel::Lock();
}

void TDesignerWorkspaceModel::EndPasteDrag() {
  const bool was = std::exchange(FPasteDragging, false);
  if (was && OnPasteDragEnd) std::exchange(OnPasteDragEnd, nullptr)();
}

void TDesignerWorkspaceModel::SetInsertion(TkboClassRef cls, uint16_t flags, double width, double height) {
  TkboWorkspaceModel::SetInsertion(cls, flags, width, height);
  // Cancelling reads no object: the lists may still hold those of a page
  // that is gone.
  if (cls)
    TakeSnapshot();
  else
    FObjectSnapshot.clear();
}

void TDesignerWorkspaceModel::DeleteObjects() {
  bool subreport = false;
  for (TkboComponent* c : SelectedObjects())
    if (kbo::As<TkboSubreport>(c)) subreport = true;
  ForgetDropButton();
  // The subreport's page went with it, also when a later object refused.
  const auto reload = kbo::ScopeGuard([&] {
    if (!subreport || !ReloadPages || !Page() || !Page()->Report()) return;
    TkboReport* report = Page()->Report();
    for (int i = 0; i < report->PagesCount(); ++i)
      if (report->Pages(i) == Page()) return ReloadPages(i);
  });
  TkboWorkspaceModel::DeleteObjects();
}

void TDesignerWorkspaceModel::DblClick() {
  if (FTool == dtSelect) TkboWorkspaceModel::DblClick();
}

// Escape ends the paste drag where the objects are and deletes them; with
// an object tool chosen and nothing drawn yet it puts the tool down.
void TDesignerWorkspaceModel::KeyDown(int key, TShiftState shift) {
  if (key == VK_ESCAPE && !MouseButtonDown && Mode == dmInsert && Insertion().ComponentClass) {
    if (OnCancelInsertion)
      OnCancelInsertion();
    else
      SetInsertion(nullptr, 0, 0, 0);
    ShowCursor(crDefault);
    if (Repaint) Repaint();
    return;
  }
  if (key == VK_ESCAPE && FPasteDragging) {
    key = VK_DELETE;
    MouseUp(mbLeft, {}, 0, 0);
  }
  TkboWorkspaceModel::KeyDown(key, shift);
}

void TDesignerWorkspaceModel::StartPasteDrag() {
  MouseMode = M::dmMove;
  const std::optional<QPoint> pointer = Pointer();
  if (!pointer) {
    const TkboRect r = GetSelectionBounds();
    MouseDown(mbLeft, {}, ToPixel(r.Left) + 20, ToPixel(r.Top) + 20);
  } else {
    MoveSelectionTo(pointer->x() / Scale(), pointer->y() / Scale());
    MouseDown(mbLeft, {}, pointer->x(), pointer->y());
  }
  FPasteDragging = true;
}

// The selection's top-left corner to (Left, Top), its box held on the
// printable area.
void TDesignerWorkspaceModel::MoveSelectionTo(double left, double top) {
  double l = 1e10, t = 1e10, r = -1e10, b = -1e10;
  for (const TkboComponent* c : SelectedObjects()) {
    l = std::min(l, c->AbsLeft());
    t = std::min(t, c->AbsTop());
    r = std::max(r, c->AbsLeft() + c->Width());
    b = std::max(b, c->AbsTop() + c->Height());
  }
  if (l > r) return;
  if (HasPaper()) {
    left = std::min(left, PageWidth() - Margins().Left - Margins().Right - (r - l));
    top = std::min(top, PageHeight() - Margins().Top - Margins().Bottom - (b - t));
  }
  const double dx = std::max(left, 0.0) - l, dy = std::max(top, 0.0) - t;
  for (TkboComponent* c : SelectedObjects()) {
    // A child of a selected object moves with it.
    if (SelectedObjects().contains(c->Parent())) continue;
    c->SetLeft(c->Left() + dx);
    c->SetTop(c->Top() + dy);
  }
}

void TDesignerWorkspaceModel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (Locked()) return;
  switch (FTool) {
    case dtHand:
      MouseMode = M::dmNone;
      MouseButtonDown = true;
      LastMousePoint = {double(x), double(y)};
      return;
    case dtZoom:
    case dtText:
      MouseMode = M::dmSelectionRect;
      SelectionRect = {double(x), double(y), double(x), double(y)};
      break;
    case dtFormat:
      MouseMode = M::dmNone;
      return;
    case dtSelect:
      break;
  }
  // The list opens instead of a move or a rubber band.
  if (Mode == dmSelect && FDropFields && FDropButtonMemo && OnDropButton(x / Scale(), y / Scale())) {
    OpenFieldList();
    MouseMode = M::dmNone;
    MouseButtonDown = false;
    return;
  }
  if (FTool == dtZoom && button == mbRight) return;
  TkboWorkspaceModel::MouseDown(button, shift, x, y);
  TakeSnapshot();
}

void TDesignerWorkspaceModel::MouseMove(TShiftState shift, int x, int y) {
  if (Locked()) return;
  TkboWorkspaceModel::MouseMove(shift, x, y);
  ToolCursor();
  if (FTool == dtHand && MouseButtonDown) HandMove(x, y);
  const double rx = x / Scale(), ry = y / Scale();
  if (!MouseButtonDown && Mode == dmSelect && (MouseMode == M::dmNone || MouseMode == M::dmMoveGuide) &&
      !FFieldListShown && FShowGuides && kbo::As<TkboReportPage>(Page()))
    HoverGuides(rx, ry);
  if (MouseMode == M::dmNone) HoverDropButton(rx, ry);
  if (MouseButtonDown && MouseMode == M::dmMoveGuide) DragGuide(rx, ry);
}

void TDesignerWorkspaceModel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (Locked()) return;
  // Pasted objects join the band they were put on before the bands move;
  // the click records the paste, also one without a move before it.
  if (FPasteDragging && MouseButtonDown) {
    PutIntoBands(SelectedObjects());
    Modified = true;
  }
  EndPasteDrag();
  FObjectSnapshot.clear();
  // Only a release whose press armed the tool.
  const bool rect = MouseMode == M::dmSelectionRect;
  if (FTool == dtZoom && rect) ZoomRelease(button);
  if (FTool == dtText) {
    if (rect && MouseButtonDown) TextRelease();
    return;
  }
  if (FTool == dtFormat) FormatRelease(x, y);
  if (MouseMode == M::dmMoveGuide) ReleaseGuide();
  TkboWorkspaceModel::MouseUp(button, shift, x, y);
}

void TDesignerWorkspaceModel::TakeSnapshot() {
  FObjectSnapshot.clear();
  for (TkboComponent* c : Objects())
    if (kbo::As<TkboReportComponent>(c) && !c->AsPage())
      FObjectSnapshot.append({c, c->AbsLeft(), c->AbsTop(), c->Width(), c->Height()});
}
