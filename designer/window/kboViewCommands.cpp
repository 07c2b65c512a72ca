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
  // Taken before the run touches the report. The variables are copied into a list of this object's
  // own, since the run works on the report's list and a kept pointer would show its changes.
  explicit TPreviewSettings(TkboReport* report)
      : FReport(report),
        FModal(report->PreviewOptions()->Modal),
        FMDIChild(report->PreviewOptions()->MDIChild),
        FDestroyForms(report->EngineOptions()->DestroyForms()),
        FPreview(report->Preview()),
        FVariables(kbo::MakeOwned<TkboVariables>()) {
    FVariables->Assign(report->Variables());
  }
  // Runs at the end of the block in RunPreview, whether the run ended well or raised. By then the
  // snapshot has been popped, so the values written here have the last word over it.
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
std::array<std::pair<TkboCommandId, QToolBar*>, 5> ToolBarCommands(const Ui::TkboDesignerForm& ui) {
  // Connect and ToolbarsCmdExecute both walk this table, so a new bar needs one entry here and one
  // command in Connect. The array's size must match the entries: a spare place would hold a null
  // bar, which both loops dereference.
  return {{{cmStandardTB, ui.StandardTB},
           {cmTextTB, ui.TextTB},
           {cmFrameTB, ui.FrameTB},
           {cmAlignTB, ui.AlignTB},
           {cmExtraTB, ui.ExtraToolsTB}}};
}

}  // namespace

TkboViewCommands::TkboViewCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboViewCommands::Connect() {
  TkboActionTable& actions = FViews.Commands().Actions();
  actions.Make(
      FViews.MainWindow(), &FViews.Designer(),
      {{.Id = cmPreview,
        .Name = "PreviewCmd",
        .CaptionKey = 2427,
        .Glyph = 4,
        .Shortcut = QKeySequence(Qt::CTRL | Qt::Key_P),
        .Handler = [this] { PreviewCmdExecute(); }},
       {.Id = cmExit,
        .Name = "ExitCmd",
        .CaptionKey = 2428,
        .Shortcut = QKeySequence(Qt::ALT | Qt::Key_X),
        .Handler = [this] { ExitCmdExecute(); }},
       {.Id = cmStandardTB, .Name = "StandardTBCmd", .CaptionKey = 2389, .Checkable = true},
       {.Id = cmTextTB, .Name = "TextTBCmd", .CaptionKey = 2390, .Checkable = true},
       {.Id = cmFrameTB, .Name = "FrameTBCmd", .CaptionKey = 2391, .Checkable = true},
       {.Id = cmAlignTB, .Name = "AlignTBCmd", .CaptionKey = 2392, .Checkable = true},
       {.Id = cmExtraTB, .Name = "ExtraTBCmd", .CaptionKey = 2393, .Checkable = true},
       {.Id = cmInspectorTB,
        .Name = "InspectorTBCmd",
        .CaptionKey = 2394,
        .Shortcut = QKeySequence(Qt::Key_F11),
        .Checkable = true,
        .Handler = [this] { ToggleToolWindow(FViews.Inspector(), FViews.Commands().Action(cmInspectorTB)); }},
       {.Id = cmDataTreeTB,
        .Name = "DataTreeTBCmd",
        .CaptionKey = 2395,
        .Checkable = true,
        .Handler = [this] { ToggleToolWindow(FViews.DataTree(), FViews.Commands().Action(cmDataTreeTB)); }},
       {.Id = cmReportTreeTB,
        .Name = "ReportTreeTBCmd",
        .CaptionKey = 2396,
        .Checkable = true,
        .Handler =
            [this] { ToggleToolWindow(FViews.ReportTree(), FViews.Commands().Action(cmReportTreeTB)); }},
       // The menu shows the core's settings; a click toggles the setting.
       {.Id = cmShowRulers,
        .Name = "ShowRulersCmd",
        .CaptionKey = 2397,
        .Checkable = true,
        .Handler = [this] { FCore.SetShowRulers(!FCore.Settings().ShowRulers); }},
       {.Id = cmShowGuides,
        .Name = "ShowGuidesCmd",
        .CaptionKey = 2398,
        .Checkable = true,
        .Handler = [this] { FCore.SetShowGuides(!FCore.Settings().ShowGuides); }},
       {.Id = cmDeleteGuides,
        .Name = "DeleteGuidesCmd",
        .CaptionKey = 2399,
        .Handler = [this] { DeleteGuidesCmdExecute(); }},
       {.Id = cmHelpContents,
        .Name = "HelpContentsCmd",
        .CaptionKey = 2402,
        .Shortcut = QKeySequence(Qt::Key_F1),
        .Handler = [this] { HelpContentsCmdExecute(); }}});
  // The marks are read afresh each time the menu opens, because a bar or a tool window can also be
  // hidden without its command.
  QObject::connect(FViews.Form().ToolbarsMI, &QMenu::aboutToShow, &FViews.Designer(),
                   kboGuardedSlot([this] { ToolbarsCmdExecute(); }));
  // The five bar commands got no handler in the table above; this loop gives them one. A checkable
  // action has already flipped its mark when it triggers, so isChecked() is the state the user
  // asks for. The slot keeps its own copies of the pointers, as the array goes when the loop ends.
  for (const auto& [id, bar] : ToolBarCommands(FViews.Form())) {
    QToolBar* toolBar = bar;
    QAction* action = actions.Action(id);
    kboOnTriggered(action, &FViews.Designer(),
                   [action, toolBar] { toolBar->setVisible(action->isChecked()); });
  }
  QAction* rulers = actions.Action(cmShowRulers);
  QAction* guides = actions.Action(cmShowGuides);
  // Setting the mark from code does not trigger the action, so following the core's setting cannot
  // toggle that setting again. The two direct calls below give the marks their first state, and
  // SettingChanged keeps them right from then on.
  const auto show = [this, rulers, guides](TkboDesignerSetting setting) {
    if (setting == TkboDesignerSetting::ShowRulers) rulers->setChecked(FCore.Settings().ShowRulers);
    if (setting == TkboDesignerSetting::ShowGuides) guides->setChecked(FCore.Settings().ShowGuides);
  };
  show(TkboDesignerSetting::ShowRulers);
  show(TkboDesignerSetting::ShowGuides);
  QObject::connect(&FCore, &TkboDesignerCore::SettingChanged, rulers, show);
}

void TkboViewCommands::ToolbarsCmdExecute() {
  const TkboDesignerCommands& commands = FViews.Commands();
  // isHidden() tells whether the bar itself was hidden; isVisible() would also be false while the
  // main window is not shown.
  for (const auto& [id, bar] : ToolBarCommands(FViews.Form()))
    commands.Action(id)->setChecked(!bar->isHidden());
  const std::pair<TkboCommandId, QWidget*> toolWindows[] = {
      {cmInspectorTB, FViews.Inspector()},
      {cmDataTreeTB, FViews.DataTree()},
      {cmReportTreeTB, FViews.ReportTree()},
  };
  for (const auto& [id, window] : toolWindows)
    if (window) commands.Action(id)->setChecked(!window->isHidden());
}

// The window's real state decides, not the command's mark, which may be stale; the mark is
// corrected at the end. Example: an inspector docked 260 wide is hidden and 260 is stored; the
// next call shows it and sizes its dock to 260. A window hidden in another way comes back with the
// width of the last hide made here, if there was one.
void TkboViewCommands::ToggleToolWindow(QDockWidget* window, QAction* command) {
  if (!window) return;
  QMainWindow* main = FViews.MainWindow();
  const bool show = window->isHidden();
  const bool docked = !window->isFloating() && main->dockWidgetArea(window) != Qt::NoDockWidgetArea;
  // Measured before the window is hidden. A floating window stores nothing, as its width says
  // nothing about the dock's.
  if (!show && docked && window->width() > 0) FToolWindowWidths[window] = window->width();
  window->setVisible(show);
  // Comes after the show, because a hidden dock takes no room in the layout that could be sized.
  if (show && docked && FToolWindowWidths.contains(window))
    main->resizeDocks({window}, {FToolWindowWidths.value(window)}, Qt::Horizontal);
  command->setChecked(show);
}

void TkboViewCommands::DeleteGuidesCmdExecute() {
  // Guides belong to report pages; with a page of another kind the report is not marked as
  // modified.
  auto* page = kbo::As<TkboReportPage>(FCore.Page());
  if (!page) return;
  page->HGuides()->Clear();
  page->VGuides()->Clear();
  FViews.Workspace()->update();
  FCore.Modify();
}

void TkboViewCommands::HelpContentsCmdExecute() { kboResources().Help(&FViews.Designer()); }

// The designer's close query runs also where another window holds it.
void TkboViewCommands::ExitCmdExecute() { FViews.Designer().close(); }

void TkboViewCommands::PreviewCmdExecute() {
  // When ResumeRun returns true the command is used up, so a run that is being debugged does not
  // get a second one started over it.
  if (!FViews.Commands().Code().ResumeRun()) RunPreview();
}

// Works in three stages: the script is compiled, the report runs over a snapshot of itself, and
// the snapshot, the settings, the page and the selection come back in that order. The early
// returns all come before the snapshot is taken, so they have nothing to undo.
void TkboViewCommands::RunPreview() {
  // A pending edit of the inspector is taken first.
  if (TkboCustomInspector* inspector = FViews.Inspector()) inspector->SetItemIndex(inspector->ItemIndex());
  if (!kboIsOperationAllowed(drDontPreviewReport)) return;
  TkboReport* report = FCore.Report();
  TkboCustomSyntaxMemo* code = FViews.CodeWindow();
  TkboCustomWatchWindow* watches = FViews.WatchWindow();
  if (FCore.Page()) FViews.Commands().PageTabs().SaveScrollPosition();
  // The report compiles what the editor shows now, including text typed since the last run.
  if (code) report->SetScriptText(&code->GetLines());
  if (!report->PrepareScript()) {
    // A script that does not compile ends the command here: no page stays current, and the code
    // window gets the error's position and message.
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
  // The page is kept by index and the objects by name, because pointers could not be relied on
  // once the snapshot is loaded and the pages are reloaded.
  const int index = FCore.PageIndex();
  const QStringList selected = FCore.SelectionNames();
  QString failure;
  {
    // Declared first in the block so that it is destroyed last, after the snapshot is back.
    const TPreviewSettings settings(report);
    // Must come before the assignments below, so that the snapshot holds the report as designed
    // and not as set up for the run.
    FCore.UndoBuffer().AddUndo(report);
    try {
      report->SetPreview(nullptr);
      // Modal makes ShowReport return when the preview is closed. Without it the code below would
      // restore the report under a preview still in use.
      report->PreviewOptions()->Modal = true;
      report->EngineOptions()->SetDestroyForms(false);
      report->PreviewOptions()->MDIChild = false;
      if (watches) watches->SetScriptRunning(true);
      report->ShowReport(true);
    } catch (...) {
      // Everything is caught, so that the restoring below runs after any failure; the text is kept
      // for the end.
      failure = kboCurrentExceptionText();
    }
    if (watches) watches->SetScriptRunning(false);
    // Nothing the script did to the objects survives the run, and the
    // snapshot taken for it leaves no step that would undo nothing.
    FViews.RunLocked([&] {
      // The order counts: the report's content comes back first, then the script's items for it
      // are cleared, and the pages are reloaded last, from the restored report.
      FCore.UndoBuffer().PopShown(report);
      report->Script()->ClearItems(report);
      // An index of -1 means that no page was current before the run, so none is made current
      // after it. With index 2, the reload is asked for page 2 again.
      if (index == -1) {
        FViews.Designer().ReloadPages(-2);
        FCore.SetPage(nullptr);
      } else {
        FViews.Designer().ReloadPages(index);
      }
    });
  }
  // Waits for the reload above, so that the names are looked up among the objects the designer now
  // holds.
  FCore.SelectNamed(selected);
  FViews.Commands().Code().RefreshWatches();
  // The failure shows once the designer holds its report again.
  if (!failure.isEmpty()) kboErrorMsg(failure);
}
