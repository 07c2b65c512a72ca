// The menu commands beside editing: pages, the report-level dialogs, tool
// bars and tool windows, rulers and guides, help and exit; and the wiring of
// every command of the edit, page, report and view menus.
#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QToolBar>

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboEditCommands.h"
#include "designer/window/kboFindCommands.h"
#include "designer/window/kboPageCommands.h"
#include "preview/widgets/kboFontComboBox.h"

#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/kernel/kboStringList.h"
#include "preview/widgets/kboFontComboBox.h"
#include "ui_kboDesignerForm.h"

void TkboDesignerForm::ConnectMenuCommands() {
  Ui::TkboDesignerForm& ui = *FUi;
  const auto on = [this](QAction* action, std::function<void()> run) {
    QObject::connect(action, &QAction::triggered, this, kboGuardedSlot(std::move(run)));
  };
  on(ui.UndoCmd, [this] { FEditCommands->UndoCmdExecute(); });
  on(ui.RedoCmd, [this] { FEditCommands->RedoCmdExecute(); });
  // The common key of redo beside the menu's command.
  ui.RedoCmd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  on(ui.CutCmd, [this] { FEditCommands->CutCmdExecute(); });
  on(ui.CopyCmd, [this] { FEditCommands->CopyCmdExecute(); });
  on(ui.PasteCmd, [this] { FEditCommands->PasteCmdExecute(); });
  on(ui.DeleteCmd, [this] { FEditCommands->DeleteCmdExecute(); });
  on(ui.EditCmd, [this] { FEditCommands->EditCmdExecute(); });
  on(ui.GroupCmd, [this] { FEditCommands->GroupCmdExecute(); });
  on(ui.UngroupCmd, [this] { FEditCommands->UngroupCmdExecute(); });
  on(ui.SelectAllCmd, [this] { FEditCommands->SelectAllCmdExecute(); });
  on(ui.SelectAllOfTypeCmd, [this] { FEditCommands->SelectAllOfTypeCmdExecute(false); });
  on(ui.BringToFrontCmd, [this] { FEditCommands->BringToFrontCmdExecute(); });
  on(ui.SendToBackCmd, [this] { FEditCommands->SendToBackCmdExecute(); });
  on(ui.FindCmd, [this] { FFindCommands->Find(false); });
  on(ui.ReplaceCmd, [this] { FFindCommands->Find(true); });
  on(ui.FindNextCmd, [this] { FFindCommands->FindNext(); });
  ui.FindNextCmd->setEnabled(false);
  on(ui.NewPageCmd, [this] { FPageCommands->NewPageCmdExecute(); });
  on(ui.NewDialogCmd, [this] { FPageCommands->NewDialogCmdExecute(); });
  on(ui.DeletePageCmd, [this] { FPageCommands->DeletePageCmdExecute(); });
  on(ui.PageSettingsCmd, [this] { FPageCommands->PageSettingsCmdExecute(); });
  on(ui.PreviewCmd, [this] { PreviewCmdExecute(); });
  on(ui.ExitCmd, [this] { ExitCmdExecute(); });
  using D = TkboDesignerDialog;
  const auto dataChanged = [this] {
    SetModified(true);
    UpdateDataTree();
  };
  on(ui.ReportDataCmd,
     [=, this] { ReportDialogExecute(D::ddReportData, drDontEditReportData, dataChanged); });
  on(ui.VariablesCmd, [=, this] { ReportDialogExecute(D::ddVariables, drDontEditVariables, dataChanged); });
  on(ui.ReportStylesCmd, [this] {
    ReportDialogExecute(D::ddStyles, drDontChangeReportOptions, [this] {
      SetModified(true);
      UpdateStyles();
      Report()->Styles()->Apply();
    });
  });
  on(ui.ReportOptionsCmd, [this] {
    ReportDialogExecute(D::ddReportOptions, drDontChangeReportOptions, [this] {
      // Another printer offers other fonts.
      if (auto* fonts = dynamic_cast<TkboFontComboBox*>(FormatBox("FontNameCB"))) fonts->RefreshFontList();
      SetModified(true);
    });
  });
  on(ui.OptionsCmd, [this] { OptionsCmdExecute(); });
  on(ui.AboutCmd, [this] { kboOpenDialog(D::ddAbout, *this); });
  QObject::connect(ui.ToolbarsMI, &QMenu::aboutToShow, this,
                   kboGuardedSlot([this] { ToolbarsCmdExecute(); }));
  for (const auto& [command, bar] : {std::pair{ui.StandardTBCmd, ui.StandardTB},
                                     {ui.TextTBCmd, ui.TextTB},
                                     {ui.FrameTBCmd, ui.FrameTB},
                                     {ui.AlignTBCmd, ui.AlignTB},
                                     {ui.ExtraTBCmd, ui.ExtraToolsTB}}) {
    QToolBar* toolBar = bar;
    QAction* action = command;
    on(action, [action, toolBar] { toolBar->setVisible(action->isChecked()); });
  }
  on(ui.InspectorTBCmd, [this] { ToggleToolWindow(FInspector, FUi->InspectorTBCmd); });
  on(ui.DataTreeTBCmd, [this] { ToggleToolWindow(FDataTree, FUi->DataTreeTBCmd); });
  on(ui.ReportTreeTBCmd, [this] { ToggleToolWindow(FReportTree, FUi->ReportTreeTBCmd); });
  ui.ShowRulersCmd->setChecked(FCore->Settings().ShowRulers);
  ui.ShowGuidesCmd->setChecked(FCore->Settings().ShowGuides);
  on(ui.ShowRulersCmd, [this] { SetShowRulers(FUi->ShowRulersCmd->isChecked()); });
  on(ui.ShowGuidesCmd, [this] { SetShowGuides(FUi->ShowGuidesCmd->isChecked()); });
  on(ui.DeleteGuidesCmd, [this] { DeleteGuidesCmdExecute(); });
  on(ui.HelpContentsCmd, [this] { HelpContentsCmdExecute(); });
  // The connections dialog has a menu item of its own once it is installed.
  auto* connections = new QAction(kboGet(2474), FMainWindow);
  connections->setObjectName(QStringLiteral("ConnectionsMI"));
  ui.ReportMenu->insertAction(ui.ReportDataCmd, connections);
  QObject::connect(ui.ReportMenu, &QMenu::aboutToShow, connections,
                   [connections] { connections->setVisible(kboDialogAvailable(D::ddConnections)); });
  on(connections, [this] { kboOpenDialog(D::ddConnections, *this); });
  CreatePagePopup();
}

// ---- Report-level dialogs

void TkboDesignerForm::ReportDialogExecute(TkboDesignerDialog dialog, TkboDesignerRestriction restriction,
                                           const std::function<void()>& after) {
  if (IsOperationAllowed(restriction) && kboOpenDialog(dialog, *this)) after();
}

void TkboDesignerForm::TabOrderMIClick() {
  if (kboOpenDialog(TkboDesignerDialog::ddTabOrder, *this, Page())) SetModified(true);
  UpdateObjects();
}

void TkboDesignerForm::OptionsCmdExecute() {
  const TkboDesignerUnits units = FCore->Units();
  kboOpenDialog(TkboDesignerDialog::ddDesignerOptions, *this);
  if (FCore->Units() != units) FCore->SetReportPageUnits(FCore->Units());
  if (!FWorkspace) return;
  TkboWorkspaceModel& model = FWorkspace->Model();
  if (model.GridType() == gtDialog) model.GridX = model.GridY = FCore->Settings().Grid4;
  model.UpdateSelection();
  if (FCodeWindow) FCodeWindow->update();
}

// ---- View

void TkboDesignerForm::ToolbarsCmdExecute() {
  Ui::TkboDesignerForm& ui = *FUi;
  const std::pair<QAction*, QWidget*> items[] = {
      {ui.StandardTBCmd, ui.StandardTB}, {ui.TextTBCmd, ui.TextTB},         {ui.FrameTBCmd, ui.FrameTB},
      {ui.AlignTBCmd, ui.AlignTB},       {ui.ExtraTBCmd, ui.ExtraToolsTB},  {ui.InspectorTBCmd, FInspector},
      {ui.DataTreeTBCmd, FDataTree},     {ui.ReportTreeTBCmd, FReportTree},
  };
  for (const auto& [action, window] : items)
    if (window) action->setChecked(!window->isHidden());
}

void TkboDesignerForm::ToggleToolWindow(QDockWidget* window, QAction* command) {
  if (!window) return;
  const bool show = window->isHidden();
  const bool docked = !window->isFloating() && FMainWindow->dockWidgetArea(window) != Qt::NoDockWidgetArea;
  if (!show && docked && window->width() > 0) FToolWindowWidths[window] = window->width();
  window->setVisible(show);
  if (show && docked && FToolWindowWidths.contains(window))
    FMainWindow->resizeDocks({window}, {FToolWindowWidths.value(window)}, Qt::Horizontal);
  command->setChecked(show);
}

void TkboDesignerForm::DeleteGuidesCmdExecute() {
  auto* page = kbo::As<TkboReportPage>(Page());
  if (!page) return;
  page->HGuides()->Clear();
  page->VGuides()->Clear();
  FWorkspace->update();
  SetModified(true);
}

// ---- Help and exit

void TkboDesignerForm::HelpContentsCmdExecute() { kboResources().Help(this); }

void TkboDesignerForm::ExitCmdExecute() { window()->close(); }
