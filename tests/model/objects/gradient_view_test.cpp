// The gradient object: its half-way colour, the six geometries drawn in the
// view's device rectangle without its fill, and its palette entry.
#include <gtest/gtest.h>

#include "model/bases/kboRegistries.h"
#include "model/objects/kboGradient.h"
#include "model/xml/kboXMLSerializer.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Surface;

namespace {

class GradientView : public ::testing::Test {
 protected:
  void SetUp() override {
    view = kbo::Create<TkboGradientView>(nullptr);
    // Black to white: a pixel's red is the number of its step.
    view->SetBeginColor(clBlack);
    view->SetEndColor(clWhite);
    view->Frame()->SetTyp({});
  }
  void TearDown() override { TObject::Free(view); }
  // The red of a pixel of the surface.
  int Red(Surface& s, int x, int y) {
    s.Canvas->ReleaseHandle();
    return qRed(s.Image.pixel(x, y));
  }
  TkboGradientView* view = nullptr;
};

}  // namespace

TEST_F(GradientView, ColorIsTheColourHalfWay) {
  struct Case {
    TColor begin, end, color;
  };
  const Case cases[] = {
      // 255 + MulDiv(127, -127, 255) = 255 - 63 (63.25) in each channel
      {clWhite, clGray, clSilver},
      // 127 x 255 / 255 in red; blue falls from 255 by 127
      {clBlue, clRed, RGBToColor(127, 0, 128)},
      // 127 x 1 / 255 = 0.498 rounds down; 127 x 3 / 255 = 1.494 too
      {RGBToColor(10, 20, 30), RGBToColor(11, 23, 30), RGBToColor(10, 21, 30)},
  };
  for (const Case& c : cases) {
    view->SetBeginColor(c.begin);
    view->SetEndColor(c.end);
    EXPECT_EQ(view->GetColor(), c.color) << std::hex << c.begin << " " << c.end;
  }
  auto* fresh = kbo::Create<TkboGradientView>(nullptr);
  EXPECT_EQ(fresh->GetColor(), clSilver);
  // Writing sets the brush fill's colour, which the gradient does not show.
  const kbo::PropInfo& color = *TkboGradientView::StaticClassInfo().FindProperty("Color");
  color.SetOrd(fresh, clRed);
  EXPECT_EQ(fresh->GetColor(), clSilver);
  EXPECT_EQ(static_cast<TkboView*>(fresh)->GetColor(), clRed);
  TObject::Free(fresh);
}

TEST_F(GradientView, HorizontalStripsShareTheWidth) {
  struct Case {
    int width;
    int x, red;
  };
  const Case cases[] = {
      // 512 pixels: every step two pixels wide
      {512, 0, 0},
      {512, 1, 0},
      {512, 2, 1},
      {512, 301, 150},
      {512, 511, 255},
      // 100 pixels: strips of 0 or 1 pixel, the step ending past the pixel
      // wins: MulDiv(1, 100, 256) = 0, MulDiv(2, 100, 256) = 1
      {100, 0, 1},
      {100, 49, 126},
      // steps 127 and 128 are empty (50 to 50)
      {100, 50, 129},
      {100, 99, 254},
  };
  for (const Case& c : cases) {
    view->SetBounds(0, 0, c.width, 2);
    Surface s(c.width, 2);
    view->Draw(s.Canvas.get(), 1, 1, 0, 0);
    EXPECT_EQ(Red(s, c.x, 1), c.red) << c.width << " at " << c.x;
  }
}

TEST_F(GradientView, EveryStyleRunsFromBeginToEndColour) {
  struct Case {
    TkboGradientStyle style;
    int x, y;
    int red;
  };
  // A 100 x 100 view at (10, 10) on a scale of 2 from (4, 6): the device
  // rectangle (24, 26) to (224, 226).
  const Case cases[] = {
      {gsHorizontal, 24, 100, 0},
      {gsHorizontal, 223, 100, 255},
      {gsVertical, 100, 26, 0},
      {gsVertical, 100, 225, 255},
      // the half is 100 pixels: one step a pixel from each edge
      {gsHorizCenter, 24, 100, 0},
      {gsHorizCenter, 74, 100, 128},
      {gsHorizCenter, 124, 100, 255},
      {gsHorizCenter, 223, 100, 0},
      {gsVertCenter, 100, 26, 0},
      {gsVertCenter, 100, 126, 255},
      {gsVertCenter, 100, 225, 0},
      // the corner keeps the last step whose rectangle reaches it:
      // (k + 1) x 200 / 510 < 1 up to step 1
      {gsRectangle, 24, 26, 1},
      // the middle: the last rectangle still reaching past it, while
      // (k + 1) x 200 / 510 <= 99: step 251
      {gsRectangle, 124, 126, 251},
  };
  for (const Case& c : cases) {
    view->SetStyle(c.style);
    view->SetBounds(10, 10, 100, 100);
    Surface s(240, 240);
    view->Draw(s.Canvas.get(), 2, 2, 4, 6);
    EXPECT_EQ(Red(s, c.x, c.y), c.red) << c.style << " at " << c.x << ", " << c.y;
    EXPECT_EQ(s.Ink({0, 0, 240, 240}).Left, 24) << c.style;
    EXPECT_EQ(s.Ink({0, 0, 240, 240}).Top, 26) << c.style;
  }
  // The ellipses start outside the box: its corners are dark, its middle
  // light, and nothing reaches outside it.
  view->SetStyle(gsElliptic);
  Surface s(240, 240);
  view->Draw(s.Canvas.get(), 2, 2, 4, 6);
  EXPECT_EQ(s.Ink({0, 0, 240, 240}), TRect(24, 26, 224, 226));
  for (const TPoint& corner : {TPoint(24, 26), TPoint(223, 26), TPoint(24, 225), TPoint(223, 225)})
    EXPECT_LT(Red(s, corner.X, corner.Y), 30) << corner.X << ", " << corner.Y;
  EXPECT_GT(Red(s, 124, 126), 240);
}

TEST_F(GradientView, TheFillIsNotDrawnTheFrameIs) {
  view->SetColor(clRed);
  view->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  view->Frame()->SetColor(clBlue);
  view->SetBeginColor(clWhite);
  view->SetEndColor(clWhite);
  view->SetBounds(1, 1, 8, 6);
  Surface s(11, 9);
  view->Draw(s.Canvas.get(), 1, 1, 0, 0);
  EXPECT_EQ(s.Rows(), kbotest::Pic({"...........",  //
                                    ".bbbbbbbbb.",  //
                                    ".b.......b.",  //
                                    ".b.......b.",  //
                                    ".b.......b.",  //
                                    ".b.......b.",  //
                                    ".b.......b.",  //
                                    ".bbbbbbbbb.",  //
                                    "..........."}));
}

TEST_F(GradientView, AnEmptyBoxDrawsNothing) {
  view->SetBeginColor(clRed);
  view->SetEndColor(clBlue);
  for (TkboGradientStyle style :
       {gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter}) {
    view->SetStyle(style);
    for (const TPoint& size : {TPoint(0, 20), TPoint(20, 0), TPoint(0, 0)}) {
      view->SetBounds(5, 5, size.X, size.Y);
      Surface s(30, 30);
      view->Draw(s.Canvas.get(), 1, 1, 0, 0);
      EXPECT_TRUE(s.Ink({0, 0, 30, 30}).IsEmpty()) << style << " " << size.X << " x " << size.Y;
    }
  }
}

TEST_F(GradientView, FileTextAndDescription) {
  view->SetStyle(gsElliptic);
  view->SetEndColor(clNavy);
  TkboXMLSerializer s(nullptr);
  // The colour half way is written too; reading it sets the brush fill.
  // Blue: MulDiv(127, 128, 255) = 64 (63.75).
  const QByteArray xml = s.ObjToXML(view);
  EXPECT_TRUE(xml.contains(" Color=\"4194304\"")) << xml.constData();
  auto* copy = kbo::Create<TkboGradientView>(nullptr);
  s.XMLToObj(xml, copy);
  EXPECT_EQ(copy->Style(), gsElliptic);
  EXPECT_EQ(copy->EndColor(), clNavy);
  EXPECT_EQ(copy->BeginColor(), clBlack);
  EXPECT_EQ(static_cast<TkboView*>(copy)->GetColor(), RGBToColor(0, 0, 64));
  TObject::Free(copy);
  EXPECT_EQ(view->GetDescription(), "Gradient object");
}
