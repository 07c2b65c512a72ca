// Drawing prepared pages: placement by scale, offsets and mirrored margins,
// which views each kind of canvas gets, the clip a page draws in, and the
// totals and copy names memos show.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/data/kboVariables.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/vector/kboCompat.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"
#include "tests/pages/drawtext_testutil.h"
#include "tests/pages/prepared/preview_pages_fixture.h"
#include "tests/platform/canvas_testutil.h"

namespace {

// The bounding box of the pixels of one colour; empty when there are none.
TRect ColourBox(kbotest::Surface& s, QRgb colour) {
  // The canvas gives up its handle before the image is read, so what was drawn is looked at only
  // after drawing has ended.
  s.Canvas->ReleaseHandle();
  // The box starts inside out, so that the first matching pixel replaces all four sides: a single
  // one at (3, 4) gives 3, 4, 4, 5.
  TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  // Alpha is masked off, so callers name a colour as 0xRRGGBB. The match is exact: a blended pixel
  // at a soft edge does not count.
  for (int y = 0; y < s.Image.height(); ++y)
    for (int x = 0; x < s.Image.width(); ++x)
      if ((s.Image.pixel(x, y) & 0xFFFFFF) == colour) {
        // Right and Bottom lie one past the last pixel, so that Width() counts pixels: columns 29
        // to 128 give 29 and 129, a width of 100.
        r = TRect(std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
                  std::max(r.Bottom, y + 1));
      }
  // Without a match the extreme values are still in place and Width() of them would overflow, so a
  // default rectangle goes back, which the tests recognise by IsEmpty().
  return r.Left == INT_MAX ? TRect() : r;
}

// A view that fails every time it is drawn, as one damaged beyond what its
// reading mends would.
class TFailingView : public TkboView {
  KBO_CLASS(TFailingView, TkboView)
 public:
  using TkboView::TkboView;
  void Draw(TCanvas*, double, double, double, double) override {
    // The message comes back word for word in the report's errors, where the test of the failing
    // object compares it.
    throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
  }
};

// Both memos sit in the header as plain blocks of colour: Memo1, red, at (10, 5) and 100 wide;
// Memo2, blue, from 200 on. Tests change the template first and then call Prepare(), which writes
// the pages they draw.
class PreviewPagesDrawTest : public PreviewPagesTest {
 protected:
  void SetUp() override {
    PreviewPagesTest::SetUp();
    // Small paper with unequal margins, so that placements tell them apart.
    page->SetPaperWidth(80);
    page->SetPaperHeight(40);
    page->LeftMargin = 5;
    page->RightMargin = 15;
    page->TopMargin = 3;
    // Without text the memo is a solid block, so its colour box shows where it was placed.
    memo1->SetText(QString());
    memo1->SetColor(clRed);
    memo2->SetText(QString());
    memo2->SetColor(clBlue);
  }
  // Pages of the header as it stands.
  void Prepare(int count) {
    // Each call begins a new run, so a test may change the template and prepare again; index 0 is
    // then the first page of the new run.
    StartRun();
    for (int i = 0; i < count; ++i) AddHeaderPage();
    pages->Finish();
  }
  // The texts a page leaves on a canvas without a device, clipped to Clip.
  QStringList DrawnTexts(int index, const TRect& clip = MaxRect()) {
    kbotest::TSpyCanvas canvas;
    // The clip is set before the page is drawn, because DrawPage() chooses views by it. Scale 1
    // and no offset let callers give it in page pixels.
    canvas.SetClipRect(clip);
    pages->DrawPage(index, &canvas, 1, 1, 0, 0);
    QStringList texts;
    for (const auto& out : canvas.Outputs) texts << out.Text;
    return texts;
  }
  // Where the left edge of Memo1 lands, its page drawn at Scale and Offset.
  static int ExpectedLeft(double margin, double scale, double offset) {
    // Margins are millimetres, kb01cm is the pixels in one, and 10 is the memo's Left. The offset
    // is not scaled, and rounding comes once, at the end: margin 5, scale 2 and offset 7.4 give 2
    // * (18.9 + 10) + 7.4 = 65.2, so 65.
    return RoundPx(offset + scale * (margin * kb01cm + 10));
  }
};

TEST_F(PreviewPagesDrawTest, ViewsLandAtScaleAndOffsetWithMirroredMarginsOnOddIndexes) {
  page->MirrorMargins = true;
  Prepare(3);
  struct Case {
    double Scale, OffsetX, OffsetY;
  };
  // Fractional offsets and a fractional scale catch a sum that is rounded too early.
  for (const Case& c : {Case{1, 0, 0}, Case{2, 7.4, 11.6}, Case{1.5, 3, 2}}) {
    for (int index : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "scale " << c.Scale << " index " << index);
      kbotest::Surface s(700, 300);
      pages->DrawPage(index, s.Canvas.get(), c.Scale, c.Scale, c.OffsetX, c.OffsetY);
      const TRect red = ColourBox(s, 0xFF0000);
      // Index 1 is the second page, where left and right change places. At scale 1 without an
      // offset Memo1 starts at 67 there (15 mm), against 29 on the pages beside it (5 mm).
      const double margin = index == 1 ? page->RightMargin : page->LeftMargin;
      EXPECT_EQ(red.Left, ExpectedLeft(margin, c.Scale, c.OffsetX));
      EXPECT_EQ(red.Top, RoundPx(c.OffsetY + c.Scale * (page->TopMargin * kb01cm + 5)));
      // The two edges may be rounded separately, so the width may be a pixel off the exact
      // product.
      EXPECT_NEAR(red.Width(), 100 * c.Scale, 1.5);
      // The exchange lasts only while the page draws.
      EXPECT_EQ(pages->GetPage(index)->LeftMargin, 5);
    }
  }
}

TEST_F(PreviewPagesDrawTest, VisibilityFollowsTheKindOfCanvas) {
  struct Case {
    TkboVisibilityTypes Visibility;
    bool Printer;
    bool Drawn;
  };
  // A screen canvas takes views with vsPreview and a printer canvas those with vsPrint. vsExport
  // alone is drawn on neither, and one matching flag among several is enough.
  const Case cases[] = {
      {{vsPreview}, false, true},         {{vsPreview}, true, false},
      {{vsPrint}, false, false},          {{vsPrint}, true, true},
      {{vsExport}, false, false},         {{vsExport}, true, false},
      {{vsPreview, vsPrint}, true, true},
  };
  for (const Case& c : cases) {
    // Visibility is set on the template memo, so the page has to be written again for each case.
    memo1->SetVisibility(c.Visibility);
    Prepare(1);
    kbotest::Surface s(400, 200);
    s.Canvas->SetPrinterCanvas(c.Printer);
    pages->DrawPage(0, s.Canvas.get(), 1, 1, 0, 0);
    EXPECT_EQ(ColourBox(s, 0xFF0000).IsEmpty(), !c.Drawn) << c.Printer << " " << c.Visibility.Bits();
    // Drawing leaves no view marked as printing.
    EXPECT_FALSE(pages->GetPage(0)->FindObject(QStringLiteral("Memo1"))->IsPrinting());
  }
}

TEST_F(PreviewPagesDrawTest, ViewsNearTheClipAreDrawnThoseFartherAreNot) {
  memo1->SetText(QStringLiteral("Near"));
  memo2->SetText(QStringLiteral("Far"));
  Prepare(1);
  const int margin = RoundPx(page->LeftMargin * kb01cm), top = RoundPx(page->TopMargin * kb01cm);
  // Memo1 ends 15 pixels left of the clip; Memo2 starts 25 pixels right of it.
  const int clipLeft = margin + 110 + 15, clipRight = margin + 200 - 25;
  EXPECT_EQ(DrawnTexts(0, TRect(clipLeft, top, clipRight, top + 40)), QStringList{"Near"});
  EXPECT_EQ(DrawnTexts(0), (QStringList{"Near", "Far"}));
}

TEST_F(PreviewPagesDrawTest, VectorPicturesGetEveryView) {
  memo1->SetText(QStringLiteral("One"));
  memo2->SetText(QStringLiteral("Two"));
  Prepare(1);
  TMetafile picture;
  {
    // The block ends the canvas's life before the picture's records are read.
    TMetafileCanvas canvas(&picture);
    // Memo1 starts about 28 pixels right of this clip, farther than the 25 at which the test above
    // sees a view left out. Both texts in the records thus show that the clip does not choose
    // views here.
    canvas.SetClipRect(TRect(0, 0, 1, 1));
    pages->DrawPage(0, &canvas, 1, 1, 0, 0);
  }
  QStringList texts;
  for (int i = 0; i < picture.Records()->Count(); ++i)
    if (auto* text = kbo::As<TlmfText>(picture.Records()->Items(i))) texts << text->Text();
  EXPECT_EQ(texts, (QStringList{"One", "Two"}));
}

TEST_F(PreviewPagesDrawTest, AnObjectThatFailsIsLeftOutAndToldOnceAndTheRestDraws) {
  kbo::RegisterClass(TFailingView::StaticClassInfo());
  // The class is registered for this test alone; the guard takes it out again however the test
  // body is left.
  const kbo::ScopeGuard registered([] { kbo::UnRegisterClass(TFailingView::StaticClassInfo()); });
  // First in drawing order: every object after it is at stake.
  auto* failing = Make<TFailingView>(header, QStringLiteral("Broken1"));
  // From 120 to 170 it lies between Memo1, which ends at 110, and Memo2, which starts at 200, so
  // it covers neither colour.
  failing->SetBounds(120, 5, 50, 20);
  header->MoveChildToFront(failing);
  Prepare(1);
  // Cleared after the pages are written, so that the text compared below comes from drawing alone.
  report->Errors().Clear();
  // Screen, printer and screen again: the object fails three times, yet the errors end up with one
  // line. Neither a repeat nor a change of canvas reports it again.
  for (bool printer : {false, true, false}) {
    kbotest::Surface s(400, 200);
    s.Canvas->SetPrinterCanvas(printer);
    pages->DrawPage(0, s.Canvas.get(), 1, 1, 0, 0);
    EXPECT_FALSE(ColourBox(s, 0xFF0000).IsEmpty()) << printer;
    EXPECT_FALSE(ColourBox(s, 0x0000FF).IsEmpty()) << printer;
    // The mark has to be taken off even though Draw() left by an exception.
    EXPECT_FALSE(pages->GetPage(0)->FindObject(QStringLiteral("Broken1"))->IsPrinting());
  }
  EXPECT_EQ(report->Errors().Text().toStdString(),
            "The object Broken1 cannot be drawn and is left out: Invalid floating point operation\n");
}

TEST_F(PreviewPagesDrawTest, MemosShowThePageTotalAndTheCopyName) {
  memo1->SetText(QStringLiteral("of [TOTALPAGES#]"));
  memo2->SetText(QStringLiteral("[COPYNAME#]"));
  Prepare(3);
  TkboVariables& globals = kboGlobalVariables();
  globals.SetVariable(QStringLiteral("CopyName2"), QStringLiteral("Second copy"));
  // The variables are global to the process, so the name is removed again lest later tests find
  // it.
  const kbo::ScopeGuard forget([&] { globals.DeleteVariable(QStringLiteral("CopyName2")); });
  // The copy number is appended to the name looked up: copy 2 shows the variable CopyName2.
  pages->SetCopyNo(2);
  EXPECT_EQ(DrawnTexts(1), (QStringList{"of 3", "Second copy"}));
}

TEST_F(PreviewPagesDrawTest, PagesTallerThanTenThousandPixelsDrawWhole) {
  page->SetPaperHeight(3300);  // 12,472 pixels
  memo1->SetTop(12000);
  Prepare(1);
  // High enough for the memo, whose top lands at 12,011, well past ten thousand.
  kbotest::Surface s(300, 12300);
  pages->DrawPage(0, s.Canvas.get(), 1, 1, 0, 0);
  EXPECT_EQ(ColourBox(s, 0xFF0000).Top, RoundPx(page->TopMargin * kb01cm + 12000));
}

TEST_F(PreviewPagesDrawTest, TheCallersClipLimitsThePageAndComesBack) {
  Prepare(1);
  kbotest::Surface s(400, 200);
  // Memo1 covers 29 to 129, so this clip cuts through it at 60; Memo2, from 219 on, is wholly
  // outside.
  const TRect callerClip(0, 0, 60, 200);
  s.Canvas->SetClipRect(callerClip);
  // Taken before drawing: the page sets a clip of its own, and the caller's region has to be back
  // afterwards, still active.
  const TClipRegion before = s.Canvas->GetClipRgn();
  pages->DrawPage(0, s.Canvas.get(), 1, 1, 0, 0);
  EXPECT_EQ(ColourBox(s, 0xFF0000).Right, 60);
  EXPECT_TRUE(ColourBox(s, 0x0000FF).IsEmpty());
  EXPECT_EQ(s.Canvas->GetClipRgn().Region, before.Region);
  EXPECT_TRUE(s.Canvas->GetClipRgn().Active);
}

TEST_F(PreviewPagesDrawTest, PrinterOffsetsOfUnequalMarginsLoseNothing) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  // Paper 100 x 60 mm without margins of its own; the printer can reach
  // neither the left 60 nor the top 40 pixels, as the printing offsets say.
  page->SetPaperWidth(100);
  page->SetPaperHeight(60);
  // Without margins, positions in the header are positions on the paper, which is 378 by 226.8
  // pixels. RE ends at 376 and BE at 224, just inside it.
  page->LeftMargin = page->RightMargin = page->TopMargin = 0;
  header->SetHeight(226);
  memo1->SetBounds(340, 100, 36, 20);  // at the right edge of the paper
  memo1->SetText(QStringLiteral("RE"));
  memo2->SetBounds(100, 206, 36, 18);  // at the bottom edge
  memo2->SetText(QStringLiteral("BE"));
  // After the offsets this memo lies at (60, 60), well within the paper, so its visibility is the
  // one reason for it to be missing.
  auto* previewOnly = Make<TkboMemoView>(header, QStringLiteral("Memo3"));
  previewOnly->SetBounds(120, 100, 100, 20);
  previewOnly->SetText(QStringLiteral("SCREEN"));
  previewOnly->SetVisibility({vsPreview});
  Prepare(1);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("page.pdf");
  {
    // The canvas is destroyed before the writer, and both before pdftotext opens the file, so the
    // document is complete when it is read.
    QPdfWriter writer(file);
    // At 96 dots per inch a device pixel equals a page pixel, so scale 1 keeps millimetres true.
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QSizeF(100, 60), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TCanvas canvas(&writer);
    canvas.SetPrinterCanvas(true);
    // The offsets move RE to 280 and BE to 166. A page clip that treated the unequal offsets
    // alike, or took them off twice, could cut one of them.
    pages->DrawPage(0, &canvas, 1, 1, -60, -40);
  }
  QProcess process;
  process.start(pdftotext, {file, "-"});
  ASSERT_TRUE(process.waitForFinished(30000));
  // Runs of blanks, line ends and the form feed become single spaces, so each word stands alone in
  // the list.
  const QStringList words = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
  EXPECT_TRUE(words.contains("RE")) << words.join(u' ').toStdString();
  EXPECT_TRUE(words.contains("BE")) << words.join(u' ').toStdString();
  EXPECT_FALSE(words.contains("SCREEN"));
}

TEST_F(PreviewPagesDrawTest, DotMatrixPagesDrawTheirText) {
  auto* dmp = Make<TkboDMPPage>(report, QStringLiteral("Dmp1"));
  auto* band = Make<TkboPageHeader>(dmp, QStringLiteral("DmpHeader"));
  auto* text = Make<TkboDMPMemoView>(band, QStringLiteral("DmpText"));
  // Positions follow the character grid: the memo starts at the third column, is ten characters
  // wide and one line high.
  text->SetBounds(kb1CharX * 2, 0, kb1CharX * 10, kb1CharY);
  text->SetText(QStringLiteral("Printed"));
  dmp->AlignChildren();
  StartRun();
  // StartRun() knows the fixture's own page; this further one has to be added as a source before
  // AddPage() can refer to it.
  pages->AddSourcePage(dmp);
  pages->AddPage(dmp);
  pages->AddObject(band);
  pages->Finish();
  EXPECT_EQ(DrawnTexts(0), QStringList{"Printed"});
}

}  // namespace

KBO_CLASS_INFO(TFailingView, c) {}
