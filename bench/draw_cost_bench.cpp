// Drawing and printing a page whose views declare far more than it shows:
// a full A4 page of elliptic gradient, and one picture of 4096 x 4096 (16.8
// million pixels, one decode) shown by 40 views of 90 x 110 pixels, plain,
// transparent or mirrored. Each is drawn into a window of 800 x 600 at 96
// dpi or printed on the recording printer at 300 or 1200 dpi. Besides the
// time, each reports the rise of the resident memory at its highest
// (peak_MiB).
//
// --count=KIND:DPI counts one draw of KIND (gradient, plain, transparent,
// mirrored) at DPI (96 draws into the window, others print).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "bench/bench_count.h"
#include "engine/kboEngineInit.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboPictureView.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"
#include "tests/pages/printer/recorded_print.h"
#include "tests/resource_use.h"

namespace {

enum class Kind { Gradient, Plain, Transparent, Mirrored };
const char* const kKinds[] = {"gradient", "plain", "transparent", "mirrored"};

const QByteArray& SharedPng() {
  static const QByteArray bytes = [] {
    QImage image(4096, 4096, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, 2000, 700, Qt::red);
    p.fillRect(900, 1800, 2500, 900, Qt::blue);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 100);
    return png;
  }();
  return bytes;
}

using Views = std::vector<kbo::Owned<TkboPictureView>>;

Views MakeViews(Kind kind) {
  Views views;
  if (kind == Kind::Gradient) {
    views.emplace_back(kbo::Create<TkboPictureView>(nullptr));
    views.back()->SetBounds(0, 0, 794, 1123);
    views.back()->SetFillType(ftGradient);
    auto* fill = kbo::As<TkboGradientFill>(views.back()->Fill());
    fill->SetStartColor(clYellow);
    fill->SetEndColor(clNavy);
    fill->SetGradientStyle(gsElliptic);
    return views;
  }
  TPicture shared;
  TMemoryStream stream(SharedPng());
  shared.LoadFromStream(stream);
  for (int i = 0; i < 40; ++i) {
    views.emplace_back(kbo::Create<TkboPictureView>(nullptr));
    TkboPictureView* view = views.back().get();
    const double left = 10 + 95 * (i % 8), top = 10 + 115 * (i / 8);
    if (kind == Kind::Mirrored)
      view->SetBounds(left + 90, top, -90, 110);
    else
      view->SetBounds(left, top, 90, 110);
    view->SetStretched(true);
    view->Picture()->Assign(&shared);
    if (kind == Kind::Transparent) {
      view->SetTransparent(true);
      view->SetTransparentColor(clWhite);
    }
  }
  return views;
}

// Draws the views into a window (96 dpi) or prints them at Dpi; answers the
// page drawn.
QImage DrawViews(const Views& views, int dpi) {
  const auto draw = [&views](TCanvas& canvas, double scale) {
    for (const auto& view : views) kbotest::DrawAsPagesDo(view.get(), canvas, scale);
  };
  if (dpi != 96) return kbotest::PrintRecorded(dpi, draw);
  QImage window(800, 600, QImage::Format_RGB32);
  window.fill(Qt::white);
  TCanvas canvas(&window);
  draw(canvas, 1);
  return window;
}

void BM_DrawPage(benchmark::State& state) {
  const auto kind = Kind(state.range(0));
  const int dpi = int(state.range(1));
  state.SetLabel(kKinds[int(kind)]);
  const Views views = MakeViews(kind);
  DrawViews(views, dpi);  // first use out of the measure
  double peak = 0;
  for (auto _ : state) {
    const TResourceUse measured;
    benchmark::DoNotOptimize(DrawViews(views, dpi));
    peak = measured.PeakGrowthMB();
  }
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_DrawPage)
    ->ArgNames({"kind", "dpi"})
    ->ArgsProduct({{int(Kind::Gradient), int(Kind::Plain), int(Kind::Transparent), int(Kind::Mirrored)},
                   {96, 300, 1200}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int Count(const std::string& name) {
  const auto colon = name.find(':');
  for (int k = 0; k < 4; ++k)
    if (colon != std::string::npos && name.substr(0, colon) == kKinds[k]) {
      const int dpi = std::stoi(name.substr(colon + 1));
      const Views views = MakeViews(Kind(k));
      kbo::bench::CountOnce(int64_t(views.size()), "views", [&] { return DrawViews(views, dpi); });
      return 0;
    }
  std::fprintf(stderr,
               "No case named \"%s\"; there are: gradient:DPI plain:DPI transparent:DPI mirrored:DPI\n",
               name.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitEngine();
  const int rc = kbo::bench::RunOrCount(argc, argv, Count);
  kbo::DoneEngine();
  return rc;
}
