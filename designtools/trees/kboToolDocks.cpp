/*
 * Adapts the data tree widget to the tool window interface the designer works with, and creates
 * both docked trees. The dock holds no tree state of its own: calls go on to the form, and the
 * designer supplies the report at construction and the selection on each update. Double clicks
 * travel the other way, from the form to the dock's handler.
 */
#include "designtools/trees/kboToolDocks.h"

#include "designtools/trees/kboDataTree.h"
#include "designtools/trees/kboReportTree.h"
#include "model/bases/kboCustomDesigner.h"

// The true argument makes this the form whose collapsed data sets are remembered.
TkboDataTreeDock::TkboDataTreeDock(TkboCustomDesigner* designer)
    : TkboCustomDataTree(designer), FDesigner(designer), FForm(new TkboDataTreeForm(this, true)) {
  setObjectName(QStringLiteral("kboDataTreeForm"));
  setWindowTitle(FForm->windowTitle());
  setWidget(FForm);
  FForm->CBPanel->show();
  FForm->SetReport(designer ? designer->Report() : nullptr);
  FForm->OnDblClick = [this] {
    // The dock's handler is looked up at each double click, so it may be set or replaced after
    // construction.
    if (OnDblClick) OnDblClick(nullptr);
  };
}

void TkboDataTreeDock::SetReport(TkboReport* report) { FForm->SetReport(report); }
void TkboDataTreeDock::UpdateItems() { FForm->UpdateItems(); }

void TkboDataTreeDock::UpdateMultiSelect() {
  // The form decides by its own copy of the flag, so the copy must be refreshed before the update.
  FForm->MultiSelectAllowed = MultiSelectAllowed;
  FForm->UpdateMultiSelect();
}

void TkboDataTreeDock::UpdateSelection() {
  // Without a designer there is no selection to mirror, and the tree keeps its own.
  if (FDesigner) FForm->UpdateSelection(FDesigner->SelectedObjects());
}

void TkboDataTreeDock::SetColor(TColor color) { FForm->SetColor(color); }
int TkboDataTreeDock::GetActivePage() const { return FForm->GetActivePage(); }
int TkboDataTreeDock::GetSelectionCount() const { return FForm->GetSelectionCount(); }
QString TkboDataTreeDock::GetInsertText(int index) const { return FForm->GetInsertText(index); }
TkboDataSet* TkboDataTreeDock::GetDataSet(int index) const { return FForm->GetDataSet(index); }
QString TkboDataTreeDock::GetSelectedDataSetName() const { return FForm->GetSelectedDataSetName(); }
bool TkboDataTreeDock::InsertsField() const { return FForm->InsFieldCB->isChecked(); }
bool TkboDataTreeDock::InsertsCaption() const { return FForm->InsCaptionCB->isChecked(); }
QPoint TkboDataTreeDock::GetLastPosition() const { return FForm->GetLastPosition(); }
void TkboDataTreeDock::SetLastPosition(QPoint position) { FForm->SetLastPosition(position); }

TkboCustomDataTree* kboCreateDataTree(TkboCustomDesigner* designer) { return new TkboDataTreeDock(designer); }

TkboCustomReportTree* kboCreateReportTree(TkboCustomDesigner* designer) {
  return new TkboReportTreeForm(designer);
}
