// A prepared page of 500 memos: drawn whole at zoom 1, drawn at zoom 4 into
// a 100 x 100 device-pixel window on it (the clip test keeps the views
// outside it from drawing), and one hit test of a mouse move over the cached
// page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/kboPagesInit.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboCanvas.h"

namespace {

constexpr int kColumns = 20, kRows = 25;
constexpr double kCellWidth = 36, kCellHeight = 40;

struct Fixture {
  Fixture() {
    Report = kbo::Create<TkboReport>(nullptr);
    auto* page = kbo::Create<TkboReportPage>(Report);
    page->SetName(QStringLiteral("Page1"));
    auto* band = kbo::Create<TkboPageHeader>(page);
    band->SetName(QStringLiteral("Header1"));
    band->SetBounds(0, 0, 718, kRows * kCellHeight);
    for (int i = 0; i < kColumns * kRows; ++i) {
      auto* memo = kbo::Create<TkboMemoView>(band);
      memo->SetName(QStringLiteral("Memo%1").arg(i + 1));
      memo->SetBounds((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight, kCellWidth - 2,
                      kCellHeight - 2);
      memo->SetText(QStringLiteral("Cell %1").arg(i + 1));
      memo->SetColor(i % 2 ? clYellow : clAqua);
    }
    page->AlignChildren();
    Pages = kbo::As<TkboPreviewPages>(Report->PreviewPages());
    Pages->Clear();
    Pages->Initialize();
    Pages->AddSourcePage(page);
    Pages->BeginPass();
    Pages->AddPage(page);
    Pages->AddObject(band);
    Pages->Finish();
    Pages->GetPage(0);  // built once, then cached
  }
  ~Fixture() { TObject::Free(Report); }
  TkboReport* Report;
  TkboPreviewPages* Pages;
};

void BM_DrawWholePageZoom1(benchmark::State& state) {
  Fixture f;
  QImage image(800, 1130, QImage::Format_RGB32);
  TCanvas canvas(&image);
  for (auto _ : state) {
    f.Pages->DrawPage(0, &canvas, 1, 1, 0, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawWholePageZoom1)->Unit(benchmark::kMicrosecond);

void BM_DrawClipZoom4(benchmark::State& state) {
  Fixture f;
  QImage image(100, 100, QImage::Format_RGB32);
  TCanvas canvas(&image);
  canvas.SetClipRect(TRect(0, 0, 100, 100));
  for (auto _ : state) {
    // The window lies in the middle of the zoomed page.
    f.Pages->DrawPage(0, &canvas, 4, 4, -1400, -2000);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawClipZoom4)->Unit(benchmark::kMicrosecond);

void BM_ObjectOverMove(benchmark::State& state) {
  Fixture f;
  // Two memos in turn, so that every move leaves one view and enters another.
  const int y = int(5 * kCellHeight) + 60;
  const int xs[] = {int(3 * kCellWidth) + 30, int(4 * kCellWidth) + 30};
  int n = 0;
  for (auto _ : state) {
    TCursor cursor = crDefault;
    f.Pages->ObjectOver(0, xs[n++ & 1], y, Qt::NoButton, Qt::NoModifier, 1, 0, 0, cursor, meMouseMove);
    benchmark::DoNotOptimize(cursor);
  }
}
BENCHMARK(BM_ObjectOverMove)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitPages();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kbo::DonePages();
  return 0;
}
