// A template of 10,000 objects written as XML and read back into a new report.
#include <benchmark/benchmark.h>

#include "bench_objects.h"
#include "model/kboModelInit.h"
#include "platform/io/kboStreams.h"

namespace {
constexpr int kPages = 10, kBands = 10, kMemos = 99;  // 10 + 100 + 9,900 objects

void RegisterBenchClasses() {
  for (const kbo::ClassInfo* c : {&TBenchMemo::StaticClassInfo(), &TBenchBand::StaticClassInfo(),
                                  &TkboPage::StaticClassInfo(), &TkboReport::StaticClassInfo()})
    kbo::RegisterClass(*c);
}

void SaveTemplate(benchmark::State& state) {
  TkboReport* report = BuildBenchReport(kPages, kBands, kMemos);
  int64_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream stream;
    report->SaveToStream(stream);
    bytes = stream.Size();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  TObject::Free(report);
}
BENCHMARK(SaveTemplate)->Unit(benchmark::kMillisecond);

void LoadTemplate(benchmark::State& state) {
  RegisterBenchClasses();
  TkboReport* source = BuildBenchReport(kPages, kBands, kMemos);
  TMemoryStream stream;
  source->SaveToStream(stream);
  TObject::Free(source);
  for (auto _ : state) {
    auto* report = kbo::Create<TkboReport>(nullptr);
    stream.SetPosition(0);
    report->LoadFromStream(stream);
    benchmark::DoNotOptimize(report->AllObjects().size());
    TObject::Free(report);
  }
  state.SetBytesProcessed(state.iterations() * stream.Size());
}
BENCHMARK(LoadTemplate)->Unit(benchmark::kMillisecond);
}  // namespace
