/*
 * Adds the report page's own lines and marks to the inherited painting of objects. What is drawn
 * before the inherited step lies under the objects, what comes after lies over them. Full-length
 * lines work in client pixels and subtract the area's corner themselves, while the other marks go
 * through X and Y. Painting also changes the model, since it uses up the virtual guides.
 */
#include "designer/workspace/kboReportWorkspacePaint.h"

#include "designer/workspace/kboReportWorkspaceModel.h"
#include "model/kboModelInit.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboPage.h"
#include "pages/vector/kboCompat.h"
#include "platform/values/kboMath.h"

namespace {
constexpr TColor ColumnLineColor = 0xC0C0C0;
constexpr TColor GuideColor = 0xFFCC00;
// In pixels, so the button keeps its size at every zoom.
constexpr int MemoButtonSize = 16;
}  // namespace

TDesignerWorkspacePainter::TDesignerWorkspacePainter(TDesignerWorkspaceModel& model, const QRect& area,
                                                     const QSize& clientSize)
    : TkboWorkspacePainter(model, area, clientSize), FReportModel(model) {}

void TDesignerWorkspacePainter::DrawObjects() {
  DrawColumnLines();
  if (FReportModel.ShowGuides()) DrawGuides();
  TkboWorkspacePainter::DrawObjects();
  DrawDropButton();
  DrawVirtualGuides();
  DrawRulerLine();
}

void TDesignerWorkspacePainter::DrawRulerLine() {
  const QPoint at = FReportModel.RulerLine();
  // A negative coordinate means no line in that direction: (-1, 40) gives a horizontal line at 40,
  // (-1, -1) none.
  if (at.x() < 0 && at.y() < 0) return;
  SolidPen(clBlack);
  if (at.y() >= 0)
    HorizontalLine(at.y());
  else
    VerticalLine(at.x());
}

void TDesignerWorkspacePainter::VerticalLine(int x) {
  // The canvas begins at the area's corner: with the area's left at 100, client x 130 is drawn at
  // 30.
  FCanvas->Line(x - FArea.left(), 0, x - FArea.left(), FClientSize.height() - FArea.top());
}

void TDesignerWorkspacePainter::HorizontalLine(int y) {
  FCanvas->Line(0, y - FArea.top(), FClientSize.width() - FArea.left(), y - FArea.top());
}

void TDesignerWorkspacePainter::DrawColumnLines() {
  auto* page = kbo::As<TkboReportPage>(FReportModel.Page());
  if (!page || page->Columns() <= 1) return;
  SolidPen(ColumnLineColor);
  for (const auto& [index, mm] : kboGuideValues(page->ColumnPositions())) {
    // Column positions are millimetres and need the factor; page guides go to ToPixel as they are.
    // A column starting at pixel 0 gets no line.
    const int x = FReportModel.ToPixel(mm * kboMillimetre);
    if (x != 0) VerticalLine(x);
  }
}

// Entries that are no number are passed over: one bad entry must not end
// every paint.
void TDesignerWorkspacePainter::DrawGuides() {
  if (!kbo::As<TkboReportPage>(FReportModel.Page())) return;
  SolidPen(GuideColor);
  for (const auto& [index, g] : kboGuideValues(FReportModel.HGuides()))
    HorizontalLine(FReportModel.ToPixel(g));
  for (const auto& [index, g] : kboGuideValues(FReportModel.VGuides())) VerticalLine(FReportModel.ToPixel(g));
}

void TDesignerWorkspacePainter::DrawDropButton() {
  TkboMemoView* memo = FReportModel.DropButtonMemo();
  // The memo may be alive and yet no longer among the page's objects, so the list is asked too.
  if (!memo || !FReportModel.DropFields() || !FReportModel.Objects().contains(memo)) return;
  const int x = X(memo->Left() + memo->Width()) - MemoButtonSize, y = Y(memo->AbsTop()) + 2;
  DrawButtonFace(FCanvas, TRect(x, y, x + MemoButtonSize, y + MemoButtonSize), 1, bsNew, false, false, false);
  FCanvas->Brush()->SetStyle(bsSolid);
  FCanvas->Brush()->SetColor(clBlack);
  SolidPen(clBlack).Polygon({TPoint(x + 4, y + 6), TPoint(x + 7, y + 9), TPoint(x + 10, y + 6)});
}

void TDesignerWorkspacePainter::DrawVirtualGuides() {
  const TkboVirtualGuides& guides = FReportModel.VirtualGuides();
  if (guides.Count() == 0) return;
  const auto m = FReportModel.MouseMode;
  if (FReportModel.MouseButtonDown || m == TkboDesignMode1::dmInsertObject ||
      m == TkboDesignMode1::dmInsertLine) {
    SolidPen(GuideColor);
    for (int i = 0; i < guides.Count(); ++i) {
      const TkboGuideItem& g = guides.Items(i);
      FCanvas->Line(X(g.X1), Y(g.Y1), X(g.X2), Y(g.Y2));
    }
  }
  // Cleared also when nothing was drawn, so that guides left from a finished drag do not appear at
  // the next press.
  FReportModel.ClearVirtualGuides();
}
