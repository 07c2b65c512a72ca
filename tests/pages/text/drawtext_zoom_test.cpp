// The memos of the sample that the program opens, drawn at the zooms of the
// preview: every line keeps the proportions of its 600-per-inch layout.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <numeric>

#include "model/objects/kboMemoView.h"
#include "platform/graphics/kboUnits.h"
#include "tests/pages/prepared/preview_pages_fixture.h"
#include "tests/platform/canvas_testutil.h"

namespace {

// How much ink each column of an image holds (255 less the mean of the
// channels, summed over the rows).
std::vector<double> ColumnInk(const QImage& image) {
  std::vector<double> ink(size_t(image.width()), 0.0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      ink[size_t(x)] += 255 - (qRed(c) + qGreen(c) + qBlue(c)) / 3.0;
    }
  return ink;
}

int PixelsApart(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// The ink of a row of columns Width pixels wide as a distribution along the
// row: the share of it left of a point, each column's ink spread evenly.
class InkDistribution {
 public:
  InkDistribution(const std::vector<double>& ink, double width)
      : FWidth(width), FBefore(ink.size() + 1, 0.0) {
    for (size_t k = 0; k < ink.size(); ++k) FBefore[k + 1] = FBefore[k] + ink[k];
    const double total = FBefore.back();
    for (double& v : FBefore) v /= total;
    for (size_t k = 0; k < ink.size(); ++k)
      FCentre += (FBefore[k + 1] - FBefore[k]) * (double(k) + 0.5) * width;
  }
  double Before(double x) const {
    const double at = std::clamp(x / FWidth, 0.0, double(FBefore.size() - 1));
    const size_t k = std::min(size_t(at), FBefore.size() - 2);
    return FBefore[k] + (FBefore[k + 1] - FBefore[k]) * (at - double(k));
  }
  double Centre() const { return FCentre; }
  double Length() const { return double(FBefore.size() - 1) * FWidth; }

 private:
  double FWidth;
  std::vector<double> FBefore;
  double FCentre = 0;
};

// How far, on average, the ink of Drawn lies from that of Reference once
// both are centred on each other: the area between the two distributions.
double InkDisplacement(const InkDistribution& drawn, const InkDistribution& reference) {
  const double shift = drawn.Centre() - reference.Centre();
  constexpr double kStep = 0.05;
  double area = 0;
  for (double x = 0; x < drawn.Length(); x += kStep)
    area += std::abs(drawn.Before(x) - reference.Before(x - shift)) * kStep;
  return area;
}

class DrawTextZoomTest : public PreviewPagesTest {
 protected:
  static constexpr int kPad = 4;
  // Memo drawn alone on white at Zoom, where the page puts it at that zoom
  // moved by whole pixels to near the image's corner.
  QImage DrawAlone(const TkboReportPage& sheet, TkboCustomMemoView* memo, double zoom) {
    const double left = zoom * sheet.LeftMargin * kb01cm, top = zoom * sheet.TopMargin * kb01cm;
    const double x = left + zoom * memo->AbsLeft(), y = top + zoom * memo->AbsTop();
    kbotest::Surface s(int(std::ceil(memo->Width() * zoom)) + 2 * kPad,
                       int(std::ceil(memo->Height() * zoom)) + 2 * kPad);
    memo->Draw(s.Canvas.get(), zoom, zoom, left - std::floor(x) + kPad, top - std::floor(y) + kPad);
    s.Canvas->ReleaseHandle();
    return s.Image;
  }
};

TEST_F(DrawTextZoomTest, LinesKeepTheirLayoutAtEveryZoom) {
  ASSERT_TRUE(pages->LoadFromFile(QStringLiteral(KBO_TEST_DATA "/kbv/invoice.kbv"), true));
  const TkboPageHandle sheet = pages->GetPage(0);
  ASSERT_TRUE(sheet);
  // Very nearly what the layout makes at 600 per inch.
  constexpr double kReference = 8;
  int lines = 0;
  for (TkboComponent* obj : sheet->AllObjects()) {
    auto* memo = kbo::As<TkboCustomMemoView>(obj);
    // The sample's memos hold one line each.
    if (!memo || memo->GetText().trimmed().isEmpty()) continue;
    ++lines;
    const QString line = memo->GetText().trimmed();
    SCOPED_TRACE(line.toStdString());
    // Frame lines are ink too: only the text is compared.
    memo->Frame()->SetTyp({});
    const std::vector<double> reference = ColumnInk(DrawAlone(*sheet, memo, kReference));
    for (double zoom : {0.25, 0.5, 0.75, 1.0, 2.0, 4.0}) {
      SCOPED_TRACE(zoom);
      ASSERT_TRUE(memo->Clipped());
      const QImage clipped = DrawAlone(*sheet, memo, zoom);
      // Nothing is cut: what the box clips away does not show at 100 % either.
      memo->SetClipped(false);
      EXPECT_EQ(PixelsApart(DrawAlone(*sheet, memo, zoom), clipped), 0);
      memo->SetClipped(true);
      // Every glyph stands at its place, spaces kept: a line's ink lies
      // where the layout puts it to within a quarter of a pixel on average.
      // (A single character has no proportions to keep.)
      if (line.size() < 3) continue;
      const double d = InkDisplacement(InkDistribution(ColumnInk(clipped), 1),
                                       InkDistribution(reference, zoom / kReference));
      EXPECT_LE(d, 0.25);
    }
  }
  EXPECT_GT(lines, 40);
}

}  // namespace
