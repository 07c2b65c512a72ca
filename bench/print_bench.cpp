// Printing prepared pages to a PDF file through the Qt program's printer
// backend: 10,000 pages against 1,000, each with a band of ten memos, for
// the pages per second and the peak heap the job adds over what the report
// held before it (the page cache is cleared after every page, so the peak
// should not grow with the page count). The pages draw a marker only: the
// job's own work (building each page, the printer and the PDF) is measured,
// not the drawing of report objects.
#include <malloc.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "app/qtprinter/kboQtPrinterBackend.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "pages/kboPagesInit.h"
#include "pages/prepared/kboPreviewPages.h"
#include "pages/printer/kboPrinter.h"

namespace {

using Clock = std::chrono::steady_clock;

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Draws the page number and follows the heap after every page.
class TMarkerPages : public TkboPreviewPages {
 public:
  using TkboPreviewPages::TkboPreviewPages;
  void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                double offsetY) override {
    canvas->TextOut(int(offsetX + 60 * scaleX), int(offsetY + 60 * scaleY), QString::number(index + 1));
    PeakHeap = std::max(PeakHeap, HeapInUse());
  }
  size_t PeakHeap = 0;
};

struct TResult {
  double Seconds;
  double PeakMB;
};

TResult PrintPages(int count, const QString& fileName) {
  const TkboPreviewPagesClass pagesClass =
      std::exchange(kboPreviewPagesClass, [](TkboReport* r) -> kbo::Owned<TkboCustomPreviewPages> {
        return kbo::Owned<TkboCustomPreviewPages>(kbo::Create<TMarkerPages>(r));
      });
  const kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
  kboPreviewPagesClass = pagesClass;
  auto* pages = kbo::As<TMarkerPages>(report->PreviewPages());
  report->EngineOptions()->SetUnattended(true);
  report->PrintOptions()->ShowDialog = false;
  report->PrintOptions()->OutputFile = fileName;

  auto* page = kbo::Create<TkboReportPage>(report.get());
  page->SetName(QStringLiteral("Page1"));
  auto* band = kbo::Create<TkboPageHeader>(page);
  band->SetName(QStringLiteral("Header1"));
  band->SetBounds(0, 0, 700, 200);
  for (int i = 0; i < 10; ++i) {
    auto* memo = kbo::Create<TkboMemoView>(band);
    memo->SetName(QStringLiteral("Memo%1").arg(i + 1));
    memo->SetBounds(10, 5 + i * 18, 300, 18);
    memo->SetText(QStringLiteral("Line %1 of the page").arg(i + 1));
  }
  pages->Initialize();
  pages->AddSourcePage(page);
  pages->BeginPass();
  for (int i = 0; i < count; ++i) {
    pages->AddPage(page);
    pages->AddObject(band);
  }
  pages->ClearCache();

  const size_t before = HeapInUse();
  pages->PeakHeap = before;
  const Clock::time_point start = Clock::now();
  pages->Print();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return {seconds, (double(pages->PeakHeap) - double(before)) / (1 << 20)};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitPages();
  kboSetPrinterBackend(std::make_unique<TkboQtPrinterBackend>());
  if (!kboPrinters().HasPhysicalPrinters) {
    std::fprintf(stderr, "No printer: the job needs one to stand for (its file is written all the same).\n");
    return 2;
  }
  QTemporaryDir dir;
  const TResult small = PrintPages(1000, dir.filePath(QStringLiteral("small.pdf")));
  const TResult large = PrintPages(10000, dir.filePath(QStringLiteral("large.pdf")));
  std::printf("pages   seconds  pages/s  peak heap added (MB)\n");
  std::printf("%5d  %8.2f  %7.0f  %8.2f\n", 1000, small.Seconds, 1000 / small.Seconds, small.PeakMB);
  std::printf("%5d  %8.2f  %7.0f  %8.2f\n", 10000, large.Seconds, 10000 / large.Seconds, large.PeakMB);
  std::printf("peak 10,000 / 1,000: %.2f\n", large.PeakMB / small.PeakMB);
  kboSetPrinterBackend(nullptr);
  kbo::DonePages();
  return 0;
}
