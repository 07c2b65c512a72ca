#include <gtest/gtest.h>

#include "model/util/kboGraphicUtils.h"
#include "platform/graphics/kboPicture.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Pic;
using kbotest::Surface;

namespace {
// A 3 x 3 picture: red with a blue centre, its bottom-left pixel black (the
// colour that transparency takes from it).
void Paint(TBitmap& bitmap) {
  bitmap.SetSize(3, 3);
  TCanvas* c = bitmap.Canvas();
  c->Brush()->SetColor(clRed);
  c->FillRect(0, 0, 3, 3);
  c->SetPixel(1, 1, clBlue);
  c->SetPixel(0, 2, clBlack);
}
}  // namespace

TEST(GraphicUtils, DrawTransparentLeavesTheTransparentColourOut) {
  TBitmap bitmap;
  Paint(bitmap);
  Surface s(5, 5);
  kboDrawTransparent(s.Canvas.get(), 1, 1, nullptr);
  EXPECT_EQ(s.Ink({0, 0, 5, 5}), TRect());
  kboDrawTransparent(s.Canvas.get(), 1, 1, &bitmap);
  EXPECT_EQ(s.Rows(), Pic({".....", ".rrr.", ".rbr.", "..rr.", "....."}));
  EXPECT_FALSE(bitmap.Transparent());  // the picture itself is unchanged

  bitmap.SetTransparentColor(clRed);
  Surface t(5, 5);
  kboDrawTransparent(t.Canvas.get(), 0, 0, &bitmap);
  EXPECT_EQ(t.Rows(), Pic({".....", ".b...", "#....", ".....", "....."}));
}

TEST(GraphicUtils, DrawGraphicSmoothsRasterPicturesOnlyForPrint) {
  TBitmap bitmap;
  Paint(bitmap);
  bitmap.SetTransparent(true);
  Surface screen(8, 8);
  kboDrawGraphic(screen.Canvas.get(), {1, 1, 7, 7}, &bitmap, false);
  EXPECT_EQ(screen.Rows(), Pic({"........", ".rrrrrr.", ".rrrrrr.", ".rrbbrr.", ".rrbbrr.", "...rrrr.",
                                "...rrrr.", "........"}));

  Surface print(8, 8);
  print.Canvas->SetCopyMode(cmSrcAnd);
  kboDrawGraphic(print.Canvas.get(), {1, 1, 7, 7}, &bitmap, true);
  EXPECT_EQ(print.Canvas->GetStretchBltMode(), COLORONCOLOR);
  EXPECT_EQ(print.Canvas->CopyMode(), uint32_t(cmSrcAnd));
  // The picture arrives smoothed and whole: its transparent corner is drawn
  // on the white of the copy, the centre shades into the red.
  print.Canvas->ReleaseHandle();
  EXPECT_EQ(print.Image.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(print.Image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  const QRgb centre = print.Image.pixel(4, 4);
  EXPECT_GT(qBlue(centre), 0);
  EXPECT_GT(qRed(centre), 0);
  kboDrawGraphic(print.Canvas.get(), {1, 1, 7, 7}, nullptr, true);
}
