// The page tabs, the page shown, the shared object lists and the modified
// state with its undo snapshots.
#include <QAction>

#include "designer/core/kboDesignerCore.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDialogPageHost.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboInsertCommands.h"
#include "designer/window/kboPageTabs.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboRes.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "ui_kboDesignerForm.h"

int TkboDesignerForm::PageIndex() const { return FCore->PageIndex(); }

void TkboDesignerForm::SetPage(TkboPage* value) { FCore->SetPage(value); }

// Picks the layout from the page's actual type: a report page (dot-matrix included) goes to
// ShowReportPage, every other page to ShowDataPage, and null shows the code panel instead of the
// workspace.
void TkboDesignerForm::ShowPage() {
  TkboPage* value = Page();
  const bool isReportPage = kbo::As<TkboReportPage>(value) != nullptr;
  const bool isDialogPage = kbo::As<TkboDialogPage>(value) != nullptr;
  // The form of the dialog page shown before is let go first, whatever comes next, the code
  // included; a dialog page gets its form attached again further down.
  FCommands->DialogPageHost().DetachDialogForm();
  FUi->ScrollBoxPanel->setVisible(value != nullptr);
  FUi->CodePanel->setVisible(value == nullptr);
  // The code view returns before UpdateObjects, so the object lists stay as they were. A caller
  // whose old page is gone has to call UpdateObjects itself, as ReloadPages does.
  if (!value) {
    if (FCodeWindow) FCodeWindow->setFocus();
    UpdateControls();
    return;
  }
  if (isReportPage)
    ShowReportPage(value, kbo::As<TkboDMPPage>(value) != nullptr);
  else
    ShowDataPage(value);
  // Comes after ShowDataPage, which has by then set pixel units, a scale of 1 and the dialog grid.
  if (isDialogPage) FCommands->DialogPageHost().AttachDialogForm(static_cast<TkboDialogPage*>(value));
  UpdateObjects();
  FCommands->PageTabs().RestoreScrollPosition();
}

void TkboDesignerForm::ShowReportPage(TkboPage* page, bool dotMatrix) {
  FWorkspace->Model().SetColor(FCore->Settings().WorkspaceColor);
  // A dot-matrix page is measured in characters whatever unit the core holds for report pages.
  FCore->SetUnits(dotMatrix ? duChars : FCore->ReportPageUnits());
  FCommands->Display().ShowSetting(TkboDesignerSetting::Scale);
  if (isVisible()) FUi->ScrollBox->setFocus();
}

// Dialog pages are laid out like the data page until they get their form.
void TkboDesignerForm::ShowDataPage(TkboPage* page) {
  TkboWorkspaceModel& model = FWorkspace->Model();
  FCore->SetUnits(duPixels);
  model.SetColor(kbo::As<TkboDialogPage>(page) ? kbo::As<TkboDialogPage>(page)->Color()
                                               : FCore->Settings().WorkspaceColor);
  // Pixel layouts are shown one to one; the Scale setting is applied only on the report page path.
  model.SetScale(1);
  if (kbo::As<TkboDialogPage>(page)) {
    model.SetGridType(gtDialog);
    FCommands->Display().ShowSetting(TkboDesignerSetting::GridSizes);
  } else {
    model.SetGridType(gtNone);
  }
  model.SetPageDimensions(0, 0, {});
  if (isVisible()) FUi->ScrollBox->setFocus();
}

// Rebuilds the shared lists for the current page and then brings the views in line. Without a page
// both lists stay empty, so no view keeps an object of the page that was left.
void TkboDesignerForm::UpdateObjects() {
  Objects().clear();
  SelectedObjects().clear();
  if (Page()) {
    Objects() = Page()->AllObjects();
    // The report and the page follow the page's own objects, so a page with 3 objects gives a list
    // of 5. The page alone starts out selected.
    Objects() << Report() << Page();
    SelectedObjects() << Page();
  }
  TkboWorkspaceModel& model = FWorkspace->Model();
  // The model gets the new page before it is unlocked and before the bands are adjusted, so
  // neither step works on the previous page.
  model.SetPage(Page());
  model.Unlock();
  if (Page()) model.AdjustBands(true);
  if (FInspector) FInspector->Unlock();
  UpdateDataTree();
  if (FReportTree) FReportTree->UpdateItems();
  // Announced last, when the lists, the model and the trees already agree on the new page.
  FCore->AnnounceSelection();
}

// The first match wins: the subreport's name, the data page's resource text, the page's own name,
// then a number. The index counts from 0, so an unnamed page at index 2 is captioned with 3.
QString TkboDesignerForm::PageCaption(int index) const {
  TkboPage* page = Report()->Pages(index);
  if (kbo::As<TkboReportPage>(page) && page->SubReport()) return page->SubReport()->Name();
  if (kbo::As<TkboDataPage>(page)) return kboResources().Get(QStringLiteral("dsData"));
  if (!page->Name().isEmpty()) return page->Name();
  return kboResources().Get(QStringLiteral("dsPage")) + QString::number(index + 1);
}

// Rebuilds the tabs and chooses what to show: -1 is the code, -2 the first page that is not a data
// page, anything else a page index. An index out of range falls back to page 0; with 3 pages, 5
// shows page 0.
void TkboDesignerForm::ReloadPages(int index) {
  FCommands->DialogPageHost().DetachDialogForm();
  QStringList captions;
  for (int i = 0; i < Report()->PagesCount(); ++i) {
    Report()->Pages(i)->SetIsDesigning(true);
    captions << PageCaption(i);
  }
  FCommands->PageTabs().ReloadTabs(captions);
  const int count = Report()->PagesCount();
  if (index == -1) {
    SetPage(nullptr);
  } else if (index == -2) {
    for (int i = 0; i < count; ++i)
      if (!kbo::As<TkboDataPage>(Report()->Pages(i))) {
        SetPage(Report()->Pages(i));
        return;
      }
    // Only a data page: the tab of the page kept follows it. A page that
    // went with the old report leaves the code shown, and none of its objects.
    if (PageIndex() < 0) {
      SetPage(nullptr);
      UpdateObjects();
      return;
    }
    // Tabs are numbered one higher than pages, so page 0 has tab 1.
    FCommands->PageTabs().ShowTab(PageIndex() + 1);
  } else {
    SetPage(Report()->Pages(index < count && index >= 0 ? index : 0));
  }
}

// Brings the window in line with the report it now holds. An empty report first gets a data page
// and a default page, because ReloadPages(-2) looks for a page that is not a data page.
void TkboDesignerForm::ReloadReport() {
  TkboReport* report = Report();
  if (report->PagesCount() == 0) {
    kbo::Create<TkboDataPage>(report)->SetName(QStringLiteral("Data"));
    TkboReportPage* page =
        report->DotMatrixReport() ? kbo::Create<TkboDMPPage>(report) : kbo::Create<TkboReportPage>(report);
    page->SetName(QStringLiteral("Page1"));
    page->SetDefaults();
  }
  if (!IsPreviewDesigner()) report->CheckDataPage();
  // A language missing from the box makes findText return -1, which leaves no entry selected.
  FUi->LangCB->setCurrentIndex(FUi->LangCB->findText(report->ScriptLanguage()));
  if (FCodeWindow) {
    FCodeWindow->SetLines(*report->GetScriptText());
    // The last report's breakpoints would stop this script on other lines.
    FCodeWindow->ClearLineMarks();
  }
  UpdateStyles();
  FCommands->Code().UpdateSyntax();
  ReloadPages(-2);
  FCommands->File().UpdateRecentFiles(report->FileName());
  UpdateCaption();
  FCore->PictureCache().Clear();
  for (TkboComponent* c : report->AllObjects())
    if (auto* picture = kbo::As<TkboPictureView>(c)) FCore->PictureCache().AddPicture(picture);
  // The order matters: SetModified(false) adds a snapshot of its own, so after the clearing the
  // report as loaded is the first undo state.
  FCore->UndoBuffer().ClearUndo();
  SetModified(false);
}

// Runs for false as well as true, and either way takes an undo snapshot and drops the redo states.
// The script text is copied into the report first, so that the snapshot includes it.
void TkboDesignerForm::SetModified(bool value) {
  TkboCustomDesigner::SetModified(value);
  if (FCodeWindow) Report()->SetScriptText(&FCodeWindow->GetLines());
  // ModifiedBy holds for one change only. It is cleared on every way out, but not before
  // RefreshViews has used it.
  const auto forget = kbo::ScopeGuard([this] { ModifiedBy = nullptr; });
  // Bands take their places at once, whoever changed them (the inspector, an
  // editor, a command), and the snapshot holds the page as it is shown.
  if (FWorkspace && Page() && FWorkspace->Model().Page() == Page()) FWorkspace->Model().AdjustBands(true);
  const TkboUndoSelection selection = FCore->TakeChangeSelection();
  // When a prepared page is designed, the snapshot covers that page and not the whole report.
  if (IsPreviewDesigner() && Page())
    FCore->UndoBuffer().AddUndo(Page(), selection);
  else
    FCore->UndoBuffer().AddUndo(Report(), selection);
  FCore->UndoBuffer().ClearRedo();
  FCommands->Action(cmSave)->setEnabled(Modified() && kboIsOperationAllowed(drDontSaveReport));
  FCommands->Edit().UpdateUndoCommands();
  // A change the inspector made to the page itself may alter its caption, so the tabs are rebuilt.
  // The null test keeps a change without a sender from matching an absent inspector.
  if (ModifiedBy == FInspector && FInspector && !SelectedObjects().isEmpty() &&
      SelectedObjects().first() == Page()) {
    const kbo::ScopeGuard unlock([this] { LockSelectionChanged = false; });
    // While this is set DoSelectionChanged returns at once, so the reload does not pass through it
    // to the views.
    LockSelectionChanged = true;
    ReloadPages(PageIndex());
  }
  RefreshViews();
  UpdateControls();
}

// The views that did not report the change catch up with it.
void TkboDesignerForm::RefreshViews() {
  // With no sender recorded, ModifiedBy is null and an existing workspace is refreshed too.
  if (ModifiedBy != FWorkspace && Page()) FWorkspace->Model().UpdateSelection();
  if (ModifiedBy != FInspector && FInspector && !FInspectorUpdateLocked) {
    // The change may have freed what the inspector shows (a deletion in the
    // workspace): it rebuilds from the lists as they are now.
    FInspector->SetObjects(kboAsObjects(Objects()));
    FInspector->SetSelectedObjects(kboAsObjects(SelectedObjects()));
  }
  if (FReportTree) FReportTree->UpdateItems();
}

// The sender must be stored before SetModified, which uses it to skip the view that made the
// change and then clears it.
void TkboDesignerForm::DoModify(const QObject* sender) {
  ModifiedBy = sender;
  SetModified(true);
}

// Passes a selection on to the views other than its sender; the inspector gets its object list
// before the selected objects.
void TkboDesignerForm::DoSelectionChanged(const QObject* sender) {
  if (LockSelectionChanged) return;
  if (sender && sender == FReportTree && !SelectedObjects().isEmpty()) {
    // An object chosen in the tree may lie on another page.
    TkboComponent* first = SelectedObjects().first();
    // The report itself never leads to a page switch, and neither does a choice made while the
    // code is shown.
    TkboPage* page = first && first != Report() && Page() ? first->Page() : nullptr;
    if (page && page != Page()) {
      SetPage(page);
      // UpdateObjects selects the page itself when a page is shown, so the object chosen in the
      // tree is put back.
      SelectedObjects() = {first};
    }
  }
  if (FReportTree) FReportTree->UpdateSelection();
  if (sender != FWorkspace) FWorkspace->Model().UpdateSelection();
  if (sender != FInspector && FInspector) {
    FInspector->SetObjects(kboAsObjects(Objects()));
    FInspector->SetSelectedObjects(kboAsObjects(SelectedObjects()));
    UpdateInspector();
  }
  if (FDataTree) FDataTree->UpdateSelection();
  UpdateControls();
}
