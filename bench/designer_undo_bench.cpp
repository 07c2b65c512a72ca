// One undo snapshot and one restore of templates of about 1,000 and 10,000
// objects: the time of each and the bytes a snapshot keeps. --count=snapshot
// or --count=restore counts the instructions of one call on the larger
// template (./bench.sh --count designer_undo snapshot).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>

#include "bench_count.h"
#include "bench_objects.h"
#include "designer/kboDesignerInit.h"
#include "designer/undo/kboSnapshot.h"
#include "designer/undo/kboUndoBuffer.h"

namespace {

// One page of Bands bands of 99 memos: 1 + Bands * 100 objects.
kbo::Owned<TkboReport> Built(int bands) { return kbo::Owned<TkboReport>(BuildBenchReport(1, bands, 99)); }

// The undo history of one template: the state shown and the entry before
// it, ready for the undo command.
void PrepareUndo(TkboUndoBuffer& buffer, TkboReport* report) {
  buffer.ClearUndo();
  buffer.AddUndo(report);
  buffer.AddUndo(report);
}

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
    PrepareUndo(buffer, report.get());
    state.ResumeTiming();
    buffer.GetUndo(report.get());
  }
  state.counters["objects"] = double(report->AllObjects().size());
}
BENCHMARK(Restore)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// One call of the case on the 10,001-object template under the count; the
// restore takes a history prepared beforehand for each of its two runs.
int Count(const std::string& name) {
  const kbo::Owned<TkboReport> report = Built(100);
  const auto objects = int64_t(report->AllObjects().size());
  if (name == "snapshot") {
    kbo::bench::CountOnce(objects, "objects", [&] { return kboTakeSnapshot(report.get()); });
  } else if (name == "restore") {
    std::array<TkboUndoBuffer, 2> buffers;
    for (TkboUndoBuffer& buffer : buffers) PrepareUndo(buffer, report.get());
    size_t run = 0;
    kbo::bench::CountOnce(objects, "objects", [&] {
      buffers[run++].GetUndo(report.get());
      return run;
    });
  } else {
    std::fprintf(stderr, "No case named \"%s\"; there are: snapshot restore\n", name.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitDesigner();
  for (const kbo::ClassInfo* c :
       {&TBenchMemo::StaticClassInfo(), &TBenchBand::StaticClassInfo(), &TkboPage::StaticClassInfo()})
    kbo::RegisterClass(*c);
  const int rc = kbo::bench::RunOrCount(argc, argv, Count);
  kbo::DoneDesigner();
  return rc;
}
