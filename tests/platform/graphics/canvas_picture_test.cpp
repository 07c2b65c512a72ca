// Pictures on the canvas: bitmaps stretched, transparent, copied, and the
// picture holder's stream form.
#include <gtest/gtest.h>

#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Pic;
using kbotest::Surface;

namespace {
// A 2 x 2 bitmap: red, lime / blue, black.
TBitmap* FourColours() {
  // The caller owns the result; the tests hold it in a kbo::Owned. With four different colours, a
  // mirrored, turned or shifted copy shows up in the picture.
  auto* b = new TBitmap(2, 2);
  b->Canvas()->SetPixel(0, 0, clRed);
  b->Canvas()->SetPixel(1, 0, clLime);
  b->Canvas()->SetPixel(0, 1, clBlue);
  b->Canvas()->SetPixel(1, 1, clBlack);
  return b;
}
}  // namespace

TEST(CanvasPicture, NewBitmapIsWhiteAndKeepsPixelsWhenResized) {
  TBitmap b(3, 2);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Canvas()->GetPixel(2, 1), clWhite);
  b.Canvas()->SetPixel(1, 1, clRed);
  // Growing keeps the old pixels at their places and fills the new area with white, as in a new
  // bitmap.
  b.SetSize(4, 4);
  EXPECT_EQ(b.Canvas()->GetPixel(1, 1), clRed);
  EXPECT_EQ(b.Canvas()->GetPixel(3, 3), clWhite);
  // The canvas must follow the bitmap to its new size and not go on reporting 3.
  EXPECT_EQ(b.Canvas()->DeviceWidth(), 4);
  TBitmap empty;
  EXPECT_TRUE(empty.Empty());
  EXPECT_GT(empty.Canvas()->TextWidth("abc"), 0);  // measures without pixels
}

TEST(CanvasPicture, StretchDrawScalesByWholePixels) {
  kbo::Owned<TBitmap> b(FourColours());
  Surface s(6, 5);
  // A 2 x 2 bitmap in a 4 x 4 target turns each pixel into a 2 x 2 block. Smoothing would give
  // blended colours at the seams, which the picture would not match.
  s.Canvas->StretchDraw(TRect(1, 1, 5, 5), b.get());
  EXPECT_EQ(s.Rows(), Pic({"......", ".rrgg.", ".rrgg.", ".bb##.", ".bb##."}));
  Surface d(4, 3);
  d.Canvas->Draw(1, 1, b.get());
  EXPECT_EQ(d.Rows(), Pic({"....", ".rg.", ".b#."}));
}

TEST(CanvasPicture, StretchDrawObeysTheClip) {
  kbo::Owned<TBitmap> b(FourColours());
  Surface s(6, 5);
  // The clip ends after column 2, in the middle of the target. It must cut the stretched picture
  // and not squeeze it, so the red and blue blocks keep their width.
  s.Canvas->SetClipRect(TRect(0, 0, 3, 5));
  s.Canvas->StretchDraw(TRect(1, 1, 5, 5), b.get());
  EXPECT_EQ(s.Rows(), Pic({"......", ".rr...", ".rr...", ".bb...", ".bb..."}));
}

TEST(CanvasPicture, TransparentBitmapLeavesOutItsColour) {
  kbo::Owned<TBitmap> b(FourColours());
  b->SetTransparent(true);
  b->SetTransparentColor(clLime);
  Surface s(4, 3);
  // On black, the lime pixel that is left out shows the ground as '#'. On the usual white ground
  // it would look the same as a pixel painted white.
  s.Canvas->Brush()->SetColor(clBlack);
  s.Canvas->FillRect(TRect(0, 0, 4, 3));
  s.Canvas->Draw(1, 1, b.get());
  EXPECT_EQ(s.Rows(), Pic({"####", "#r##", "#b##"}));
  b->SetTransparentColor(clDefault);  // the bottom-left pixel's colour
  EXPECT_EQ(b->TransparentColor(), clBlue);
}

TEST(CanvasPicture, CopyRectCopiesPixelsOfAnotherCanvas) {
  kbo::Owned<TBitmap> b(FourColours());
  Surface s(5, 3);
  // The source is the top row alone, one red and one lime pixel, stretched to twice its width and
  // height; the blue and black row must not appear.
  s.Canvas->CopyRect(TRect(0, 0, 4, 2), b->Canvas(), TRect(0, 0, 2, 1));
  EXPECT_EQ(s.Rows(), Pic({"rrgg.", "rrgg.", "....."}));
}

TEST(CanvasPicture, BitmapStreamsAndPictureDataKeepsTheClass) {
  kbo::Owned<TBitmap> b(FourColours());
  TPicture pic;
  pic.SetGraphic(b.get());
  ASSERT_NE(pic.Graphic(), b.get());  // a copy
  TMemoryStream data;
  pic.WriteData(data);
  // Writing leaves the position at the end of the data, so it goes back to the start before
  // reading.
  data.SetPosition(0);
  TPicture back;
  back.ReadData(data);
  // The second holder is not told what to expect, so the class of its graphic has to come from the
  // data.
  auto* copy = dynamic_cast<TBitmap*>(back.Graphic());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Width(), 2);
  EXPECT_EQ(copy->Canvas()->GetPixel(1, 0), clLime);
  EXPECT_EQ(copy->Canvas()->GetPixel(1, 1), clBlack);

  TMemoryStream bad(QByteArray("not a picture"));
  TBitmap target;
  // Data that is no picture must raise an error, not leave the bitmap quietly empty.
  EXPECT_THROW(target.LoadFromStream(bad), EInvalidGraphic);
}

TEST(CanvasPicture, ImageOfABitmapIsACopySafeFromLaterDrawing) {
  TBitmap b(2, 1);
  b.Canvas()->SetPixel(0, 0, clRed);
  // QImage shares its pixels between copies, so the bitmap has to part from this one before it
  // draws again. Otherwise the blue written below would show up here too.
  const QImage before = b.Image();
  b.Canvas()->SetPixel(0, 0, clBlue);
  EXPECT_EQ(FromQColor(before.pixelColor(0, 0)), clRed);
  EXPECT_EQ(FromQColor(b.Image().pixelColor(0, 0)), clBlue);
}
