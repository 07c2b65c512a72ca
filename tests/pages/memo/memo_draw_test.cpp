// Drawing memos: the same lines at every zoom, in a vector picture and on a
// printer; the layout a memo takes; what it shows; underlines; print scale.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "model/kernel/kboPrintTypes.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "pages/vector/kboCompat.h"
#include "tests/pages/memo/memo_testutil.h"

using kbotest::FreeMemo;
using kbotest::TLineSpy;
using kbotest::TSpyCanvas;

namespace {

const QString kText = QStringLiteral("aaaa bbbb cccc\ndddd\neeee ffff gggg hhhh");

class MemoDrawing : public MemoInReport {
 protected:
  void SetUp() override {
    MemoInReport::SetUp();
    kbotest::PinFont(memo);
    memo->SetBounds(10, 20, 83, 120);
    memo->SetText(kText);
  }
  std::vector<TSpyCanvas::Output> DrawOn(TSpyCanvas& canvas, double scale) {
    memo->Draw(&canvas, scale, scale, 0, 0);
    return canvas.Outputs;
  }
};

TEST_F(MemoDrawing, LinesStandAtTheSameScaledPlacesEverywhere) {
  TSpyCanvas screen, zoomed, printer;
  const auto one = DrawOn(screen, 1);
  const auto two = DrawOn(zoomed, 2);
  printer.SetPrinterCanvas(true);
  printer.SetPixelsPerInch(300, 300);
  memo->SetIsPrinting(true);
  const double dots = 300.0 / 96;
  const auto print = DrawOn(printer, dots);
  memo->SetIsPrinting(false);
  ASSERT_EQ(one.size(), 5u);  // ten characters a line
  ASSERT_EQ(two.size(), one.size());
  ASSERT_EQ(print.size(), one.size());
  for (size_t k = 0; k < one.size(); ++k) {
    SCOPED_TRACE(one[k].Text.toStdString());
    EXPECT_EQ(two[k].Text, one[k].Text);
    EXPECT_EQ(print[k].Text, one[k].Text);
    // Each rendition is within a pixel or two of the 600-per-inch layout.
    EXPECT_NEAR(two[k].X, 2 * one[k].X, 3);
    EXPECT_NEAR(two[k].Y, 2 * one[k].Y, 3);
    EXPECT_NEAR(print[k].X, dots * one[k].X, dots + 1);
    EXPECT_NEAR(print[k].Y, dots * one[k].Y, 2 * dots);
  }

  // A vector picture recorded at zoom 1 holds the screen's line starts.
  TMetafile picture;
  {
    TMetafileCanvas canvas(&picture);
    memo->Draw(&canvas, 1, 1, 0, 0);
  }
  std::set<std::pair<int, int>> starts;
  for (int i = 0; i < picture.Records()->Count(); ++i)
    if (auto* text = dynamic_cast<TlmfText*>(picture.Records()->Items(i)))
      starts.insert({text->px, text->py});
  for (const TSpyCanvas::Output& out : one)
    EXPECT_TRUE(starts.count({out.X, out.Y})) << out.Text.toStdString();
}

TEST_F(MemoDrawing, ReportMemoUsesTheReportsLayoutAFreeMemoTheShared) {
  auto* own = static_cast<TkboDrawText*>(report->DrawText());
  ASSERT_NE(own, nullptr);
  ASSERT_NE(static_cast<TkboCustomDrawText*>(own), kboSharedDrawText());
  EXPECT_EQ(kboSharedDrawText(), static_cast<TkboCustomDrawText*>(kboDrawText()));

  // Measuring the height counts the lines and keeps none.
  const int shared = kboDrawText()->LineCount();
  memo->CalcHeight();
  EXPECT_EQ(own->LineCount(), 5);
  EXPECT_EQ(own->Lines().Count(), 0);
  EXPECT_EQ(kboDrawText()->LineCount(), shared);

  auto free = FreeMemo(0, 0, 83, 50, QStringLiteral("zzzz"));
  free->CalcHeight();
  EXPECT_EQ(kboDrawText()->LineCount(), 1);
  EXPECT_EQ(own->LineCount(), 5);
  kbotest::TSpyCanvas canvas;
  memo->Draw(&canvas, 1, 1, 0, 0);
  EXPECT_EQ(kbotest::DisplayLines(*own),
            QStringList({"aaaa bbbb", "cccc", "dddd", "eeee ffff", "gggg hhhh"}));
}

TEST_F(MemoDrawing, WidthFollowingTheTextRealignsTheBand) {
  band->SetWidth(300);
  memo->SetBounds(0, 0, 100, 20);
  memo->SetText(QStringLiteral("abc"));
  memo->SetAutoWidth(true);
  view->SetBounds(100, 0, 50, 20);
  view->SetAlign(baLeft);  // stays beside the memo
  TSpyCanvas canvas;
  DrawOn(canvas, 1);
  EXPECT_EQ(memo->Width(), 28);
  EXPECT_EQ(view->Left(), 28);
}

TEST_F(MemoDrawing, AHugeTextInASmallBoxDrawsWhatTheBoxShows) {
  // One paragraph of 200 000 characters, ten to a line (8 pixels each), in a
  // box of about nine lines that clips it.
  const QString huge = QStringLiteral("abcd efgh ").repeated(20000);
  memo->SetText(huge);
  TSpyCanvas canvas;
  const auto out = DrawOn(canvas, 1);
  ASSERT_GE(out.size(), 8u);
  EXPECT_LT(out.size(), 30u);
  EXPECT_EQ(out[0].Text, "abcd efgh");
  // Measuring takes every line: the height, and the width that follows the
  // text before drawing, here that of the last of many lines.
  EXPECT_GT(memo->CalcHeight(), 20000 * 13);
  memo->SetText(QStringLiteral("ab\n").repeated(40000) + QStringLiteral("abcdefghij"));
  memo->SetAutoWidth(true);
  TSpyCanvas wide;
  DrawOn(wide, 1);
  EXPECT_NEAR(memo->Width(), 10 * 8 + memo->HorizontalGaps(), 1);
}

TEST_F(MemoDrawing, ShowsTotalsWhenDrawnAndTheBindingWhileDesigning) {
  auto* dataSet = kbo::Create<TTestDataSet>(report);
  dataSet->SetUserName(QStringLiteral("Customers"));
  memo->SetBounds(10, 20, 300, 20);
  memo->SetText(QStringLiteral("[TotalPages#] pages"));
  memo->SetTotalPages(7);
  struct Case {
    bool Designing, Bound;
    QString Shown;
    QString Kept;  // the memo's own text afterwards
  };
  const Case cases[] = {
      {false, false, "7 pages", "7 pages\n"},
      {true, false, "[TotalPages#] pages", "[TotalPages#] pages\n"},
      // The binding only shows: the template keeps its text.
      {true, true, "[Customers.\"Name\"]", "[TotalPages#] pages\n"},
      {false, true, "[TotalPages#] pages", "[TotalPages#] pages\n"},  // left as the engine printed it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shown.toStdString());
    memo->SetText(QStringLiteral("[TotalPages#] pages"));
    memo->SetDataSet(c.Bound ? dataSet : nullptr);
    memo->SetDataField(c.Bound ? QStringLiteral("Name") : QString());
    memo->SetIsDesigning(c.Designing);
    memo->SetAllowExpressions(!c.Bound);
    TSpyCanvas canvas;
    const auto out = DrawOn(canvas, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Text, c.Shown);
    EXPECT_EQ(memo->GetText(), c.Kept);
  }
}

TEST(MemoUnderlines, OneUnderEveryLineStepDownToTheBottom) {
  using Line = TLineSpy::Line;
  struct Case {
    const char* Name;
    double Scale;
    int Rotation;
    double LineSpacing;
    std::vector<Line> Expected;
  };
  // The memo is (10, 20) 100 x 50; a line step is 15.28 at scale 1 and the
  // first line lies GapY - LineSpacing + 1 = 0 below the top, plus a step.
  const Case cases[] = {
      {"scale 1", 1, 0, 2, {{10, 35, 110, 35}, {10, 51, 110, 51}, {10, 66, 110, 66}}},
      {"scale 2", 2, 0, 2, {{20, 71, 220, 71}, {20, 101, 220, 101}, {20, 132, 220, 132}}},
      {"rotated", 1, 90, 2, {}},
      // A step of 0 or less would never reach the bottom.
      {"no line step", 1, 0, -(83 / 6.25), {}},
      {"negative line step", 1, 0, -20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto memo = FreeMemo(10, 20, 100, 50, QStringLiteral("abc"));
    memo->SetUnderlines(true);
    memo->SetRotation(c.Rotation);
    memo->SetLineSpacing(c.LineSpacing);
    memo->Frame()->SetColor(clRed);
    TLineSpy canvas;
    memo->Draw(&canvas, c.Scale, c.Scale, 0, 0);
    EXPECT_EQ(canvas.Lines, c.Expected);
    if (!c.Expected.empty()) {
      EXPECT_EQ(canvas.Pen()->Color(), clRed);
    }
    EXPECT_EQ(canvas.Outputs.size(), 1u);  // the text is drawn all the same
  }
}

TEST(MemoPrintScale, TakenOnlyWhilePrinting) {
  struct Case {
    const char* Name;
    bool PrinterCanvas, Printing;
    double PrintScale;
    int FontHeight;
  };
  // 10 points: 13 pixels on the screen at zoom 1; on a 300 dpi printer
  // 41.67 pixels times the print scale.
  const Case cases[] = {
      {"screen", false, false, 2, -13},
      {"screen while printing", false, true, 2, -13},
      {"printer", true, true, 1, -42},
      {"printer at scale 2", true, true, 2, -83},
      {"printer canvas, not printing", true, false, 2, -42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto memo = FreeMemo(10, 20, 100, 50, QStringLiteral("abc"));
    memo->SetIsPrinting(c.Printing);
    memo->SetPrintScale(c.PrintScale);
    TSpyCanvas canvas;
    canvas.SetPrinterCanvas(c.PrinterCanvas);
    canvas.SetPixelsPerInch(300, 300);
    memo->Draw(&canvas, 1, 1, 0, 0);
    ASSERT_EQ(canvas.Outputs.size(), 1u);
    EXPECT_EQ(canvas.Outputs[0].Height, c.FontHeight);
    EXPECT_EQ(memo->PrintScale(), c.Printing ? c.PrintScale : 1);
  }
}

// The height of the ink on a printed page, in device pixels.
int InkHeight(const QImage& page) {
  int top = -1, bottom = -1;
  for (int y = 0; y < page.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      if (qGray(row[x]) < 128) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  return top < 0 ? 0 : bottom - top + 1;
}

TEST(MemoPrintScale, PrinterPagesShowTheTextAtThePrintScale) {
  TkboRecordingPrinterBackend backend{{"Alpha"}, "Alpha"};
  TkboPrinters list(backend);
  auto& printer = *static_cast<TkboPrinter*>(list.Printer());
  printer.SetPrintParams(9, 210, 297, poPortrait, 7, dmNone, 1);
  printer.BeginDoc();
  for (double printScale : {1.0, 2.0}) {
    // The recording printer's pages are 64 pixels square.
    auto memo = FreeMemo(0, 0, 20, 20, QStringLiteral("H"));
    memo->SetGapX(0);
    memo->SetGapY(0);
    memo->SetIsPrinting(true);
    memo->SetPrintScale(printScale);
    printer.BeginPage();
    memo->Draw(printer.Canvas.get(), 300.0 / 96, 300.0 / 96, 0, 0);
    printer.EndPage();
  }
  printer.EndDoc();
  ASSERT_EQ(backend.Documents.size(), 1u);
  const std::vector<QImage>& pages = backend.Documents[0];
  ASSERT_EQ(pages.size(), 2u);
  // On the recording printer's page image a capital letter of 10 points is
  // 9 pixels high; twice the print scale, twice the letter.
  const int one = InkHeight(pages[0]), two = InkHeight(pages[1]);
  EXPECT_NEAR(one, 9, 1);
  EXPECT_NEAR(two, 2 * one, 2);
}

TEST(MemoWrapText, DisplayLinesOrTheTextWithoutTags) {
  auto memo = FreeMemo(0, 0, 83, 50, QStringLiteral("<b>aaaa</b> bbbb cccc"));
  memo->SetAllowHTMLTags(true);
  QString text;
  memo->WrapText(true, text);
  EXPECT_EQ(text, "aaaa bbbb\ncccc\n");
  memo->WrapText(false, text);
  EXPECT_EQ(text, "aaaa bbbb cccc\n");
}

}  // namespace
