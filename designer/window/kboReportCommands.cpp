// The report-level dialogs and what follows a confirmed one: the data tree
// after data or variables, the styles applied, the font list of another
// printer; the designer's options bring their units and grid to the views.
#include "designer/window/kboReportCommands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboActionTable.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboFormatBars.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyles.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "preview/widgets/kboFontComboBox.h"
#include "ui_kboDesignerForm.h"

// Connects menu actions to dialogs and does what must follow a confirmed one. Data, variables,
// styles and report options go through ReportDialogExecute, which checks a restriction, opens the
// dialog and runs a callback only if it returned true; the callback marks the report as changed
// and refreshes what depends on it. Tab order, designer options, connections and About open their
// dialogs directly, without a restriction check here. Connect uses the form's actions and menu, so
// these have to exist first.
TkboReportCommands::TkboReportCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboReportCommands::Connect() {
  Ui::TkboDesignerForm& ui = FViews.Form();
  const auto on = kboCommandWiring(&FViews.Designer());
  using D = TkboDesignerDialog;
  // The two handlers below keep their own copies of this lambda, because they run after Connect
  // has returned and its locals are gone.
  const auto dataChanged = [this] {
    FCore.Modify();
    FViews.Designer().UpdateDataTree();
  };
  on(ui.ReportDataCmd,
     [=, this] { ReportDialogExecute(D::ddReportData, drDontEditReportData, dataChanged); });
  on(ui.VariablesCmd, [=, this] { ReportDialogExecute(D::ddVariables, drDontEditVariables, dataChanged); });
  on(ui.ReportStylesCmd, [this] {
    ReportDialogExecute(D::ddStyles, drDontChangeReportOptions, [this] {
      FCore.Modify();
      FViews.UpdateStyles();
      FCore.Report()->Styles()->Apply();
    });
  });
  on(ui.ReportOptionsCmd, [this] {
    ReportDialogExecute(D::ddReportOptions, drDontChangeReportOptions, [this] {
      // Another printer offers other fonts.
      if (TkboFontComboBox* fonts = FViews.Commands().FormatBars().FontNameBox()) fonts->RefreshFontList();
      FCore.Modify();
    });
  });
  on(ui.OptionsCmd, [this] { OptionsCmdExecute(); });
  on(ui.AboutCmd, [this] { kboOpenDialog(D::ddAbout, FViews.Designer()); });
  // The connections dialog has a menu item of its own once it is installed.
  auto* connections = new QAction(kboGet(2474), FViews.MainWindow());
  connections->setObjectName(QStringLiteral("ConnectionsMI"));
  connections->setProperty(kboCaptionKeyProperty, 2474);
  // Inserted before the report data action, so it stands directly above it in the menu.
  ui.ReportMenu->insertAction(ui.ReportDataCmd, connections);
  // Availability is asked at each opening of the menu, so a dialog installed after Connect still
  // gets its item.
  QObject::connect(ui.ReportMenu, &QMenu::aboutToShow, connections,
                   [connections] { connections->setVisible(kboDialogAvailable(D::ddConnections)); });
  on(connections, [this] { kboOpenDialog(D::ddConnections, FViews.Designer()); });
}

void TkboReportCommands::ReportDialogExecute(TkboDesignerDialog dialog, TkboDesignerRestriction restriction,
                                             const std::function<void()>& after) {
  // The order matters: a forbidden operation never opens its dialog. The callback runs before this
  // method returns, so holding it by reference is enough.
  if (kboIsOperationAllowed(restriction) && kboOpenDialog(dialog, FViews.Designer())) after();
}

void TkboReportCommands::TabOrderMIClick() {
  if (kboOpenDialog(TkboDesignerDialog::ddTabOrder, FViews.Designer(), FCore.Page())) FCore.Modify();
  // The object views are refreshed even when the dialog was not confirmed; only Modify depends on
  // its result.
  FViews.UpdateObjects();
}

void TkboReportCommands::OptionsCmdExecute() {
  // The units are noted before the dialog opens, since afterwards the core may already report the
  // new ones.
  const TkboDesignerUnits units = FCore.Units();
  kboOpenDialog(TkboDesignerDialog::ddDesignerOptions, FViews.Designer());
  // The dialog's result is not used; comparing the units decides. Unchanged units leave the report
  // pages alone.
  if (FCore.Units() != units) FCore.SetReportPageUnits(FCore.Units());
  // The workspace and the code window may each be absent, so both are tested before they are
  // redrawn with the new options.
  if (TkboDesignerWorkspace* workspace = FViews.Workspace()) workspace->Model().UpdateSelection();
  if (TkboCustomSyntaxMemo* code = FViews.CodeWindow()) code->update();
}
