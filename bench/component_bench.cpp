// A report tree of 100,000 objects: built with unique names, searched by
// name and freed.
#include <benchmark/benchmark.h>

#include "model/kboBand.h"
#include "model/kboMemoView.h"
#include "model/kboPage.h"
#include "model/kboReport.h"
#include "platform/kboClassBuilder.h"

namespace {
class TBenchMemo : public TkboCustomMemoView {
  KBO_CLASS(TBenchMemo, TkboCustomMemoView)
 public:
  using TkboCustomMemoView::TkboCustomMemoView;
  void Draw(TCanvas*, double, double, double, double) override {}
};
class TBenchBand : public TkboBand {
  KBO_CLASS(TBenchBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  void Draw(TCanvas*, double, double, double, double) override {}
};
}  // namespace
KBO_CLASS_INFO(TBenchMemo, c) {}
KBO_CLASS_INFO(TBenchBand, c) {}

namespace {
constexpr int kPages = 100, kBands = 10, kMemos = 99;  // 100 + 1,000 + 99,000 objects

TkboReport* BuildTree() {
  auto* report = kbo::Create<TkboReport>(nullptr);
  int n = 0;
  for (int p = 0; p < kPages; ++p) {
    auto* page = kbo::Create<TkboPage>(report);
    page->SetName(QStringLiteral("Page%1").arg(++n));
    for (int b = 0; b < kBands; ++b) {
      auto* band = kbo::Create<TBenchBand>(page);
      band->SetName(QStringLiteral("Band%1").arg(++n));
      for (int m = 0; m < kMemos; ++m)
        kbo::Create<TBenchMemo>(band)->SetName(QStringLiteral("Memo%1").arg(++n));
    }
  }
  return report;
}

void BuildSearchFree(benchmark::State& state) {
  for (auto _ : state) {
    TkboReport* report = BuildTree();
    int found = 0;
    for (int i = 1; i <= 100000; i += 7)
      found += report->FindObject(QStringLiteral("memo%1").arg(i)) != nullptr;
    benchmark::DoNotOptimize(found);
    TObject::Free(report);
  }
  state.SetItemsProcessed(state.iterations() * kPages * (1 + kBands * (1 + kMemos)));
}
BENCHMARK(BuildSearchFree)->Unit(benchmark::kMillisecond);
}  // namespace
