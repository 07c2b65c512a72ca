/*
 * Checks the three kinds of fill, brush, gradient and glass, first as data and then as pixels. The
 * data tests set properties and follow them through Assign, Diff, GetColor and a round trip
 * through the XML serializer. The drawing tests call Draw on a small white surface and compare the
 * result with letter pictures, computed shades or a reference drawing. The rectangles are given as
 * left, top, right and bottom, with right and bottom exclusive. Several tests reuse one fill for
 * many draws, so settings made earlier still hold later on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "model/objects/kboFill.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/values/kboMath.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Pic;
using kbotest::Surface;

namespace {
// A colour as Pixel answers it: without alpha.
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }
// Releases the canvas handle before reading the image directly, then cuts off the alpha byte so
// that the value compares equal to Rgb() or to a plain 0xFFFFFF for white.
QRgb Pixel(Surface& s, int x, int y) {
  s.Canvas->ReleaseHandle();
  return s.Image.pixel(x, y) & 0xFFFFFF;
}
// Takes in the whole surface, background included, so a test of the exact set has to fill the
// surface or allow for white.
std::set<QRgb> Colours(Surface& s) {
  s.Canvas->ReleaseHandle();
  std::set<QRgb> colours;
  for (int y = 0; y < s.Image.height(); ++y)
    for (int x = 0; x < s.Image.width(); ++x) colours.insert(s.Image.pixel(x, y) & 0xFFFFFF);
  return colours;
}
// Writes Fill as a file would and reads it into a new fill of its class.
template <class F>
std::unique_ptr<F> ThroughFile(F& fill) {
  TkboXMLSerializer s(nullptr);
  const QByteArray text = s.ObjToXML(&fill);
  // The copy starts with the defaults of its class, so a property the text leaves out shows up as
  // its default. A value lost in writing is noticed only if it differs from that default.
  auto copy = std::make_unique<F>();
  s.XMLToObj(text, copy.get());
  return copy;
}
}  // namespace

TEST(Fills, CreateAndKind) {
  for (TkboFillType type : {ftBrush, ftGradient, ftGlass}) {
    kbo::Owned<TkboCustomFill> fill(kboCreateFill(type));
    ASSERT_TRUE(fill);
    EXPECT_EQ(kboGetFillType(fill.get()), type);
  }
  // A number outside the enumeration gives no fill at all, while a missing fill counts as a brush
  // fill.
  EXPECT_EQ(kboCreateFill(TkboFillType(7)), nullptr);
  EXPECT_EQ(kboGetFillType(nullptr), ftBrush);
}

TEST(Fills, AssignCopiesOnlyFromTheSameClass) {
  TkboBrushFill brush, brushCopy;
  brush.SetBackColor(clRed);
  brush.SetForeColor(clBlue);
  brush.SetStyle(bsCross);
  brushCopy.Assign(&brush);
  // An empty difference text stands for equal properties, so one call checks the whole copy.
  EXPECT_EQ(brushCopy.Diff(&brush, "Fill"), "");

  TkboGradientFill gradient;
  gradient.SetEndColor(clRed);
  brushCopy.Assign(&gradient);  // ignored
  EXPECT_EQ(brushCopy.BackColor(), clRed);

  TkboGlassFill glass, glassCopy;
  glass.SetColor(clWhite);
  glass.SetBlend(0.25);
  glass.SetHatch(true);
  glass.SetOrientation(foVerticalMirror);
  glassCopy.Assign(&glass);
  EXPECT_EQ(glassCopy.Diff(&glass, "Fill"), "");
  TkboGradientFill gradientCopy;
  gradientCopy.Assign(&gradient);
  EXPECT_EQ(gradientCopy.Diff(&gradient, "Fill"), "");
}

TEST(Fills, DifferenceTexts) {
  TkboBrushFill brush, brushRef;
  EXPECT_EQ(brush.Diff(&brushRef, "Fill"), "");
  brush.SetForeColor(clBlue);
  brush.SetStyle(bsDiagCross);
  // Colours are written as decimal numbers with red in the lowest byte, so blue is 255 * 65536 =
  // 16711680. Styles are written as their ordinal. BackColor is equal in both fills and stays out.
  EXPECT_EQ(brush.Diff(&brushRef, "Fill"), " Fill.ForeColor=\"16711680\" Fill.Style=\"7\"");
  // Against no fill, or another kind, everything is written.
  TkboGradientFill gradient;
  // 536870911 is 0x1FFFFFFF, the value of clNone: the background was never set, yet it is written
  // here.
  EXPECT_EQ(brush.Diff(nullptr, "Fill"),
            " Fill.BackColor=\"536870911\" Fill.ForeColor=\"16711680\" Fill.Style=\"7\"");
  EXPECT_EQ(brush.Diff(&gradient, "F"), " F.BackColor=\"536870911\" F.ForeColor=\"16711680\" F.Style=\"7\"");
  EXPECT_EQ(gradient.Diff(&brush, "Fill"),
            " Fill.StartColor=\"16777215\" Fill.EndColor=\"0\" Fill.GradientStyle=\"0\"");
  TkboGradientFill gradientRef;
  gradient.SetGradientStyle(gsHorizCenter);
  gradient.SetStartColor(clBtnFace);
  // A system colour is written as stored, not resolved: clBtnFace is 0x8000000F, which is
  // -2147483633 as a signed 32-bit number.
  EXPECT_EQ(gradient.Diff(&gradientRef, "Fill"), " Fill.StartColor=\"-2147483633\" Fill.GradientStyle=\"5\"");

  TkboGlassFill glass, glassRef;
  glass.SetHatch(true);
  EXPECT_EQ(glass.Diff(&glassRef, "Fill"), " Fill.Hatch=\"1\"");
  glass.SetBlend(0.1);
  glass.SetColor(clWhite);
  glass.SetOrientation(foVertical);
  // The order of the text does not follow the calls: Color comes first although Hatch and Blend
  // were set before it.
  EXPECT_EQ(glass.Diff(&glassRef, "Fill"),
            " Fill.Color=\"16777215\" Fill.Blend=\"0.1\" Fill.Hatch=\"1\" Fill.Orientation=\"0\"");
}

TEST(Fills, FileFormKeepsEveryColour) {
  TkboGlassFill glass;
  EXPECT_EQ(glass.Color(), clGray);
  EXPECT_EQ(ThroughFile(glass)->Color(), clGray);
  glass.SetColor(clWhite);
  EXPECT_EQ(ThroughFile(glass)->Color(), clWhite);

  TkboBrushFill brush;
  TkboXMLSerializer s(nullptr);
  EXPECT_EQ(s.ObjToXML(&brush), "");
  TkboGradientFill gradient;
  // Unlike the difference text, the file form names enumeration values. It also holds
  // GradientStyle here and Blend below, although neither was changed.
  EXPECT_EQ(s.ObjToXML(&gradient), " GradientStyle=\"gsHorizontal\"");
  EXPECT_EQ(s.ObjToXML(&glass), " Color=\"16777215\" Blend=\"0.5\"");
}

TEST(Fills, GradientColour) {
  // GetColor goes 127/255 of the way from the start to the end colour. Green, falling from 255 to
  // 0, therefore ends at 255 - 127 = 128.
  TkboGradientFill gradient;
  gradient.SetStartColor(RGBToColor(0, 255, 10));
  gradient.SetEndColor(RGBToColor(255, 0, 11));
  // 255 * 127 / 255 = 127; 10 + 127/255 rounds to 10; a half goes away from zero.
  EXPECT_EQ(gradient.GetColor(), RGBToColor(127, 128, 10));
  gradient.SetStartColor(RGBToColor(0, 0, 0));
  gradient.SetEndColor(RGBToColor(2, 4, 6));  // 0.996, 1.992, 2.988
  EXPECT_EQ(gradient.GetColor(), RGBToColor(1, 2, 3));
  gradient.SetStartColor(RGBToColor(0, 0, 0));
  gradient.SetEndColor(RGBToColor(255, 255, 255));
  // Exactly 127: a true middle would be 127.5 and round to 128.
  EXPECT_EQ(gradient.GetColor(), RGBToColor(127, 127, 127));
}

TEST(FillDrawing, BrushFill) {
  TkboBrushFill fill;
  {
    Surface s(8, 6);
    fill.Draw(s.Canvas.get(), 1, 1, 6, 4, 1, 1);  // no colour, solid: nothing
    EXPECT_EQ(s.Ink({0, 0, 8, 6}), TRect());
  }
  {
    Surface s(8, 6);
    fill.SetBackColor(clRed);
    fill.Draw(s.Canvas.get(), 1, 1, 6, 4, 1, 1);
    EXPECT_EQ(s.Rows(), Pic({"........", ".rrrrr..", ".rrrrr..", ".rrrrr..", "........", "........"}));
  }
  // A hatch over the background covers the same pixels as a hatch brush
  // filling the rectangle, in the fore colour.
  for (TBrushStyle style : {bsHorizontal, bsCross, bsDiagCross}) {
    for (TColor back : {clNone, clRed}) {
      Surface s(20, 20), expected(20, 20);
      fill.SetBackColor(back);
      fill.SetForeColor(clBlue);
      fill.SetStyle(style);
      fill.Draw(s.Canvas.get(), 2, 3, 17, 15, 1, 1);
      TCanvas* e = expected.Canvas.get();
      // The reference paints the background while its brush is still solid and puts the hatch on
      // top. With clNone the gaps keep the white of the surface.
      if (back != clNone) {
        e->Brush()->SetColor(back);
        e->FillRect(2, 3, 17, 15);
      }
      e->Brush()->SetColor(clBlue);
      e->Brush()->SetStyle(style);
      e->FillRect(2, 3, 17, 15);
      EXPECT_EQ(s.Rows(), expected.Rows()) << style << " " << back;
      EXPECT_EQ(s.Canvas->Pen()->Style(), psSolid);
    }
  }
}

TEST(FillDrawing, HorizontalAndVerticalGradientsStepThroughEveryShade) {
  TkboGradientFill fill;
  fill.SetStartColor(clBlack);
  fill.SetEndColor(RGBToColor(255, 0, 255));
  Surface s(260, 260);
  // The rectangle is 256 columns wide for 256 steps, so column 2 + i shows step i without any
  // rounding.
  fill.Draw(s.Canvas.get(), 2, 0, 258, 3, 1, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Pixel(s, 2 + i, 1), Rgb(i, 0, i)) << i;
  EXPECT_EQ(Pixel(s, 258, 1), 0xFFFFFFu);
  EXPECT_EQ(Pixel(s, 2, 3), 0xFFFFFFu);

  fill.SetGradientStyle(gsVertical);
  fill.Draw(s.Canvas.get(), 0, 4, 2, 260, 1, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Pixel(s, 1, 4 + i), Rgb(i, 0, i)) << i;

  // Narrower than 256 pixels some steps share a column: the first goes.
  Surface narrow(10, 1);
  fill.SetGradientStyle(gsHorizontal);
  fill.Draw(narrow.Canvas.get(), 0, 0, 10, 1, 1, 1);
  // Column c is step i with round(i * 10 / 256) <= c: the last such step wins.
  for (int c = 0; c < 10; ++c) {
    int last = 0;
    // Finds the last step that starts at or before column c. For column 0 that is step 12, as 12 *
    // 10 / 256 = 0.47 rounds to 0 and step 13 with 0.51 already starts at column 1. Column 9 ends
    // with step 243, because step 244 rounds to 10, so the pure end colour does not appear.
    for (int i = 0; i < 256; ++i)
      if (MulDiv(i, 10, 256) <= c && MulDiv(i + 1, 10, 256) > c) last = i;
    EXPECT_EQ(Pixel(narrow, c, 0), Rgb(last, 0, last)) << c;
  }
}

TEST(FillDrawing, CentreGradientsRunFromTheEdgesToTheMiddle) {
  TkboGradientFill fill;
  fill.SetStartColor(clBlack);
  fill.SetEndColor(clWhite);
  fill.SetGradientStyle(gsHorizCenter);
  Surface s(12, 12);
  fill.Draw(s.Canvas.get(), 1, 1, 11, 3, 1, 1);
  // Five columns for each half give steps of 255 / 5 = 51, but the innermost one takes the full
  // end colour 255 instead of 204. The second half mirrors the first.
  const int shades[10] = {0, 51, 102, 153, 255, 255, 153, 102, 51, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(qRed(Pixel(s, 1 + i, 2)), shades[i]) << i;

  fill.SetGradientStyle(gsVertCenter);
  fill.Draw(s.Canvas.get(), 4, 2, 6, 12, 1, 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(qRed(Pixel(s, 5, 2 + i)), shades[i]) << i;

  // Less than two pixels across: there is no middle, nothing is drawn.
  fill.SetStartColor(clRed);
  fill.SetEndColor(clBlue);
  for (TkboGradientStyle style : {gsHorizCenter, gsVertCenter}) {
    fill.SetGradientStyle(style);
    Surface tiny(6, 6);
    fill.Draw(tiny.Canvas.get(), 2, 2, 3, 3, 1, 1);
    // No width but three rows: the vertical style would have a middle here, and still must leave
    // no ink.
    fill.Draw(tiny.Canvas.get(), 2, 2, 2, 5, 1, 1);
    EXPECT_EQ(tiny.Ink({0, 0, 6, 6}), TRect()) << style;
  }
}

TEST(FillDrawing, RectangleAndEllipticGradientsDarkenTowardsTheEdges) {
  TkboGradientFill fill;
  fill.SetStartColor(clBlack);
  fill.SetEndColor(clWhite);
  for (TkboGradientStyle style : {gsRectangle, gsElliptic}) {
    fill.SetGradientStyle(style);
    Surface s(110, 110);
    // If the outline used this pen, red would turn up in the check for grey shades below.
    s.Canvas->Pen()->SetColor(clRed);
    fill.Draw(s.Canvas.get(), 5, 5, 105, 105, 1, 1);
    EXPECT_LT(qRed(Pixel(s, 6, 6)), 40) << style;
    EXPECT_GT(qRed(Pixel(s, 55, 55)), 230) << style;
    // The shades rise from the edge to the middle.
    for (int x = 6; x < 50; x += 4) EXPECT_LE(qRed(Pixel(s, x, 55)), qRed(Pixel(s, x + 4, 55))) << style;
    // Nothing outside the rectangle; the grey shades stay grey.
    for (int i = 0; i < 110; ++i) {
      // Row 4 and column 4 lie directly above and to the left of the rectangle, which starts at 5.
      EXPECT_EQ(Pixel(s, i, 4), 0xFFFFFFu);
      EXPECT_EQ(Pixel(s, 4, i), 0xFFFFFFu);
    }
    for (QRgb c : Colours(s)) EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << style;
  }
  // The rectangle style draws without a pen and leaves it solid.
  Surface s(20, 20);
  fill.SetGradientStyle(gsRectangle);
  s.Canvas->Pen()->SetStyle(psDot);
  fill.Draw(s.Canvas.get(), 0, 0, 20, 20, 1, 1);
  EXPECT_EQ(s.Canvas->Pen()->Style(), psSolid);
  // The edge keeps the last step whose truncated rectangle still reaches it:
  // (i + 1) * 20 / 510 < 1 up to step 24.
  EXPECT_EQ(Pixel(s, 0, 0), Rgb(24, 24, 24));
}

TEST(FillDrawing, GlassLightensOneHalf) {
  TkboGlassFill fill;
  // Channels 66, 64 and 2 with the blend 0.5 make 160.5, 159.5 and 128.5:
  // halves go to the even neighbour.
  fill.SetColor(RGBToColor(66, 64, 2));
  const QRgb dark = Rgb(66, 64, 2), light = Rgb(160, 160, 128);
  EXPECT_EQ(fill.LightColor(), RGBToColor(160, 160, 128));
  // The rectangle has 9 pixels each way, and the lit part takes 5 of them in all four
  // orientations: columns 1 to 5 or, mirrored, 5 to 9. The odd pixel thus goes to the light side.
  const struct {
    TkboGlassFillOrientation orientation;
    TRect lit;
  } cases[] = {{foVertical, {1, 1, 6, 10}},
               {foHorizontal, {1, 1, 10, 6}},
               {foVerticalMirror, {5, 1, 10, 10}},
               {foHorizontalMirror, {1, 5, 10, 10}}};
  for (const auto& c : cases) {
    fill.SetOrientation(c.orientation);
    Surface s(12, 12);
    // A colour and a style the fill does not use itself, so the checks after the drawing show that
    // the brush is given back as it was.
    s.Canvas->Brush()->SetColor(clLime);
    s.Canvas->Brush()->SetStyle(bsCross);
    fill.Draw(s.Canvas.get(), 1, 1, 10, 10, 1, 1);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= 1 && x < 10 && y >= 1 && y < 10;
        const bool lit = x >= c.lit.Left && x < c.lit.Right && y >= c.lit.Top && y < c.lit.Bottom;
        EXPECT_EQ(Pixel(s, x, y), !inside ? 0xFFFFFFu
                                  : lit   ? light
                                          : dark)
            << c.orientation << " " << x << "," << y;
      }
    EXPECT_EQ(s.Canvas->Brush()->Color(), clLime);
    EXPECT_EQ(s.Canvas->Brush()->Style(), bsCross);
  }
  Surface none(4, 4);
  fill.SetColor(clNone);
  fill.Draw(none.Canvas.get(), 0, 0, 4, 4, 1, 1);
  EXPECT_EQ(none.Ink({0, 0, 4, 4}), TRect());
}

TEST(FillDrawing, GlassHatchIsAShadeDarkerChannelByChannel) {
  TkboGlassFill fill;
  fill.SetColor(RGBToColor(0, 3, 200));
  // With a blend of 0 the light half equals the dark one, so the hatch alone can add a second
  // colour. The fill covers the whole surface, which keeps white out of the set. The hatch takes 6
  // off each channel and stops at 0: 200 becomes 194 and 3 becomes 0.
  fill.SetBlend(0);
  fill.SetHatch(true);
  Surface s(24, 24);
  fill.Draw(s.Canvas.get(), 0, 0, 24, 24, 1, 1);
  // No channel borrows from its neighbour: 0 and 3 stay at 0.
  EXPECT_EQ(Colours(s), std::set<QRgb>({Rgb(0, 3, 200), Rgb(0, 0, 194)}));
}
