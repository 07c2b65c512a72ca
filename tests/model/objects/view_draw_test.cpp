#include <gtest/gtest.h>

#include "model/objects/kboView.h"
#include "tests/model/test_objects.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Pic;
using kbotest::Surface;

namespace {

// A view in a band at (5, 10), so that the view's absolute place counts.
class ViewDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    band = kbo::Create<TTestBand>(nullptr);
    band->SetBounds(5, 10, 200, 100);
    view = kbo::Create<TkboView>(band);
  }
  void TearDown() override { TObject::Free(band); }
  TTestBand* band;
  TkboView* view;
};

// Records the pen moves and lines instead of drawing them.
class TLineLog : public TCanvas {
 public:
  void MoveTo(int x, int y) override { Log << QStringLiteral("M%1,%2").arg(x).arg(y); }
  void LineTo(int x, int y) override { Log << QStringLiteral("L%1,%2").arg(x).arg(y); }
  QStringList Log;
};

}  // namespace

TEST_F(ViewDrawing, BeginDrawRoundsTheScaledRectangleHalfToEven) {
  struct Case {
    const char* what;
    double left, top, width, height;
    double scaleX, scaleY, offsetX, offsetY;
    double frameWidth, shadowWidth;  // shadowWidth 0: no drop shadow
    TRect rect;
    int frame;
  };
  const Case cases[] = {
      {"plain", 10, 20, 30, 40, 1, 1, 0, 0, 1, 0, {15, 30, 45, 70}, 1},
      {"offsets", 10, 20, 30, 40, 1, 1, 100, 50, 1, 0, {115, 80, 145, 120}, 1},
      // 1.5 x 8 = 12, 1.5 x 11 = 16.5 -> 16, 1.5 x 15 = 22.5 -> 22 (both ways)
      {"scale 1.5", 3, 1, 7, 4, 1.5, 1.5, 0, 0, 1, 0, {12, 16, 22, 22}, 2},
      // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4
      {"halves to even", -4.5, -8.5, 2, 2, 1, 1, 0, 0, 3, 0, {0, 2, 2, 4}, 3},
      {"own scale for each axis", 0, 0, 10, 10, 2, 0.5, 0, 0, 1, 0, {10, 5, 30, 10}, 2},
      // the shadow takes Round(4 x 2) = 8 from the right and the bottom
      {"drop shadow", 0, 0, 20, 20, 2, 2, 0, 0, 1, 4, {10, 20, 42, 52}, 2},
      {"shadow of 1.25", 0, 0, 20, 20, 2, 2, 0, 0, 1, 1.25, {10, 20, 48, 58}, 2},
      {"frame of 2.5 at scale 1", 0, 0, 10, 10, 1, 1, 0, 0, 2.5, 0, {5, 10, 15, 20}, 2},
  };
  for (const Case& c : cases) {
    view->SetBounds(c.left, c.top, c.width, c.height);
    view->Frame()->SetWidth(c.frameWidth);
    view->Frame()->SetDropShadow(c.shadowWidth > 0);
    view->Frame()->SetShadowWidth(c.shadowWidth);
    TCanvas canvas;
    view->BeginDraw(&canvas, c.scaleX, c.scaleY, c.offsetX, c.offsetY);
    EXPECT_EQ((TRect{view->X(), view->Y(), view->X1(), view->Y1()}), c.rect) << c.what;
    EXPECT_EQ(view->DX(), c.rect.Right - c.rect.Left) << c.what;
    EXPECT_EQ(view->DY(), c.rect.Bottom - c.rect.Top) << c.what;
    EXPECT_EQ(view->FrameWidth(), c.frame) << c.what;
    EXPECT_EQ(view->Canvas(), &canvas);
    EXPECT_EQ(view->ScaleY(), c.scaleY);
    EXPECT_EQ(view->OffsetX(), c.offsetX);
  }
}

TEST_F(ViewDrawing, BackgroundReachesUnderTheFramedSidesOnly) {
  const TkboFrameTypes all{ftLeft, ftRight, ftTop, ftBottom};
  struct Case {
    const char* what;
    double frameWidth, scaleX, scaleY;
    TkboFrameTypes sides;
    TRect grow;  // how far each edge moves out from (X, Y, X1, Y1)
  };
  const Case cases[] = {
      {"no sides", 3, 1, 1, {}, {0, 0, 0, 0}},
      // Round(0.5) = 0 on the left and top; 1 mod 2 + 0 on the right and bottom
      {"width 1", 1, 1, 1, all, {0, 0, 1, 1}},
      // Round(1.5) = 2; 3 mod 2 + 2 = 3
      {"width 3", 3, 1, 1, all, {2, 2, 3, 3}},
      {"width 2", 2, 1, 1, all, {1, 1, 1, 1}},
      // 1 x 1.5 = 1.5: Round(0.75) = 1; Round(1.5) = 2 is even
      {"width 1 at 1.5", 1, 1.5, 1.5, all, {1, 1, 1, 1}},
      // 2 x 1.5 = 3: Round(1.5) = 2; 3 mod 2 + 2 = 3
      {"width 2 at 1.5", 2, 1.5, 1.5, all, {2, 2, 3, 3}},
      {"each axis its own scale", 1, 3, 1, all, {2, 0, 3, 1}},
      {"left and bottom", 3, 1, 1, {ftLeft, ftBottom}, {2, 0, 0, 3}},
      {"top and right", 3, 1, 1, {ftTop, ftRight}, {0, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    Surface s(200, 200);
    view->SetBounds(10, 10, 40, 30);
    view->Frame()->SetWidth(c.frameWidth);
    view->Frame()->SetTyp(c.sides);
    view->SetColor(clRed);
    view->BeginDraw(s.Canvas.get(), c.scaleX, c.scaleY, 0, 0);
    view->DrawBackground();
    const TRect ink = s.Ink({0, 0, 200, 200});
    const TRect expected{view->X() - c.grow.Left, view->Y() - c.grow.Top, view->X1() + c.grow.Right,
                         view->Y1() + c.grow.Bottom};
    EXPECT_EQ(ink, expected) << c.what;
  }
}

TEST_F(ViewDrawing, DrawPaintsTheBackgroundThenTheFrame) {
  view->SetBounds(1, -8, 6, 4);  // (6, 2) - (12, 6) in the band
  view->SetColor(clRed);
  view->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  view->Frame()->SetWidth(1);
  Surface s(14, 8);
  view->Draw(s.Canvas.get(), 1, 1, 0, 0);
  // The red background is one pixel wider and higher than (X, Y) - (X1, Y1),
  // so that it reaches under the frame's right and bottom lines, which the
  // frame then paints over.
  EXPECT_EQ(s.Rows(), Pic({
                          "..............",
                          "..............",
                          "......#######.",
                          "......#rrrrr#.",
                          "......#rrrrr#.",
                          "......#rrrrr#.",
                          "......#######.",
                          "..............",
                      }));
}

TEST_F(ViewDrawing, DrawLineLaysThickLinesSideBySide) {
  TLineLog canvas;
  view->BeginDraw(&canvas, 1, 1, 0, 0);
  struct Case {
    int w;
    const char* flat;   // (0, 10) - (20, 12)
    const char* steep;  // (10, 0) - (12, 20)
  };
  const Case cases[] = {
      {0, "M0,10 L20,12", "M10,0 L12,20"},
      {1, "M0,10 L20,12", "M10,0 L12,20"},
      {2, "M0,9 L20,11 M0,10 L20,12", "M9,0 L11,20 M10,0 L12,20"},
      {3, "M0,9 L20,11 M0,10 L20,12 M0,11 L20,13", "M9,0 L11,20 M10,0 L12,20 M11,0 L13,20"},
      {4, "M0,8 L20,10 M0,9 L20,11 M0,10 L20,12 M0,11 L20,13",
       "M8,0 L10,20 M9,0 L11,20 M10,0 L12,20 M11,0 L13,20"},
  };
  for (const Case& c : cases) {
    canvas.Log.clear();
    view->DrawLine(0, 10, 20, 12, c.w);
    EXPECT_EQ(canvas.Log.join(u' '), QLatin1String(c.flat)) << "W = " << c.w;
    canvas.Log.clear();
    view->DrawLine(10, 0, 12, 20, c.w);
    EXPECT_EQ(canvas.Log.join(u' '), QLatin1String(c.steep)) << "W = " << c.w;
  }
  // A diagonal is not flat: its copies sit side by side.
  canvas.Log.clear();
  view->DrawLine(0, 0, 5, 5, 2);
  EXPECT_EQ(canvas.Log.join(u' '), "M-1,0 L4,5 M0,0 L5,5");
}
