// A new report: the data page, "Page1" with a title, a master band and a
// page footer with the page number, and the defaults of the options
// component or of the page.
#include <QComboBox>

#include "designer/seams/kboDialogOpeners.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboObjectsToolbar.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboStringList.h"
#include "ui_kboDesignerForm.h"

namespace {

template <class T>
T* CreateNamed(TkboComponent* owner, const QString& name) {
  T* component = kbo::Create<T>(owner);
  component->SetName(name);
  return component;
}

template <class T>
T* CreateBand(TkboPage* page, const QString& name, double top, double height) {
  T* band = CreateNamed<T>(page, name);
  band->SetTop(top);
  band->SetHeight(height);
  return band;
}

}  // namespace

void TkboDesignerForm::NewReport() {
  if (!CanReplaceReport(drDontCreateReport) || !CheckModified(true)) return;
  const double h = kboDefaultBandHeight(FCore->Units());
  TkboWorkspaceModel& model = FWorkspace->Model();
  const double ch = model.BandCaptionHeight();
  model.SetInsertion(nullptr, 0, 0, 0);
  RunLocked([&] {
    TkboReport* report = Report();
    report->Clear();
    report->SetFileName(QString());
    CreateNamed<TkboDataPage>(report, QStringLiteral("Data"));
    auto* page = CreateNamed<TkboReportPage>(report, QStringLiteral("Page1"));
    SetReportDefaults();
    CreateBand<TkboReportTitle>(page, QStringLiteral("ReportTitle1"), ch, h);
    CreateBand<TkboMasterData>(page, QStringLiteral("MasterData1"), 2 * ch + 2 * h, h);
    auto* footer = CreateBand<TkboPageFooter>(page, QStringLiteral("PageFooter1"), 3 * ch + 4 * h, h);
    // The page number 2 cm wide, ending at the right margin.
    auto* memo = CreateNamed<TkboMemoView>(footer, QStringLiteral("Memo1"));
    const double left = (page->PaperWidth() - page->LeftMargin - page->RightMargin - 20) * kboMillimetre;
    memo->SetBounds(left, 0, 20 * kboMillimetre, 5 * kboMillimetre);
    memo->SetHAlign(haRight);
    memo->SetText(QStringLiteral("[Page#]"));
    ReloadPages(-2);
  });
  // The last report's breakpoints would stop the new script on other lines.
  if (FCodeWindow) FCodeWindow->ClearLineMarks();
  UpdateCaption();
  // The undo history stays: undo brings the previous report back.
  SetModified(false);
}

void TkboDesignerForm::SetReportDefaults() {
  const TkboDesigner* options = kboDesignerOptions();
  const QString language = options ? options->DefaultScriptLanguage : QStringLiteral("PascalScript");
  TkboReport* report = Report();
  report->SetScriptLanguage(language);
  TStringList script;
  if (const auto& emptyScript = kboToolFactories().EmptyScript) emptyScript(script, language);
  if (FCodeWindow) {
    FCodeWindow->SetLines(script);
    FCodeWindow->SetSyntax(language);
  }
  FUi->LangCB->setCurrentIndex(FUi->LangCB->findText(language));
  report->SetScriptText(&script);
  // Page 1: the first report page, after the data page.
  auto* page = report->PagesCount() > 1 ? kbo::As<TkboReportPage>(report->Pages(1)) : nullptr;
  if (!page) return;
  if (!options) {
    page->SetDefaults();
    return;
  }
  page->LeftMargin = options->DefaultLeftMargin;
  page->BottomMargin = options->DefaultBottomMargin;
  page->RightMargin = options->DefaultRightMargin;
  page->TopMargin = options->DefaultTopMargin;
  page->SetPaperSize(options->DefaultPaperSize);
  page->SetOrientation(options->DefaultOrientation);
}
