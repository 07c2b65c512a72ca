// The export driver: it decides which pages and objects an export filter
// sees and in what order. The filter only writes objects; each page is built
// again, placed at its margins and handed over as a background picture, then
// its bands with their direct children.
#include <QCoreApplication>
#include <new>
#include <vector>

#include "model/bases/kboCustomExportFilter.h"
#include "model/bases/kboCustomPreview.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboUtils.h"
#include "pages/prepared/kboPreviewPages.h"
#include "pages/printer/kboPrintDialog.h"
#include "platform/graphics/kboPicture.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"

// What one export holds: which page indexes the range selects (empty: all)
// and the bitmap on whose canvas auto-width memos take their width.
struct TkboPreviewPages::TExportJob {
  std::vector<bool> Selected;
  TBitmap Bitmap;
};

bool TkboPreviewPages::Export(TkboCustomExportFilter* filter) {
  SetCopyNo(0);
  if (!filter) return false;
  TkboReport* report = Report();
  filter->SetCreationTime(Now());
  filter->SetReport(report);
  if (filter->OnBeforeExport) filter->OnBeforeExport(filter);
  if (filter->ShowDialog() && filter->ShowModal() != mrOk) return false;
  if (filter->ExportCurrentPage())
    filter->SetPageNumbers(report->Preview() ? QString::number(CurPreviewPage()) : QStringLiteral("1"));

  // A range that does not convert, or names too many pages, raises out of
  // the export before it starts; one that names no page of the report
  // exports nothing, rather than all, and says so, as printing does.
  if (!kboRangeNamesAPage(filter->PageNumbers(), Count())) {
    kboErrorMsg(kboPageRangeFault(filter->PageNumbers(), Count(), true));
    return false;
  }
  report->SetTerminated(false);
  TExportJob job;
  // Export goes through the pages in their order, each once: what counts is
  // whether the range names a page.
  std::vector<int> numbers;
  kboParsePageNumbers(filter->PageNumbers(), numbers, Count());
  if (!numbers.empty()) {
    job.Selected.assign(size_t(Count()), false);
    for (const int number : numbers)
      if (number >= 1 && number <= Count()) job.Selected[size_t(number - 1)] = true;
  }
  const auto fail = [report](const QString& message) {
    report->Errors().SetText(message);
    kboReportErrors(report);
    return false;
  };
  try {
    DoExport(filter, job);
  } catch (const EExportTerminated&) {
    // The user's stop: what was written stands.
  } catch (const Exception& e) {
    return fail(e.Message());
  } catch (const std::bad_alloc&) {
    return fail(kboCurrentExceptionText());
  }
  return true;
}

void TkboPreviewPages::DoExport(TkboCustomExportFilter* filter, TExportJob& job) {
  TkboReport* report = Report();
  if (filter->OnBeginExport) filter->OnBeginExport(filter);
  if (!filter->Start()) return;
  // Finish answers every Start that said yes, however the pages end.
  const kbo::ScopeGuard finish([&] {
    if (TkboCustomPreview* preview = report->Preview()) {
      preview->HideProgress();
      preview->repaint();
    }
    if (filter->ShowProgress()) report->ProgressStop(ptExporting);
    filter->Finish();
  });
  if (TkboCustomPreview* preview = report->Preview()) {
    preview->Lock();
    preview->repaint();
  }
  if (filter->ShowProgress()) report->ProgressStart(ptExporting);
  for (int i = 0; i < Count(); ++i) {
    ExportPage(filter, job, i);
    if (!report->EngineOptions()->Unattended()) QCoreApplication::processEvents();
  }
}

void TkboPreviewPages::ExportPage(TkboCustomExportFilter* filter, TExportJob& job, int index) {
  if (index >= Count()) return;
  if (!job.Selected.empty() && (size_t(index) >= job.Selected.size() || !job.Selected[size_t(index)])) return;
  // The handle keeps the page, and with it every object the filter is
  // handed, alive while the page is exported, whatever the cache does.
  const TkboPageHandle page = GetPage(index);
  if (!page) return;
  TkboReport* report = Report();
  if (filter->ShowProgress()) report->Progress(ptExporting, index + 1);
  filter->StartPage(page.get(), index);
  {
    // FinishPage answers every StartPage, and the page goes back to its
    // place: it may stay cached and be drawn by the preview.
    const kbo::ScopeGuard finishPage([&] {
      const kbo::ScopeGuard back([&] {
        page->SetLeft(0);
        page->SetTop(0);
      });
      filter->FinishPage(page.get(), index);
    });
    ExportPageObjects(filter, job, page.get(), index);
  }
  // Without a preview nothing asks for the page again: memory stays bounded
  // by one page however long the report.
  if (!report->Preview()) ClearCache();
}

void TkboPreviewPages::ExportPageObjects(TkboCustomExportFilter* filter, TExportJob& job,
                                         TkboReportPage* page, int index) {
  const bool rightMargin = page->MirrorMargins && index % 2 == 1;
  page->SetLeft((rightMargin ? page->RightMargin : page->LeftMargin) * kb01cm);
  page->SetTop(page->TopMargin * kb01cm);

  {
    const kbo::Owned<TkboPictureView> background(kbo::Create<TkboPictureView>(nullptr));
    background->SetName(QStringLiteral("_pagebackground"));
    background->SetColor(page->Color());
    background->Frame()->Assign(page->Frame());
    background->SetPicture(page->BackPicture());
    background->SetStretched(true);
    background->SetKeepAspectRatio(false);
    background->SetBounds(page->Left(), page->Top(),
                          page->Width() - (page->LeftMargin + page->RightMargin) * kb01cm,
                          page->Height() - (page->TopMargin + page->BottomMargin) * kb01cm);
    ExportOneObject(filter, job, background.get());
  }

  const bool once = filter->HeaderFooterOnce();
  // A copy: a filter that changes the page must not move the walk.
  const std::vector<TkboComponent*> children(page->Objects().begin(), page->Objects().end());
  for (TkboComponent* child : children) {
    if (once && kbo::As<TkboPageHeader>(child) && index != 0) continue;
    if (once && kbo::As<TkboPageFooter>(child) && index != Count() - 1) continue;
    ExportOneObject(filter, job, child);
    if (!kbo::As<TkboBand>(child)) continue;
    const std::vector<TkboComponent*> bandChildren(child->Objects().begin(), child->Objects().end());
    for (TkboComponent* obj : bandChildren) ExportOneObject(filter, job, obj);
  }
}

void TkboPreviewPages::ExportOneObject(TkboCustomExportFilter* filter, TExportJob& job, TkboComponent* obj) {
  if (filter->DataOnly() && !kbo::As<TkboDataBand>(obj->Parent())) return;
  if (auto* view = kbo::As<TkboView>(obj); view && !view->Visibility().Contains(vsExport)) return;
  if (auto* memo = kbo::As<TkboCustomMemoView>(obj)) {
    memo->SetTotalPages(Count());
    memo->SetCopyNo(1);
    memo->ReplaceTotals();
    // Drawing once gives an auto-width memo the width of its text.
    if (memo->AutoWidth()) memo->Draw(job.Bitmap.Canvas(), 1, 1, 0, 0);
  }
  filter->ExportObject(obj);
  if (Report()->CancelRequested()) throw EExportTerminated();
}
