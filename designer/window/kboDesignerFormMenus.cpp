// Where the groups' commands show: the main menu, the standard tool bar
// (the zoom box among them) and the restrictions that disable commands.
// The groups make the commands; the window only places them by id.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <initializer_list>

#include "designer/options/kboDesigner.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "ui_kboDesignerForm.h"

namespace {

// 0 in a list is a separator.
constexpr int Separator = 0;

// A box of the form file is on its bar already: its action moves to the
// end, as a widget added twice would lose its first action.
void PlaceWidget(QToolBar& bar, QWidget& widget) {
  for (QAction* action : bar.actions())
    if (bar.widgetForAction(action) == &widget) {
      bar.addAction(action);
      return;
    }
  bar.addWidget(&widget);
}

}  // namespace

void TkboDesignerForm::PlaceCommands() {
  Ui::TkboDesignerForm& ui = *FUi;
  FCommands->Actions().Add(cmScale, ui.ScaleCB);
  const auto place = [this](QWidget* target, std::initializer_list<int> ids) {
    auto* bar = qobject_cast<QToolBar*>(target);
    for (const int id : ids) {
      QObject* control = FCommands->Control(id);
      if (id == Separator)
        bar ? bar->addSeparator() : static_cast<QMenu*>(target)->addSeparator();
      else if (auto* action = qobject_cast<QAction*>(control))
        target->addAction(action);
      else if (auto* widget = qobject_cast<QWidget*>(control); widget && bar)
        PlaceWidget(*bar, *widget);
    }
  };
  place(ui.FileMenu, {cmNewItem, cmNewReport, cmNewPage, Separator, cmNewDialog, cmOpen, cmSave, cmSaveAs,
                      Separator, cmPageSettings, cmPreview, cmRecentFilesTop, cmRecentFilesEnd, cmExit});
  place(ui.EditMenu,
        {cmUndo,  cmRedo,         Separator,    cmCut,        cmCopy,    cmPaste,     Separator,
         cmGroup, cmUngroup,      cmDelete,     cmDeletePage, Separator, cmSelectAll, cmSelectAllOfType,
         cmEdit,  cmBringToFront, cmSendToBack, Separator,    cmFind,    cmFindNext,  cmReplace});
  place(ui.ReportMenu, {cmConnections, cmReportData, cmVariables, cmReportStyles, cmReportOptions});
  place(ui.ToolbarsMI, {cmStandardTB, cmTextTB, cmFrameTB, cmAlignTB, cmExtraTB, cmInspectorTB, cmDataTreeTB,
                        cmReportTreeTB});
  place(ui.ViewMenu, {cmShowRulers, cmShowGuides, cmDeleteGuides, cmOptions});
  place(ui.HelpMenu, {cmHelpContents, cmAbout});
  place(ui.StandardTB, {cmNewReport,  cmOpen,         cmSave,    cmPreview, Separator, cmNewPage, cmNewDialog,
                        cmDeletePage, cmPageSettings, Separator, cmCut,     cmCopy,    cmPaste,   Separator,
                        cmUndo,       cmRedo,         cmGroup,   cmUngroup, Separator, cmScale});
}

// Commands that a restriction forbids are disabled, silently.
void TkboDesignerForm::ApplyRestrictions() {
  const struct {
    TkboCommandId Command;
    TkboDesignerRestriction Restriction;
  } rules[] = {
      {cmNewReport, drDontCreateReport},
      {cmNewItem, drDontCreateReport},
      {cmNewPage, drDontCreatePage},
      {cmNewDialog, drDontCreatePage},
      {cmSaveAs, drDontSaveReport},
      {cmOpen, drDontLoadReport},
      {cmReportOptions, drDontChangeReportOptions},
      {cmReportStyles, drDontChangeReportOptions},
      {cmReportData, drDontEditReportData},
      {cmVariables, drDontEditVariables},
      {cmPreview, drDontPreviewReport},
  };
  for (const auto& rule : rules) {
    QAction* action = FCommands->Action(rule.Command);
    action->setEnabled(action->isEnabled() && kboIsOperationAllowed(rule.Restriction));
  }
}
