// The text search of the preview looking for a word that no page holds, on
// pages of 40 memos (3,200 words a page), beside drawing the same pages once
// on a raster image at zoom 1. The search keeps one page's picture at a time:
// the peak memory after searching 100 and then 1,000 pages stays the same.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QImage>
#include <memory>
#include <vector>

#include "bench/bench_preview.h"
#include "model/objects/kboMemoView.h"
#include "platform/ui/kboDialogs.h"
#include "preview/control/kboPreviewSearch.h"
#include "preview/control/kboPreviewWorkspace.h"
#include "tests/model/test_doubles.h"

namespace {

constexpr int kMemos = 40;

// Every page shows the same memos, so that the pages' own objects cost no
// memory per page.
class MemoPages : public TTestPreviewPages {
 public:
  explicit MemoPages(TkboReport* report) : TTestPreviewPages(report) {
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    for (int i = 0; i < kMemos; ++i) {
      FMemos.push_back(kbo::MakeOwned<TkboMemoView>(nullptr));
      TkboMemoView* memo = FMemos.back().get();
      memo->SetFont(&font);
      memo->SetBounds(38, 40 + i * 26, 718, 24);
      QString text;
      for (int w = 0; w < 80; ++w) text += QStringLiteral("word%1 ").arg((i * 80 + w) % 997);
      memo->SetText(text);
      memo->SetWordWrap(false);
    }
  }
  void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                double offsetY) override {
    for (const auto& memo : FMemos) memo->Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  }

 private:
  std::vector<kbo::Owned<TkboMemoView>> FMemos;
};

struct Fixture {
  explicit Fixture(int pages) {
    Pages = kbo::Create<MemoPages>(nullptr);
    Pages->PageCount = pages;
    W = std::make_unique<TkboPreviewWorkspace>();
    W->SetPreviewPages(Pages);
    W->resize(1000, 800);
    W->show();
    for (int i = 0; i < pages; ++i) W->AddPage(794, 1123);
    W->CalcPageBounds(W->ClientWidth());
    W->UpdateScrollBars();
  }
  ~Fixture() {
    W.reset();
    TObject::Free(Pages);
  }
  MemoPages* Pages;
  std::unique_ptr<TkboPreviewWorkspace> W;
};

long PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void BM_SearchMissingWord(benchmark::State& state) {
  const int pages = int(state.range(0));
  Fixture f(pages);
  TestDialogService dialogs;  // answers "Text not found"
  kboSearch.Text = QStringLiteral("absent");
  for (auto _ : state) {
    f.W->ForgetSearchPage();
    f.W->FoundPage = 0;
    kboSearch.LastFound = -1;
    f.W->FindText();
    benchmark::DoNotOptimize(kboSearch.Found);
  }
  state.counters["pages"] = pages;
  state.counters["peak_MiB"] = double(PeakMiB());
}
BENCHMARK(BM_SearchMissingWord)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DrawPagesOnRaster(benchmark::State& state) {
  const int pages = int(state.range(0));
  Fixture f(pages);
  QImage image(794, 1123, QImage::Format_RGB32);
  for (auto _ : state) {
    for (int i = 0; i < pages; ++i) {
      image.fill(Qt::white);
      TCanvas canvas(&image);
      f.Pages->DrawPage(i, &canvas, 1, 1, 0, 0);
    }
    benchmark::ClobberMemory();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_DrawPagesOnRaster)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunPreviewBenchmarks(argc, argv); }
