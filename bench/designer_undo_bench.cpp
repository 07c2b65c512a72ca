// One undo snapshot and one restore of templates of about 1,000 and 10,000
// objects: the time of each and the bytes a snapshot keeps.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_objects.h"
#include "designer/kboDesignerInit.h"
#include "designer/undo/kboSnapshot.h"
#include "designer/undo/kboUndoBuffer.h"

namespace {

// One page of Bands bands of 99 memos: 1 + Bands * 100 objects.
kbo::Owned<TkboReport> Built(int bands) { return kbo::Owned<TkboReport>(BuildBenchReport(1, bands, 99)); }

void Snapshot(benchmark::State& state) {
  const kbo::Owned<TkboReport> report = Built(int(state.range(0)));
  int64_t bytes = 0;
  for (auto _ : state) bytes = kboTakeSnapshot(report.get()).size();
  state.counters["objects"] = double(report->AllObjects().size());
  state.counters["snapshot_bytes"] = double(bytes);
}
BENCHMARK(Snapshot)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The undo command: the state shown goes to redo, the entry before it is
// loaded.
void Restore(benchmark::State& state) {
  const kbo::Owned<TkboReport> report = Built(int(state.range(0)));
  TkboUndoBuffer buffer;
  for (auto _ : state) {
    state.PauseTiming();
    buffer.ClearUndo();
    buffer.AddUndo(report.get());
    buffer.AddUndo(report.get());
    state.ResumeTiming();
    buffer.GetUndo(report.get());
  }
  state.counters["objects"] = double(report->AllObjects().size());
}
BENCHMARK(Restore)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitDesigner();
  for (const kbo::ClassInfo* c :
       {&TBenchMemo::StaticClassInfo(), &TBenchBand::StaticClassInfo(), &TkboPage::StaticClassInfo()})
    kbo::RegisterClass(*c);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kbo::DoneDesigner();
  return 0;
}
