// What a damaged prepared page may ask the canvas for: fonts, pens and
// places at the ends of the int range. The canvas holds them to what Qt
// draws before they reach it, so a page drawn onto an image survives, and
// soon.
#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/canvas_testutil.h"
#include "tests/resource_use.h"

using kbotest::Surface;

namespace {

// Long enough for the sanitizers, far too short for a figure drawn row by
// row over a million rows.
constexpr qint64 kDrawMilliseconds = 10000;

TEST(CanvasLimits, HugeFontsAreHeldToWhatQtDraws) {
  for (const int height : {INT_MIN, -2000000000, 2000000000, INT_MAX}) {
    SCOPED_TRACE(height);
    Surface s(64, 64);
    const TResourceUse cost;
    s.Canvas->Font()->SetName(QStringLiteral("Liberation Sans"));
    s.Canvas->Font()->SetHeight(height);
    s.Canvas->Font()->SetColor(clBlack);
    s.Canvas->TextOut(0, 0, QStringLiteral("W"));
    s.Canvas->ExtTextOut(-5, -5, 0, nullptr, u"W");
    const double advance[] = {10.0};
    TCharPlacement placed;
    placed.Advances = advance;
    placed.PixelSize = 2e9;
    s.Canvas->ExtTextOut(0, 0, 0, nullptr, u"W", &placed);
    EXPECT_LE(s.Canvas->GetTextMetrics().tmHeight, 2 * (1 << 14));
    EXPECT_LT(cost.CpuSecondsUsed() * 1000, kDrawMilliseconds);
  }
}

TEST(CanvasLimits, HugePensAndPlacesAreHeldToWhatQtDraws) {
  Surface s(40, 30);
  const TResourceUse cost;
  s.Canvas->Pen()->SetColor(clBlack);
  s.Canvas->Pen()->SetWidth(INT_MAX);
  s.Canvas->Brush()->SetColor(clRed);
  s.Canvas->Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  s.Canvas->Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  s.Canvas->RoundRect(INT_MIN, 0, INT_MAX, 20, INT_MAX, INT_MIN);
  s.Canvas->Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  const TPoint points[] = {{INT_MIN, 0}, {INT_MAX, 10}, {0, INT_MAX}};
  s.Canvas->Polygon(points, 3, false);
  s.Canvas->Polyline(points, 3);
  s.Canvas->Pen()->SetWidth(1);
  s.Canvas->Ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_LT(cost.CpuSecondsUsed() * 1000, kDrawMilliseconds);
  // A rectangle over everything fills everything.
  s.Canvas->Brush()->SetColor(clBlue);
  s.Canvas->FillRect(TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_EQ(s.Rows(), QString(QString(40, u'b') + u'\n').repeated(30));
}

}  // namespace
