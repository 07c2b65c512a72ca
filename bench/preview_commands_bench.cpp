// The preview's commands on prepared reports of 10,000 pages (a band of 38
// memos and a picture on each): opening a file through the control against
// the store's own load, for a file as a run writes it and for one with every
// 100th page stored whole, as edited pages are (opened over the first); and
// the page settings of the dialog applied to all pages of the second.
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_prepared.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/ui/kboDialogs.h"
#include "preview/control/kboPreview.h"
#include "preview/dialogs/kboPreviewPageSettings.h"
#include "preview/kboPreviewInit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPages = 10000;
constexpr int kRuns = 5;

double Seconds(const std::function<void()>& run) {
  const Clock::time_point start = Clock::now();
  run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Writes the prepared report into FileName; with WholePages every 100th
// page is stored whole, as an edited page is.
void WriteFile(const QString& fileName, bool wholePages) {
  const kbo::Owned<TkboReport> report = NewBenchReport();
  const TBenchTemplate t = BuildBenchTemplate(report.get());
  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  StartBenchRun(pages, t);
  for (int p = 0; p < kPages; ++p) WriteBenchPage(pages, t, p);
  pages->Finish();
  for (int p = 0; wholePages && p < kPages; p += 100) {
    const TkboPageHandle page = pages->GetPage(p);
    pages->ModifyPage(p, page.get());
  }
  pages->SaveToFile(fileName);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitPreview();
  kboSetPrinterBackend(std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office"));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("pages.kbv"));
  const QString edited = dir.filePath(QStringLiteral("edited.kbv"));
  WriteFile(file, false);
  WriteFile(edited, true);
  {
    std::vector<double> store, command, storeEdited, commandEdited, apply;
    for (int i = 0; i < kRuns; ++i) {
      const kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
      store.push_back(Seconds([&] { report->PreviewPages()->LoadFromFile(file, true); }));
      const kbo::Owned<TkboReport> other(kbo::Create<TkboReport>(nullptr));
      storeEdited.push_back(Seconds([&] { other->PreviewPages()->LoadFromFile(edited, true); }));
    }
    TestDialogService dialogs;
    dialogs.OnShowModal = [](QDialog& dialog) {
      auto& form = dynamic_cast<TkboPageSettingsForm&>(dialog);
      // Shown, the dialog fills its fields from the page; typing a size
      // makes it a custom one.
      form.show();
      form.WidthE->setText(QStringLiteral("10"));
      form.HeightE->setText(QStringLiteral("15"));
      form.ApplyToAllRB->setChecked(true);
      form.done(QDialog::Accepted);
      return form.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    for (int i = 0; i < kRuns; ++i) {
      const kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
      TkboPreview preview;
      preview.ScrollBarWidth = [] { return 15; };
      preview.TickCount = [] { return 0u; };
      preview.resize(1000, 700);
      report->SetPreview(&preview);
      command.push_back(Seconds([&] { preview.LoadFromFile(file); }));
      commandEdited.push_back(Seconds([&] { preview.LoadFromFile(edited); }));
      apply.push_back(Seconds([&] { preview.PageSetupDlg(); }));
      if (report->PreviewPages()->GetPage(kPages - 1)->PaperWidth() != 100) std::printf("not applied\n");
      report->SetPreview(nullptr);
    }
    const auto print = [](const char* what, double s, double c) {
      std::printf("open %d pages%s: store %.1f ms, command %.1f ms (%.3fx)\n", kPages, what, s * 1e3, c * 1e3,
                  c / s);
    };
    print("", Median(store), Median(command));
    print(", every 100th stored whole", Median(storeEdited), Median(commandEdited));
    std::printf("apply the page settings to all %d pages: %.1f ms\n", kPages, Median(apply) * 1e3);
  }
  kboSetPrinterBackend(nullptr);
  kbo::DonePreview();
  return 0;
}
