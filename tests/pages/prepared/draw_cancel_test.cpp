// A long draw stops within a second of processor time after it is asked to:
// a page of many views drawn on screen under a stop check (the preview's
// paint), and printed through the recording printer, cancelled by the
// report's Terminated (another thread), by the print progress window's
// Cancel (a click the event loop delivers) or by SIGINT; a printed report of
// many pages stops the same way. What was printed is dropped.
#include <atomic>

#include "model/report/kboPrintOptions.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/cancel_after.h"
#include "tests/pages/prepared/preview_pages_fixture.h"
#include "tests/report_cancels.h"
#include "tests/resource_use.h"

namespace draw_cancel {
namespace {

enum class Job { Draw, Print };
enum class Stop { Terminated, ProgressCancel, Signal };

struct CancelRow {
  const char* Name;
  Job What;
  Stop How;
  // The report's pages, and the views on each.
  int Pages;
  int ViewsPerPage;
};

void PrintTo(const CancelRow& row, std::ostream* os) { *os << row.Name; }

class DrawCancel : public PreviewPagesTest, public ::testing::WithParamInterface<CancelRow> {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office");
    backend->DPI = 300;
    Backend = backend.get();
    kboSetPrinterBackend(std::move(backend));
    PreviewPagesTest::SetUp();
  }
  void TearDown() override { kboSetPrinterBackend(nullptr); }

  // Count pages of Views memos of wrapped text each, all alike.
  void PrepareHeavyPages(int count, int views) {
    // Forty lines of text over most of the page.
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog. ").repeated(120);
    for (int i = 0; i < views; ++i) {
      auto* memo = Make<TkboMemoView>(header, QStringLiteral("Heavy%1").arg(i));
      memo->SetBounds(10 + i % 7, 5 + i % 11, 680, 640);
      memo->SetText(text);
      memo->SetWordWrap(true);
    }
    StartRun();
    for (int i = 0; i < count; ++i) AddHeaderPage();
  }

  TkboRecordingPrinterBackend* Backend = nullptr;
};

TEST_P(DrawCancel, ADrawOrPrintStopsWithinASecondOfTheCancel) {
  const CancelRow& row = GetParam();
  // The sanitized build draws some ten times slower: fewer views do.
  const int scale = TResourceUse::Sanitized() ? 8 : 1;
  PrepareHeavyPages(row.Pages, row.ViewsPerPage / scale);
  report->EngineOptions()->SetUnattended(row.How != Stop::ProgressCancel);
  report->PrintOptions()->ShowDialog = false;
  if (row.How == Stop::Signal) kbo::InstallInterruptHandlers();
  const kbo::ScopeGuard restore([] {
    kbo::RestoreInterruptHandlers();
    kbo::ClearInterrupt();
  });
  std::atomic<bool> drawStopped{false};
  std::function<void()> cancel;
  switch (row.How) {
    case Stop::Terminated:
      // The preview's paint asks its own check; a print asks the report.
      cancel = [&] {
        drawStopped = true;
        report->SetTerminated(true);
      };
      break;
    case Stop::ProgressCancel:
      cancel = kbotest::ProgressWindowCancel(report);
      break;
    case Stop::Signal:
      cancel = kbotest::InterruptSignal();
      break;
  }
  // The pages are built before: what is measured is their drawing.
  std::vector<TkboPageHandle> built;
  for (int i = 0; i < pages->Count(); ++i) built.push_back(pages->GetPage(i));
  bool printed = false;
  const kbotest::TCancelCost cost = kbotest::CancelWhileRunning(0.3, cancel, [&] {
    if (row.What == Job::Print) {
      printed = pages->Print();
      return;
    }
    QImage window(800, 600, QImage::Format_RGB32);
    TCanvas canvas(&window);
    const kbo::StopCheck check([&drawStopped] { return drawStopped.load(); });
    for (int i = 0; i < pages->Count() && !kbo::StopCheck::Stopping(); ++i)
      pages->DrawPage(i, &canvas, 1, 1, 0, 0);
  });
  ASSERT_TRUE(cost.Fired) << "the job ended before the cancel";
  RecordProperty("CpuAfterCancel", std::to_string(cost.CpuAfterCancel));
  EXPECT_LE(cost.CpuAfterCancel, TResourceUse::Sanitized() ? 2.0 : 1.0);
  if (row.What == Job::Print) {
    EXPECT_TRUE(printed);
    // A cancelled job is dropped, not sent half-printed.
    EXPECT_TRUE(Backend->Calls.contains(QStringLiteral("Abort")));
    EXPECT_TRUE(Backend->Documents.empty());
  } else {
    EXPECT_GE(pages->DrawSlice.StoppedAt, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachJob, DrawCancel,
    ::testing::Values(CancelRow{"HeavyPageDrawn", Job::Draw, Stop::Terminated, 1, 800},
                      CancelRow{"HeavyPageDrawnSignal", Job::Draw, Stop::Signal, 1, 800},
                      CancelRow{"HeavyPagePrinted", Job::Print, Stop::Terminated, 1, 4000},
                      CancelRow{"HeavyPagePrintedProgressCancel", Job::Print, Stop::ProgressCancel, 1, 4000},
                      CancelRow{"HeavyPagePrintedSignal", Job::Print, Stop::Signal, 1, 4000},
                      CancelRow{"ManyPagesPrinted", Job::Print, Stop::Terminated, 200, 20},
                      CancelRow{"ManyPagesPrintedProgressCancel", Job::Print, Stop::ProgressCancel, 200, 20}),
    [](const ::testing::TestParamInfo<CancelRow>& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace draw_cancel
