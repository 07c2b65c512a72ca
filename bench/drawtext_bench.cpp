// The text layout: a memo of 100,000 characters laid out (as paragraphs and
// as one paragraph) and drawn, and a page of 200 small memos (of Latin
// letters, or of other scripts) laid out and drawn on a page image. Memo
// views: a page of 200 memos drawn against QPainter drawing the same texts
// word-wrapped into the same rectangles, and CalcHeight of 10,000 memos
// against the layout's own SetText and CalcHeight; a page with one memo of a
// million characters, bottom aligned.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "model/objects/kboMemoView.h"
#include "pages/kboPagesInit.h"
#include "pages/text/kboDrawText.h"
#include "platform/values/kboMath.h"

namespace {

uint32_t Next(uint32_t& seed) { return seed = seed * 1103515245u + 12345u; }

// Words from MakeWord(seed) joined by blanks, with a line break once a
// paragraph holds ParagraphLength characters (none when 0).
template <class MakeWord>
QString Paragraphs(int characters, int paragraphLength, uint32_t seed, MakeWord makeWord) {
  QString text;
  int sinceBreak = 0;
  while (text.size() < characters) {
    const QString word = makeWord(seed);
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

// Pseudo-words of 2 to 9 letters from a fixed generator, with some tags.
QString Words(int characters, int paragraphLength, uint32_t seed) {
  return Paragraphs(characters, paragraphLength, seed, [](uint32_t& s) {
    const int length = 2 + int((Next(s) >> 16) % 8);
    QString word;
    for (int k = 0; k < length; ++k) word += QChar(u'a' + int((Next(s) >> 16) % 26));
    if ((s >> 8) % 50 == 0) word = QStringLiteral("<b>") + word + QStringLiteral("</b>");
    return word;
  });
}

// Words of other scripts: Cyrillic, letters with combining marks, characters
// beyond the 16-bit range, ideographs.
QString MixedWords(int characters, int paragraphLength, uint32_t seed) {
  static const QString kWords[] = {
      QStringLiteral("\u043f\u0440\u0438\u0432\u0435\u0442"),
      QStringLiteral("e\u0301te\u0301"),
      QStringLiteral("na\u00efve"),
      QStringLiteral("\U0001D400\U0001D401x"),
      QStringLiteral("\u65e5\u672c\u8a9e"),
      QStringLiteral("plain"),
  };
  return Paragraphs(characters, paragraphLength, seed,
                    [](uint32_t& s) { return kWords[(Next(s) >> 16) % std::size(kWords)]; });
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
void BM_Layout100kOneParagraph(benchmark::State& state) {
  // One paragraph makes few large blocks: it starts on a settled heap, not
  // on the pieces that the benchmarks before it freed.
  malloc_trim(0);
  LayOut(state, 0, false);
}
void BM_LayoutAndDraw100k(benchmark::State& state) { LayOut(state, 600, true); }

void DrawPage(benchmark::State& state, QString (*words)(int, int, uint32_t)) {
  std::vector<TWideStrings> memos(200);
  for (int m = 0; m < 200; ++m) memos[size_t(m)].SetText(words(30 + m % 50, 40, uint32_t(m + 7)));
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

void BM_Page200Memos(benchmark::State& state) { DrawPage(state, Words); }
void BM_Page200MixedMemos(benchmark::State& state) { DrawPage(state, MixedWords); }

// ---- Memo views

// Memo M of a page: one line or three, some with tags, some underlined, in
// four columns.
struct TMemoPage {
  static constexpr int Count = 200;
  std::vector<kbo::Owned<TkboMemoView>> Memos;
  std::vector<QRect> Rects;    // the text rectangles, for QPainter
  std::vector<QString> Texts;  // without tags

  TMemoPage() {
    TFont font;
    font.SetName(QStringLiteral("Liberation Sans"));
    font.SetSize(10);
    int y[4] = {0, 0, 0, 0};
    for (int m = 0; m < Count; ++m) {
      const bool three = m / 4 % 2 == 1;
      const int column = m % 4, height = three ? 52 : 20;
      auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
      memo->SetFont(&font);
      memo->SetBounds(column * 195, y[column], 190, height);
      y[column] += height + 2;
      memo->SetAllowHTMLTags(m % 3 == 0);
      memo->SetUnderlines(m % 4 == 1);
      memo->SetHAlign(TkboHAlign(m / 4 % 4));
      QString text = Words(three ? 70 : 20, 0, uint32_t(m + 11)).trimmed();
      memo->SetText(
          memo->AllowHTMLTags() ? text : text.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")));
      memo->BeginDraw(nullptr, 1, 1, 0, 0);
      const TRect r = memo->TextRect();
      Rects.emplace_back(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
      Texts.push_back(text.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")));
      Memos.push_back(std::move(memo));
    }
  }
  // Each column: 25 memos of one line and 25 of three, 2 pixels apart.
  int Height() const { return 25 * 22 + 25 * 54; }
};

void BM_MemoPage200(benchmark::State& state) {
  TMemoPage memos;
  QImage page(794, memos.Height(), QImage::Format_RGB32);
  TCanvas canvas(&page);
  for (auto _ : state) {
    page.fill(Qt::white);
    for (const auto& memo : memos.Memos) memo->Draw(&canvas, 1, 1, 0, 0);
  }
  canvas.ReleaseHandle();
  state.SetItemsProcessed(state.iterations() * TMemoPage::Count);
}

// The same texts in the same rectangles and font, word-wrapped by QPainter.
void BM_MemoPage200QPainter(benchmark::State& state) {
  TMemoPage memos;
  QImage page(794, memos.Height(), QImage::Format_RGB32);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  for (auto _ : state) {
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setFont(font);
    for (int m = 0; m < TMemoPage::Count; ++m)
      painter.drawText(memos.Rects[size_t(m)], Qt::TextWordWrap, memos.Texts[size_t(m)]);
  }
  state.SetItemsProcessed(state.iterations() * TMemoPage::Count);
}

struct TMemoColumn {
  static constexpr int Count = 10000;
  std::vector<kbo::Owned<TkboMemoView>> Memos;
  std::vector<TWideStrings> Lines = std::vector<TWideStrings>(Count);

  TMemoColumn() {
    TFont font;
    font.SetName(QStringLiteral("Liberation Sans"));
    font.SetSize(10);
    for (int m = 0; m < Count; ++m) {
      auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
      memo->SetFont(&font);
      memo->SetBounds(0, 0, 190, 20);
      memo->SetText(Words(20 + m % 100, 40, uint32_t(m + 3)));
      Lines[size_t(m)].Assign(memo->Memo());
      Memos.push_back(std::move(memo));
    }
  }
};

void BM_MemoCalcHeight10k(benchmark::State& state) {
  TMemoColumn memos;
  double total = 0;
  for (auto _ : state) {
    for (const auto& memo : memos.Memos) total += memo->CalcHeight();
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * TMemoColumn::Count);
}

// What the memos' CalcHeight asks of the layout, called directly.
void BM_LayoutCalcHeight10k(benchmark::State& state) {
  TMemoColumn memos;
  TkboDrawText d;
  const TRect box(2, 1, 189, 20);  // the memos' text rectangle
  double total = 0;
  for (auto _ : state) {
    for (int m = 0; m < TMemoColumn::Count; ++m) {
      d.SetFont(*memos.Memos[size_t(m)]->Font());
      d.SetOptions(true, false, false, false, true, true, 0);
      d.SetGaps(0, 0, 2);
      d.SetDimensions(box, box, 1, 1, 1);
      d.SetText(memos.Lines[size_t(m)], false);
      total += d.CalcHeight();
    }
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * TMemoColumn::Count);
}

}  // namespace

// A page with one memo of a million characters (words of five), bottom
// aligned so that its last lines show: drawing it costs what the memo shows.
void BM_PageWithLongMemo(benchmark::State& state) {
  TFont font;
  font.SetName(QStringLiteral("Liberation Sans"));
  font.SetSize(10);
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  memo->SetFont(&font);
  memo->SetBounds(40, 40, 300, 400);
  memo->SetVAlign(vaBottom);
  memo->SetText(QStringLiteral("word ").repeated(200000));
  QImage page(794, 1123, QImage::Format_RGB32);
  for (auto _ : state) {
    TCanvas canvas(&page);
    memo->Draw(&canvas, 1, 1, 0, 0);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_PageWithLongMemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoPage200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoPage200QPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoCalcHeight10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutCalcHeight10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout100kParagraphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Layout100kOneParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndDraw100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page200Memos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page200MixedMemos)->Unit(benchmark::kMillisecond);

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
