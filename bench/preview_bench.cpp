// The preview control on a store of 100,000 pages that draws nothing: a
// full page layout (both page areas, the scroll ranges) at the default zoom
// and fitting the page width, and filling the outline tree with 50,000
// entries (1,000 chapters of 49 sections).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_preview.h"
#include "preview/control/kboPreview.h"
#include "tests/model/test_doubles.h"

namespace {

constexpr int kPages = 100000;
constexpr int kChapters = 1000;
constexpr int kSections = 49;

// Chapters on the root level, sections one level down.
class ChapterOutline : public TkboCustomOutline {
 public:
  using TkboCustomOutline::TkboCustomOutline;
  // The depth alone picks the level: 1,000 chapters at the root, 49 sections under each, and 0
  // below that, which ends a recursive walk.
  int Count() override { return FDepth == 0 ? kChapters : FDepth == 1 ? kSections : 0; }
  void AddItem(const QString&, int) override {}
  // The chapter index is kept only when leaving the root, because the sections need it for their
  // page numbers.
  void LevelDown(int index) override {
    if (FDepth++ == 0) FChapter = index;
  }
  void LevelRoot() override { FDepth = 0; }
  void LevelUp() override { FDepth = std::max(FDepth - 1, 0); }
  void GetItem(int index, QString& text, int& page, int& top) override {
    text = FDepth == 0 ? QStringLiteral("Chapter %1").arg(index + 1)
                       : QStringLiteral("Section %1").arg(index + 1);
    // Sections share their chapter's page: chapter index 2 and its sections give 200. The highest,
    // 999 * 100 = 99,900, stays below kPages.
    page = (FDepth == 0 ? index : FChapter) * 100;
    top = index * 10;
  }
  void ShiftItems(TkboXMLItem*, int) override {}
  TkboXMLItem* LastItem() override { return nullptr; }

 private:
  int FDepth = 0;
  int FChapter = 0;
};

class BenchPages : public TTestPreviewPages {
 public:
  explicit BenchPages(TkboReport* report)
      : TTestPreviewPages(report, [](TkboCustomPreviewPages* pages) -> kbo::Owned<TkboCustomOutline> {
          return kbo::Owned<TkboCustomOutline>(kbo::Create<ChapterOutline>(pages));
        }) {}
  // Indices 0, 7, 14 and so on are wider than tall, so the layout meets mixed page sizes.
  QPoint GetPageSize(int index) override { return index % 7 == 0 ? QPoint(1123, 794) : QPoint(794, 1123); }
  void DrawPage(int, TCanvas*, double, double, double, double) override {}
};

struct Fixture {
  Fixture() {
    Report = kbo::Create<TkboReport>(nullptr);
    Pages = kbo::Create<BenchPages>(Report);
    Pages->PageCount = kPages;
    Report->SetPreviewPages(Pages);
    P = std::make_unique<TkboPreview>();
    P->resize(1920, 1080);
    P->show();
    Report->SetPreview(P.get());
  }
  // The preview must go first, while the report and pages it was attached to still exist. Without
  // the explicit reset, the member would be destroyed only after this body, when both are already
  // freed.
  ~Fixture() {
    P.reset();
    TObject::Free(Pages);
    TObject::Free(Report);
  }
  TkboReport* Report;
  BenchPages* Pages;
  std::unique_ptr<TkboPreview> P;
};

void BM_UpdatePages(benchmark::State& state) {
  Fixture f;
  // Set before the loop, so the mode change is not timed.
  f.P->SetZoomMode(state.range(0) ? zmPageWidth : zmDefault);
  for (auto _ : state) {
    f.P->UpdatePages();
    // Reading the scroll range uses the layout's result, so the compiler cannot drop it.
    benchmark::DoNotOptimize(f.P->Workspace()->VertRange());
  }
  state.counters["pages"] = kPages;
}
BENCHMARK(BM_UpdatePages)->Arg(0)->Arg(1)->ArgName("pageWidth")->Unit(benchmark::kMillisecond);

void BM_UpdateOutline(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.P->UpdateOutline();
    benchmark::ClobberMemory();
  }
  // The extra 1 counts the chapter itself: 1,000 * 50 = 50,000.
  state.counters["entries"] = kChapters * (kSections + 1);
}
BENCHMARK(BM_UpdateOutline)->Unit(benchmark::kMillisecond);

}  // namespace

// The BENCHMARK macros register their cases during static initialization, before main starts.
int main(int argc, char** argv) { return RunPreviewBenchmarks(argc, argv); }
