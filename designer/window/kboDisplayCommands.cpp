#include "designer/window/kboDisplayCommands.h"

#include <QComboBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include "designer/controls/kboRuler.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDesignerStatusBar.h"
#include "designer/window/kboDesignerUnits.h"
#include "designer/window/kboEventHook.h"
#include "designer/window/kboFormatBars.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/report/kboPage.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboUnits.h"
#include "ui_kboDesignerForm.h"

namespace {

constexpr double WheelStep = 0.05, WheelFloor = 0.3;
constexpr int WheelScrollStep = 16;
const char* const PageTooLargeText = "The page is larger than the designer can show: it is shown cut.";

}  // namespace

TkboDisplayCommands::TkboDisplayCommands(TkboDesignerCore& core, TkboDesignerForm& window)
    : FCore(core), FWindow(window) {}

void TkboDisplayCommands::CreateRulers() {
  Ui::TkboDesignerForm& ui = FWindow.Form();
  FLeftRuler = new TkboRuler(ui.ScrollBoxPanel, true);
  FLeftRuler->setObjectName(QStringLiteral("LeftRuler"));
  FLeftRuler->setFixedWidth(20);
  ui.ScrollBoxLayout->addWidget(FLeftRuler, 1, 0);
}

void TkboDisplayCommands::SetUnits(TkboDesignerUnits value) {
  FCore.SetUnits(value);
  const TkboUnitGrid grid = FCore.UnitGrid();
  if (FStatusPanels) FStatusPanels->SetUnitsText(kboResources().Get(grid.CaptionKey));
  for (TkboRuler* ruler : {FWindow.Form().TopRuler, FLeftRuler}) ruler->SetUnits(TkboRulerUnits(value));
  if (FWindow.Workspace()) {
    TkboWorkspaceModel& model = FWindow.Workspace()->Model();
    model.SetGridType(grid.GridType);
    model.GridX = grid.X;
    model.GridY = grid.Y;
    // During a page change the model still holds the page being left.
    if (FCore.Page() && model.Page() == FCore.Page()) model.AdjustBands(true);
  }
  if (!FCore.SelectedObjects().isEmpty()) FWindow.DoSelectionChanged(&FWindow);
}

void TkboDisplayCommands::SetScale(double value) {
  FCore.SetScale(value);
  const double scale = FCore.Settings().Scale;
  for (TkboRuler* ruler : {FWindow.Form().TopRuler, FLeftRuler}) ruler->SetScale(scale);
  FWindow.Form().ScaleCB->setCurrentText(kboScaleText(scale));
  UpdatePageDimensions();
}

void TkboDisplayCommands::WheelZoom(int delta) {
  if (!FCore.Page() || delta == 0) return;
  SetScale(FCore.Settings().Scale + (delta > 0 ? WheelStep : -WheelStep));
  if (FCore.Settings().Scale < WheelFloor) SetScale(WheelFloor);
  FWindow.Form().ScrollBox->setFocus();
}

void TkboDisplayCommands::SetShowGrid(bool value) {
  FCore.SetShowGrid(value);
  if (QAction* button = FWindow.MainWindow()->findChild<QAction*>(QStringLiteral("ShowGridB")))
    button->setChecked(value);
  if (FWindow.Workspace()) FWindow.Workspace()->Model().SetShowGrid(value);
}

void TkboDisplayCommands::SetGridAlign(bool value) {
  FCore.SetGridAlign(value);
  if (QAction* button = FWindow.MainWindow()->findChild<QAction*>(QStringLiteral("AlignToGridB")))
    button->setChecked(value);
  if (FWindow.Workspace()) FWindow.Workspace()->Model().GridAlign = value;
}

void TkboDisplayCommands::SetShowRulers(bool value) {
  FCore.SetShowRulers(value);
  Ui::TkboDesignerForm& ui = FWindow.Form();
  ui.TopRuler->setVisible(value);
  FLeftRuler->setVisible(value);
  ui.RulerCorner->setVisible(value);
  ui.ShowRulersCmd->setChecked(value);
}

// The report-page workspace draws the guides; this keeps the flag and the command.
void TkboDisplayCommands::SetShowGuides(bool value) {
  FCore.SetShowGuides(value);
  FWindow.Form().ShowGuidesCmd->setChecked(value);
  if (FWindow.Workspace())
    static_cast<TDesignerWorkspace*>(FWindow.Workspace())->Model().SetShowGuides(value);
}

void TkboDisplayCommands::SetToolsColor(TColor value) {
  FCore.SetToolsColor(value);
  if (FWindow.Inspector()) FWindow.Inspector()->SetColor(value);
  if (FWindow.DataTree()) FWindow.DataTree()->SetColor(value);
  if (FWindow.ReportTree()) FWindow.ReportTree()->SetColor(value);
}

// A dialog page shows its own colour.
void TkboDisplayCommands::SetWorkspaceColor(TColor value) {
  FCore.SetWorkspaceColor(value);
  if (FWindow.Workspace() && !kbo::As<TkboDialogPage>(FCore.Page()))
    FWindow.Workspace()->Model().SetColor(value);
}

// The page's sides are rounded from millimetres and held where a widget can
// show them; a page larger than that is shown cut, and the status line says so.
void TkboDisplayCommands::UpdatePageDimensions() {
  if (!FWindow.Workspace()) return;
  TkboWorkspaceModel& model = FWindow.Workspace()->Model();
  model.SetScale(FCore.Settings().Scale);
  const auto resetScrollBars = [this] {
    FWindow.Form().ScrollBox->horizontalScrollBar()->setValue(0);
    FWindow.Form().ScrollBox->verticalScrollBar()->setValue(0);
  };
  if (const auto* page = kbo::As<TkboReportPage>(FCore.Page())) {
    resetScrollBars();
    model.SetOrigin(QPoint(10, 10));
    bool cut = false;
    const auto px = [&cut](double mm) {
      bool clamped = false;
      const int pixels = kboDesignPixels(mm, clamped);
      cut = cut || clamped;
      return pixels;
    };
    const int width = px(page->PaperWidth());
    const int height = px(page->LargeDesignHeight ? page->PaperHeight() * 8 : page->PaperHeight());
    const TkboPageMargins margins{px(page->LeftMargin), px(page->TopMargin), px(page->RightMargin),
                                  px(page->BottomMargin)};
    model.SetPageDimensions(width, height, margins);
    if (cut) FWindow.Form().StatusBar->showMessage(QString::fromLatin1(PageTooLargeText));
  } else if (kbo::As<TkboDataPage>(FCore.Page())) {
    resetScrollBars();
    model.SetOrigin(QPoint(0, 0));
    model.SetPageDimensions(0, 0, {});
  }
}

void TkboDisplayCommands::NotifyPosition(const TkboRect& rect) {
  if (!FStatusPanels || !FWindow.Workspace()) return;
  // The code page shows the caret instead.
  if (!FCore.Page()) return;
  const TkboWorkspaceModel& model = FWindow.Workspace()->Model();
  TkboPositionInput input;
  input.Rect = rect;
  input.Units = FCore.Units();
  input.Dragging = model.MouseButtonDown || model.Insertion().ComponentClass;
  input.MouseMode = model.MouseMode;
  input.OnlyPageSelected = model.SelectedCount() == 0;
  const TkboPositionTexts texts = kboPositionTexts(input);
  FStatusPanels->SetPositionTexts({texts.Position, texts.Size, texts.Scale});
  FWindow.Form().TopRuler->SetPosition(texts.Left);
  FLeftRuler->SetPosition(texts.Top);
}

void TkboDisplayCommands::CreateStatusBar() {
  const bool highDpi = kboHighDpi(FWindow.screen());
  FStatusPanels = new TkboDesignerStatusBar(FWindow.Form().StatusBar, highDpi);
  FWindow.Form().StatusBar->addWidget(FStatusPanels, 1);
  FStatusPanels->OnUnitsDblClick = [this] { kboGuarded([this] { StatusBarDblClick(); }); };
}

// A typed or chosen zoom goes to ScaleCBClick, with the fitting entries.
void TkboDisplayCommands::CreateScaleBox() {
  QComboBox* box = FWindow.Form().ScaleCB;
  QObject::connect(box, &QComboBox::textActivated, &FWindow, kboGuardedSlot([this](const QString& text) {
                     FWindow.Commands().FormatBars().ScaleCBClick(text);
                   }));
  // Ctrl with the wheel zooms wherever the page is; the wheel alone scrolls.
  TkboEventHook::Install(FWindow.Form().ScrollBox->viewport(), [this](QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    if (wheel->modifiers() & Qt::ControlModifier) {
      kboGuarded([&] { WheelZoom(delta); });
    } else if (delta != 0) {
      QScrollBar* bar = FWindow.Form().ScrollBox->verticalScrollBar();
      bar->setValue(bar->value() + (delta > 0 ? -WheelScrollStep : WheelScrollStep));
    }
    return true;
  });
  // The rulers follow the workspace as it scrolls and the box as it resizes.
  const auto offsets = [this] {
    const QWidget* workspace = FWindow.Workspace();
    if (!workspace) return;
    const int left = workspace->x(), top = workspace->y();
    FWindow.Form().TopRuler->SetOffset(left < 0 ? 2 : left + 2);
    FWindow.Form().TopRuler->SetStart(left < 0 ? -left : 0);
    FLeftRuler->SetOffset(top < 0 ? 2 : top + 2);
    FLeftRuler->SetStart(top < 0 ? -top : 0);
  };
  FWindow.Workspace()->Model().OnMoved = offsets;
  TkboEventHook::Install(FWindow.Form().ScrollBox, [offsets](QEvent* event) {
    if (event->type() == QEvent::Resize) offsets();
    return false;
  });
}

// Dot-matrix pages keep characters and dialog pages pixels; from
// characters on a report page the cycle starts again at centimetres.
void TkboDisplayCommands::StatusBarDblClick() {
  const TkboDesignerWorkspace* workspace = FWindow.Workspace();
  if (!workspace || workspace->Model().GridType() == gtDialog || kbo::As<TkboDMPPage>(FCore.Page())) return;
  const TkboDesignerUnits units = FCore.Units();
  const TkboDesignerUnits next = units == duCM ? duInches : units == duInches ? duPixels : duCM;
  SetUnits(next);
  FCore.SetReportPageUnits(next);
}
