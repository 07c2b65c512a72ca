// The preview workspace on 100,000 prepared pages of a store that draws
// nothing: the row layout with the scroll ranges, the page at a position
// (without and with X), and a full repaint of a 1920 x 1080 view at zoom 0.25.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "bench/bench_preview.h"
#include "preview/control/kboPreviewWorkspace.h"
#include "tests/model/test_doubles.h"

namespace {

constexpr int kPages = 100000;

// Empty pages: the cost measured is the workspace's own.
class EmptyPages : public TTestPreviewPages {
 public:
  using TTestPreviewPages::TTestPreviewPages;
  void DrawPage(int, TCanvas*, double, double, double, double) override {}
};

struct Fixture {
  explicit Fixture(double zoom) {
    Pages = kbo::Create<EmptyPages>(nullptr);
    Pages->PageCount = kPages;
    W = std::make_unique<TkboPreviewWorkspace>();
    W->SetPreviewPages(Pages);
    W->Zoom = zoom;
    W->PageNo = 1;
    W->resize(1920, 1080);
    W->show();
    for (int i = 0; i < kPages; ++i) W->AddPage(i % 7 == 0 ? 1123 : 794, i % 7 == 0 ? 794 : 1123);
    W->CalcPageBounds(W->ClientWidth() - 26);
    W->UpdateScrollBars();
  }
  ~Fixture() {
    W.reset();
    TObject::Free(Pages);
  }
  EmptyPages* Pages;
  std::unique_ptr<TkboPreviewWorkspace> W;
};

void BM_CalcBoundsAndScrollBars(benchmark::State& state) {
  Fixture f(1.0);
  for (auto _ : state) {
    f.W->CalcPageBounds(f.W->ClientWidth() - 26);
    f.W->UpdateScrollBars();
    benchmark::DoNotOptimize(f.W->VertRange());
  }
  state.counters["pages"] = kPages;
}
BENCHMARK(BM_CalcBoundsAndScrollBars)->Unit(benchmark::kMillisecond);

void BM_MillionFindPage(benchmark::State& state) {
  Fixture f(1.0);
  const TkboPageList& list = f.W->PageList();
  const int64_t height = list.GetMaxBounds().y();
  const bool withX = state.range(0) != 0;
  for (auto _ : state) {
    uint32_t seed = 12345;
    int sum = 0;
    for (int i = 0; i < 1000000; ++i) {
      seed = seed * 1103515245u + 12345u;
      sum += list.FindPage(int(seed % uint32_t(height)), withX ? int(seed % 1900) + 1 : 0);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MillionFindPage)->Arg(0)->Arg(1)->ArgName("withX")->Unit(benchmark::kMillisecond);

void BM_FullRepaintZoomQuarter(benchmark::State& state) {
  Fixture f(0.25);
  f.W->SetVertPosition(f.W->VertRange() / 2);
  QImage image(f.W->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    f.W->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());  // the view, not its scroll bars
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullRepaintZoomQuarter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunPreviewBenchmarks(argc, argv); }
