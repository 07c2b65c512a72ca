// The Page menu's commands: a new report page (a dot-matrix one in a
// dot-matrix report), a new dialog page, deleting the page shown with its
// subreport, and the page options dialog.
#include "designer/window/kboPageCommands.h"

#include <QScrollArea>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboDisplayCommands.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "ui_kboDesignerForm.h"

TkboPageCommands::TkboPageCommands(TkboDesignerCore& core, TkboDesignerForm& window)
    : FCore(core), FWindow(window) {}

void TkboPageCommands::Connect() {
  Ui::TkboDesignerForm& ui = FWindow.Form();
  const auto on = kboCommandWiring(&FWindow);
  on(ui.NewPageCmd, [this] { NewPageCmdExecute(); });
  on(ui.NewDialogCmd, [this] { NewDialogCmdExecute(); });
  on(ui.DeletePageCmd, [this] { DeletePageCmdExecute(); });
  on(ui.PageSettingsCmd, [this] { PageSettingsCmdExecute(); });
}

void TkboPageCommands::NewPageCmdExecute() {
  if (!kboIsOperationAllowed(drDontCreatePage)) return;
  FWindow.RunLocked([this] {
    TkboReport* report = FCore.Report();
    TkboReportPage* page =
        report->DotMatrixReport() ? kbo::Create<TkboDMPPage>(report) : kbo::Create<TkboReportPage>(report);
    page->SetParent(report);
    page->CreateUniqueName();
    page->SetDefaults();
    FWindow.TkboCustomDesigner::SetPage(page);
    FWindow.ReloadPages(report->PagesCount() - 1);
  });
  FCore.Modify();
}

void TkboPageCommands::NewDialogCmdExecute() {
  if (!kboIsOperationAllowed(drDontCreatePage)) return;
  FWindow.RunLocked([this] {
    TkboReport* report = FCore.Report();
    auto* page = kbo::Create<TkboDialogPage>(report);
    page->SetParent(report);
    page->CreateUniqueName();
    const QPoint corner = FWindow.Form().ScrollBox->mapToGlobal(QPoint(0, 0)) + QPoint(10, 10);
    page->SetLeft(corner.x());
    page->SetTop(corner.y());
    page->SetWidth(300);
    page->SetHeight(200);
    if (const TkboDesigner* options = kboDesignerOptions()) page->Font()->Assign(options->DefaultFont());
    FWindow.TkboCustomDesigner::SetPage(page);
    FWindow.ReloadPages(report->PagesCount() - 1);
  });
  FCore.Modify();
}

void TkboPageCommands::DeletePageCmdExecute() {
  TkboPage* page = FCore.Page();
  if (!kboIsOperationAllowed(drDontDeletePage) || !page || kbo::As<TkboDataPage>(page)) return;
  FWindow.RunLocked([this, page] {
    FWindow.TkboCustomDesigner::SetPage(nullptr);
    if (TkboSubreport* subreport = page->SubReport()) TObject::Free(subreport);
    TObject::Free(page);
    FWindow.ReloadPages(-2);
  });
  FCore.Modify();
}

void TkboPageCommands::PageSettingsCmdExecute() {
  TkboPage* page = FCore.Page();
  if (!kboIsOperationAllowed(drDontChangePageOptions) || !kbo::As<TkboReportPage>(page) || page->SubReport())
    return;
  if (!kboOpenDialog(TkboDesignerDialog::ddPageOptions, FWindow, page)) return;
  FCore.Modify();
  FWindow.Commands().Display().UpdatePageDimensions();
}
