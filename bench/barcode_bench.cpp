// A Code 128 object of 10,000, 100,000 and 1,000,000 digits drawn on an A4
// page image at zoom 1, as a page of the preview draws it: time and memory
// should grow with the modules, a few bytes each. The program ends with its
// peak memory.
// --count=DIGITS counts the instructions of one drawing
// (./bench.sh --count barcode 1000000).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <memory>
#include <string>

#include "barcode/kboBarcodeInit.h"
#include "bench_count.h"
#include "model/objects/kboBarcode.h"
#include "platform/graphics/kboCanvas.h"

namespace {

// The object of Digits digits, drawn once onto a page image; the image is
// what the call leaves.
struct Drawing {
  explicit Drawing(int digits)
      : Barcode(kbo::Create<TkboBarCodeView>(nullptr)), Page(794, 1123, QImage::Format_RGB32) {
    Barcode->SetBarType(bcCode128);
    Barcode->SetText(QString(digits, QLatin1Char('7')));
    Barcode->SetBounds(10, 10, 100, 60);
  }
  ~Drawing() { TObject::Free(Barcode); }
  void Draw() {
    Page.fill(Qt::white);
    TCanvas canvas(&Page);
    Barcode->Draw(&canvas, 1, 1, 0, 0);
    canvas.ReleaseHandle();
  }
  TkboBarCodeView* Barcode;
  QImage Page;
};

void BM_Code128Draw(benchmark::State& state) {
  Drawing drawing(int(state.range(0)));
  for (auto _ : state) drawing.Draw();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Code128Draw)
    ->Name("code128_draw")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  kbo::InitBarcode();
  const std::string count = kbo::bench::TakeOption(argc, argv, "count");
  if (!count.empty()) {
    const int digits = std::stoi(count);
    kbo::bench::CountOnce(digits, "digit", [digits] {
      auto drawing = std::make_unique<Drawing>(digits);
      drawing->Draw();
      return drawing;
    });
  } else {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  kbo::DoneBarcode();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %ld MiB\n", usage.ru_maxrss / 1024);
  return 0;
}
