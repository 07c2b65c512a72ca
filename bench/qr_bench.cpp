// Encoding a version-40 QR symbol at level H (a text of 1273 bytes, the most
// it holds), against libqrencode encoding the same text in byte mode; the
// summary gives the ratio of the two times (target at most 2).
// --count=CASE (kobalo or libqrencode) counts the instructions of one
// encoding (./bench.sh --count qr CASE).
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <QString>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "barcode/twod/kboTesselQRCode.h"
#include "bench_count.h"

namespace {

// Lower-case letters and digits: byte mode in both encoders.
QByteArray Text() {
  QByteArray text;
  for (int i = 0; i < 1273; ++i) text += "abcdefghijklmnopqrstuvwxyz0123456789"[(i * 7 + i / 36) % 36];
  return text;
}

std::shared_ptr<void> EncodeKobalo(const QString& text) {
  auto qr = std::make_shared<TTesselQRCode>();
  qr->SetErrorLevels(ecH);
  qr->SetText(text);
  if (qr->SymbolSize() != 177 + 8) std::abort();
  return qr;
}

std::shared_ptr<void> EncodeLibqrencode(const QByteArray& text) {
  QRcode* code = QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_H);
  if (!code || code->version != 40) std::abort();
  return std::shared_ptr<void>(code, [](void* p) { QRcode_free(static_cast<QRcode*>(p)); });
}

std::map<std::string, double> gSeconds;

void BM_Kobalo(benchmark::State& state) {
  const QString text = QString::fromLatin1(Text());
  for (auto _ : state) benchmark::DoNotOptimize(EncodeKobalo(text));
}

void BM_Libqrencode(benchmark::State& state) {
  const QByteArray text = Text();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeLibqrencode(text));
}

BENCHMARK(BM_Kobalo)->Name("qr_v40_H/kobalo")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libqrencode)->Name("qr_v40_H/libqrencode")->Unit(benchmark::kMillisecond);

// Keeps the mean time per iteration of each case for the summary.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) gSeconds[r.benchmark_name()] = r.GetAdjustedRealTime() / 1e3;
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::string count = kbo::bench::TakeOption(argc, argv, "count");
  if (!count.empty()) {
    const QByteArray bytes = Text();
    const QString text = QString::fromLatin1(bytes);
    if (count == "kobalo") {
      kbo::bench::CountOnce(1, "symbol", [&] { return EncodeKobalo(text); });
    } else if (count == "libqrencode") {
      kbo::bench::CountOnce(1, "symbol", [&] { return EncodeLibqrencode(bytes); });
    } else {
      std::fprintf(stderr, "No case named \"%s\"; there are: kobalo libqrencode\n", count.c_str());
      return 2;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double ours = gSeconds["qr_v40_H/kobalo"], theirs = gSeconds["qr_v40_H/libqrencode"];
  if (ours > 0 && theirs > 0) {
    std::printf("\nVersion 40-H: %.3f ms against libqrencode %.3f ms: %.2fx (target at most 2x) %s\n",
                ours * 1e3, theirs * 1e3, ours / theirs, ours <= 2 * theirs ? "ok" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
