// Loading and saving a document shaped like a large prepared report (about
// 100 MB: a few thousand pages marked for partial loading, each with many
// objects and long attribute texts), against QXmlStreamReader and pugixml on
// the same file. KBO_BENCH_XML_MB sets another size.
//
// Every competitor runs under one heap policy: malloc keeps what is freed
// (no trimming, no separate mappings for large blocks), so that a repeated
// load pays no fresh page faults for memory that the run before gave back.
// The warm figure is the median of the repeated loads; the cold one the
// median of first loads, each in a fresh process (--cold=CASE).
// --count=CASE counts the instructions of one load (./bench.sh --count xml CASE,
// 10 MB unless KBO_BENCH_XML_MB says otherwise).
//
// The kbv cases read a real prepared report instead: the 10,000 pages of the
// store's benchmarks (bench_prepared.h, many small elements), parsed by the
// document and by pugixml, loaded by the store, loaded through the
// preview control until its first page is painted, and loaded by the store
// with every page then built, as a search, print or export reads them (its
// peak is the heap's, looked at every 100 pages).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bench_count.h"
#include "bench_prepared.h"
#include "model/xml/kboXML.h"
#include "preview/control/kboPreview.h"
#include "preview/kboPreviewInit.h"

namespace {

QString gFile;
QString gSaved;
double gFileMB = 0;
// The prepared report of the kbv cases.
QString gKbvFile;
double gKbvMB = 0;
constexpr int kKbvPages = 10000;

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void KeepFreedMemory() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
}

// Attribute texts as prepared pages store them: bounds, font, frame, fill
// and a memo text with escaped characters and some UTF-8.
QByteArray ObjectText(std::mt19937& random, int i) {
  static const char* const words[] = {"Total",
                                      "Invoice",
                                      "Customer",
                                      "Stra\xc3\x9f"
                                      "e",
                                      "&#60;b&#62;",
                                      "amount",
                                      "&#34;x&#34;",
                                      "\xe2\x82\xac",
                                      "line&#13;&#10;break",
                                      "report"};
  QByteArray text = "l=\"" + QByteArray::number(random() % 700) + ".5\" t=\"" +
                    QByteArray::number(random() % 1000) + ".25\" w=\"" +
                    QByteArray::number(20 + random() % 600) + ".1234\" h=\"18.8976377952756\" n=\"Memo" +
                    QByteArray::number(i) +
                    "\" Font.Name=\"Arial\" Font.Size=\"-13\" Font.Style=\"1\" Frame.Typ=\"15\" "
                    "Fill.BackColor=\"16777215\" HAlign=\"1\" VAlign=\"1\" Text=\"";
  const int words_n = 6 + int(random() % 20);
  for (int w = 0; w < words_n; ++w) text += QByteArray(w ? " " : "") + words[random() % 10];
  return text + "\"";
}

// Writes the file directly, independent of the code under test.
void Generate(const QString& path, double megabytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  std::mt19937 random(42);
  QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages>";
  const int64_t target = int64_t(megabytes * 1e6);
  int64_t written = 0;
  for (int page = 0; written + out.size() < target; ++page) {
    out += "<page" + QByteArray::number(page) + " ld=\"0\">";
    for (int band = 0; band < 8; ++band) {
      out += "<b" + QByteArray::number(band) + " n=\"Band" + QByteArray::number(band) + "\" t=\"" +
             QByteArray::number(band * 40) + "\" h=\"37.7952755905512\">";
      for (int object = 0; object < 10; ++object)
        out += "<TkboMemoView " + ObjectText(random, band * 10 + object) + "/>";
      out += "</b" + QByteArray::number(band) + ">";
    }
    out += "</page" + QByteArray::number(page) + ">";
    if (out.size() > (1 << 20)) {
      written += file.write(out);
      out.clear();
    }
  }
  out += "</previewpages><outline/><report/></preparedreport>";
  file.write(out);
}

// The prepared report of the store's benchmarks, saved as a kbv.
void GenerateKbv(const QString& path) {
  const kbo::Owned<TkboReport> report = NewBenchReport();
  const TBenchTemplate t = BuildBenchTemplate(report.get());
  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  StartBenchRun(pages, t);
  for (int p = 0; p < kKbvPages; ++p) WriteBenchPage(pages, t, p);
  pages->Finish();
  pages->SaveToFile(path);
}

// What a measured call leaves in memory until the next one.
using Held = std::shared_ptr<void>;
using Call = std::function<Held()>;

// One competitor or operation: its set-up (not measured) gives the call.
struct Case {
  const char* name;   // for --count and --cold
  const char* label;  // in the summary
  std::function<Call()> prepare;
  bool kbv = false;  // reads the prepared report
};

// A whole document read from the file, by the document and by pugixml.
Held LoadWhole(const QString& file) {
  auto doc = std::make_shared<TkboXMLDocument>();
  TFileStream stream(file, fmOpenRead);
  doc->LoadFromStream(stream);
  return doc;
}

Held LoadPugi(const QString& file) {
  auto doc = std::make_shared<pugi::xml_document>();
  if (!doc->load_file(file.toLocal8Bit().constData())) std::abort();
  return doc;
}

Held LoadFull() { return LoadWhole(gFile); }

Held LoadPartial() {
  auto doc = std::make_shared<TkboXMLDocument>();
  doc->LoadFromFile(gFile);
  return doc;
}

// A fresh report, as a file opened in the viewer gets.
std::shared_ptr<TkboReport> NewReport() {
  return std::shared_ptr<TkboReport>(kbo::Create<TkboReport>(nullptr),
                                     [](TkboReport* r) { TObject::Free(r); });
}

Held LoadKbvStore() {
  std::shared_ptr<TkboReport> report = NewReport();
  if (!report->PreviewPages()->LoadFromFile(gKbvFile, true)) std::abort();
  return report;
}

// The highest heap in use that a measured call saw; 0 for a call that does
// not look.
size_t gPeakSeen = 0;

void NotePeak() { gPeakSeen = std::max(gPeakSeen, HeapInUse()); }

Held ReadAllKbvPages() {
  std::shared_ptr<TkboReport> report = NewReport();
  TkboCustomPreviewPages* pages = report->PreviewPages();
  if (!pages->LoadFromFile(gKbvFile, true)) std::abort();
  NotePeak();
  const int count = pages->Count();
  if (count != kKbvPages) std::abort();
  for (int i = 0; i < count; ++i) {
    if (!pages->GetPage(i)) std::abort();
    if (i % 100 == 99) NotePeak();
  }
  return report;
}

// The preview control opens the file and paints itself, its first page
// shown; the control is made once.
Call ShowKbvFirstPage() {
  auto preview = std::make_shared<TkboPreview>();
  preview->resize(1000, 700);
  return [preview]() -> Held {
    std::shared_ptr<TkboReport> report = NewReport();
    report->SetPreview(preview.get());
    preview->LoadFromFile(gKbvFile);
    if (preview->grab().isNull()) std::abort();
    return std::shared_ptr<void>(nullptr, [report, preview](void*) { report->SetPreview(nullptr); });
  };
}

Held ReadQXmlStreamReader() {
  QFile file(gFile);
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  QXmlStreamReader reader(&file);
  int64_t chars = 0;
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::StartElement)
      for (const QXmlStreamAttribute& a : reader.attributes()) chars += a.name().size() + a.value().size();
  if (reader.hasError()) std::abort();
  benchmark::DoNotOptimize(chars);
  return nullptr;
}

// Saving a loaded document: every page read back when it was loaded partially.
Call SaveOf(Held (*load)()) {
  const std::shared_ptr<TkboXMLDocument> doc = std::static_pointer_cast<TkboXMLDocument>(load());
  return [doc]() -> Held {
    TFileStream out(gSaved, fmCreate);
    doc->SaveToStream(out);
    return nullptr;
  };
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"full_load", "full load", [] { return Call(LoadFull); }},
      {"partial_load", "partial load", [] { return Call(LoadPartial); }},
      {"save", "save", [] { return SaveOf(LoadFull); }},
      {"save_partial", "save partial", [] { return SaveOf(LoadPartial); }},
      {"QXmlStreamReader", "QXmlStreamReader", [] { return Call(ReadQXmlStreamReader); }},
      {"pugixml", "pugixml", [] { return Call([] { return LoadPugi(gFile); }); }},
      {"kbv_xml", "kbv XML load", [] { return Call([] { return LoadWhole(gKbvFile); }); }, true},
      {"kbv_pugixml", "kbv pugixml", [] { return Call([] { return LoadPugi(gKbvFile); }); }, true},
      {"kbv_load", "kbv store load", [] { return Call(LoadKbvStore); }, true},
      {"kbv_first_page", "kbv first page", ShowKbvFirstPage, true},
      {"kbv_all_pages", "kbv every page", [] { return Call(ReadAllKbvPages); }, true},
  };
  return cases;
}

const Case* FindCase(const std::string& name) {
  for (const Case& c : Cases())
    if (name == c.name) return &c;
  std::fprintf(stderr, "No case named \"%s\"; there are:", name.c_str());
  for (const Case& c : Cases()) std::fprintf(stderr, " %s", c.name);
  std::fprintf(stderr, "\n");
  return nullptr;
}

struct Result {
  std::vector<double> seconds;  // one per warm run
  double heap = 0;              // bytes held after the last run
  double peak = 0;              // the highest heap the last run saw, if it looked
  double cold = 0;              // median seconds of the first loads
  double coldHeap = 0;
  double coldPeak = 0;
};
std::map<std::string, Result> gResults;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Timed {
  double seconds;
  double heap;  // what the call's result holds
  double peak;  // the highest heap the call saw above its start; 0 when it did not look
  double cpu;   // seconds of the process's CPU time: on a busy machine, beside the wall time
};

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Timed TimeCall(const Call& call) {
  const size_t before = HeapInUse();
  gPeakSeen = 0;
  const double cpu0 = CpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  Held held = call();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const double cpu = CpuSeconds() - cpu0;
  const double peak = gPeakSeen ? double(gPeakSeen) - double(before) : 0;
  return {seconds, double(HeapInUse()) - double(before), peak, cpu};
}

void Measure(benchmark::State& state, const Case* c) {
  Result& r = gResults[c->name];
  const Call call = c->prepare();
  for (auto _ : state) {
    const Timed t = TimeCall(call);
    state.SetIterationTime(t.seconds);
    r.seconds.push_back(t.seconds);
    r.heap = t.heap;
    r.peak = t.peak;
  }
  state.SetBytesProcessed(int64_t(double(state.iterations()) * (c->kbv ? gKbvMB : gFileMB) * 1e6));
  state.counters["heap_MB"] = r.heap / 1e6;
  if (r.peak > 0) state.counters["peak_MB"] = r.peak / 1e6;
}

// The first load of each case in fresh processes of this program: median of
// three, the program being run again with --cold=CASE --file=FILE --kbv=FILE.
void MeasureCold() {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const char* name : {"full_load", "partial_load", "QXmlStreamReader", "pugixml", "kbv_xml",
                           "kbv_pugixml", "kbv_load", "kbv_first_page", "kbv_all_pages"}) {
    if (!gResults.count(name)) continue;
    std::vector<double> seconds, heaps, peaks;
    for (int run = 0; run < 3; ++run) {
      const std::string command = "'" + self + "' --cold=" + name + " --file='" + gFile.toStdString() +
                                  "' --kbv='" + gKbvFile.toStdString() + "'";
      FILE* child = popen(command.c_str(), "r");
      if (!child) return;
      double s = 0, h = 0, p = 0;
      if (std::fscanf(child, "cold %lf %lf %lf", &s, &h, &p) == 3) {
        seconds.push_back(s);
        heaps.push_back(h);
        peaks.push_back(p);
      }
      pclose(child);
    }
    gResults[name].cold = Median(seconds);
    gResults[name].coldHeap = Median(heaps);
    gResults[name].coldPeak = Median(peaks);
  }
}

void Register() {
  for (const Case& c : Cases())
    benchmark::RegisterBenchmark((std::string("xml/") + c.name).c_str(), Measure, &c)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

double Warm(const char* name) { return Median(gResults[name].seconds); }

void Check(const char* what, double value, const char* target, bool ok) {
  std::printf("  %-40s %7.3f  (target %s)  %s\n", what, value, target, ok ? "ok" : "MISSED");
}

// The cases of one file, warm and cold.
void PrintCases(bool kbv, double megabytes) {
  for (const Case& c : Cases()) {
    if (c.kbv != kbv || !gResults.count(c.name)) continue;
    const Result& r = gResults[c.name];
    std::printf("  %-18s warm %8.1f ms %8.1f MB/s   heap held %7.1f MB", c.label, Warm(c.name) * 1e3,
                megabytes / Warm(c.name), r.heap / 1e6);
    if (r.peak > 0) std::printf("   peak %7.1f MB", r.peak / 1e6);
    if (r.cold > 0) std::printf("   cold %8.1f ms", r.cold * 1e3);
    if (r.coldPeak > 0) std::printf(", peak %7.1f MB", r.coldPeak / 1e6);
    std::printf("\n");
  }
}

// The prepared report against pugixml's parse of it: the store's load at
// most that time, the first page shown at most twice it.
void KbvSummary() {
  if (!gResults.count("kbv_pugixml")) return;
  std::printf("\nPrepared report of %d pages, %.1f MB\n", kKbvPages, gKbvMB);
  PrintCases(true, gKbvMB);
  const double pugi = Warm("kbv_pugixml");
  for (const auto& [name, what, target] :
       {std::tuple{"kbv_xml", "kbv XML load / pugixml's, warm", 1.0},
        std::tuple{"kbv_load", "kbv store load / pugixml's, warm", 1.0},
        std::tuple{"kbv_first_page", "kbv first page / pugixml's, warm", 2.0}}) {
    if (!gResults.count(name)) continue;
    const double ratio = Warm(name) / pugi;
    Check(what, ratio, target == 1.0 ? "<= 1" : "<= 2", ratio <= target);
  }
}

void Summary() {
  KbvSummary();
  if (!gResults.count("full_load") || !gResults.count("pugixml")) return;
  const double file = gFileMB * 1e6;
  std::printf(
      "\nXML document, %.1f MB file (warm: median of the repeated runs; cold: median of first\n"
      "loads in fresh processes)\n",
      gFileMB);
  PrintCases(false, gFileMB);
  const double vsPugiWarm = Warm("pugixml") / Warm("full_load");
  Check("full load speed / pugixml's, warm", vsPugiWarm, ">= 1", vsPugiWarm >= 1);
  if (gResults["full_load"].cold > 0 && gResults["pugixml"].cold > 0) {
    const double vsPugiCold = gResults["pugixml"].cold / gResults["full_load"].cold;
    Check("full load speed / pugixml's, cold", vsPugiCold, ">= 1", vsPugiCold >= 1);
  }
  if (gResults.count("QXmlStreamReader")) {
    const double vsQt = Warm("QXmlStreamReader") / Warm("full_load");
    Check("full load speed / QXmlStreamReader's", vsQt, ">= 1", vsQt >= 1);
  }
  const double full = gResults["full_load"].heap / file;
  Check("full load heap / file size", full, "< 1.5", full < 1.5);
  if (gResults.count("partial_load")) {
    const double partial = gResults["partial_load"].heap / file;
    Check("partial load heap / file size", partial, "< 0.10", partial < 0.1);
  }
}

// Reads the file once, so that every run reads it from the page cache.
void WarmUp(const QString& path) {
  QFile warm(path);
  if (warm.open(QIODevice::ReadOnly))
    while (!warm.read(1 << 20).isEmpty()) {
    }
}

// Options of a run: --count=CASE; --cold=CASE with --file and --kbv, in a
// fresh process, and --warm=N more calls after that first one (each printed,
// for runs of several builds on one file); --make-kbv=FILE writes the
// prepared report and stops.
struct Options {
  std::string count, cold, file, kbv, makeKbv;
  int warm = 0;
};

int Run(const Options& o) {
  if (!o.makeKbv.empty()) {
    GenerateKbv(QString::fromStdString(o.makeKbv));
    return 0;
  }
  if (!o.cold.empty()) {  // a child of MeasureCold
    const Case* c = FindCase(o.cold);
    if (!c) return 2;
    gFile = QString::fromStdString(o.file);
    gKbvFile = QString::fromStdString(o.kbv);
    const Call call = c->prepare();
    for (int run = 0; run <= o.warm; ++run) {
      const Timed t = TimeCall(call);
      std::printf("%s %.9f %.0f %.0f %.6f\n", run ? "warm" : "cold", t.seconds, t.heap, t.peak, t.cpu);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rss %ld\n", usage.ru_maxrss * 1024);  // the process's peak resident size
    return 0;
  }
  const std::string& count = o.count;
  const Case* counted = count.empty() ? nullptr : FindCase(count);
  if (!count.empty() && !counted) return 2;
  QTemporaryDir dir;
  if (!counted || !counted->kbv) {
    const QByteArray size = qgetenv("KBO_BENCH_XML_MB");
    gFile = dir.filePath(QStringLiteral("report.xml"));
    gSaved = dir.filePath(QStringLiteral("saved.xml"));
    Generate(gFile, !size.isEmpty() ? size.toDouble() : count.empty() ? 100 : 10);
    gFileMB = double(QFile(gFile).size()) / 1e6;
    WarmUp(gFile);
  }
  if (!counted || counted->kbv) {
    gKbvFile = dir.filePath(QStringLiteral("pages.kbv"));
    GenerateKbv(gKbvFile);
    gKbvMB = double(QFile(gKbvFile).size()) / 1e6;
    WarmUp(gKbvFile);
  }
  if (counted) {
    const Call call = counted->prepare();
    kbo::bench::CountOnce(int64_t((counted->kbv ? gKbvMB : gFileMB) * 1e6), "bytes", call);
    return 0;
  }
  std::printf("Generated %.1f MB in %s and a prepared report of %.1f MB\n", gFileMB, qPrintable(gFile),
              gKbvMB);
  Register();
  benchmark::RunSpecifiedBenchmarks();
  MeasureCold();
  Summary();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemory();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  kbo::InitPreview();
  Options o;
  o.count = kbo::bench::TakeOption(argc, argv, "count");
  o.cold = kbo::bench::TakeOption(argc, argv, "cold");
  o.file = kbo::bench::TakeOption(argc, argv, "file");
  o.kbv = kbo::bench::TakeOption(argc, argv, "kbv");
  o.makeKbv = kbo::bench::TakeOption(argc, argv, "make-kbv");
  o.warm = std::atoi(kbo::bench::TakeOption(argc, argv, "warm").c_str());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const int rc = Run(o);
  benchmark::Shutdown();
  kbo::DonePreview();
  return rc;
}
