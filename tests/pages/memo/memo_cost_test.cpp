// What a memo with a long text costs to draw and to print: each row is one
// such memo, drawn on the screen at 96 dots per inch and printed at 300 and
// 1200 through the recording printer backend, each within its bounds of
// processor time and memory. The cost follows what the page shows, not the
// length of the text: hyphenating one long word, measuring the width of a
// text, aligning it to the bottom or the centre, turning it, or giving it a
// negative line spacing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/graphics/kboPicture.h"
#include "tests/cost_table.h"
#include "tests/pages/memo/memo_testutil.h"

namespace {

struct CostRow {
  std::string Name;
  // Sets the memo's options and gives it a text of about N characters.
  std::function<void(TkboMemoView&, int n)> Make;
  int Size = 0;
  int SanitizedSize = 0;
};

// Past the length from which only the lines that can show are kept, and small
// enough for the sanitized build's tenfold slower drawing.
constexpr int kSanitizedLong = 96 * 1024;

QString Letters(char16_t letter, int n) { return QString(qsizetype(n), QChar(letter)); }

const CostRow kRows[] = {
    // One word of consonants, hyphenated in a memo 100 pixels wide.
    {"HyphenatedLongWord",
     [](TkboMemoView& m, int n) {
       m.SetWordBreak(true);
       m.SetText(Letters(u'Б', n));
     },
     16000, 4000},
    {"AutoWidth",
     [](TkboMemoView& m, int n) {
       m.SetAutoWidth(true);
       m.SetText(Letters(u'a', n));
     },
     4 << 20, kSanitizedLong},
    {"BottomAligned",
     [](TkboMemoView& m, int n) {
       m.SetVAlign(vaBottom);
       m.SetText(Letters(u'a', n));
     },
     4 << 20, kSanitizedLong},
    {"Centred",
     [](TkboMemoView& m, int n) {
       m.SetVAlign(vaCenter);
       m.SetText(Letters(u'a', n));
     },
     4 << 20, kSanitizedLong},
    {"Rotated",
     [](TkboMemoView& m, int n) {
       m.SetRotation(30);
       m.SetText(Letters(u'a', n));
     },
     4 << 20, kSanitizedLong},
    {"NegativeLineSpacing",
     [](TkboMemoView& m, int n) {
       m.SetLineSpacing(-20);
       m.SetText(Letters(u'a', n));
     },
     4 << 20, kSanitizedLong},
    // Many short lines, bottom aligned.
    {"ManyLinesBottomAligned",
     [](TkboMemoView& m, int n) {
       m.SetVAlign(vaBottom);
       m.SetText(QStringLiteral("a line of text\n").repeated(n / 15));
     },
     4 << 20, kSanitizedLong},
};

enum class Output { Screen, Print300, Print1200 };

class MemoCost : public ::testing::TestWithParam<std::tuple<Output, CostRow>> {};

// A memo of 100 x 300 pixels at (20, 20) on a page of 60 x 60 mm.
kbo::Owned<TkboMemoView> MakeMemo(const CostRow& row) {
  kbo::Owned<TkboMemoView> memo = kbotest::FreeMemo(20, 20, 100, 300);
  row.Make(*memo, TResourceUse::Sanitized() ? row.SanitizedSize : row.Size);
  return memo;
}

void Print(TkboMemoView& memo, int dpi) {
  auto backend = std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office");
  backend->DPI = dpi;
  backend->Margin = 0;
  TkboPrinters printers(*backend);
  TkboCustomPrinter* printer = printers.Printer();
  printer->SetPrintParams(256, 60, 60, poPortrait, 7, dmNone, 1);
  printer->BeginDoc();
  printer->BeginPage();
  memo.SetIsPrinting(true);
  memo.SetPrintScale(1);
  memo.Draw(printer->Canvas.get(), dpi / 96.0, dpi / 96.0, 0, 0);
  memo.SetIsPrinting(false);
  printer->EndPage();
  printer->EndDoc();
  ASSERT_EQ(backend->Documents.size(), 1u);
}

TEST_P(MemoCost, DrawsAndPrintsWithinItsBounds) {
  const Output output = std::get<0>(GetParam());
  kbo::Owned<TkboMemoView> memo = MakeMemo(std::get<1>(GetParam()));
  kbotest::ExpectWithin({}, [&] {
    if (output == Output::Screen) {
      TBitmap page(227, 227);
      memo->Draw(page.Canvas(), 1, 1, 0, 0);
    } else {
      Print(*memo, output == Output::Print300 ? 300 : 1200);
    }
  });
}

// The height a band gives a memo that stretches, whatever its alignment.
TEST_P(MemoCost, MeasuresItsHeightWithinItsBounds) {
  const auto& [output, row] = GetParam();
  if (output != Output::Screen) GTEST_SKIP() << "measured once";
  kbo::Owned<TkboMemoView> memo = MakeMemo(row);
  double height = 0;
  kbotest::ExpectWithin({}, [&] { height = memo->CalcHeight(); });
  EXPECT_GT(std::abs(height), 300) << "the lines are counted";
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<Output, CostRow>>& row) {
  static const char* const outputs[] = {"Screen", "Print300", "Print1200"};
  return std::string(outputs[int(std::get<Output>(row.param))]) + std::get<CostRow>(row.param).Name;
}

INSTANTIATE_TEST_SUITE_P(EachOutput, MemoCost,
                         ::testing::Combine(::testing::Values(Output::Screen, Output::Print300,
                                                              Output::Print1200),
                                            ::testing::ValuesIn(kRows)),
                         RowName);

}  // namespace
