// The View menu's commands, help and exit; and the preview command: the
// report runs from the designer in a modal preview window of its own and
// comes back exactly as it was, whatever its script changed and however the
// run ended.
#include "designer/window/kboViewCommands.h"

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <array>
#include <utility>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboDialogPageHost.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboPageTabs.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/data/kboVariables.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboStringList.h"
#include "script/core/zq_iinterpreter.h"
#include "script/tools/zq_itools.h"
#include "ui_kboDesignerForm.h"

namespace {

// What the run changes on the report besides its objects, given back when
// it goes.
class TPreviewSettings {
 public:
  explicit TPreviewSettings(TkboReport* report)
      : FReport(report),
        FModal(report->PreviewOptions()->Modal),
        FMDIChild(report->PreviewOptions()->MDIChild),
        FDestroyForms(report->EngineOptions()->DestroyForms()),
        FPreview(report->Preview()),
        FVariables(kbo::MakeOwned<TkboVariables>()) {
    FVariables->Assign(report->Variables());
  }
  ~TPreviewSettings() {
    FReport->SetPreview(FPreview);
    FReport->PreviewOptions()->Modal = FModal;
    FReport->PreviewOptions()->MDIChild = FMDIChild;
    FReport->EngineOptions()->SetDestroyForms(FDestroyForms);
    FReport->Variables()->Assign(FVariables.get());
  }
  TPreviewSettings(const TPreviewSettings&) = delete;
  TPreviewSettings& operator=(const TPreviewSettings&) = delete;

 private:
  TkboReport* FReport;
  bool FModal, FMDIChild, FDestroyForms;
  TkboCustomPreview* FPreview;
  kbo::Owned<TkboVariables> FVariables;
};

// The tool bars with the commands that show and hide them.
std::array<std::pair<QAction*, QToolBar*>, 5> ToolBarCommands(const Ui::TkboDesignerForm& ui) {
  return {{{ui.StandardTBCmd, ui.StandardTB},
           {ui.TextTBCmd, ui.TextTB},
           {ui.FrameTBCmd, ui.FrameTB},
           {ui.AlignTBCmd, ui.AlignTB},
           {ui.ExtraTBCmd, ui.ExtraToolsTB}}};
}

}  // namespace

TkboViewCommands::TkboViewCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboViewCommands::Connect() {
  Ui::TkboDesignerForm& ui = FViews.Form();
  const auto on = kboCommandWiring(&FViews.Designer());
  on(ui.PreviewCmd, [this] { PreviewCmdExecute(); });
  on(ui.ExitCmd, [this] { ExitCmdExecute(); });
  QObject::connect(ui.ToolbarsMI, &QMenu::aboutToShow, &FViews.Designer(),
                   kboGuardedSlot([this] { ToolbarsCmdExecute(); }));
  for (const auto& [command, bar] : ToolBarCommands(ui)) {
    QToolBar* toolBar = bar;
    QAction* action = command;
    on(action, [action, toolBar] { toolBar->setVisible(action->isChecked()); });
  }
  on(ui.InspectorTBCmd, [this] { ToggleToolWindow(FViews.Inspector(), FViews.Form().InspectorTBCmd); });
  on(ui.DataTreeTBCmd, [this] { ToggleToolWindow(FViews.DataTree(), FViews.Form().DataTreeTBCmd); });
  on(ui.ReportTreeTBCmd, [this] { ToggleToolWindow(FViews.ReportTree(), FViews.Form().ReportTreeTBCmd); });
  // The menu shows the core's settings; a click toggles the setting.
  const auto show = [this](TkboDesignerSetting setting) {
    if (setting == TkboDesignerSetting::ShowRulers)
      FViews.Form().ShowRulersCmd->setChecked(FCore.Settings().ShowRulers);
    if (setting == TkboDesignerSetting::ShowGuides)
      FViews.Form().ShowGuidesCmd->setChecked(FCore.Settings().ShowGuides);
  };
  show(TkboDesignerSetting::ShowRulers);
  show(TkboDesignerSetting::ShowGuides);
  QObject::connect(&FCore, &TkboDesignerCore::SettingChanged, ui.ShowRulersCmd, show);
  on(ui.ShowRulersCmd, [this] { FCore.SetShowRulers(!FCore.Settings().ShowRulers); });
  on(ui.ShowGuidesCmd, [this] { FCore.SetShowGuides(!FCore.Settings().ShowGuides); });
  on(ui.DeleteGuidesCmd, [this] { DeleteGuidesCmdExecute(); });
  on(ui.HelpContentsCmd, [this] { HelpContentsCmdExecute(); });
}

void TkboViewCommands::ToolbarsCmdExecute() {
  Ui::TkboDesignerForm& ui = FViews.Form();
  for (const auto& [action, bar] : ToolBarCommands(ui)) action->setChecked(!bar->isHidden());
  const std::pair<QAction*, QWidget*> toolWindows[] = {
      {ui.InspectorTBCmd, FViews.Inspector()},
      {ui.DataTreeTBCmd, FViews.DataTree()},
      {ui.ReportTreeTBCmd, FViews.ReportTree()},
  };
  for (const auto& [action, window] : toolWindows)
    if (window) action->setChecked(!window->isHidden());
}

void TkboViewCommands::ToggleToolWindow(QDockWidget* window, QAction* command) {
  if (!window) return;
  QMainWindow* main = FViews.MainWindow();
  const bool show = window->isHidden();
  const bool docked = !window->isFloating() && main->dockWidgetArea(window) != Qt::NoDockWidgetArea;
  if (!show && docked && window->width() > 0) FToolWindowWidths[window] = window->width();
  window->setVisible(show);
  if (show && docked && FToolWindowWidths.contains(window))
    main->resizeDocks({window}, {FToolWindowWidths.value(window)}, Qt::Horizontal);
  command->setChecked(show);
}

void TkboViewCommands::DeleteGuidesCmdExecute() {
  auto* page = kbo::As<TkboReportPage>(FCore.Page());
  if (!page) return;
  page->HGuides()->Clear();
  page->VGuides()->Clear();
  FViews.Workspace()->update();
  FCore.Modify();
}

void TkboViewCommands::HelpContentsCmdExecute() { kboResources().Help(&FViews.Designer()); }

void TkboViewCommands::ExitCmdExecute() { FViews.Designer().window()->close(); }

void TkboViewCommands::PreviewCmdExecute() {
  if (!FViews.Commands().Code().ResumeRun()) RunPreview();
}

void TkboViewCommands::RunPreview() {
  // A pending edit of the inspector is taken first.
  if (TkboCustomInspector* inspector = FViews.Inspector()) inspector->SetItemIndex(inspector->ItemIndex());
  if (!kboIsOperationAllowed(drDontPreviewReport)) return;
  TkboReport* report = FCore.Report();
  TkboCustomSyntaxMemo* code = FViews.CodeWindow();
  TkboCustomWatchWindow* watches = FViews.WatchWindow();
  if (FCore.Page()) FViews.Commands().PageTabs().SaveScrollPosition();
  if (code) report->SetScriptText(&code->GetLines());
  if (!report->PrepareScript()) {
    FCore.SetPage(nullptr);
    if (code) {
      const TPoint at = zqPosToPoint(report->Script()->ErrorPos);
      code->SetPos(at.X, at.Y);
      code->SetErrorText(report->Script()->ErrorMsg);
    }
    return;
  }
  // The run shows a dialog page's live form itself.
  FViews.Commands().DialogPageHost().DetachDialogForm();
  const int index = FCore.PageIndex();
  const QStringList selected = FCore.SelectionNames();
  QString failure;
  {
    const TPreviewSettings settings(report);
    FCore.UndoBuffer().AddUndo(report);
    try {
      report->SetPreview(nullptr);
      report->PreviewOptions()->Modal = true;
      report->EngineOptions()->SetDestroyForms(false);
      report->PreviewOptions()->MDIChild = false;
      if (watches) watches->SetScriptRunning(true);
      report->ShowReport(true);
    } catch (...) {
      failure = kboCurrentExceptionText();
    }
    if (watches) watches->SetScriptRunning(false);
    // Nothing the script did to the objects survives the run.
    FViews.RunLocked([&] {
      FCore.UndoBuffer().GetShown(report);
      report->Script()->ClearItems(report);
      if (index == -1) {
        FViews.Designer().ReloadPages(-2);
        FCore.SetPage(nullptr);
      } else {
        FViews.Designer().ReloadPages(index);
      }
    });
  }
  FCore.SelectNamed(selected);
  FViews.Commands().Code().RefreshWatches();
  // The failure shows once the designer holds its report again.
  if (!failure.isEmpty()) kboErrorMsg(failure);
}
