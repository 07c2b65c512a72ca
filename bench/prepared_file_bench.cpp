// Loading and saving a prepared report of 10,000 pages, the report of the
// store's benchmark (40 printed objects each, one shared picture, the file
// cache on), against the XML document's own load and save of the same file:
// the store adds the report's settings, the source pages, the dictionary and
// the picture cache, and on loading a fresh store that replaces the old one.
// Saving is measured for the report as loaded and as the run left it (its
// pages in the temporary file). The counters give the heap a loaded report
// holds and the peak resident size, as multiples of the file size.
// KBO_BENCH_KBV_PAGES sets another page count; KBO_BENCH_KBV_FILE names the
// file to use, written first when missing.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_prepared.h"
#include "model/report/kboEngineOptions.h"
#include "model/xml/kboXML.h"
#include "pages/kboPagesInit.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/io/kboFiles.h"

namespace {

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

int PageCount() {
  const int pages = qEnvironmentVariableIntValue("KBO_BENCH_KBV_PAGES");
  return pages > 0 ? pages : 10000;
}

QTemporaryDir* gDir = nullptr;

// The report of the store's benchmark as its run left it; freed before the
// layers shut down.
kbo::Owned<TkboReport> gRun;

TkboReport* RunReport() {
  if (gRun) return gRun.get();
  gRun = NewBenchReport();
  TkboReport* report = gRun.get();
  report->EngineOptions()->SetUseFileCache(true);
  report->EngineOptions()->SetMaxMemSize(1);
  report->EngineOptions()->SetTempDir(gDir->path());
  const TBenchTemplate t = BuildBenchTemplate(report);
  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  StartBenchRun(pages, t);
  for (int p = 0; p < PageCount(); ++p) WriteBenchPage(pages, t, p);
  pages->Finish();
  return report;
}

QString gFile;
double gFileBytes = 0;
// The peak resident size when the benchmarks started, in bytes.
double gBaseRss = 0;

double PeakRss() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) * 1024;
}

void BM_DocumentLoad(benchmark::State& state) {
  const double empty = double(HeapInUse());
  double held = 0;
  for (auto _ : state) {
    TkboXMLDocument doc;
    TFileStream stream(gFile, fmOpenRead | fmShareDenyWrite);
    doc.LoadFromStream(stream);
    held = double(HeapInUse()) - empty;
  }
  state.counters["held_x_file"] = held / gFileBytes;
  state.counters["peak_rss_x_file"] = (PeakRss() - gBaseRss) / gFileBytes;
}

void BM_StoreLoad(benchmark::State& state) {
  const kbo::Owned<TkboReport> report = NewBenchReport();
  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  const double empty = double(HeapInUse());
  // The peak is meaningful when the file was given (KBO_BENCH_KBV_FILE)
  // and only this case runs: nothing else then raised it. Each load replaces
  // a loaded report, which stays in place until the new one is complete.
  for (auto _ : state) pages->LoadFromFile(gFile, true);
  state.counters["held_x_file"] = (double(HeapInUse()) - empty) / gFileBytes;
  state.counters["peak_rss_x_file"] = (PeakRss() - gBaseRss) / gFileBytes;
  state.counters["pages"] = pages->Count();
}

void BM_DocumentSave(benchmark::State& state) {
  TkboXMLDocument doc;
  {
    TFileStream stream(gFile, fmOpenRead | fmShareDenyWrite);
    doc.LoadFromStream(stream);
  }
  const QString target = gDir->filePath(QStringLiteral("document.kbv"));
  for (auto _ : state) kboSaveFileSafely(target, [&doc](TStream& stream) { doc.SaveToStream(stream); });
}

void BM_StoreSave(benchmark::State& state) {
  const kbo::Owned<TkboReport> report = NewBenchReport();
  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  pages->LoadFromFile(gFile, true);
  const QString target = gDir->filePath(QStringLiteral("store.kbv"));
  for (auto _ : state) pages->SaveToFile(target);
}

void BM_DocumentSaveAfterRun(benchmark::State& state) {
  TkboXMLDocument* doc = kbo::As<TkboPreviewPages>(RunReport()->PreviewPages())->XMLDoc();
  const QString target = gDir->filePath(QStringLiteral("run-document.kbv"));
  for (auto _ : state) kboSaveFileSafely(target, [doc](TStream& stream) { doc->SaveToStream(stream); });
}

void BM_StoreSaveAfterRun(benchmark::State& state) {
  TkboCustomPreviewPages* pages = RunReport()->PreviewPages();
  const QString target = gDir->filePath(QStringLiteral("run.kbv"));
  for (auto _ : state) pages->SaveToFile(target);
}

BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DocumentSaveAfterRun)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StoreSaveAfterRun)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kbo::InitPages();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QTemporaryDir dir;
  gDir = &dir;
  gFile = qEnvironmentVariable("KBO_BENCH_KBV_FILE");
  if (gFile.isEmpty() || !QFileInfo::exists(gFile)) {
    if (gFile.isEmpty()) gFile = dir.filePath(QStringLiteral("report.kbv"));
    RunReport()->PreviewPages()->SaveToFile(gFile);
  }
  gBaseRss = PeakRss();
  gFileBytes = double(QFileInfo(gFile).size());
  std::printf("%d pages, %.1f MB\n", PageCount(), gFileBytes / 1048576);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gRun.reset();
  kbo::DonePages();
  return 0;
}
