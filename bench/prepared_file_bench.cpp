// Loading and saving a prepared report of 10,000 pages (about 40 printed
// objects each, one shared picture), written through the store's protocol
// as a final pass writes it, against the XML document's own load and save of
// the same file: the store adds the report's settings, the source pages, the
// dictionary and the picture cache on top. The counters give each case's
// ratio to the document's, and the heap a loaded report holds as a multiple
// of the file size. KBO_BENCH_KBV_PAGES sets another page count;
// KBO_BENCH_KBV_FILE names the file to use, written first when missing.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench_objects.h"
#include "model/bases/kboCustomEngine.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/xml/kboXML.h"
#include "pages/kboPagesInit.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/io/kboFiles.h"

namespace {

// An engine that only says it is in its final pass.
class TFinalPassEngine : public TkboCustomEngine {
 public:
  explicit TFinalPassEngine(TkboReport* report) : TkboCustomEngine(report) { SetFinalPass(true); }
  void EndPage() override {}
  void NewColumn() override {}
  void NewPage() override {}
  void ShowBand(TkboBand*) override {}
  void ShowBandOfClass(const kbo::ClassInfo&) override {}
  double HeaderHeight() override { return 0; }
  double FooterHeight() override { return 0; }
  double FreeSpace() override { return 0; }
  Variant GetAggregateValue(const QString&, const QString&, TkboBand*, int) override { return Variant(); }
  bool Run(bool, bool, TkboPage*) override { return true; }
};

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

int PageCount() {
  const int pages = qEnvironmentVariableIntValue("KBO_BENCH_KBV_PAGES");
  return pages > 0 ? pages : 10000;
}

TkboReport* NewReport() {
  const TkboEngineClass old = kboEngineClass;
  kboEngineClass = [](TkboReport* r) -> kbo::Owned<TkboCustomEngine> {
    return kbo::Owned<TkboCustomEngine>(kbo::Create<TFinalPassEngine>(r));
  };
  TkboReport* report = kbo::Create<TkboReport>(nullptr);
  kboEngineClass = old;
  return report;
}

// Writes the report: a header of 8 memos and 16 rows of 2 memos on each page
// (42 objects with the bands).
void WriteReport(const QString& fileName) {
  TkboReport* report = NewReport();
  auto* page = kbo::Create<TkboReportPage>(report);
  page->SetName(QStringLiteral("Page1"));
  auto* header = kbo::Create<TkboPageHeader>(page);
  header->SetName(QStringLiteral("Header1"));
  header->SetHeight(60);
  std::vector<TkboMemoView*> heads;
  for (int i = 0; i < 8; ++i) {
    auto* memo = kbo::Create<TkboMemoView>(header);
    memo->SetName(QStringLiteral("Head%1").arg(i));
    memo->SetBounds(i * 90, 4, 85, 18.9);
    heads.push_back(memo);
  }
  auto* data = kbo::Create<TkboMasterData>(page);
  data->SetName(QStringLiteral("Data1"));
  data->SetHeight(20);
  auto* name = kbo::Create<TkboMemoView>(data);
  name->SetName(QStringLiteral("Name"));
  name->SetBounds(0, 0, 400, 18.9);
  auto* value = kbo::Create<TkboMemoView>(data);
  value->SetName(QStringLiteral("Value"));
  value->SetBounds(420, 0, 200, 18.9);
  page->AlignChildren();

  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  pages->Clear();
  pages->Initialize();
  pages->AddSourcePage(page);
  pages->BeginPass();
  const int count = PageCount();
  for (int p = 0; p < count; ++p) {
    pages->AddPage(page);
    for (int i = 0; i < 8; ++i)
      heads[size_t(i)]->SetText(QStringLiteral("Heading %1 of page %2").arg(i).arg(p + 1));
    pages->AddObject(header);
    for (int r = 0; r < 16; ++r) {
      data->SetTop(70 + r * 20);
      name->SetText(
          QStringLiteral("Customer %1 \"%2\" & sons, Stra\u00dfe %3").arg(p * 16 + r).arg(r).arg(p % 97));
      value->SetText(QString::number((p * 16 + r) * 1.25, 'f', 2));
      pages->AddObject(data);
    }
  }
  pages->Finish();
  pages->SaveToFile(fileName);
  TObject::Free(report);
}

QTemporaryDir* gDir = nullptr;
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
  TkboReport* report = NewReport();
  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  const double empty = double(HeapInUse());
  // The peak is meaningful when the file was given (KBO_BENCH_KBV_FILE)
  // and only this case runs: nothing else then raised it. Each load replaces
  // a loaded report, which stays in place until the new one is complete.
  for (auto _ : state) pages->LoadFromFile(gFile, true);
  state.counters["held_x_file"] = (double(HeapInUse()) - empty) / gFileBytes;
  state.counters["peak_rss_x_file"] = (PeakRss() - gBaseRss) / gFileBytes;
  state.counters["pages"] = pages->Count();
  TObject::Free(report);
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
  TkboReport* report = NewReport();
  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  pages->LoadFromFile(gFile, true);
  const QString target = gDir->filePath(QStringLiteral("store.kbv"));
  for (auto _ : state) pages->SaveToFile(target);
  TObject::Free(report);
}

BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DocumentSave)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond)->MinTime(2);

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
    WriteReport(gFile);
  }
  gBaseRss = PeakRss();
  gFileBytes = double(QFileInfo(gFile).size());
  std::printf("%d pages, %.1f MB\n", PageCount(), gFileBytes / 1048576);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kbo::DonePages();
  return 0;
}
