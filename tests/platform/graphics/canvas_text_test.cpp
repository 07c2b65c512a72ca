// Text output and measuring of the canvas: placement by the top-left
// corner, integer advances, background, clipping, rotation.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>
#include <limits>

#include "tests/platform/canvas_testutil.h"

using kbotest::Surface;

namespace {
// Compares the canvas's text output with Qt's own font metrics and with the pixels left on a
// Surface. Measuring tests use a bare TCanvas, while drawing tests set the font with UseFont, draw
// through the Surface's canvas and read back the bounding rectangle of the ink. Expected widths
// come from Advance, which measures Liberation Sans although the canvas is asked for Arial, so the
// exact comparisons need Arial to resolve to that font. Code that reads the image's pixels
// directly releases the canvas handle first.
void UseFont(TCanvas* c, const char* name, int height, TFontStyles style = {}) {
  c->Font()->SetName(QString::fromLatin1(name));
  c->Font()->SetHeight(height);
  c->Font()->SetStyle(style);
  c->Font()->SetColor(clBlack);
}

// The advance of each character as the canvas takes it: the font's advance
// at the pixel size, rounded to a whole pixel.
int Advance(const char* family, int px, QChar ch) {
  QFont f(QString::fromLatin1(family));
  f.setPixelSize(px);
  f.setKerning(false);
  // In the default rounding mode a tie goes to the even number: 10.5 becomes 10 and 11.5 becomes
  // 12.
  return int(std::nearbyint(QFontMetricsF(f).horizontalAdvance(ch)));
}
}  // namespace

TEST(CanvasText, EmptyTextHasNoExtent) {
  TCanvas c;
  // The height is zero too: an empty text does not get the line height.
  EXPECT_EQ(c.TextExtent(QString()), TSize(0, 0));
}

TEST(CanvasText, ExtentIsTheSumOfWholePixelAdvancesAndTheLineHeight) {
  TCanvas c;  // measuring needs no device
  // A negative height is the character size without internal leading, so -20 matches the 20 pixels
  // given to Advance.
  UseFont(&c, "Arial", -20);
  // Each advance is rounded before adding, which can differ from rounding the sum: three advances
  // of 11.4 give 33, though together they measure 34.2.
  const int expected = Advance("Liberation Sans", 20, u'a') + Advance("Liberation Sans", 20, u'b') +
                       Advance("Liberation Sans", 20, u'c');
  const TTextMetric tm = c.GetTextMetrics();
  EXPECT_EQ(c.TextExtent("abc"), TSize(expected, tm.tmHeight));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(20);
  EXPECT_EQ(tm.tmAscent, QFontMetrics(f).ascent());
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 20);

  std::vector<int> partial;
  // The partial extents are running totals: entry i is the width up to and including character i,
  // so the last one equals the whole width.
  const TSize size = c.GetTextExtentExPoint("abc", &partial);
  ASSERT_EQ(partial.size(), 3u);
  EXPECT_EQ(partial[0], Advance("Liberation Sans", 20, u'a'));
  EXPECT_EQ(partial[2], size.cx);
  EXPECT_LT(partial[0], partial[1]);
}

TEST(CanvasText, CharacterAdvancesGoToTheLastUnitOfACharacter) {
  TCanvas c;
  UseFont(&c, "DejaVu Sans", -16);
  const QString text = QStringLiteral("e\u0301x\U0001D400");  // e + combining acute, x, a surrogate pair
  // One entry per UTF-16 unit: e, the accent, x and two surrogates make five. A unit that does not
  // finish its character gets 0, and the finishing unit carries the whole advance.
  const std::vector<int> adv = c.CharAdvances(text);
  ASSERT_EQ(adv.size(), 5u);
  EXPECT_EQ(adv[0], 0);
  EXPECT_GT(adv[1], 0);
  EXPECT_GT(adv[2], 0);
  EXPECT_EQ(adv[3], 0);
  EXPECT_GT(adv[4], 0);
}

TEST(CanvasText, FontSizeUsesPixelsPerInchAndPositiveHeightIsTheCell) {
  TCanvas c;
  c.Font()->SetName("Arial");
  c.Font()->SetSize(10);  // 96 pixels per inch: 13 pixels
  // 10 * 96 / 72 is 13.33, rounded to 13; the minus sign marks a character height, not a cell
  // height.
  EXPECT_EQ(c.Font()->Height(), -13);
  EXPECT_EQ(c.GetTextMetrics().tmHeight - c.GetTextMetrics().tmInternalLeading, 13);
  c.Font()->SetHeight(23);  // a cell of 23 pixels
  EXPECT_NEAR(c.GetTextMetrics().tmHeight, 23, 1);
}

TEST(CanvasText, FontKeepsAHeightSetInPixels) {
  TFont f;
  f.SetHeight(-14);  // 10.5 points at 96 pixels per inch
  EXPECT_EQ(f.Height(), -14);
  // 14 * 72 / 96 is 10.5 and rounds to 11. Going back from 11 points would give 15 pixels, so the
  // height has to be the stored value and the size the derived one.
  EXPECT_EQ(f.Size(), 11);
  f.SetPixelsPerInch(600);  // the height stays, the size follows
  EXPECT_EQ(f.Height(), -14);
  // 14 * 72 / 600 is 1.68, rounded to 2.
  EXPECT_EQ(f.Size(), 2);
  f.SetSize(10);
  // Setting the size does use the new resolution: 10 * 600 / 72 is 83.33, rounded to 83.
  EXPECT_EQ(f.Height(), -83);
  TFont g;
  g.Assign(&f);
  EXPECT_EQ(g.Height(), -83);
  EXPECT_TRUE(g.Equals(f));
  g.SetOrientation(900);
  EXPECT_FALSE(g.Equals(f));
}

TEST(CanvasText, FontSizeOutOfAllReasonStopsAtTheIntRange) {
  TFont f;
  f.SetSize(2000000000);
  // 2000000000 * 96 / 72 is about 2.67 billion, beyond int. The limit is -max and not min, so the
  // height can still be negated.
  EXPECT_EQ(f.Height(), -std::numeric_limits<int>::max());
  f.SetSize(-2000000000);
  EXPECT_EQ(f.Height(), std::numeric_limits<int>::max());
  f.SetPixelsPerInch(1);
  // The smallest int has no positive counterpart in int, so turning this height into a size needs
  // wider arithmetic before the result is limited.
  f.SetHeight(std::numeric_limits<int>::min());
  EXPECT_EQ(f.Size(), std::numeric_limits<int>::max());
}

TEST(CanvasText, TextOutPlacesTheTopLeftCorner) {
  Surface s(120, 60);
  UseFont(s.Canvas.get(), "Arial", -20);
  s.Canvas->SetBkMode(TRANSPARENT);
  s.Canvas->Brush()->SetStyle(bsClear);
  const TTextMetric tm = s.Canvas->GetTextMetrics();
  s.Canvas->TextOut(10, 10, "H");
  const TRect ink = s.Ink(TRect(0, 0, 120, 60));
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(20);
  const double capHeight = QFontMetricsF(f).capHeight();
  // "H" stands on the baseline, ascent pixels below the top
  EXPECT_NEAR(ink.Bottom, 10 + tm.tmAscent, 1);
  EXPECT_NEAR(ink.Top, 10 + tm.tmAscent - capHeight, 1);
  EXPECT_GE(ink.Left, 10);
  EXPECT_LE(ink.Right, 10 + s.Canvas->TextWidth("H"));
  // The pen moves right by the text's advance width and keeps its y, ready for text that continues
  // the line.
  EXPECT_EQ(s.Canvas->PenPos(), TPoint(10 + s.Canvas->TextWidth("H"), 10));
}

TEST(CanvasText, OpaqueBackgroundPaintsTheTextCells) {
  Surface s(120, 40);
  UseFont(s.Canvas.get(), "Arial", -16);
  s.Canvas->Brush()->SetColor(clRed);  // a solid brush makes the background opaque red
  s.Canvas->TextOut(5, 5, "Hi");
  const TSize ext = s.Canvas->TextExtent("Hi");
  // Right and Bottom of the ink rectangle are exclusive, hence the - 1 when the last pixel of the
  // cell is read below.
  EXPECT_EQ(s.Ink(TRect(0, 0, 120, 40)), TRect(5, 5, 5 + ext.cx, 5 + ext.cy));
  s.Canvas->ReleaseHandle();
  // The mask drops the alpha byte of Qt's 0xAARRGGBB pixel.
  EXPECT_EQ(s.Image.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(s.Image.pixel(5 + ext.cx - 1, 5 + ext.cy - 1) & 0xFFFFFF, 0xFF0000u);
}

TEST(CanvasText, ExtTextOutTakesTheGivenAdvances) {
  Surface s(120, 40);
  UseFont(s.Canvas.get(), "Arial", -16);
  s.Canvas->SetBkMode(TRANSPARENT);
  const double adv[2] = {40, 40};
  const TCharPlacement placement{adv};
  EXPECT_TRUE(s.Canvas->ExtTextOut(10, 5, 0, nullptr, u"II", &placement));
  const TRect first = s.Ink(TRect(0, 0, 30, 40));
  // The letters start at 10 and 50, so a split at column 30 separates them.
  const TRect second = s.Ink(TRect(30, 0, 120, 40));
  ASSERT_FALSE(first.IsEmpty());
  // Both letters are the same glyph with the same side bearing, so the distance between their left
  // edges is exactly the advance.
  EXPECT_EQ(second.Left - first.Left, 40);
  EXPECT_EQ(second.Top, first.Top);
}

// Where the ink of the columns [From, To) of an image lies on average, and
// how many rows hold ink there.
struct InkPlace {
  double Centre = 0;
  int Rows = 0;
};
// Weighs each column by its darkness, so that antialiased edges shift the centre by fractions of a
// pixel, which a bounding rectangle could not show.
InkPlace InkIn(Surface& s, int from, int to) {
  s.Canvas->ReleaseHandle();
  double total = 0, moment = 0;
  int top = INT_MAX, bottom = -1;
  for (int y = 0; y < s.Image.height(); ++y)
    for (int x = from; x < to; ++x) {
      const double ink = 255 - qGray(s.Image.pixel(x, y));
      total += ink;
      // Half a pixel is added to reach the pixel's middle: a single black pixel in column 3 has
      // its centre at 3.5.
      moment += ink * (x + 0.5);
      if (ink > 127) top = std::min(top, y), bottom = std::max(bottom, y);
    }
  // Without ink the centre is -1 and the row count a huge negative number, so a missing glyph
  // fails the comparisons.
  return {total > 0 ? moment / total : -1, bottom - top + 1};
}

// Text laid out elsewhere keeps its fractional positions and its size: the
// glyphs are neither snapped to whole pixels nor hinted onto them.
TEST(CanvasText, PlacedGlyphsKeepFractionalPositionsAndSize) {
  struct Case {
    double X, Advance, PixelSize;
  };
  // The first row is the reference for the others; a PixelSize of 0 keeps the font's own 16
  // pixels.
  const Case cases[] = {{10, 20, 0},  {10.5, 20, 0}, {10.25, 20.75, 0},
                        {10, 20, 16}, {10, 20, 32},  {10, 20, 10.5}};
  auto draw = [](const Case& c) {
    Surface s(80, 60);
    UseFont(s.Canvas.get(), "DejaVu Sans", -16);
    s.Canvas->SetBkMode(TRANSPARENT);
    const double adv[2] = {c.Advance, c.Advance};
    const TCharPlacement placement{adv, c.PixelSize};
    s.Canvas->ExtTextOut(c.X, 5, 0, nullptr, u"II", &placement);
    // Three quarters of the advance lies between the two stems: 10 + 15 gives column 25, while the
    // second letter starts at 30.
    const int split = int(c.X + c.Advance * 3 / 4);
    return std::pair(InkIn(s, 0, split), InkIn(s, split, 80));
  };
  const auto [first0, second0] = draw(cases[0]);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << ' ' << c.Advance << ' ' << c.PixelSize);
    const auto [first, second] = draw(c);
    // Scaling also moves the stem away from the origin at 10: a centre at 12.4 for 16 pixels would
    // be expected at 14.8 for 32 pixels.
    const double scale = (c.PixelSize > 0 ? c.PixelSize : 16) / 16;
    // Glyphs are rendered at quarter pixels.
    EXPECT_NEAR(first.Centre, first0.Centre + (c.X - 10) + (first0.Centre - 10) * (scale - 1), 0.15);
    EXPECT_NEAR(second.Centre - first.Centre, c.Advance, 0.15);
    EXPECT_NEAR(first.Rows, first0.Rows * scale, 1);
  }
}

TEST(CanvasText, ExtTextOutClipsAndFillsItsRectangle) {
  Surface s(120, 40);
  UseFont(s.Canvas.get(), "Arial", -16);
  s.Canvas->SetBkMode(TRANSPARENT);
  s.Canvas->SetBkColor(clLime);
  const TRect r(10, 5, 30, 30);
  s.Canvas->ExtTextOut(10, 5, ETO_CLIPPED, &r, u"WWWWWW");
  // Six letters W starting at 10 run well past 30, so the ink must reach the clip edge exactly.
  EXPECT_EQ(s.Ink(TRect(0, 0, 120, 40)).Right, 30);
  EXPECT_TRUE(s.Ink(TRect(30, 0, 120, 40)).IsEmpty());
  Surface o(60, 30);
  o.Canvas->SetBkColor(clLime);
  const TRect q(2, 2, 20, 12);
  // The opaque flag fills the rectangle even though there is no text to draw.
  o.Canvas->ExtTextOut(2, 2, ETO_OPAQUE, &q, QString());
  EXPECT_EQ(o.Ink(TRect(0, 0, 60, 30)), q);
}

TEST(CanvasText, OrientationTurnsTheTextAroundItsCorner) {
  Surface s(60, 140);
  UseFont(s.Canvas.get(), "Arial", -20);
  s.Canvas->SetBkMode(TRANSPARENT);
  s.Canvas->Font()->SetOrientation(900);  // 90 degrees counter-clockwise: reads upward
  s.Canvas->TextOut(20, 120, "Hello");
  const TRect ink = s.Ink(TRect(0, 0, 60, 140));
  const TSize ext = s.Canvas->TextExtent("Hello");
  EXPECT_GE(ink.Left, 20);
  // TextExtent stays unturned. At 90 degrees its height runs right from x = 20 and its width runs
  // up from y = 120, so cy bounds the columns and cx the rows.
  EXPECT_LE(ink.Right, 20 + ext.cy);
  EXPECT_LE(ink.Bottom, 120);
  EXPECT_GE(ink.Top, 120 - ext.cx - 1);
  EXPECT_GT(ink.Height(), ink.Width());
}

TEST(CanvasText, CharactersMissingFromTheFontFallBack) {
  Surface s(60, 40);
  UseFont(s.Canvas.get(), "Liberation Sans", -20);
  s.Canvas->SetBkMode(TRANSPARENT);
  s.Canvas->TextOut(5, 5, QStringLiteral("\u263A"));  // only DejaVu has it
  EXPECT_FALSE(s.Ink(TRect(0, 0, 60, 40)).IsEmpty());
}

TEST(CanvasText, UnderlineLiesBelowTheBaseline) {
  Surface plain(80, 40), under(80, 40);
  UseFont(plain.Canvas.get(), "Arial", -20);
  UseFont(under.Canvas.get(), "Arial", -20, {fsUnderline});
  for (Surface* s : {&plain, &under}) {
    s->Canvas->SetBkMode(TRANSPARENT);
    s->Canvas->TextOut(5, 5, "ace");
  }
  const int baseline = 5 + plain.Canvas->GetTextMetrics().tmAscent;
  // The letters of "ace" have no descenders, so plain ink ends at the baseline, give or take a
  // pixel of overshoot; lower ink in the other surface is the underline.
  EXPECT_LE(plain.Ink(TRect(0, 0, 80, 40)).Bottom, baseline + 1);
  EXPECT_GT(under.Ink(TRect(0, 0, 80, 40)).Bottom, baseline);
  // the line runs under the text only
  EXPECT_GE(under.Ink(TRect(0, 0, 80, 40)).Left, 4);
  EXPECT_LE(under.Ink(TRect(0, 0, 80, 40)).Right, 5 + under.Canvas->TextWidth("ace") + 2);
}

TEST(CanvasText, TextRectAlignsAndClips) {
  Surface s(100, 40);
  UseFont(s.Canvas.get(), "Arial", -14);
  s.Canvas->SetBkMode(TRANSPARENT);
  TTextStyle style;
  style.Alignment = taRightJustify;
  style.Layout = tlCenter;
  const TRect r(10, 5, 90, 35);
  // With right and centre alignment the rectangle decides the place, and the point 0, 0 does not
  // show in the result.
  s.Canvas->TextRect(r, 0, 0, "Ab", style);
  const TRect ink = s.Ink(TRect(0, 0, 100, 40));
  EXPECT_LE(ink.Right, 90);
  EXPECT_GE(ink.Right, 90 - 3);
  const int h = s.Canvas->TextHeight("Ab");
  EXPECT_GE(ink.Top, 5 + (30 - h) / 2);
  Surface t(100, 40);
  UseFont(t.Canvas.get(), "Arial", -14);
  t.Canvas->SetBkMode(TRANSPARENT);
  t.Canvas->TextRect(TRect(10, 5, 20, 35), 10, 5, "WWWW");  // clipped by default
  EXPECT_EQ(t.Ink(TRect(0, 0, 100, 40)).Right, 20);
}

TEST(CanvasText, DrawTextWrapsAtBlanksAndMeasures) {
  TCanvas c;
  UseFont(&c, "Arial", -14);
  const int lineHeight = c.TextHeight("x");
  // Wide enough for two words but not three, so "ccc" has to move to a second line.
  TRect r(0, 0, c.TextWidth("aaa bbb") + 2, 100);
  // DT_CALCRECT only measures: it stores the size in the rectangle, which is why a canvas without
  // a device will do.
  EXPECT_EQ(c.DrawText("aaa bbb ccc", r, DT_WORDBREAK | DT_CALCRECT), 2 * lineHeight);
  EXPECT_EQ(r.Bottom, 2 * lineHeight);
  TRect one(0, 0, 10, 10);
  c.DrawText("abc", one, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(one, TRect(0, 0, c.TextWidth("abc"), lineHeight));
  Surface s(100, 60);
  UseFont(s.Canvas.get(), "Arial", -14);
  s.Canvas->SetBkMode(TRANSPARENT);
  TRect box(0, 0, s.Canvas->TextWidth("aaa bbb") + 2, 60);
  s.Canvas->DrawText("aaa bbb ccc", box, DT_WORDBREAK);
  const TRect ink = s.Ink(TRect(0, 0, 100, 60));
  EXPECT_GT(ink.Bottom, lineHeight);
  EXPECT_LE(ink.Bottom, 2 * lineHeight + 1);
}

// Underline and strike-out follow turned text: the pixels they add to the
// plain text lie along the text's baseline direction, under the baseline or
// across the letters, over the text's whole length.
struct DecorationCase {
  int Angle;  // degrees, counter-clockwise
  TFontStyle Style;
};
void PrintTo(const DecorationCase& c, std::ostream* os) {
  *os << (c.Style == fsUnderline ? "underline at " : "strike-out at ") << c.Angle;
}

class CanvasTextDecoration : public ::testing::TestWithParam<DecorationCase> {};

TEST_P(CanvasTextDecoration, LinesFollowTheTurnedText) {
  const DecorationCase& c = GetParam();
  const int x = 100, y = 100;
  Surface plain(200, 200), decorated(200, 200);
  UseFont(plain.Canvas.get(), "Arial", -24);
  UseFont(decorated.Canvas.get(), "Arial", -24, {c.Style});
  for (Surface* s : {&plain, &decorated}) {
    s->Canvas->SetBkMode(TRANSPARENT);
    s->Canvas->Font()->SetOrientation(c.Angle * 10);
    s->Canvas->TextOut(x, y, "ooooo");
  }
  const int length = plain.Canvas->TextWidth("ooooo");
  const double ascent = plain.Canvas->GetTextMetrics().tmAscent;
  const double cs = std::cos(c.Angle * M_PI / 180), sn = std::sin(c.Angle * M_PI / 180);
  double minU = 1e9, maxU = -1e9, minV = 1e9, maxV = -1e9;
  int added = 0;
  for (int py = 0; py < 200; ++py)
    for (int px = 0; px < 200; ++px) {
      // Pixels already inked by the plain text are left out, so a strike-out counts only where it
      // shows between and inside the letters.
      if (!plain.IsWhite(px, py) || decorated.IsWhite(px, py)) continue;
      // The pixel's place along (u) and across (v, downward) the text.
      const double dx = px + 0.5 - x, dy = py + 0.5 - y;
      // Turns the offset back into the text's own directions. At 90 degrees u is -dy and v is dx,
      // so a pixel 10 above the corner lies 10 along the text.
      const double u = dx * cs - dy * sn, v = dx * sn + dy * cs;
      minU = std::min(minU, u), maxU = std::max(maxU, u);
      minV = std::min(minV, v), maxV = std::max(maxV, v);
      ++added;
    }
  ASSERT_GT(added, length / 2) << "no line drawn";
  EXPECT_GE(minU, -2);
  EXPECT_LE(maxU, length + 2);
  // The line has to begin in the first tenth of the text and end in the last tenth, which a line
  // over part of the text would fail.
  EXPECT_LE(minU, length * 0.1);
  EXPECT_GE(maxU, length * 0.9);
  if (c.Style == fsUnderline) {
    EXPECT_GT(minV, ascent);
    EXPECT_LT(maxV, ascent + 6);
  } else {
    // v counts down from the top of the cell and the baseline lies at the ascent, so this band
    // crosses the small letters.
    EXPECT_GT(minV, ascent * 0.5);
    EXPECT_LT(maxV, ascent * 0.9);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, CanvasTextDecoration,
                         ::testing::Values(DecorationCase{0, fsUnderline}, DecorationCase{90, fsUnderline},
                                           DecorationCase{180, fsUnderline}, DecorationCase{270, fsUnderline},
                                           DecorationCase{30, fsUnderline}, DecorationCase{0, fsStrikeOut},
                                           DecorationCase{90, fsStrikeOut}, DecorationCase{180, fsStrikeOut},
                                           DecorationCase{270, fsStrikeOut}, DecorationCase{30, fsStrikeOut}),
                         [](const ::testing::TestParamInfo<DecorationCase>& test) {
                           // Test names need to be unique and free of blanks and hyphens, so the
                           // parts are joined directly, as in Underline30.
                           return (test.param.Style == fsUnderline ? std::string("Underline")
                                                                   : std::string("StrikeOut")) +
                                  std::to_string(test.param.Angle);
                         });
