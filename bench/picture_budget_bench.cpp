// Large raster pictures: one picture of 5792 x 5792 (a 33 KB PNG, 128 MB
// decoded) in a prepared report's picture cache shown by 30 views, each read
// from the cache and drawn small; and a template of ten GIF screens of about
// 5792 x 5792 (some 50 bytes each) loaded, prepared and its first page
// drawn. Besides the time, each reports the rise of the resident memory at
// its highest (peak_MiB) and what the heap holds after it (held_MiB).
//
// --count=views:N counts one call of N views; --count=screens:N one load,
// prepare and draw of a template of N screens.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_count.h"
#include "engine/kboEngineInit.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"
#include "platform/ui/kboDialogs.h"
#include "tests/resource_use.h"

namespace {

constexpr int kSide = 5792;

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

const QByteArray& BigPng() {
  static const QByteArray bytes = [] {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x40, 0x60));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
  }();
  return bytes;
}

// Views of the cache's one entry, each read and drawn 40 x 40.
std::vector<kbo::Owned<TkboPictureView>> ShowViews(TkboPictureCache& cache, int views) {
  std::vector<kbo::Owned<TkboPictureView>> shown;
  QImage target(40, 40, QImage::Format_RGB32);
  TCanvas canvas(&target);
  for (int i = 0; i < views; ++i) {
    shown.emplace_back(kbo::Create<TkboPictureView>(nullptr));
    shown.back()->SetImageIndex(1);
    cache.GetPicture(shown.back().get());
    if (TGraphic* graphic = shown.back()->Picture()->Graphic()) graphic->Draw(&canvas, TRect(0, 0, 40, 40));
  }
  return shown;
}

void BM_RasterEntryViews(benchmark::State& state) {
  const int views = int(state.range(0));
  TkboPictureCache cache;
  TkboXMLItem root;
  root.Add("item")->SetText("stream=\"" + BigPng().toHex().toUpper() + '"');
  cache.LoadFromXML(&root);
  double held = 0, peak = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    const TResourceUse measured;
    auto shown = ShowViews(cache, views);
    held = double(HeapInUse()) - double(before);
    peak = measured.PeakGrowthMB();
    benchmark::DoNotOptimize(shown.data());
  }
  state.counters["held_MiB"] = held / (1 << 20);
  state.counters["peak_MiB"] = peak;
  state.counters["per_view"] = benchmark::Counter(
      double(views), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasterEntryViews)->ArgName("views")->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);

// A GIF of two colours whose screen is Width x Height and whose one image
// is a pixel.
QByteArray GifScreen(int width, int height) {
  const auto le16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
  return "GIF89a" + le16(width) + le16(height) + QByteArray::fromHex("800000ff0000000000") + ',' + le16(0) +
         le16(0) + le16(1) + le16(1) + QByteArray::fromHex("000202440100") + ';';
}

// A template of Count picture views, each showing its own GIF screen.
QByteArray ScreensTemplate(int count) {
  QByteArray views;
  for (int i = 0; i < count; ++i) {
    const QByteArray gif = GifScreen(kSide - i, kSide);
    QByteArray data = char(23) + QByteArray("TPortableNetworkGraphic");
    const auto size = int32_t(gif.size());
    data += QByteArray(reinterpret_cast<const char*>(&size), 4) + gif;
    const auto length = int32_t(data.size());
    const QByteArray record =
        char(4) + QByteArray("Data") + '\x0a' + QByteArray(reinterpret_cast<const char*>(&length), 4) + data;
    views += "<TkboPictureView Name=\"Picture" + QByteArray::number(i + 1) + "\" Left=\"" +
             QByteArray::number(10 + (i % 5) * 140) + "\" Top=\"" + QByteArray::number(10 + (i / 5) * 140) +
             "\" Width=\"120\" Height=\"120\" Picture.PropData=\"" + record.toHex().toUpper() + "\"/>";
  }
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><TkboReport><TkboReportPage Name=\"Page1\">"
         "<TkboPageHeader Name=\"Header1\" Left=\"0\" Top=\"20\" Width=\"718\" Height=\"300\">" +
         views + "</TkboPageHeader></TkboReportPage></TkboReport>";
}

struct TPhases {
  double Load = 0, Prepare = 0, Draw = 0;  // seconds
  double PeakLoad = 0, Peak = 0;           // MiB
};

// Loads, prepares and draws the template's first page; the report lives
// until the result goes.
std::shared_ptr<TkboReport> LoadPrepareDraw(const QByteArray& text, TPhases& phases) {
  std::shared_ptr<TkboReport> report(kbo::Create<TkboReport>(nullptr),
                                     [](TkboReport* r) { TObject::Free(r); });
  report->EngineOptions()->SetNewSilentMode(simSilent);
  const TResourceUse peak;
  QElapsedTimer timer;
  timer.start();
  TMemoryStream stream(text);
  report->LoadFromStream(stream);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  phases.Load = double(timer.nsecsElapsed()) / 1e9;
  phases.PeakLoad = peak.PeakGrowthMB();
  timer.restart();
  report->PrepareReport();
  phases.Prepare = double(timer.nsecsElapsed()) / 1e9;
  timer.restart();
  QImage image(800, 1130, QImage::Format_RGB32);
  TCanvas canvas(&image);
  report->PreviewPages()->DrawPage(0, &canvas, 1, 1, 0, 0);
  phases.Draw = double(timer.nsecsElapsed()) / 1e9;
  phases.Peak = peak.PeakGrowthMB();
  return report;
}

void BM_GifScreensTemplate(benchmark::State& state) {
  const QByteArray text = ScreensTemplate(int(state.range(0)));
  TPhases phases;
  double held = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto report = LoadPrepareDraw(text, phases);
    held = double(HeapInUse()) - double(before);
  }
  state.counters["load_s"] = phases.Load;
  state.counters["prepare_s"] = phases.Prepare;
  state.counters["draw_s"] = phases.Draw;
  state.counters["peak_load_MiB"] = phases.PeakLoad;
  state.counters["peak_MiB"] = phases.Peak;
  state.counters["held_MiB"] = held / (1 << 20);
}
BENCHMARK(BM_GifScreensTemplate)->ArgName("screens")->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

int Count(const std::string& name) {
  const auto colon = name.find(':');
  const int n = colon == std::string::npos ? 0 : std::stoi(name.substr(colon + 1));
  if (name.rfind("views:", 0) == 0 && n > 0) {
    TkboPictureCache cache;
    TkboXMLItem root;
    root.Add("item")->SetText("stream=\"" + BigPng().toHex().toUpper() + '"');
    cache.LoadFromXML(&root);
    kbo::bench::CountOnce(n, "views", [&] { return ShowViews(cache, n); });
    return 0;
  }
  if (name.rfind("screens:", 0) == 0 && n > 0) {
    const QByteArray text = ScreensTemplate(n);
    TPhases phases;
    kbo::bench::CountOnce(n, "screens", [&] { return LoadPrepareDraw(text, phases); });
    return 0;
  }
  std::fprintf(stderr, "No case named \"%s\"; there are: views:N screens:N\n", name.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitEngine();
  TestDialogService answers;  // a refused picture's box answered
  const int rc = kbo::bench::RunOrCount(argc, argv, Count);
  kbo::DoneEngine();
  return rc;
}
