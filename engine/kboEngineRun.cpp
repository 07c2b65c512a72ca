// A run: the checks of the template, the datasets, the dialog pages, one or
// two passes over the report pages, and the end of the run on every path.
#include <QCoreApplication>

#include "engine/kboEngine.h"
#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/kernel/kboRunHold.h"
#include "model/report/kboBand.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// The report pages of a report, in page order.
QList<TkboReportPage*> ReportPages(const TkboReport& report) {
  QList<TkboReportPage*> pages;
  for (int i = 0; i < report.PagesCount(); ++i)
    if (auto* page = kbo::As<TkboReportPage>(report.Pages(i))) pages << page;
  return pages;
}

}  // namespace

bool TkboEngine::Run(bool runDialogs, bool, TkboPage* page) {
  // Events processed during a run may ask for another one.
  if (Running()) throw EkboEngineError(QStringLiteral("The report is being prepared already"));
  TkboReport* report = Report();
  // The page prepared alone may be another report's.
  TkboRunHold held(report);
  held.Add(page);
  const kbo::ScopeGuard finish([this] { FinishRun(); });
  FPageBands.Clear();
  if (!PrepareRun()) return false;
  const kbo::ScopeGuard stop([report] { report->DoNotifyEvent(report, report->OnStopReport); });
  report->DataSets()->Initialize();
  report->DoNotifyEvent(report, report->OnStartReport);
  if (runDialogs && !RunDialogs()) return false;

  auto* reportPage = kbo::As<TkboReportPage>(page);
  for (TkboReportPage* p : page ? QList<TkboReportPage*>{reportPage} : ReportPages(*report)) {
    if (!p) continue;
    FCurPage = p;
    Pages().AddSourcePage(p);
    FAggregates.CollectPage(p);
  }

  const bool doublePass = GetDoublePass();
  SetFinalPass(!doublePass);
  SetTotalPages(0);
  Pages().BeginPass();
  // A run that appends to earlier output puts the column state of the page
  // it started on back before the second pass.
  int columnNo = 0;
  double columnPos = 0;
  if (doublePass && Pages().Count() > 0) Pages().RestoreColumnState(columnNo, columnPos);

  RunPass(page);
  if (doublePass) {
    SetTotalPages(Pages().Count());
    Pages().SetCurPage(Pages().Count() - 1);
    Pages().ClearFirstPassPages();
    if (Pages().CurPage() != -1) Pages().SaveColumnState(columnNo, columnPos, true);
    FAggregates.ClearValues();
    SetFinalPass(true);
    RunPass(page);
  }
  return true;
}

bool TkboEngine::PrepareRun() {
  FLastFooterHeight = 0;
  Pages().Initialize();
  Pages().SetAddPageAction(apAdd);
  SetStartDate(Date());
  // "Time" is the time of day alone: "[Date] [Time]" names the day once.
  SetStartTime(Time());
  SetRunning(true);
  FKeeping = false;
  // The band of a block the last run left open may be gone.
  FKeepBand.reset();
  FKeptHeader = nullptr;
  SetCurVColumn(0);
  FPrint.CrossBand = nullptr;
  RestoreCrossObjects();
  FAggregates.Clear();
  FDrillPath.clear();
  FOutlined.clear();
  ForgetPrintSaves();
  // A second run starts as the first did.
  FTitleAtTop = false;
  for (TkboReportPage* page : ReportPages(*Report())) {
    FCurPage = page;
    PreparePageBands(page, false);
    PreparePageBands(page, true);
    CheckPageLayout(page);
    if (!page->IsSubReport()) CheckSubreportRings(page);
  }
  CheckDataSets();
  return Report()->Errors().Count() == 0;
}

void TkboEngine::CheckDataSets() {
  TkboReport* report = Report();
  TkboDataSet* reportDataSet = report->DataSet();
  const auto error = [report](const char* text) { report->Errors().Add(QString::fromLatin1(text)); };
  for (TkboReportPage* page : ReportPages(*report)) {
    FCurPage = page;
    if (reportDataSet && reportDataSet == page->DataSet()) {
      error("Cannot use the same dataset for Report.DataSet and Page.DataSet");
      return;
    }
    for (TkboBand* band : page->MasterBands()) {
      TkboDataSet* dataSet = static_cast<TkboDataBand*>(band)->DataSet();
      if (dataSet && dataSet == reportDataSet) {
        error("Cannot use the same dataset for Report.DataSet and Band.DataSet");
        break;
      }
      if (dataSet && dataSet == page->DataSet()) {
        error("Cannot use the same dataset for Page.DataSet and Band.DataSet");
        break;
      }
    }
  }
}

void TkboEngine::FinishRun() {
  const kbo::ScopeGuard stopped([this] {
    SetRunning(false);
    FCurPage = nullptr;
    FPrint.CurBand.reset();
    FPrint.CrossBand = nullptr;
    RestoreCrossObjects();
    // What an error left saved may be gone.
    ForgetPrintSaves();
  });
  Report()->DataSets()->Finalize();
  Pages().Finish();
}

void TkboEngine::RunPass(TkboPage* page) {
  FFirstReportPage = true;
  TkboRunHold held;
  TkboDataSet* dataSet = held.Keep(Report()->DataSet());
  if (!dataSet) {
    RunPages(page);
    return;
  }
  dataSet->First();
  while (!dataSet->Eof()) {
    ProcessMessages();
    if (Report()->Terminated()) break;
    RunPages(page);
    dataSet->Next();
  }
}

void TkboEngine::RunPages(TkboPage* page) {
  if (page) {
    FCurPage = kbo::As<TkboReportPage>(page);
    if (FCurPage) RunPage(FCurPage);
    FFirstReportPage = false;
    return;
  }
  for (TkboReportPage* p : ReportPages(*Report())) {
    if (p->IsSubReport() || !p->Visible()) continue;
    FCurPage = p;
    RunPage(p);
    if (Report()->Terminated()) break;
    FFirstReportPage = false;
  }
}

void TkboEngine::RunPage(TkboReportPage* page, bool asSubreport) {
  // A subreport's page may lie outside the report.
  TkboRunHold held;
  held.Add(page);
  if (asSubreport || page->IsSubReport()) {
    ShowDataBands(page);
    return;
  }
  TkboReport* report = Report();
  FRunStart = true;
  report->DoNotifyEvent(page, page->OnBeforePrint);
  if (TkboDataSet* dataSet = held.Keep(page->DataSet())) {
    dataSet->First();
    while (!dataSet->Eof() && !report->Terminated()) {
      RunPageOnce(page);
      ProcessMessages();
      dataSet->Next();
    }
  } else {
    for (int i = 0; i < page->PageCount() && !report->Terminated(); ++i) {
      RunPageOnce(page);
      ProcessMessages();
    }
  }
  report->DoNotifyEvent(page, page->OnAfterPrint);
}

void TkboEngine::RunPageOnce(TkboReportPage* page) {
  TkboReport* report = Report();
  if (!HasData(page, page->PrintIfEmpty && report->EngineOptions()->PrintIfEmpty())) return;
  const kbo::ScopeGuard ended([this] { FInPage = false; });
  StartPage();
  ShowPageObjects();
  if (report->OnManualBuild)
    report->OnManualBuild(page);
  else if (!page->OnManualBuild.trimmed().isEmpty())
    report->DoNotifyEvent(page, page->OnManualBuild);
  else
    ShowDataBands(page);
  FPageFinished = true;
  if (page->EndlessHeight || page->EndlessWidth) UpdateEndlessPageSize();
  EndPage();
  FPageFinished = false;
}

void TkboEngine::UpdateEndlessPageSize() {
  TkboReportPage* page = FCurPage;
  const double width = page->EndlessWidth ? PageWidth() + (page->LeftMargin + page->RightMargin) * kb01cm
                                          : page->PaperWidth() * kb01cm;
  if (page->EndlessHeight) SetPageHeight(FooterHeight() + CurY());
  const double height = page->EndlessHeight
                            ? GetPageHeight() + (page->TopMargin + page->BottomMargin) * kb01cm
                            : page->PaperHeight() * kb01cm;
  Pages().UpdatePageDimensions(page, width, height);
}

void TkboEngine::ShowPageObjects() {
  QList<TkboComponent*> objects;
  for (TkboComponent* obj : FCurPage->Objects())
    if (!kbo::As<TkboBand>(obj)) objects << obj;
  kbo::Owned<TkboNullBand> band(kbo::Create<TkboNullBand>(nullptr));
  band->SetWidth(PageWidth());
  band->SetHeight(GetPageHeight());
  // The band gives the objects back however the output ends, before it goes.
  band->Borrow(objects);
  const kbo::ScopeGuard giveBack([&band] { band->Borrow({}); });
  band->AlignChildren();
  // The band takes no room, and is not the current band after it: a break
  // in the page's first band reads the band printed before.
  const double savedY = CurY();
  const kbo::Weak<TkboBand> current = FPrint.CurBand;
  const kbo::ScopeGuard restore([this, savedY, current] {
    SetCurY(savedY);
    FPrint.CurBand = current;
  });
  ShowBand(band.get());
}

void TkboEngine::ProcessMessages() {
  // A record costs microseconds; the event loop is asked often enough for
  // Cancel and repaints, not for every record.
  constexpr qint64 IntervalMs = 10;
  if (Report()->EngineOptions()->Unattended()) return;
  if (FSinceMessages.isValid() && FSinceMessages.elapsed() < IntervalMs) return;
  QCoreApplication::processEvents();
  FSinceMessages.start();
}
