// The text layout: a memo of 100,000 characters laid out (as paragraphs and
// as one paragraph) and drawn, and a page of 200 small memos laid out and
// drawn on a page image.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QGuiApplication>
#include <QImage>

#include "pages/kboPagesInit.h"
#include "pages/text/kboDrawText.h"
#include "platform/values/kboMath.h"

namespace {

// Pseudo-words of 2 to 9 letters from a fixed generator, with some tags.
QString Words(int characters, int paragraphLength, uint32_t seed) {
  QString text;
  int sinceBreak = 0;
  while (text.size() < characters) {
    seed = seed * 1103515245u + 12345u;
    const int length = 2 + int((seed >> 16) % 8);
    QString word;
    for (int k = 0; k < length; ++k) {
      seed = seed * 1103515245u + 12345u;
      word += QChar(u'a' + int((seed >> 16) % 26));
    }
    if ((seed >> 8) % 50 == 0) word = QStringLiteral("<b>") + word + QStringLiteral("</b>");
    text += word;
    sinceBreak += int(word.size()) + 1;
    if (paragraphLength > 0 && sinceBreak > paragraphLength) {
      text += u'\n';
      sinceBreak = 0;
    } else {
      text += u' ';
    }
  }
  return text;
}

void Prepare(TkboDrawText& d, const TWideStrings& lines, const TRect& box) {
  TFont font;
  font.SetName(QStringLiteral("Liberation Sans"));
  font.SetSize(10);
  d.SetFont(font);
  d.SetOptions(true, true, false, false, false, true, 0);
  d.SetGaps(0, 0, 0);
  d.SetDimensions(TRect(0, 0, box.Width(), box.Height()), box, 1, 1, 1);
  d.SetText(lines, false);
  d.SetParaBreaks(false, false);
}

void LayOut(benchmark::State& state, int paragraphLength, bool draw) {
  TWideStrings lines;
  lines.SetText(Words(100000, paragraphLength, 1));
  TkboDrawText d;
  TCanvas canvas;  // no device: the drawing's own work without painting
  int displayLines = 0;
  for (auto _ : state) {
    Prepare(d, lines, TRect(0, 0, 500, 100000));
    benchmark::DoNotOptimize(d.CalcHeight());
    if (draw) d.DrawText(&canvas, haBlock, vaTop);
    displayLines = d.Lines().Count();
  }
  state.counters["lines"] = displayLines;
  state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_Layout100kParagraphs(benchmark::State& state) { LayOut(state, 600, false); }
void BM_Layout100kOneParagraph(benchmark::State& state) { LayOut(state, 0, false); }
void BM_LayoutAndDraw100k(benchmark::State& state) { LayOut(state, 600, true); }

void BM_Page200Memos(benchmark::State& state) {
  std::vector<TWideStrings> memos(200);
  for (int m = 0; m < 200; ++m) memos[size_t(m)].SetText(Words(30 + m % 50, 40, uint32_t(m + 7)));
  QImage page(794, 1123, QImage::Format_RGB32);
  TCanvas canvas(&page);
  TkboDrawText d;
  for (auto _ : state) {
    page.fill(Qt::white);
    for (int m = 0; m < 200; ++m) {
      const int x = (m % 4) * 195, y = (m / 4) * 22;
      Prepare(d, memos[size_t(m)], TRect(x + 2, y + 1, x + 192, y + 21));
      d.DrawText(&canvas, TkboHAlign(m % 4), vaTop);
    }
  }
  canvas.ReleaseHandle();
  state.SetItemsProcessed(state.iterations() * 200);
}

}  // namespace

BENCHMARK(BM_Layout100kParagraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout100kOneParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndDraw100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page200Memos)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  kbo::InitPages();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kbo::DonePages();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %ld MiB\n", usage.ru_maxrss / 1024);
  return 0;
}
