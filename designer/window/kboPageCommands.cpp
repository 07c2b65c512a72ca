// The Page menu's commands: a new report page (a dot-matrix one in a
// dot-matrix report), a new dialog page, deleting the page shown with its
// subreport, and the page options dialog.
#include "designer/window/kboPageCommands.h"

#include <QScrollArea>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboDisplayCommands.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "ui_kboDesignerForm.h"

// Registers four page commands and carries them out on the core's current report and page. Each
// handler first asks whether the designer's restrictions allow the operation, and tells the core
// about the change only once it has gone through. The three that add or remove pages work inside
// RunLocked and call Modify after it returns, when the page list and the tabs agree again. The tab
// popup fetches these actions by id, so Connect has to run before that popup is built.
TkboPageCommands::TkboPageCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboPageCommands::Connect() {
  FViews.Commands().Actions().Make(
      FViews.MainWindow(), &FViews.Designer(),
      {{.Id = cmNewPage,
        .Name = "NewPageCmd",
        .CaptionKey = 2420,
        .Glyph = 8,
        .Handler = [this] { NewPageCmdExecute(); }},
       {.Id = cmNewDialog,
        .Name = "NewDialogCmd",
        .CaptionKey = 2421,
        .Glyph = 9,
        .Handler = [this] { NewDialogCmdExecute(); }},
       {.Id = cmDeletePage,
        .Name = "DeletePageCmd",
        .CaptionKey = 2413,
        .Glyph = 10,
        .Handler = [this] { DeletePageCmdExecute(); }},
       {.Id = cmPageSettings, .Name = "PageSettingsCmd", .CaptionKey = 2426, .Glyph = 11, .Handler = [this] {
          PageSettingsCmdExecute();
        }}});
}

void TkboPageCommands::NewPageCmdExecute() {
  if (!kboIsOperationAllowed(drDontCreatePage)) return;
  FViews.RunLocked([this] {
    TkboReport* report = FCore.Report();
    TkboReportPage* page =
        report->DotMatrixReport() ? kbo::Create<TkboDMPPage>(report) : kbo::Create<TkboReportPage>(report);
    page->SetParent(report);
    page->CreateUniqueName();
    page->SetDefaults();
    // The qualified call runs the base class's SetPage and bypasses any override in the designer;
    // ReloadPages then brings the tabs up to date.
    FViews.Designer().TkboCustomDesigner::SetPage(page);
    // Page indexes count from zero, so the last page is PagesCount() - 1: a report that now has
    // three pages passes 2.
    FViews.Designer().ReloadPages(report->PagesCount() - 1);
  });
  FCore.Modify();
}

void TkboPageCommands::NewDialogCmdExecute() {
  if (!kboIsOperationAllowed(drDontCreatePage)) return;
  FViews.RunLocked([this] {
    TkboReport* report = FCore.Report();
    auto* page = kbo::Create<TkboDialogPage>(report);
    page->SetParent(report);
    page->CreateUniqueName();
    // A dialog page is placed in screen coordinates, 10 pixels in from the scroll box's corner: a
    // box at (200, 150) on the screen gives left 210 and top 160.
    const QPoint corner = FViews.Form().ScrollBox->mapToGlobal(QPoint(0, 0)) + QPoint(10, 10);
    page->SetLeft(corner.x());
    page->SetTop(corner.y());
    page->SetWidth(300);
    page->SetHeight(200);
    if (const TkboDesigner* options = kboDesignerOptions()) page->Font()->Assign(options->DefaultFont());
    FViews.Designer().TkboCustomDesigner::SetPage(page);
    FViews.Designer().ReloadPages(report->PagesCount() - 1);
  });
  FCore.Modify();
}

void TkboPageCommands::DeletePageCmdExecute() {
  TkboPage* page = FCore.Page();
  if (!kboIsOperationAllowed(drDontDeletePage) || !page || kbo::As<TkboDataPage>(page)) return;
  FViews.RunLocked([this, page] {
    // The page is taken out of the designer before it is freed, so the current page does not point
    // to a deleted object during the steps below.
    FViews.Designer().TkboCustomDesigner::SetPage(nullptr);
    // The subreport is reached through the page, so it has to be freed while the page still
    // exists.
    if (TkboSubreport* subreport = page->SubReport()) TObject::Free(subreport);
    TObject::Free(page);
    FViews.Designer().ReloadPages(-2);
  });
  FCore.Modify();
}

void TkboPageCommands::PageSettingsCmdExecute() {
  TkboPage* page = FCore.Page();
  // SubReport() is asked only after the cast has succeeded. A page that belongs to a subreport
  // gets no options dialog.
  if (!kboIsOperationAllowed(drDontChangePageOptions) || !kbo::As<TkboReportPage>(page) || page->SubReport())
    return;
  // A dialog that returns false leaves at once: no change is recorded and the page's dimensions
  // are not brought up to date.
  if (!kboOpenDialog(TkboDesignerDialog::ddPageOptions, FViews.Designer(), page)) return;
  FCore.Modify();
  FViews.Commands().Display().UpdatePageDimensions();
}
