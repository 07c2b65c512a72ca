/*
 * Brings the designer's display settings from the core to the views: rulers, zoom box, status
 * line, workspace model, code window and tool windows. The core holds the values and its
 * SettingChanged signal leads to ShowSetting, which passes each one to the view concerned. Zooming
 * with the wheel and double-clicking the units go the other way: they change the core and leave
 * the views to that signal. The left ruler and the status panels are made here by their own Create
 * methods, and CreateScaleBox needs the workspace to exist already.
 */
#include "designer/window/kboDisplayCommands.h"

#include <QComboBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include "designer/controls/kboRuler.h"
#include "designer/core/kboDesignerCore.h"
#include "designer/core/kboDesignerUnits.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerStatusBar.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboEventHook.h"
#include "designer/window/kboFormatBars.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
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

// The designer is the context of the connection, so it ends with the core or the designer, not
// with this object. This object must therefore live until one of them is gone. The designer must
// already be reachable through the views when this runs.
TkboDisplayCommands::TkboDisplayCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {
  QObject::connect(&core, &TkboDesignerCore::SettingChanged, &views.Designer(),
                   [this](TkboDesignerSetting setting) { ShowSetting(setting); });
}

// The ruler belongs to the scroll box's panel. ShowUnits, ShowScale and ShowRulers can do without
// it, but NotifyPosition and the offsets handler in CreateScaleBox use it unchecked, so it must be
// made before they run.
void TkboDisplayCommands::CreateRulers() {
  Ui::TkboDesignerForm& ui = FViews.Form();
  FLeftRuler = new TkboRuler(ui.ScrollBoxPanel, true);
  FLeftRuler->setObjectName(QStringLiteral("LeftRuler"));
  FLeftRuler->setFixedWidth(20);
  ui.ScrollBoxLayout->addWidget(FLeftRuler, 1, 0);
}

// Settings that no view shows (the memo editor's font, editing after an
// insertion, the start-up dialog) are read from the core when needed.
void TkboDisplayCommands::ShowSetting(TkboDesignerSetting setting) {
  using S = TkboDesignerSetting;
  const TkboDesignerSettings& s = FCore.Settings();
  TkboDesignerWorkspace* workspace = FViews.Workspace();
  // A setting can change while there is no workspace; the cases below then skip the model, and the
  // value stays in the core.
  TkboWorkspaceModel* model = workspace ? &workspace->Model() : nullptr;
  // There is no default: a new setting without a case here changes no view.
  switch (setting) {
    case S::Scale:
      return ShowScale();
    case S::ShowGrid:
      if (model) model->SetShowGrid(s.ShowGrid);
      return;
    case S::GridAlign:
      if (model) model->SetGridAlign(s.GridAlign);
      return;
    case S::ShowRulers:
      return ShowRulers(s.ShowRulers);
    // Guides, like DropFields below, are set through TDesignerWorkspace's own model. The cast is
    // unchecked, so the workspace must be of that class.
    case S::ShowGuides:
      // The report-page workspace draws the guides.
      if (workspace) static_cast<TDesignerWorkspace*>(workspace)->Model().SetShowGuides(s.ShowGuides);
      return;
    case S::Units:
      return ShowUnits();
    case S::GridSizes:
      return ShowGridSteps();
    case S::ScriptFont:
      if (FViews.CodeWindow()) FViews.CodeWindow()->setFont(QFont(s.ScriptFontName, s.ScriptFontSize));
      return;
    case S::WorkspaceColor:
      // A dialog page shows its own colour.
      if (model && !kbo::As<TkboDialogPage>(FCore.Page())) model->SetColor(s.WorkspaceColor);
      return;
    case S::ToolsColor:
      if (FViews.Inspector()) FViews.Inspector()->SetColor(s.ToolsColor);
      if (FViews.DataTree()) FViews.DataTree()->SetColor(s.ToolsColor);
      if (FViews.ReportTree()) FViews.ReportTree()->SetColor(s.ToolsColor);
      return;
    case S::GridLCD:
      if (model) model->SetGridLCD(s.GridLCD);
      return;
    case S::FreeBands:
      if (model) model->SetFreeBands(s.FreeBands);
      return;
    case S::BandsGap:
      if (model) model->SetBandsGap(s.BandsGap);
      return;
    case S::ShowBandCaptions:
      if (model) model->SetShowBandCaptions(s.ShowBandCaptions);
      return;
    case S::DropFields:
      if (workspace) static_cast<TDesignerWorkspace*>(workspace)->Model().SetDropFields(s.DropFields);
      return;
    case S::MemoFont:
    case S::EditAfterInsert:
    case S::ShowStartup:
      return;
  }
}

// Unlike ShowGridSteps, this also changes the caption, the rulers' units and the model's grid
// type. The type and steps are set before the bands are adjusted.
void TkboDisplayCommands::ShowUnits() {
  const TkboDesignerUnits units = FCore.Units();
  const TkboUnitGrid grid = FCore.UnitGrid();
  if (FStatusPanels) FStatusPanels->SetUnitsText(kboResources().Get(grid.CaptionKey));
  for (TkboRuler* ruler : {FViews.Form().TopRuler, FLeftRuler})
    if (ruler) ruler->SetUnits(TkboRulerUnits(units));
  if (FViews.Workspace()) {
    TkboWorkspaceModel& model = FViews.Workspace()->Model();
    model.SetGridType(grid.GridType);
    model.SetGrid(grid.X, grid.Y);
    // During a page change the model still holds the page being left.
    if (FCore.Page() && model.Page() == FCore.Page()) model.AdjustBands(true);
  }
  // The selection itself has not changed; it is announced again so that its listeners run with the
  // new units.
  if (!FCore.SelectedObjects().isEmpty()) FCore.AnnounceSelection();
}

// The model's grid type decides, not the core's units: a dialog grid takes Grid4 in both
// directions, any other grid takes the steps of the current units.
void TkboDisplayCommands::ShowGridSteps() {
  if (!FViews.Workspace()) return;
  TkboWorkspaceModel& model = FViews.Workspace()->Model();
  if (model.GridType() == gtDialog) {
    model.SetGrid(FCore.Settings().Grid4, FCore.Settings().Grid4);
  } else {
    const TkboUnitGrid grid = FCore.UnitGrid();
    model.SetGrid(grid.X, grid.Y);
  }
}

// Setting the box's text in code does not emit textActivated, so the handler from CreateScaleBox
// does not run and the zoom does not loop.
void TkboDisplayCommands::ShowScale() {
  const double scale = FCore.Settings().Scale;
  for (TkboRuler* ruler : {FViews.Form().TopRuler, FLeftRuler})
    if (ruler) ruler->SetScale(scale);
  FViews.Form().ScaleCB->setCurrentText(kboScaleText(scale));
  UpdatePageDimensions();
}

// Each wheel event is one step of 0.05, however large its delta: 1.0 becomes 1.05 or 0.95. The
// floor is checked on what the core kept, so 0.32 goes to 0.27 and then to 0.3, as two changes of
// the setting. Nothing happens on the code page.
void TkboDisplayCommands::WheelZoom(int delta) {
  if (!FCore.Page() || delta == 0) return;
  FCore.SetScale(FCore.Settings().Scale + (delta > 0 ? WheelStep : -WheelStep));
  if (FCore.Settings().Scale < WheelFloor) FCore.SetScale(WheelFloor);
  FViews.Form().ScrollBox->setFocus();
}

void TkboDisplayCommands::ShowRulers(bool value) {
  Ui::TkboDesignerForm& ui = FViews.Form();
  ui.TopRuler->setVisible(value);
  if (FLeftRuler) FLeftRuler->setVisible(value);
  ui.RulerCorner->setVisible(value);
}

// The page's sides are rounded from millimetres and held where a widget can
// show them; a page larger than that is shown cut, and the status line says so.
void TkboDisplayCommands::UpdatePageDimensions() {
  if (!FViews.Workspace()) return;
  TkboWorkspaceModel& model = FViews.Workspace()->Model();
  // The scale is set for every page; a dialog page gets nothing more here, since it matches
  // neither branch below.
  model.SetScale(FCore.Settings().Scale);
  const auto resetScrollBars = [this] {
    FViews.Form().ScrollBox->horizontalScrollBar()->setValue(0);
    FViews.Form().ScrollBox->verticalScrollBar()->setValue(0);
  };
  if (const auto* page = kbo::As<TkboReportPage>(FCore.Page())) {
    resetScrollBars();
    model.SetOrigin(QPoint(10, 10));
    bool cut = false;
    // The flag is shared by all the measures, margins included, so a single clamped one is enough
    // for the message.
    const auto px = [&cut](double mm) {
      bool clamped = false;
      const int pixels = kboDesignPixels(mm, clamped);
      cut = cut || clamped;
      return pixels;
    };
    const int width = px(page->PaperWidth());
    // The height is multiplied before it is converted, so 210 mm is tested against the limit as
    // 1680 mm.
    const int height = px(page->LargeDesignHeight ? page->PaperHeight() * 8 : page->PaperHeight());
    const TkboPageMargins margins{px(page->LeftMargin), px(page->TopMargin), px(page->RightMargin),
                                  px(page->BottomMargin)};
    model.SetPageDimensions(width, height, margins);
    // The message has no timeout and stays until it is replaced or cleared.
    if (cut) FViews.Form().StatusBar->showMessage(QString::fromLatin1(PageTooLargeText));
  } else if (kbo::As<TkboDataPage>(FCore.Page())) {
    resetScrollBars();
    model.SetOrigin(QPoint(0, 0));
    model.SetPageDimensions(0, 0, {});
  }
}

void TkboDisplayCommands::NotifyPosition(const TkboRect& rect) {
  if (!FStatusPanels || !FViews.Workspace()) return;
  // The code page shows the caret instead.
  if (!FCore.Page()) return;
  const TkboWorkspaceModel& model = FViews.Workspace()->Model();
  TkboPositionInput input;
  input.Rect = rect;
  input.Units = FCore.Units();
  // A pending insertion counts as a drag before any button is pressed.
  input.Dragging = model.MouseButtonDown || model.Insertion().ComponentClass;
  input.MouseMode = model.MouseMode;
  input.OnlyPageSelected = model.SelectedCount() == 0;
  const TkboPositionTexts texts = kboPositionTexts(input);
  // The panel finds the texts by index, so position, size and scale must keep this order. An empty
  // text is not drawn.
  FStatusPanels->SetPositionTexts({texts.Position, texts.Size, texts.Scale});
  FViews.Form().TopRuler->SetPosition(texts.Left);
  FLeftRuler->SetPosition(texts.Top);
}

// High DPI is read once, from the screen the designer is on now, and fixes the widths of the
// panels. The stretch of 1 lets them fill the status bar, which takes ownership of them.
void TkboDisplayCommands::CreateStatusBar() {
  const bool highDpi = kboHighDpi(FViews.Designer().screen());
  FStatusPanels = new TkboDesignerStatusBar(FViews.Form().StatusBar, highDpi);
  FViews.Form().StatusBar->addWidget(FStatusPanels, 1);
  FStatusPanels->OnUnitsDblClick = [this] { kboGuarded([this] { StatusBarDblClick(); }); };
}

// A typed or chosen zoom goes to ScaleCBClick, with the fitting entries.
void TkboDisplayCommands::CreateScaleBox() {
  QComboBox* box = FViews.Form().ScaleCB;
  QObject::connect(
      box, &QComboBox::textActivated, &FViews.Designer(),
      kboGuardedSlot([this](const QString& text) { FViews.Commands().FormatBars().ScaleCBClick(text); }));
  // Ctrl with the wheel zooms wherever the page is; the wheel alone scrolls.
  TkboEventHook::Install(FViews.Form().ScrollBox->viewport(), [this](QEvent* event) {
    // Every wheel event is eaten, even one with no vertical delta, so the scroll area never
    // scrolls a second time by its own step.
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    if (wheel->modifiers() & Qt::ControlModifier) {
      kboGuarded([&] { WheelZoom(delta); });
    } else if (delta != 0) {
      QScrollBar* bar = FViews.Form().ScrollBox->verticalScrollBar();
      // Turning up lowers the value: 100 becomes 84. The bar itself holds the result within its
      // range.
      bar->setValue(bar->value() + (delta > 0 ? -WheelScrollStep : WheelScrollStep));
    }
    return true;
  });
  // The rulers follow the workspace as it scrolls and the box as it resizes.
  const auto offsets = [this] {
    const QWidget* workspace = FViews.Workspace();
    if (!workspace) return;
    // A workspace at x 30 puts the top ruler's offset at 32 with start 0. Scrolled to x -50, the
    // offset stays at 2 and the ruler starts at 50. The left ruler does the same with y.
    const int left = workspace->x(), top = workspace->y();
    FViews.Form().TopRuler->SetOffset(left < 0 ? 2 : left + 2);
    FViews.Form().TopRuler->SetStart(left < 0 ? -left : 0);
    FLeftRuler->SetOffset(top < 0 ? 2 : top + 2);
    FLeftRuler->SetStart(top < 0 ? -top : 0);
  };
  // The handler is set on this workspace's model, so the workspace is needed here without a null
  // check, though the handler itself allows for one that is gone later.
  FViews.Workspace()->Model().OnMoved = offsets;
  TkboEventHook::Install(FViews.Form().ScrollBox, [offsets](QEvent* event) {
    if (event->type() == QEvent::Resize) offsets();
    // False lets the scroll box handle its own resize as well.
    return false;
  });
}

// Dot-matrix pages keep characters and dialog pages pixels; from
// characters on a report page the cycle starts again at centimetres.
void TkboDisplayCommands::StatusBarDblClick() {
  const TkboDesignerWorkspace* workspace = FViews.Workspace();
  if (!workspace || workspace->Model().GridType() == gtDialog || kbo::As<TkboDMPPage>(FCore.Page())) return;
  const TkboDesignerUnits units = FCore.Units();
  // The cycle runs from centimetres to inches to pixels and back to centimetres.
  const TkboDesignerUnits next = units == duCM ? duInches : units == duInches ? duPixels : duCM;
  FCore.SetUnits(next);
  FCore.SetReportPageUnits(next);
}
