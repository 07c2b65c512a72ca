// The canvas's clip: set, narrow, save and restore, exclusion, visibility,
// and the clip of a painter that someone else began.
#include <gtest/gtest.h>

#include <QPainter>

#include "tests/platform/canvas_testutil.h"

using kbotest::Pic;
using kbotest::Surface;

// Three fills overlap under three different clips, so the final picture shows which clip each fill
// obeyed.
TEST(CanvasClip, SetNarrowSaveAndRestore) {
  Surface s(12, 8);
  EXPECT_FALSE(s.Canvas->Clipping());
  EXPECT_EQ(s.Canvas->ClipRect(), TRect(0, 0, 12, 8));
  s.Canvas->SetClipRect(TRect(2, 1, 8, 6));
  EXPECT_TRUE(s.Canvas->Clipping());
  s.Canvas->Brush()->SetColor(clBlack);
  s.Canvas->FillRect(TRect(0, 0, 12, 8));
  // Saved before the narrowing below, so that selecting it later brings back the wider clip.
  const TClipRegion saved = s.Canvas->GetClipRgn();
  // Narrowing keeps the overlap: the larger of the lefts and tops, the smaller of the rights and
  // bottoms. (2, 1, 8, 6) with (5, 0, 12, 8) leaves (5, 1, 8, 6).
  s.Canvas->IntersectClipRect(TRect(5, 0, 12, 8));
  EXPECT_EQ(s.Canvas->ClipRect(), TRect(5, 1, 8, 6));
  s.Canvas->Brush()->SetColor(clRed);
  s.Canvas->FillRect(TRect(0, 0, 12, 8));
  s.Canvas->SelectClipRgn(saved);
  EXPECT_EQ(s.Canvas->ClipRect(), TRect(2, 1, 8, 6));
  s.Canvas->Brush()->SetColor(clBlue);
  // Asks for rows 0 to 2 only. The restored clip begins at row 1, so rows 1 and 2 turn blue and
  // rows 3 to 5 keep the black and red of the earlier fills.
  s.Canvas->FillRect(TRect(0, 0, 12, 3));
  EXPECT_EQ(s.Rows(), Pic({
                          "............",
                          "..bbbbbb....",
                          "..bbbbbb....",
                          "..###rrr....",
                          "..###rrr....",
                          "..###rrr....",
                          "............",
                          "............",
                      }));
  // A null region takes the clip away, so the white fill below can wipe the whole surface. A clip
  // left behind would leave ink outside it.
  s.Canvas->SelectClipRgn(nullptr);
  EXPECT_FALSE(s.Canvas->Clipping());
  s.Canvas->Brush()->SetColor(clWhite);
  s.Canvas->FillRect(TRect(0, 0, 12, 8));
  EXPECT_TRUE(s.Ink(TRect(0, 0, 12, 8)).IsEmpty());
}

TEST(CanvasClip, MaxRectSwitchesClippingOffAndClipSurvivesThePainter) {
  Surface s(6, 4);
  s.Canvas->SetClipRect(TRect(1, 1, 3, 3));
  s.Canvas->ReleaseHandle();  // a new painter takes the same clip
  s.Canvas->Brush()->SetColor(clBlack);
  s.Canvas->FillRect(TRect(0, 0, 6, 4));
  EXPECT_EQ(s.Rows(), Pic({"......", ".##...", ".##...", "......"}));
  s.Canvas->SetClipRect(MaxRect());
  EXPECT_FALSE(s.Canvas->Clipping());
  s.Canvas->SetClipping(true);  // back to the last rectangle set... which meant everything
  EXPECT_EQ(s.Canvas->ClipRect(), TRect(0, 0, 6, 4));
}

TEST(CanvasClip, ClippingOnUsesTheLastRectangle) {
  Surface s(6, 4);
  s.Canvas->SetClipRect(TRect(0, 0, 2, 2));
  // Switching clipping off must not forget the rectangle, which the later switch back on needs.
  s.Canvas->SetClipping(false);
  EXPECT_EQ(s.Canvas->ClipRect(), TRect(0, 0, 6, 4));
  s.Canvas->SetClipping(true);
  EXPECT_EQ(s.Canvas->ClipRect(), TRect(0, 0, 2, 2));
}

TEST(CanvasClip, ExcludeAndVisibility) {
  Surface s(8, 3);
  // No clip was set before, so the exclusion starts from the whole surface and takes out columns 2
  // to 4.
  s.Canvas->ExcludeClipRect(TRect(2, 0, 5, 3));
  s.Canvas->Brush()->SetColor(clBlack);
  s.Canvas->FillRect(TRect(0, 0, 8, 3));
  EXPECT_EQ(s.Rows(), Pic({"##...###", "##...###", "##...###"}));
  EXPECT_FALSE(s.Canvas->RectVisible(TRect(2, 0, 5, 3)));
  // Column 4 is excluded but column 5 is not: one visible column is enough.
  EXPECT_TRUE(s.Canvas->RectVisible(TRect(4, 0, 6, 1)));
  EXPECT_FALSE(s.Canvas->RectVisible(TRect(20, 0, 30, 3)));  // outside the device
  EXPECT_FALSE(s.Canvas->RectVisible(TRect(3, 0, 3, 3)));    // empty
}

// A clip of no area is still a clip and lets nothing through. Taking it for "no clip" would paint
// the whole surface black.
TEST(CanvasClip, EmptyClipDrawsNothing) {
  Surface s(4, 2);
  s.Canvas->SetClipRect(TRect(1, 1, 1, 1));
  s.Canvas->Brush()->SetColor(clBlack);
  s.Canvas->FillRect(TRect(0, 0, 4, 2));
  EXPECT_TRUE(s.Ink(TRect(0, 0, 4, 2)).IsEmpty());
}

TEST(CanvasClip, APaintersOwnClipStaysTheOuterLimit) {
  QImage image(8, 3, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 5, 3));
    TCanvas canvas;
    canvas.SetPainter(&painter);
    // The canvas asks for columns 3 to 7 and the painter allows 0 to 4, so row 0 gets only columns
    // 3 and 4.
    canvas.SetClipRect(TRect(3, 0, 8, 3));
    canvas.Brush()->SetColor(clBlack);
    canvas.FillRect(TRect(0, 0, 8, 1));
    // Dropping the canvas's own clip falls back to the painter's, not to the whole image, so row 1
    // stops after column 4.
    canvas.SelectClipRgn(nullptr);
    canvas.FillRect(TRect(0, 1, 8, 2));
    canvas.SetPainter(nullptr);
  }
  auto row = [&](int y) {
    QString out;
    // The mask drops the alpha byte, which is 0xFF in this format and would make black differ from
    // zero.
    for (int x = 0; x < 8; ++x) out += (image.pixel(x, y) & 0xFFFFFF) ? u'.' : u'#';
    return out;
  };
  EXPECT_EQ(row(0), "...##...");
  EXPECT_EQ(row(1), "#####...");
}

TEST(CanvasClip, WithoutADeviceEverythingIsVisible) {
  TCanvas c;
  EXPECT_EQ(c.ClipRect(), MaxRect());
  EXPECT_TRUE(c.RectVisible(TRect(-100, -100, 5, 5)));
  // The clip is kept even with nothing to draw on: the overlap of everything with the rectangle is
  // the rectangle.
  c.IntersectClipRect(TRect(0, 0, 10, 10));
  EXPECT_EQ(c.ClipRect(), TRect(0, 0, 10, 10));
  // drawing without a device is harmless
  c.Rectangle(0, 0, 5, 5);
  c.TextOut(0, 0, "x");
  EXPECT_EQ(c.GetPixel(0, 0), clNone);
}
