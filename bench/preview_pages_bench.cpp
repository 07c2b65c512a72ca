// The store of prepared pages with the file cache on: 10,000 pages of 40
// objects each (a band of 38 memos and a picture, the picture stored once)
// written through the engine's protocol, against 1,000 pages for the peak
// heap; then cold builds of the first, middle and last page against a cached
// one, and the temporary file after every page was read twice. Each size
// of the memory figures runs in a process of its own.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_prepared.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPreviewOptions.h"
#include "model/xml/kboXML.h"
#include "pages/kboPagesInit.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboPicture.h"

namespace {

using Clock = std::chrono::steady_clock;

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

kbo::Owned<TkboCustomEngine> CreateEngine(TkboReport* report) {
  return kbo::Owned<TkboCustomEngine>(kbo::Create<TBenchEngine>(report));
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct TRun {
  kbo::Owned<TkboReport> Report;
  TkboPreviewPages* Pages = nullptr;
  double WriteSeconds = 0;
  size_t PeakHeap = 0;  // above the heap before the run
};

TRun Write(int pageCount, const QString& tempDir) {
  malloc_trim(0);
  TRun run;
  run.Report = kbo::MakeOwned<TkboReport>(nullptr);
  TkboReport* report = run.Report.get();
  report->EngineOptions()->SetUseFileCache(true);
  report->EngineOptions()->SetMaxMemSize(1);
  report->EngineOptions()->SetTempDir(tempDir);
  const TBenchTemplate t = BuildBenchTemplate(report);

  run.Pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  report->Engine()->SetFinalPass(true);
  const size_t before = HeapInUse();
  const Clock::time_point start = Clock::now();
  StartBenchRun(run.Pages, t);
  for (int p = 0; p < pageCount; ++p) {
    WriteBenchPage(run.Pages, t, p);
    if (p % 16 == 0) run.PeakHeap = std::max(run.PeakHeap, HeapInUse() - before);
  }
  run.Pages->Finish();
  run.WriteSeconds = Seconds(Clock::now() - start);
  run.PeakHeap = std::max(run.PeakHeap, HeapInUse() - before);
  return run;
}

// The median time of GetPage(Index), the cache emptied before each call
// when Cold is set.
double GetPageSeconds(TkboPreviewPages* pages, int index, bool cold) {
  std::vector<double> times;
  pages->GetPage(index);
  for (int i = 0; i < 21; ++i) {
    if (cold) pages->ClearCache();
    const Clock::time_point start = Clock::now();
    const TkboPageHandle page = pages->GetPage(index);
    times.push_back(Seconds(Clock::now() - start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Writes PageCount pages in a process of its own and prints its peak
// resident memory and the peak heap of the writing.
void MeasureMemory(int argc, char** argv, int pageCount) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    QApplication app(argc, argv);
    kbo::InitPages();
    kboEngineClass = CreateEngine;
    QTemporaryDir dir;
    const TRun run = Write(pageCount, dir.path());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%d pages: peak resident memory %.1f MiB, peak heap while writing %.1f MiB\n", pageCount,
                usage.ru_maxrss / 1024.0, run.PeakHeap / 1048576.0);
    std::fflush(stdout);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
  MeasureMemory(argc, argv, 1000);
  MeasureMemory(argc, argv, 10000);
  QApplication app(argc, argv);
  kbo::InitPages();
  kboEngineClass = CreateEngine;
  QTemporaryDir dir;
  {
    const TRun run = Write(10000, dir.path());
    std::printf("pages written per second (10,000 pages): %.0f\n", 10000 / run.WriteSeconds);

    TkboPreviewPages* pages = run.Pages;
    const int64_t written = pages->XMLDoc()->TempFileSize();
    const double first = GetPageSeconds(pages, 0, true);
    const double middle = GetPageSeconds(pages, 4999, true);
    const double last = GetPageSeconds(pages, 9999, true);
    const double cached = GetPageSeconds(pages, 4999, false);
    std::printf("cold GetPage: page 1 %.1f us, page 5,000 %.1f us, page 10,000 %.1f us\n", first * 1e6,
                middle * 1e6, last * 1e6);
    std::printf("cached GetPage: %.2f us (%.0fx faster than a cold one)\n", cached * 1e6, middle / cached);

    for (int pass = 0; pass < 2; ++pass)
      for (int i = 0; i < pages->Count(); ++i) pages->GetPage(i);
    const int64_t read = pages->XMLDoc()->TempFileSize();
    std::printf("temporary file: %.1f MiB after writing, %.1f MiB after reading every page twice (%.3fx)\n",
                written / 1048576.0, read / 1048576.0, double(read) / written);
  }
  kboEngineClass = nullptr;
  kbo::DonePages();
  return 0;
}
