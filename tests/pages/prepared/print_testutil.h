// Prepared pages for the printing tests: template pages of a paper, and the
// store filled with a prepared page for each, as a run of the engine leaves it.
#pragma once

#include <vector>

#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"

namespace kbotest {

// An empty template page of the report on that paper.
inline TkboReportPage* MakeTemplatePage(TkboReport* report, int paper,
                                        TPrinterOrientation orientation = poPortrait) {
  static int made = 0;
  auto* page = kbo::Create<TkboReportPage>(report);
  page->SetName(QStringLiteral("PrintedPage%1").arg(++made));
  page->SetOrientation(orientation);
  page->SetPaperSize(paper);
  return page;
}

// Prepared pages, each a copy of its template (a template may stand more than once).
inline void PreparePages(TkboPreviewPages& pages, const std::vector<TkboReportPage*>& templates) {
  pages.Clear();
  pages.Initialize();
  for (TkboReportPage* page : templates) pages.AddSourcePage(page);
  pages.BeginPass();
  for (TkboReportPage* page : templates) pages.AddPage(page);
}

}  // namespace kbotest
