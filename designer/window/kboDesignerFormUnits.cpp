// The designer's units, zoom, grid and flags, the page's design size, the
// position notification of the workspace and the per-tab scroll memory.
#include <QComboBox>
#include <QScrollBar>
#include <QStatusBar>

#include "designer/controls/kboRuler.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerStatusBar.h"
#include "designer/window/kboDesignerUnits.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/report/kboPage.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboStringList.h"
#include "script/tools/zq_itools.h"
#include "ui_kboDesignerForm.h"

namespace {

// Tab 0 is the code page, so the first page has tab 1; a tab outside 1 to 254 has its scroll
// position neither saved nor restored.
constexpr int FirstScrollTab = 1, LastScrollTab = 254;
constexpr double WheelStep = 0.05, WheelFloor = 0.3;
const char* const PageTooLargeText = "The page is larger than the designer can show: it is shown cut.";

}  // namespace

// The core takes the value first, because the caption, grid type and steps are then read back from
// it through UnitGrid(). The grid is in the model before AdjustBands runs. The status panels and
// the workspace may still be absent and are then skipped, but both rulers must exist.
void TkboDesignerForm::SetUnits(TkboDesignerUnits value) {
  FCore->SetUnits(value);
  const TkboUnitGrid grid = FCore->UnitGrid();
  if (FStatusPanels) FStatusPanels->SetUnitsText(kboResources().Get(grid.CaptionKey));
  for (TkboRuler* ruler : {FUi->TopRuler, FLeftRuler}) ruler->SetUnits(TkboRulerUnits(value));
  if (FWorkspace) {
    TkboWorkspaceModel& model = FWorkspace->Model();
    model.SetGridType(grid.GridType);
    model.GridX = grid.X;
    model.GridY = grid.Y;
    // During a page change the model still holds the page being left.
    if (Page() && model.Page() == Page()) model.AdjustBands(true);
  }
  if (!SelectedObjects().isEmpty()) DoSelectionChanged(this);
}

// The scale is read back from the core instead of using the argument, so rulers, zoom box and page
// all show what the core kept. Setting the box's text in code does not emit textActivated, so this
// does not come back as a zoom chosen by the user.
void TkboDesignerForm::SetScale(double value) {
  FCore->SetScale(value);
  const double scale = FCore->Settings().Scale;
  for (TkboRuler* ruler : {FUi->TopRuler, FLeftRuler}) ruler->SetScale(scale);
  FUi->ScaleCB->setCurrentText(kboScaleText(scale));
  UpdatePageDimensions();
}

// Only the sign of the delta counts: any turn up adds 0.05 and any turn down takes 0.05 off. The
// floor is applied afterwards, so from 0.32 a turn down gives 0.27 and the second SetScale brings
// it to 0.3.
void TkboDesignerForm::WheelZoom(int delta) {
  if (!Page() || delta == 0) return;
  SetScale(FCore->Settings().Scale + (delta > 0 ? WheelStep : -WheelStep));
  if (FCore->Settings().Scale < WheelFloor) SetScale(WheelFloor);
  FUi->ScrollBox->setFocus();
}

// The button is looked up by its object name, so renaming the action silently stops it from
// following the flag. Checking it in code emits toggled but not triggered.
void TkboDesignerForm::SetShowGrid(bool value) {
  FCore->SetShowGrid(value);
  if (QAction* button = FMainWindow->findChild<QAction*>(QStringLiteral("ShowGridB")))
    button->setChecked(value);
  if (FWorkspace) FWorkspace->Model().SetShowGrid(value);
}

void TkboDesignerForm::SetGridAlign(bool value) {
  FCore->SetGridAlign(value);
  if (QAction* button = FMainWindow->findChild<QAction*>(QStringLiteral("AlignToGridB")))
    button->setChecked(value);
  if (FWorkspace) FWorkspace->Model().GridAlign = value;
}

void TkboDesignerForm::SetShowRulers(bool value) {
  FCore->SetShowRulers(value);
  FUi->TopRuler->setVisible(value);
  FLeftRuler->setVisible(value);
  FUi->RulerCorner->setVisible(value);
  FUi->ShowRulersCmd->setChecked(value);
}

// The report-page workspace draws the guides; this keeps the flag and the command.
void TkboDesignerForm::SetShowGuides(bool value) {
  // The cast is unchecked: any workspace set here has to be a TDesignerWorkspace.
  FCore->SetShowGuides(value);
  FUi->ShowGuidesCmd->setChecked(value);
  if (FWorkspace) static_cast<TDesignerWorkspace*>(FWorkspace)->Model().SetShowGuides(value);
}

void TkboDesignerForm::SetToolsColor(TColor value) {
  FCore->SetToolsColor(value);
  if (FInspector) FInspector->SetColor(value);
  if (FDataTree) FDataTree->SetColor(value);
  if (FReportTree) FReportTree->SetColor(value);
}

// A dialog page shows its own colour.
void TkboDesignerForm::SetWorkspaceColor(TColor value) {
  // The core keeps the colour even when a dialog page is shown and the model is left alone.
  FCore->SetWorkspaceColor(value);
  if (FWorkspace && !kbo::As<TkboDialogPage>(Page())) FWorkspace->Model().SetColor(value);
}

// The four grid sizes go to the core alone; SetUnits is what copies the steps into the model.
void TkboDesignerForm::SetCmGridSize(double value) { FCore->SetCmGridSize(value); }
void TkboDesignerForm::SetInchGridSize(double value) { FCore->SetInchGridSize(value); }
void TkboDesignerForm::SetPixelGridSize(double value) { FCore->SetPixelGridSize(value); }
void TkboDesignerForm::SetDialogGridSize(double value) { FCore->SetDialogGridSize(value); }

// The page's sides are rounded from millimetres and held where a widget can
// show them; a page larger than that is shown cut, and the status line says so.
void TkboDesignerForm::UpdatePageDimensions() {
  // The scale reaches the model for every kind of page, but origin and dimensions are set only for
  // report and data pages. With a dialog page or the code page neither branch runs, and the scroll
  // bars stay where they are.
  if (!FWorkspace) return;
  TkboWorkspaceModel& model = FWorkspace->Model();
  model.SetScale(FCore->Settings().Scale);
  const auto resetScrollBars = [this] {
    FUi->ScrollBox->horizontalScrollBar()->setValue(0);
    FUi->ScrollBox->verticalScrollBar()->setValue(0);
  };
  if (const auto* page = kbo::As<TkboReportPage>(Page())) {
    resetScrollBars();
    model.SetOrigin(QPoint(10, 10));
    bool cut = false;
    // Gathers the clamping of all six measures: one side cut is enough to set the flag, and a
    // later side that fits does not clear it.
    const auto px = [&cut](double mm) {
      bool clamped = false;
      const int pixels = kboDesignPixels(mm, clamped);
      cut = cut || clamped;
      return pixels;
    };
    const int width = px(page->PaperWidth());
    // The factor is applied in millimetres, before the conversion, so the limit is tested on the
    // enlarged height: 297 mm becomes 2376 mm.
    const int height = px(page->LargeDesignHeight ? page->PaperHeight() * 8 : page->PaperHeight());
    const TkboPageMargins margins{px(page->LeftMargin), px(page->TopMargin), px(page->RightMargin),
                                  px(page->BottomMargin)};
    model.SetPageDimensions(width, height, margins);
    if (cut) FUi->StatusBar->showMessage(QString::fromLatin1(PageTooLargeText));
  } else if (kbo::As<TkboDataPage>(Page())) {
    resetScrollBars();
    model.SetOrigin(QPoint(0, 0));
    model.SetPageDimensions(0, 0, {});
  }
}

void TkboDesignerForm::NotifyPosition(const TkboRect& rect) {
  if (!FStatusPanels || !FWorkspace) return;
  // The code page shows the caret instead.
  if (!Page()) return;
  const TkboWorkspaceModel& model = FWorkspace->Model();
  TkboPositionInput input;
  input.Rect = rect;
  input.Units = FCore->Units();
  // A component waiting to be inserted counts as dragging, even with no mouse button down.
  input.Dragging = model.MouseButtonDown || model.Insertion().ComponentClass;
  input.MouseMode = model.MouseMode;
  input.OnlyPageSelected = model.SelectedCount() == 0;
  const TkboPositionTexts texts = kboPositionTexts(input);
  // The order is fixed by the panel: position, size, scale. Size and scale are drawn in the same
  // area.
  FStatusPanels->SetPositionTexts({texts.Position, texts.Size, texts.Scale});
  FUi->TopRuler->SetPosition(texts.Left);
  FLeftRuler->SetPosition(texts.Top);
}

// Before a tab change: the page being left is still Page().
void TkboDesignerForm::SaveScrollPosition() {
  const int tab = PageIndex() + 1;
  if (!FScrollPositions || tab < FirstScrollTab || tab > LastScrollTab) return;
  // The vertical value comes first: scrolled 120 down and 40 across is stored as "120:40".
  FScrollPositions->Put(tab, QString::number(FUi->ScrollBox->verticalScrollBar()->value()) +
                                 QStringLiteral(":") +
                                 QString::number(FUi->ScrollBox->horizontalScrollBar()->value()));
}

// Reads the tab bar's current index, not PageIndex(), so the bar must already stand on the new
// tab. Without a tab bar the index is -1 and nothing is restored.
void TkboDesignerForm::RestoreScrollPosition() {
  const int tab = Tabs() ? Tabs()->currentIndex() : -1;
  if (!FScrollPositions || tab < FirstScrollTab || tab > LastScrollTab) return;
  const TPoint p = zqPosToPoint(FScrollPositions->Get(tab));
  FUi->ScrollBox->horizontalScrollBar()->setValue(p.X);
  FUi->ScrollBox->verticalScrollBar()->setValue(p.Y);
}
