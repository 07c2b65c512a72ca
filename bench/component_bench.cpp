// A report tree of 100,000 objects: built with unique names, searched by
// name and freed.
#include <benchmark/benchmark.h>

#include "bench_objects.h"

namespace {
constexpr int kPages = 100, kBands = 10, kMemos = 99;  // 100 + 1,000 + 99,000 objects

void BuildSearchFree(benchmark::State& state) {
  for (auto _ : state) {
    TkboReport* report = BuildBenchReport(kPages, kBands, kMemos);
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
