// A template of 10,010 objects written as XML and read back into a new report.
// --count=save or --count=load counts the instructions of one call
// (./bench.sh --count serializer save).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "bench_count.h"
#include "bench_objects.h"
#include "model/kboModelInit.h"
#include "platform/io/kboStreams.h"

namespace {
// Times saving and loading separately through a stream held in memory, so no disk access is
// measured. Built makes the report, Saved turns a report into a stream and Loaded turns a stream
// into a new report. The timed benchmarks and the single counted calls share these helpers and so
// do the same work.
constexpr int kPages = 10, kBands = 10, kMemos = 99;  // 10 + 100 + 9,900 objects
constexpr int kObjects = kPages * (1 + kBands * (1 + kMemos));

void RegisterBenchClasses() {
  for (const kbo::ClassInfo* c : {&TBenchMemo::StaticClassInfo(), &TBenchBand::StaticClassInfo(),
                                  &TkboPage::StaticClassInfo(), &TkboReport::StaticClassInfo()})
    kbo::RegisterClass(*c);
}

using Report = kbo::Owned<TkboReport>;
Report Built() { return Report(BuildBenchReport(kPages, kBands, kMemos)); }

kbo::Owned<TMemoryStream> Saved(TkboReport* report) {
  auto stream = kbo::MakeOwned<TMemoryStream>();
  report->SaveToStream(*stream);
  return stream;
}

Report Loaded(TMemoryStream& stream) {
  Report report = kbo::MakeOwned<TkboReport>(nullptr);
  // Rewinds first, because the stream is read again on each pass and must start from its first
  // byte.
  stream.SetPosition(0);
  report->LoadFromStream(stream);
  return report;
}

void SaveTemplate(benchmark::State& state) {
  const Report report = Built();
  int64_t bytes = 0;
  // The stream is a temporary, so freeing it falls within the timed pass. The last size stands for
  // all passes, as each saves the same report.
  for (auto _ : state) bytes = Saved(report.get())->Size();
  state.SetBytesProcessed(state.iterations() * bytes);
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(SaveTemplate)->Unit(benchmark::kMillisecond);

void LoadTemplate(benchmark::State& state) {
  const kbo::Owned<TMemoryStream> stream = Saved(Built().get());
  // The loaded report is destroyed at the end of the statement, so its destruction is timed too.
  for (auto _ : state) benchmark::DoNotOptimize(Loaded(*stream)->AllObjects().size());
  state.SetBytesProcessed(state.iterations() * stream->Size());
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(LoadTemplate)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // the model's start-up makes cursors
  kbo::InitModel();
  RegisterBenchClasses();
  // Takes --count out before the library parses the arguments, since ReportUnrecognizedArguments
  // would otherwise reject it and end the program with 1.
  const std::string count = kbo::bench::TakeOption(argc, argv, "count");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (count == "save") {
    const Report report = Built();
    kbo::bench::CountOnce(kObjects, "objects", [&] { return Saved(report.get()); });
  } else if (count == "load") {
    const kbo::Owned<TMemoryStream> stream = Saved(Built().get());
    kbo::bench::CountOnce(kObjects, "objects", [&] { return Loaded(*stream); });
  } else if (!count.empty()) {
    std::fprintf(stderr, "No case named \"%s\"; there are: save load\n", count.c_str());
    return 2;
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  kbo::DoneModel();
  return 0;
}
