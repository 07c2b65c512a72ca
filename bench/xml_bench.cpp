// Loading and saving a document shaped like a large prepared report (about
// 100 MB: a few thousand pages marked for partial loading, each with many
// objects and long attribute texts), against QXmlStreamReader and pugixml on
// the same file. KBO_BENCH_XML_MB sets another size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <string>

#include "model/xml/kboXML.h"

namespace {

QString gFile;
QString gSaved;
double gFileMB = 0;

struct Result {
  double best = 1e30;  // seconds of the fastest run
  double heap = 0;     // bytes held after the run
};
std::map<std::string, Result> gResults;

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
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

// Runs fn once per iteration, timing only fn; keep(result) may report the
// heap that the result holds before it goes.
template <typename Fn>
void Measure(benchmark::State& state, const std::string& name, double megabytes, Fn fn) {
  Result& r = gResults[name];
  for (auto _ : state) {
    const size_t before = HeapInUse();
    const auto t0 = std::chrono::steady_clock::now();
    auto held = fn();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    r.best = std::min(r.best, seconds);
    r.heap = double(HeapInUse() - before);
    benchmark::DoNotOptimize(held);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * megabytes * 1e6));
  state.counters["heap_MB"] = r.heap / 1e6;
}

void BM_FullLoad(benchmark::State& state) {
  Measure(state, "full load", gFileMB, [] {
    auto doc = std::make_unique<TkboXMLDocument>();
    TFileStream stream(gFile, fmOpenRead);
    doc->LoadFromStream(stream);
    return doc;
  });
}

void BM_PartialLoad(benchmark::State& state) {
  Measure(state, "partial load", gFileMB, [] {
    auto doc = std::make_unique<TkboXMLDocument>();
    doc->LoadFromFile(gFile);
    return doc;
  });
}

void BM_Save(benchmark::State& state) {
  TkboXMLDocument doc;
  TFileStream in(gFile, fmOpenRead);
  doc.LoadFromStream(in);
  Measure(state, "save", gFileMB, [&] {
    TFileStream out(gSaved, fmCreate);
    doc.SaveToStream(out);
    return out.Size();
  });
}

// A partially loaded document saved to a file: every page read back.
void BM_SavePartial(benchmark::State& state) {
  TkboXMLDocument doc;
  doc.LoadFromFile(gFile);
  Measure(state, "save partial", gFileMB, [&] {
    TFileStream out(gSaved, fmCreate);
    doc.SaveToStream(out);
    return out.Size();
  });
}

void BM_QXmlStreamReader(benchmark::State& state) {
  Measure(state, "QXmlStreamReader", gFileMB, [] {
    QFile file(gFile);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    QXmlStreamReader reader(&file);
    int64_t chars = 0;
    while (!reader.atEnd())
      if (reader.readNext() == QXmlStreamReader::StartElement)
        for (const QXmlStreamAttribute& a : reader.attributes()) chars += a.name().size() + a.value().size();
    if (reader.hasError()) std::abort();
    return chars;
  });
}

void BM_Pugixml(benchmark::State& state) {
  Measure(state, "pugixml", gFileMB, [] {
    auto doc = std::make_unique<pugi::xml_document>();
    if (!doc->load_file(gFile.toLocal8Bit().constData())) std::abort();
    return doc;
  });
}

void Register() {
  const auto add = [](const char* name, void (*fn)(benchmark::State&), int iterations) {
    benchmark::RegisterBenchmark(name, fn)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  add("xml/full_load", BM_FullLoad, 5);
  add("xml/partial_load", BM_PartialLoad, 5);
  add("xml/save", BM_Save, 3);
  add("xml/save_partial", BM_SavePartial, 2);
  add("xml/QXmlStreamReader", BM_QXmlStreamReader, 2);
  add("xml/pugixml", BM_Pugixml, 5);
}

double MBs(const char* name) { return gFileMB / gResults[name].best; }

void Summary() {
  if (!gResults.count("full load") || !gResults.count("QXmlStreamReader") || !gResults.count("pugixml") ||
      !gResults.count("partial load"))
    return;
  const double file = gFileMB * 1e6;
  std::printf("\nXML document, %.1f MB file (best run of each)\n", gFileMB);
  for (const char* name :
       {"full load", "partial load", "save", "save partial", "QXmlStreamReader", "pugixml"})
    if (gResults.count(name))
      std::printf("  %-18s %8.1f MB/s   %8.1f ms   heap held %8.1f MB\n", name, MBs(name),
                  gResults[name].best * 1e3, gResults[name].heap / 1e6);
  const double vsQt = MBs("full load") / MBs("QXmlStreamReader");
  const double vsPugi = MBs("pugixml") / MBs("full load");
  const double partial = gResults["partial load"].heap / file;
  const double full = gResults["full load"].heap / file;
  std::printf("  full load / QXmlStreamReader speed  %6.2fx  (target >= 1)     %s\n", vsQt,
              vsQt >= 1 ? "ok" : "MISSED");
  std::printf("  pugixml / full load speed           %6.2fx  (target <= 2)     %s\n", vsPugi,
              vsPugi <= 2 ? "ok" : "MISSED");
  std::printf("  partial load heap / file size       %6.3f   (target < 0.10)   %s\n", partial,
              partial < 0.1 ? "ok" : "MISSED");
  std::printf("  full load heap / file size          %6.3f   (target < 3)      %s\n", full,
              full < 3 ? "ok" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const QByteArray size = qgetenv("KBO_BENCH_XML_MB");
  QTemporaryDir dir;
  gFile = dir.filePath(QStringLiteral("report.kbv"));
  gSaved = dir.filePath(QStringLiteral("saved.kbv"));
  Generate(gFile, size.isEmpty() ? 100 : size.toDouble());
  gFileMB = double(QFile(gFile).size()) / 1e6;
  {
    QFile warm(gFile);  // into the page cache, so that every run reads from memory
    if (warm.open(QIODevice::ReadOnly))
      while (!warm.read(1 << 20).isEmpty()) {
      }
  }
  std::printf("Generated %.1f MB in %s\n", gFileMB, qPrintable(gFile));
  Register();
  benchmark::RunSpecifiedBenchmarks();
  Summary();
  benchmark::Shutdown();
  return 0;
}
