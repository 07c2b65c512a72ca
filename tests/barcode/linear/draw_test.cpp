// Drawing: the bars placed on the target, the text recorded in pattern units
// and stretched, their sizing by the target rectangle and the angle, and the
// symbol drawn on screen and printer canvases.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "pages/vector/kboCompat.h"
#include "tests/barcode/barcode_testutil.h"

using kbotest::Barcode;

namespace {

// The symbol drawn on a recording canvas: the bars, each a polygon on the
// canvas itself, and the picture of the text that the generator stretched
// into the rectangle (a copy kept by the outer record).
class RecordedSymbol {
 public:
  RecordedSymbol(TkboBarcode* barcode, const TRect& rect, bool showText) {
    {
      TMetafileCanvas canvas(&FOuter, 0);
      barcode->DrawBarcode(&canvas, rect, showText);
    }
    for (int i = 0; i < FOuter.Records()->Count(); ++i) {
      if (auto* graph = kbo::As<TlmfGraph>(FOuter.Records()->Items(i))) {
        FPicture = kbo::As<TlmfImage>(graph->Graph()->Graphic());
        FTarget = graph->Rect();
      }
      if (auto* polygon = kbo::As<TlmfPolygon>(FOuter.Records()->Items(i))) FBars.push_back(polygon);
    }
  }
  // The picture of the text; null without text.
  TlmfImage* Picture() const { return FPicture; }
  const TRect& Target() const { return FTarget; }
  // The bars and spaces, in the canvas's pixels.
  const std::vector<TlmfPolygon*>& Bars() const { return FBars; }

  // The records of the text's picture.
  template <class T>
  std::vector<T*> Records() const {
    std::vector<T*> out;
    for (int i = 0; FPicture && i < FPicture->Records()->Count(); ++i)
      if (auto* r = kbo::As<T>(FPicture->Records()->Items(i))) out.push_back(r);
    return out;
  }
  // The box around the points of every bar and space.
  TRect BarsBox() const {
    TRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (auto* polygon : FBars)
      for (const TPoint& p : polygon->Points) {
        box.Left = std::min(box.Left, p.X);
        box.Top = std::min(box.Top, p.Y);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::max(box.Bottom, p.Y);
      }
    return box;
  }
  QStringList Texts() const {
    QStringList out;
    for (auto* text : Records<TlmfText>())
      out << QStringLiteral("%1,%2:%3").arg(text->px).arg(text->py).arg(text->Text());
    return out;
  }

 private:
  TMetafile FOuter;
  TlmfImage* FPicture = nullptr;
  TRect FTarget;
  std::vector<TlmfPolygon*> FBars;
};

// Code 39 "AB" between its start and stop: 4 characters of 12 units with a
// gap of 1 after each but the last.
constexpr int Code39AbWidth = 4 * 13 - 1;
// The text height plus 2 of the default font (Arial 9, 12 pixels at 96 per inch).
constexpr int Th = 14;

TEST(BarcodeDraw, PatternUnitFollowsTheWidth) {
  Barcode b(bcCode39, QStringLiteral("AB"));
  ASSERT_EQ(b->GetWidth(), Code39AbWidth);
  RecordedSymbol narrow(b.B, TRect(10, 20, 10 + 2 * Code39AbWidth, 120), true);
  ASSERT_NE(narrow.Picture(), nullptr);
  EXPECT_EQ(narrow.Target(), TRect(10, 20, 10 + 2 * Code39AbWidth, 120));
  EXPECT_EQ(narrow.Picture()->Width(), Code39AbWidth);
  EXPECT_EQ(narrow.Picture()->Height(), 50);
  EXPECT_EQ(b->Height(), 50 - Th - 2);
  // Two pixels a unit, from the rectangle's corner.
  EXPECT_EQ(narrow.BarsBox(), TRect(10, 20, 10 + 2 * (Code39AbWidth - 1), 20 + 2 * (50 - Th - 2)));
  // The picture holds the text alone: a record for every module would make
  // a long symbol cost kilobytes a character.
  EXPECT_TRUE(narrow.Records<TlmfPolygon>().empty());
  RecordedSymbol wide(b.B, TRect(0, 0, 4 * Code39AbWidth, 100), false);
  EXPECT_EQ(wide.Picture(), nullptr);
  EXPECT_EQ(b->Height(), 25);  // no text: the bars take the whole height
  EXPECT_EQ(wide.BarsBox(), TRect(0, 0, 4 * (Code39AbWidth - 1), 100));
  EXPECT_EQ(wide.Bars().size(), size_t(4 * 10 - 1));  // the elements of four characters and the gaps
  // Measuring does not touch the results of the drawing.
  b->GetWidth();
  EXPECT_EQ(b->Height(), 25);
}

TEST(BarcodeDraw, UprightSymbolTakesTheHeightAndPutsTheTextAtTheRight) {
  Barcode b(bcCode39, QStringLiteral("AB"));
  b->SetAngle(90);
  RecordedSymbol r(b.B, TRect(0, 0, 100, 2 * Code39AbWidth), true);
  ASSERT_NE(r.Picture(), nullptr);
  EXPECT_EQ(r.Picture()->Width(), 50);
  EXPECT_EQ(r.Picture()->Height(), Code39AbWidth);
  EXPECT_EQ(b->Height(), 50 - Th - 2);
  // Bars run across, from the left edge to the text, two pixels a unit.
  EXPECT_EQ(r.BarsBox(), TRect(0, 2, 2 * (50 - Th - 2), 2 * Code39AbWidth));
  const auto fonts = r.Records<TlmfFont>();
  ASSERT_FALSE(fonts.empty());
  EXPECT_EQ(fonts.back()->Rotation, 900);
  const auto texts = r.Records<TlmfText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->px, 50 - Th);
  EXPECT_EQ(texts[0]->Text(), QStringLiteral("AB"));
}

TEST(BarcodeDraw, UpsideDownTextFillsTheTopBand) {
  Barcode b(bcCode39, QStringLiteral("AB"));
  b->SetAngle(180);
  RecordedSymbol r(b.B, TRect(0, 0, Code39AbWidth, 60), true);
  EXPECT_EQ(b->Height(), 60 - Th - 2);
  EXPECT_EQ(b->Top(), 60);
  EXPECT_EQ(r.BarsBox(), TRect(1, Th + 2, Code39AbWidth, 60));
  const auto texts = r.Records<TlmfText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->py, Th);
  EXPECT_EQ(r.Records<TlmfFont>().back()->Rotation, 1800);
  // The background box covers the band above the bars.
  const auto boxes = r.Records<TlmfFillRect>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->Rect(), TRect(-1, 0, Code39AbWidth, Th + 2));
}

TEST(BarcodeDraw, OnlyZeroAndHalfTurnLieFlat) {
  Barcode b(bcCode39, QStringLiteral("AB"));
  b->SetAngle(45);
  RecordedSymbol r(b.B, TRect(0, 0, 100, 2 * Code39AbWidth), true);
  EXPECT_EQ(r.Picture()->Width(), 50);
  EXPECT_EQ(r.Picture()->Height(), Code39AbWidth);
  // The text is laid out as for 0 degrees, in a font turned by 45.
  const auto texts = r.Records<TlmfText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->py, Code39AbWidth - Th);
  EXPECT_EQ(r.Records<TlmfFont>().back()->Rotation, 450);
  // 270 degrees: the text at the left, the bars moved right of it.
  b->SetAngle(270);
  RecordedSymbol left(b.B, TRect(0, 0, 100, 2 * Code39AbWidth), true);
  EXPECT_EQ(b->Left(), Th + 2 + 50 - Th - 2);
  EXPECT_EQ(left.BarsBox(), TRect(2 * (Th + 2), 0, 100, 2 * (Code39AbWidth - 1)));
  EXPECT_EQ(left.Records<TlmfText>().front()->px, Th);
}

TEST(BarcodeDraw, PostNetHalfBarsStandOnTheBottomLine) {
  Barcode b(bcCodePostNet, QStringLiteral("1"));
  const int w = b->GetWidth();
  RecordedSymbol r(b.B, TRect(0, 0, w, 50), false);
  int full = 0, half = 0;
  for (auto* polygon : r.Bars()) {
    int top = INT_MAX, bottom = INT_MIN;
    for (const TPoint& p : polygon->Points) top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    if (top == 30 && bottom == 50) ++half;
    if (top == 0 && bottom == 50) ++full;
  }
  // "1" is 00011: three half bars; the two ones and the frame bars are
  // full, as are the six spaces.
  EXPECT_EQ(half, 3);
  EXPECT_EQ(full, 2 + 2 + 6);
}

TEST(BarcodeDraw, TextLeavesOutCode128ControlCodes) {
  Barcode b(bcCode128A, QStringLiteral("&A;AB&S;c&1;"));
  RecordedSymbol r(b.B, TRect(0, 0, b->GetWidth(), 60), true);
  const auto texts = r.Records<TlmfText>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->Text(), QStringLiteral("ABc"));
}

TEST(BarcodeDraw, EanAndUpcDigitsStandInTheirPlaces) {
  Barcode ean(bcCodeEAN13, QStringLiteral("590123412345"));
  ean->SetChecksum(true);
  RecordedSymbol r(ean.B, TRect(0, 0, 95, 60), true);
  EXPECT_EQ(ean->Height(), 60 - Th / 2);
  const int y = 60 - Th;
  EXPECT_EQ(r.Texts(), QStringList({QStringLiteral("-8,%1:5").arg(y), QStringLiteral("3,%1:901234").arg(y),
                                    QStringLiteral("49,%1:123457").arg(y)}));
  Barcode upc(bcCodeUPC_A, QStringLiteral("03600029145"));
  upc->SetChecksum(true);
  RecordedSymbol u(upc.B, TRect(0, 0, 95, 60), true);
  EXPECT_EQ(u.Texts(), QStringList({QStringLiteral("-8,%1:0").arg(y), QStringLiteral("10,%1:36000").arg(y),
                                    QStringLiteral("49,%1:29145").arg(y), QStringLiteral("96,%1:2").arg(y)}));
  // EAN-8 shows the digits it encodes, though Text stays as it was.
  Barcode ean8(bcCodeEAN8, QStringLiteral("5512345"));
  ean8->SetChecksum(true);
  RecordedSymbol e(ean8.B, TRect(0, 0, 67, 60), true);
  EXPECT_EQ(e.Texts(),
            QStringList({QStringLiteral("3,%1:5512").arg(y), QStringLiteral("35,%1:3457").arg(y)}));
  EXPECT_EQ(ean8->Text(), QStringLiteral("5512345"));
  ean8->SetChecksum(false);
  RecordedSymbol padded(ean8.B, TRect(0, 0, 67, 60), true);
  EXPECT_EQ(padded.Texts(),
            QStringList({QStringLiteral("3,%1:0551").arg(y), QStringLiteral("35,%1:2345").arg(y)}));
}

TEST(BarcodeDraw, FailureOrEmptyRectangleDrawsNothing) {
  Barcode bad(bcCodeEAN13, QStringLiteral("12a"));
  TMetafile outer;
  {
    TMetafileCanvas canvas(&outer, 0);
    EXPECT_THROW(bad->DrawBarcode(&canvas, TRect(0, 0, 100, 50), true), Exception);
    Barcode good(bcCode39, QStringLiteral("AB"));
    good->DrawBarcode(&canvas, TRect(0, 0, 0, 50), true);
    good->DrawBarcode(&canvas, TRect(0, 0, 100, 0), true);
  }
  EXPECT_EQ(outer.Records()->Count(), 0);
}

// The modules beyond the canvas are left out, and only they: a symbol drawn
// half off a small image shows what the same symbol shows there on an image
// that holds it whole, at every angle and with a pen wider than a pixel.
TEST(BarcodeDraw, ModulesOffTheCanvasAreLeftOutAndOnlyThey) {
  Barcode b(bcCode128, QStringLiteral("Left out 0123456789"));
  for (const double angle : {0.0, 90.0, 180.0, 270.0, 30.0}) {
    b->SetAngle(angle);
    const int w = b->GetWidth() * 3;
    const bool horizontal = angle == 0 || angle == 180;
    const TRect whole(0, 0, horizontal ? w : 150, horizontal ? 150 : w);
    auto draw = [&](int width, int height, int dx, int dy) {
      QImage image(width, height, QImage::Format_RGB32);
      image.fill(Qt::gray);
      TCanvas canvas(&image);
      b->DrawBarcode(&canvas, TRect(whole.Left + dx, whole.Top + dy, whole.Right + dx, whole.Bottom + dy),
                     true);
      canvas.ReleaseHandle();
      return image;
    };
    // A window of 60 x 40 pixels in the middle of the symbol.
    const int x = whole.Width() / 2 - 30, y = whole.Height() / 2 - 20;
    const QImage part = draw(60, 40, -x, -y);
    EXPECT_EQ(part, draw(whole.Width(), whole.Height(), 0, 0).copy(x, y, 60, 40)) << angle;
  }
}

// The rows of Image that hold dark pixels between columns X0 and X1.
std::pair<int, int> DarkRows(const QImage& image, int x0, int x1, int y0) {
  int top = INT_MAX, bottom = INT_MIN;
  for (int y = y0; y < image.height(); ++y)
    for (int x = x0; x < x1; ++x)
      if (qGray(image.pixel(x, y)) < 128) top = std::min(top, y), bottom = std::max(bottom, y);
  return {top, bottom};
}

TEST(BarcodeDraw, PrinterCanvasKeepsTheTextHeight) {
  // The same symbol at three pixels a unit on a screen canvas and on a
  // printer canvas of 288 pixels per inch: the text has the same height.
  Barcode b(bcCode39, QStringLiteral("AB"));
  const int w = 3 * Code39AbWidth;
  const TRect rect(0, 0, w, 3 * 60);
  auto draw = [&](bool printer) {
    QImage image(w, 3 * 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (printer) {
      image.setDotsPerMeterX(11339);
      image.setDotsPerMeterY(11339);
    }
    TCanvas canvas(&image);
    canvas.SetPrinterCanvas(printer);
    b->DrawBarcode(&canvas, rect, true);
    canvas.ReleaseHandle();
    return image;
  };
  const QImage screen = draw(false);
  const QImage printer = draw(true);
  // The text band lies below the bars: (Height, MH) in units.
  const int bandTop = 3 * (60 - Th - 2);
  const auto [screenTop, screenBottom] = DarkRows(screen, 0, w, bandTop);
  const auto [printerTop, printerBottom] = DarkRows(printer, 0, w, bandTop);
  ASSERT_LT(screenTop, INT_MAX) << "no text drawn";
  EXPECT_GE(screenBottom - screenTop, 3 * 7);  // capitals of a 12-pixel font, three times
  EXPECT_NEAR(printerBottom - printerTop, screenBottom - screenTop, 2);
}

}  // namespace
