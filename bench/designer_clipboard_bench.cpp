// The designer's paste as its text grows: clipboard text of about 1,000,
// 10,000 and 100,000 objects (bands of 99 texts) pasted onto an empty page,
// all of it copied and pasted again, where every name is taken and each
// object gets a fresh one. The time per object stays the same: the growth
// exponent, log(time at 100k / time at 1k) / 2, stays near 1.
// --count=paste-N counts the instructions of that sequence at N objects
// (./bench.sh --count designer_clipboard paste-10000).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "bench_count.h"
#include "designer/clipboard/kboClipboard.h"
#include "designer/kboDesignerInit.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "tests/model/test_doubles.h"

namespace {

// The clipboard text of Bands bands of 99 texts each: Bands * 100 objects.
QString ClipboardText(int bands) {
  const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  auto* page = kbo::Create<TkboReportPage>(report.get());
  page->SetName(QStringLiteral("Page1"));
  int n = 0;
  for (int b = 0; b < bands; ++b) {
    auto* band = kbo::Create<TkboMasterData>(page);
    band->SetName(QStringLiteral("MasterData%1").arg(b + 1));
    band->SetBounds(0, b * 40, 718, 40);
    for (int m = 0; m < 99; ++m) {
      auto* memo = kbo::Create<TkboMemoView>(band);
      memo->SetName(QStringLiteral("Memo%1").arg(++n));
      memo->SetBounds(m * 7, 2, 30, 18.9);
      memo->Memo()->SetText(QStringLiteral("Value [Field%1]").arg(m));
    }
  }
  TTestDesigner designer(nullptr, report.get());
  designer.SetPage(page);
  designer.SelectedObjects() = page->AllObjects();
  TkboMemoryClipboardText text;
  TkboClipboard(&designer, &text).Copy();
  return text.Text();
}

// A designer on an empty report page with the text on its clipboard.
struct PasteTarget {
  explicit PasteTarget(const QString& text) {
    Text.SetText(text);
    Page = kbo::Create<TkboReportPage>(Report.get());
    Page->SetName(QStringLiteral("Page1"));
    Designer.SetPage(Page);
  }
  // The paste, a copy of all it made and a second paste of that.
  qsizetype PasteCopyAndPasteAgain() {
    Clipboard.Paste();
    Designer.SelectedObjects() = Page->Objects();
    Clipboard.Copy();
    Clipboard.Paste();
    return Designer.Objects().size();
  }

  kbo::Owned<TkboReport> Report = kbo::MakeOwned<TkboReport>(nullptr);
  TkboReportPage* Page;
  TTestDesigner Designer{nullptr, Report.get()};
  TkboMemoryClipboardText Text;
  TkboClipboard Clipboard{&Designer, &Text};
};

void PasteTwice(benchmark::State& state) {
  const int bands = int(state.range(0)) / 100;
  const QString text = ClipboardText(bands);
  qsizetype made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<PasteTarget>(text);
    state.ResumeTiming();
    made = target->PasteCopyAndPasteAgain();
    state.PauseTiming();
    target.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(bands * 100);
  state.counters["pasted"] = double(made);
  state.counters["text_bytes"] = double(text.toUtf8().size());
}
BENCHMARK(PasteTwice)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The case "paste-N": the sequence once at N objects, N one of the sizes
// measured.
int Count(const std::string& name) {
  const std::string prefix = "paste-";
  const int objects = name.rfind(prefix, 0) == 0 ? std::atoi(name.c_str() + prefix.size()) : 0;
  if (objects != 1000 && objects != 10000 && objects != 100000) {
    std::fprintf(stderr, "No case named \"%s\"; there are: paste-1000 paste-10000 paste-100000\n",
                 name.c_str());
    return 2;
  }
  const QString text = ClipboardText(objects / 100);
  kbo::bench::CountOnce(objects, "objects", [&] {
    auto target = std::make_unique<PasteTarget>(text);
    target->PasteCopyAndPasteAgain();
    return target;
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  kbo::InitDesigner();
  const int rc = kbo::bench::RunOrCount(argc, argv, Count);
  kbo::DoneDesigner();
  return rc;
}
