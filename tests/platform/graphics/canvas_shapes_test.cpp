// Pixel checks of the canvas's lines and shapes against hand-drawn pixels.
#include <gtest/gtest.h>

#include "tests/platform/canvas_testutil.h"

using kbotest::Pic;
using kbotest::Surface;

// A line covers its start but not its end, so joined lines paint the shared pixel once. The first
// covers columns 1 to 6 of row 1, the second rows 1 to 4 of column 7, and the diagonal (1, 3), (2,
// 4) and (3, 5).
TEST(CanvasLines, OnePixelLineLeavesOutItsLastPixel) {
  Surface s(10, 8);
  s.Canvas->MoveTo(1, 1);
  s.Canvas->LineTo(7, 1);  // horizontal
  s.Canvas->LineTo(7, 5);  // vertical, starting on the pixel the first left out
  s.Canvas->MoveTo(1, 3);
  s.Canvas->LineTo(4, 6);  // diagonal
  EXPECT_EQ(s.Rows(), Pic({
                          "..........",
                          ".#######..",
                          ".......#..",
                          ".#.....#..",
                          "..#....#..",
                          "...#......",
                          "..........",
                          "..........",
                      }));
  // The pen rests on the end point although that pixel was not drawn; the next line starts there.
  EXPECT_EQ(s.Canvas->PenPos(), TPoint(4, 6));
}

TEST(CanvasLines, LineIsMoveToAndLineTo) {
  Surface s(6, 3);
  s.Canvas->Line(1, 1, 5, 1);
  EXPECT_EQ(s.Rows(), Pic({"......", ".####.", "......"}));
  EXPECT_EQ(s.Canvas->PenPos(), TPoint(5, 1));
}

TEST(CanvasLines, WidthZeroIsOnePixel) {
  Surface s(6, 3);
  s.Canvas->Pen()->SetWidth(0);
  s.Canvas->Line(1, 1, 5, 1);
  EXPECT_EQ(s.Rows(), Pic({"......", ".####.", "......"}));
}

// The arguments of Rows are left, top, width and height, so the pictures begin at row 3, one row
// above the thick line.
TEST(CanvasLines, ThickPensAreCentredWithTheirCaps) {
  {  // width 3, flat caps: rows 4..6 between the end points
    Surface s(16, 9);
    s.Canvas->Pen()->SetWidth(3);
    s.Canvas->Pen()->SetEndCap(pecFlat);
    // Flat caps give a length of 12 - 5 = 7 pixels, columns 5 to 11, so the end column is left out
    // as with a thin line.
    s.Canvas->Line(5, 5, 12, 5);
    EXPECT_EQ(s.Rows(0, 3, 16, 5), Pic({
                                       "................",
                                       ".....#######....",
                                       ".....#######....",
                                       ".....#######....",
                                       "................",
                                   }));
  }
  {  // width 3, square caps reach 1.5 pixels past both ends
    Surface s(16, 9);
    s.Canvas->Pen()->SetWidth(3);
    s.Canvas->Pen()->SetEndCap(pecSquare);
    // The caps add 1.5 pixels at each end, 3 in all: 10 pixels, columns 4 to 13.
    s.Canvas->Line(5, 5, 12, 5);
    EXPECT_EQ(s.Rows(0, 3, 16, 5), Pic({
                                       "................",
                                       "....##########..",
                                       "....##########..",
                                       "....##########..",
                                       "................",
                                   }));
  }
  {  // width 2 reaches one pixel up, not down
    Surface s(16, 9);
    s.Canvas->Pen()->SetWidth(2);
    s.Canvas->Pen()->SetEndCap(pecFlat);
    // An even width cannot be centred on a pixel row. The extra row goes above, so rows 4 and 5
    // are covered.
    s.Canvas->Line(5, 5, 12, 5);
    EXPECT_EQ(s.Rows(0, 3, 16, 4), Pic({
                                       "................",
                                       ".....#######....",
                                       ".....#######....",
                                       "................",
                                   }));
  }
  {  // vertical, width 5, flat: columns 3..7
    Surface s(11, 8);
    s.Canvas->Pen()->SetWidth(5);
    s.Canvas->Pen()->SetEndCap(pecFlat);
    // The same rule turned upright: two columns on each side of column 5, and rows 1 to 5 with the
    // end row left out.
    s.Canvas->Line(5, 1, 5, 6);
    EXPECT_EQ(s.Rows(), Pic({
                            "...........",
                            "...#####...",
                            "...#####...",
                            "...#####...",
                            "...#####...",
                            "...#####...",
                            "...........",
                            "...........",
                        }));
  }
}

TEST(CanvasLines, ANonCosmeticPenOfWidthOneHasCaps) {
  Surface s(10, 3);
  s.Canvas->Pen()->SetCosmetic(false);
  s.Canvas->Pen()->SetEndCap(pecSquare);
  // The square cap also covers the end pixel, giving columns 2 to 6 where the plain one-pixel line
  // would stop at 5.
  s.Canvas->Line(2, 1, 6, 1);
  EXPECT_EQ(s.Rows(), Pic({"..........", "..#####...", ".........."}));
}

TEST(CanvasLines, ClearPenDrawsNothingButMoves) {
  Surface s(6, 3);
  s.Canvas->Pen()->SetStyle(psClear);
  s.Canvas->Line(1, 1, 5, 1);
  EXPECT_EQ(s.Rows(), Pic({"......", "......", "......"}));
  // The position moves even though nothing is drawn, so code that chains lines works the same with
  // a clear pen.
  EXPECT_EQ(s.Canvas->PenPos(), TPoint(5, 1));
}

TEST(CanvasLines, BrokenLinesUseGdiPatternsAndBackgroundForGaps) {
  {  // transparent background: the gaps keep what was there
    Surface s(30, 2);
    s.Canvas->SetBkMode(TRANSPARENT);
    s.Canvas->Pen()->SetStyle(psDash);
    // A dash is 18 pixels on and 6 off, a dot 3 on and 3 off. After 24 pixels the dash pattern
    // starts again, which gives the last 6.
    s.Canvas->Line(0, 0, 30, 0);
    s.Canvas->Pen()->SetStyle(psDot);
    s.Canvas->Line(0, 1, 30, 1);
    EXPECT_EQ(s.Rows(), Pic({"##################......######", "###...###...###...###...###..."}));
  }
  {  // opaque background: the gaps take the background colour
    Surface s(30, 1);
    s.Canvas->SetBkMode(OPAQUE);
    s.Canvas->SetBkColor(clRed);
    s.Canvas->Pen()->SetStyle(psDashDot);
    // Runs of 9 on, 6 off, 3 on and 6 off add up to 24, so the last 6 pixels are the start of the
    // next dash.
    s.Canvas->Line(0, 0, 30, 0);
    EXPECT_EQ(s.Rows(), Pic({"#########rrrrrr###rrrrrr######"}));
  }
  {  // the brush sets the background when it is realised: a hatch brush makes it transparent
    Surface s(30, 1);
    s.Canvas->SetBkMode(OPAQUE);
    s.Canvas->SetBkColor(clRed);
    s.Canvas->Brush()->SetStyle(bsCross);
    s.Canvas->Brush()->SetColor(clWhite);
    // White hatching on a white surface leaves no mark. The fill is there to realise the brush,
    // which replaces the opaque mode set above.
    s.Canvas->FillRect(TRect(0, 0, 30, 1));
    EXPECT_EQ(s.Canvas->GetBkMode(), TRANSPARENT);
    s.Canvas->Pen()->SetStyle(psDashDotDot);
    s.Canvas->Line(0, 0, 30, 0);
    // Runs of 9, 3, 3, 3, 3 and 3 again make 24. The gaps stay white because the red background no
    // longer applies.
    EXPECT_EQ(s.Rows(), Pic({"#########...###...###...######"}));
  }
}

TEST(CanvasLines, PolylineLeavesOutItsLastPointAndKeepsThePenPosition) {
  Surface s(10, 8);
  s.Canvas->MoveTo(0, 0);
  // The corner (8, 2) is drawn as the start of the second segment; only the very last point, (8,
  // 6), is left out.
  s.Canvas->Polyline({TPoint(2, 2), TPoint(8, 2), TPoint(8, 6)});
  EXPECT_EQ(s.Rows(), Pic({
                          "..........",
                          "..........",
                          "..#######.",
                          "........#.",
                          "........#.",
                          "........#.",
                          "..........",
                          "..........",
                      }));
  // Unlike LineTo, a polyline neither starts from the pen position nor moves it.
  EXPECT_EQ(s.Canvas->PenPos(), TPoint(0, 0));
}

TEST(CanvasLines, UserPatternAndXorMode) {
  Surface s(12, 2);
  s.Canvas->SetBkMode(TRANSPARENT);
  s.Canvas->Pen()->SetStyle(psUserStyle);
  // Two pixels on and one off, repeated along the line.
  s.Canvas->Pen()->SetPattern({2, 1});
  s.Canvas->Line(0, 0, 12, 0);
  s.Canvas->Pen()->SetStyle(psSolid);
  // Xor combines the pen with what is already there, so drawing the same pixels twice restores
  // them. Six pixels turn black, the first three turn back, and columns 3 to 5 remain.
  s.Canvas->Pen()->SetMode(pmXor);
  s.Canvas->Pen()->SetColor(clWhite);
  s.Canvas->Line(0, 1, 6, 1);  // white xor white gives black
  s.Canvas->Line(0, 1, 3, 1);  // and back to white
  EXPECT_EQ(s.Rows(), Pic({"##.##.##.##.", "...###......"}));
}

// The box (2, 1, 8, 6) covers columns 2 to 7 and rows 1 to 5. The outline lies on the outermost of
// these pixels and the brush fills what is inside it.
TEST(CanvasShapes, RectangleKeepsRightAndBottomOutside) {
  Surface s(10, 8);
  s.Canvas->Brush()->SetColor(clRed);
  s.Canvas->Rectangle(2, 1, 8, 6);
  EXPECT_EQ(s.Rows(), Pic({
                          "..........",
                          "..######..",
                          "..#rrrr#..",
                          "..#rrrr#..",
                          "..#rrrr#..",
                          "..######..",
                          "..........",
                          "..........",
                      }));
}

TEST(CanvasShapes, RectangleCornersInAnyOrder) {
  Surface s(6, 5);
  s.Canvas->Brush()->SetStyle(bsClear);
  // The corners are sorted first, so this is the box (1, 1, 5, 4): columns 1 to 4 and rows 1 to 3.
  s.Canvas->Rectangle(5, 4, 1, 1);
  EXPECT_EQ(s.Rows(), Pic({"......", ".####.", ".#..#.", ".####.", "......"}));
}

// With a pen this box would reach column 7 and row 5. Without one, the last column and row are
// dropped and not filled by the brush, which leaves columns 2 to 6 and rows 1 to 4.
TEST(CanvasShapes, RectangleWithoutPenFillsOnePixelLess) {
  Surface s(10, 7);
  s.Canvas->Pen()->SetStyle(psClear);
  s.Canvas->Brush()->SetColor(clBlack);
  s.Canvas->Rectangle(2, 1, 8, 6);
  EXPECT_EQ(s.Rows(), Pic({
                          "..........",
                          "..#####...",
                          "..#####...",
                          "..#####...",
                          "..#####...",
                          "..........",
                          "..........",
                      }));
}

TEST(CanvasShapes, FillRectCoversLeftToRightMinusOne) {
  Surface s(10, 6);
  s.Canvas->Brush()->SetColor(clBlue);
  // No pen takes part, so the whole of columns 2 to 7 and rows 1 to 3 is filled, even the edge
  // that a rectangle without a pen gives up.
  s.Canvas->FillRect(TRect(2, 1, 8, 4));
  // Unlike Rectangle, FillRect does not sort its corners.
  s.Canvas->FillRect(TRect(8, 4, 2, 5));  // inverted: nothing
  EXPECT_EQ(s.Rows(), Pic({
                          "..........",
                          "..bbbbbb..",
                          "..bbbbbb..",
                          "..bbbbbb..",
                          "..........",
                          "..........",
                      }));
}

// The frame is one pixel wide, lies inside the box and takes the brush's colour, not the pen's.
// The inside keeps its pixels.
TEST(CanvasShapes, FrameRectUsesTheBrush) {
  Surface s(6, 5);
  s.Canvas->Brush()->SetColor(clRed);
  s.Canvas->FrameRect(TRect(1, 1, 5, 4));
  EXPECT_EQ(s.Rows(), Pic({"......", ".rrrr.", ".r..r.", ".rrrr.", "......"}));
}

TEST(CanvasShapes, ThickRectangleIsCentredOnItsOutline) {
  Surface s(16, 13);
  s.Canvas->Pen()->SetWidth(3);
  s.Canvas->Brush()->SetColor(clRed);
  // The pen adds one pixel on each side of the outline, so the ink reaches columns 3 to 12 and
  // rows 2 to 10. The brush shows only inside the pen's inner edge, columns 6 to 9 and rows 5 to
  // 7.
  s.Canvas->Rectangle(4, 3, 12, 10);  // outline through the pixels 4..11 by 3..9
  EXPECT_EQ(s.Rows(), Pic({
                          "................",
                          "................",
                          "...##########...",
                          "...##########...",
                          "...##########...",
                          "...###rrrr###...",
                          "...###rrrr###...",
                          "...###rrrr###...",
                          "...##########...",
                          "...##########...",
                          "...##########...",
                          "................",
                          "................",
                      }));
}

// The whole width of the pen goes inwards. The box covers columns 2 to 11 and rows 1 to 10, so
// three pixels from each side leave a hollow of columns 5 to 8 and rows 4 to 7.
TEST(CanvasShapes, InsideFramePenStaysInTheBox) {
  Surface s(14, 12);
  s.Canvas->Pen()->SetWidth(3);
  s.Canvas->Pen()->SetStyle(psInsideFrame);
  s.Canvas->Brush()->SetStyle(bsClear);
  s.Canvas->Rectangle(2, 1, 12, 11);
  EXPECT_EQ(s.Rows(), Pic({
                          "..............",
                          "..##########..",
                          "..##########..",
                          "..##########..",
                          "..###....###..",
                          "..###....###..",
                          "..###....###..",
                          "..###....###..",
                          "..##########..",
                          "..##########..",
                          "..##########..",
                          "..............",
                      }));
  // An even width has no middle pixel, so a wrong rounding would push one side out of the box.
  // Both sides must be two pixels thick here.
  Surface t(10, 8);
  t.Canvas->Pen()->SetWidth(2);
  t.Canvas->Pen()->SetStyle(psInsideFrame);
  t.Canvas->Brush()->SetStyle(bsClear);
  t.Canvas->Rectangle(1, 1, 9, 7);
  EXPECT_EQ(t.Rows(), Pic({
                          "..........",
                          ".########.",
                          ".########.",
                          ".##....##.",
                          ".##....##.",
                          ".########.",
                          ".########.",
                          "..........",
                      }));
}

TEST(CanvasShapes, EllipseTouchesTheEdgesOfItsBox) {
  Surface s(14, 12);
  s.Canvas->Brush()->SetStyle(bsClear);
  // The box of the pixels 2..11 by 2..9: an ellipse with radii 4.5 and 3.5
  // through their centres, centred at (6.5, 5.5). Per column and per row the
  // pixel nearest the curve: column 4 (dx = 2.5) has the curve 2.91 above the
  // centre, 0.59 below row 2, so row 3; column 5 (dx = 1.5) is 3.30 above,
  // row 2; row 4 (dy = 1.5) has the curve 4.07 left of the centre, so
  // column 2; row 3 (dy = 2.5) is 3.15 left, column 3.
  s.Canvas->Ellipse(2, 2, 12, 10);
  EXPECT_EQ(s.Rows(), Pic({
                          "..............",
                          "..............",
                          ".....####.....",
                          "...##....##...",
                          "..#........#..",
                          "..#........#..",
                          "..#........#..",
                          "..#........#..",
                          "...##....##...",
                          ".....####.....",
                          "..............",
                          "..............",
                      }));
  // filled: nothing reaches past the box
  Surface f(14, 12);
  f.Canvas->Brush()->SetColor(clRed);
  f.Canvas->Ellipse(2, 2, 12, 10);
  EXPECT_EQ(f.Ink(TRect(0, 0, 14, 12)), TRect(2, 2, 12, 10));
  // A row through the middle: the fill must meet the outline on both sides without a gap and
  // without running over it.
  EXPECT_TRUE(f.Rows(0, 5, 14, 1) == Pic({"..#rrrrrrrr#.."}));
}

TEST(CanvasShapes, ThickEllipseIsSymmetric) {
  Surface s(17, 13);
  s.Canvas->Pen()->SetWidth(3);
  s.Canvas->Brush()->SetStyle(bsClear);
  s.Canvas->Ellipse(3, 3, 14, 10);  // the pen's centre runs over the pixels 3..13 by 3..9
  const QString rows = s.Rows();
  // Rows ends each line with a newline, so the empty piece after the last one is dropped.
  const QStringList lines = rows.split(u'\n', Qt::SkipEmptyParts);
  for (const QString& line : lines) {  // a mirror image around column 8
    QString mirrored = line;
    std::reverse(mirrored.begin(), mirrored.end());
    EXPECT_EQ(line, mirrored) << qPrintable(rows);
  }
  // The three-pixel pen reaches one pixel past the centre line on each side: columns 2 to 14 and
  // rows 2 to 10.
  EXPECT_EQ(s.Ink(TRect(0, 0, 17, 13)), TRect(2, 2, 15, 11));
}

TEST(CanvasShapes, RoundRectStaysInItsBox) {
  Surface s(16, 12);
  s.Canvas->Brush()->SetColor(clRed);
  s.Canvas->RoundRect(1, 1, 15, 11, 6, 6);
  // The ink must touch all four sides of the box as well as stay inside it, so a figure one pixel
  // too small fails too.
  EXPECT_EQ(s.Ink(TRect(0, 0, 16, 12)), TRect(1, 1, 15, 11));
  EXPECT_TRUE(s.IsWhite(1, 1));  // rounded corner
  // Row 6 lies below the rounded corners, where the sides are straight.
  EXPECT_EQ(s.Rows(0, 6, 16, 1), Pic({".#rrrrrrrrrrrr#."}));
  // The box leaves a margin of one pixel on each side of the surface, so whole lines of the
  // picture can be compared with their mirror images.
  const QStringList lines = s.Rows().split(u'\n', Qt::SkipEmptyParts);
  for (int i = 0; i < 12; ++i) {  // symmetric top to bottom and left to right
    EXPECT_EQ(lines[i], lines[11 - i]);
    QString mirrored = lines[i];
    std::reverse(mirrored.begin(), mirrored.end());
    EXPECT_EQ(lines[i], mirrored);
  }
}

TEST(CanvasShapes, PolygonFillKeepsRightAndBottomEdgesOutside) {
  Surface s(12, 10);
  s.Canvas->Pen()->SetStyle(psClear);
  s.Canvas->Brush()->SetColor(clBlack);
  // The fill stops before the right and bottom edges: columns 2 to 8 and rows 1 to 5. That is one
  // column and one row more than Rectangle fills without a pen for the same corners, so the two
  // cannot share that adjustment.
  s.Canvas->Polygon({TPoint(2, 1), TPoint(9, 1), TPoint(9, 6), TPoint(2, 6)});
  EXPECT_EQ(s.Rows(), Pic({
                          "............",
                          "..#######...",
                          "..#######...",
                          "..#######...",
                          "..#######...",
                          "..#######...",
                          "............",
                          "............",
                          "............",
                          "............",
                      }));
  // with a pen the outline runs through the vertex pixels
  Surface t(12, 8);
  t.Canvas->Brush()->SetColor(clRed);
  t.Canvas->Polygon({TPoint(2, 1), TPoint(9, 1), TPoint(9, 6), TPoint(2, 6)});
  // The outline does cover column 9 and row 6, so with a pen the figure is one pixel wider and
  // taller than its bare fill.
  EXPECT_EQ(t.Rows(), Pic({
                          "............",
                          "..########..",
                          "..#rrrrrr#..",
                          "..#rrrrrr#..",
                          "..#rrrrrr#..",
                          "..#rrrrrr#..",
                          "..########..",
                          "............",
                      }));
}

TEST(CanvasShapes, PolygonFillRules) {
  // An outer and an inner square drawn the same way round: the inner one is
  // a hole by the alternate rule and filled by the winding rule.
  const std::vector<TPoint> pts = {TPoint(0, 0), TPoint(20, 0), TPoint(20, 20), TPoint(0, 20), TPoint(0, 0),
                                   TPoint(5, 5), TPoint(15, 5), TPoint(15, 15), TPoint(5, 15), TPoint(5, 5)};
  // The two squares form one closed path. The step from (0, 0) to (5, 5) and the closing edge back
  // run along the same line, so together they enclose no area.
  Surface a(22, 22), w(22, 22);
  for (Surface* s : {&a, &w}) {
    s->Canvas->Pen()->SetStyle(psClear);
    s->Canvas->Brush()->SetColor(clBlack);
  }
  // The point (10, 10) lies inside both squares and is enclosed twice. Twice is even, a hole by
  // the alternate rule; by the winding rule it is not zero and so is filled. The point (2, 10) is
  // enclosed once and is filled either way.
  a.Canvas->Polygon(pts, false);
  w.Canvas->Polygon(pts, true);
  EXPECT_TRUE(a.IsWhite(10, 10));
  EXPECT_FALSE(a.IsWhite(2, 10));
  EXPECT_FALSE(w.IsWhite(10, 10));
  EXPECT_FALSE(w.IsWhite(2, 10));
  // Column 20 is the right edge, which stays outside under this rule as well.
  EXPECT_TRUE(w.IsWhite(20, 10));
}

TEST(CanvasShapes, HatchPatternsAlignToTheOrigin) {
  // The fill starts at (1, 1) and not at the origin, so a pattern laid out from the rectangle's
  // corner would come out shifted by one pixel.
  auto hatch = [](TBrushStyle style) {
    Surface s(10, 10);
    s.Canvas->Brush()->SetStyle(style);
    s.Canvas->Brush()->SetColor(clBlack);
    s.Canvas->FillRect(TRect(1, 1, 10, 10));
    return s.Rows(0, 0, 10, 10);
  };
  // The line falls where y mod 8 is 3; the next would be row 11, below the surface.
  EXPECT_EQ(hatch(bsHorizontal), Pic({
                                     "..........",
                                     "..........",
                                     "..........",
                                     ".#########",
                                     "..........",
                                     "..........",
                                     "..........",
                                     "..........",
                                     "..........",
                                     "..........",
                                 }));
  // The line falls where x mod 8 is 4; the next would be column 12, past the surface.
  EXPECT_EQ(hatch(bsVertical), Pic({
                                   "..........",
                                   "....#.....",
                                   "....#.....",
                                   "....#.....",
                                   "....#.....",
                                   "....#.....",
                                   "....#.....",
                                   "....#.....",
                                   "....#.....",
                                   "....#.....",
                               }));
  // "\\": pixel (x, y) with x mod 8 = y mod 8
  EXPECT_EQ(hatch(bsFDiagonal), Pic({
                                    "..........",
                                    ".#.......#",
                                    "..#.......",
                                    "...#......",
                                    "....#.....",
                                    ".....#....",
                                    "......#...",
                                    ".......#..",
                                    "........#.",
                                    ".#.......#",
                                }));
  // "/": pixel (x, y) with x mod 8 = 7 - y mod 8
  EXPECT_EQ(hatch(bsBDiagonal), Pic({
                                    "..........",
                                    "......#...",
                                    ".....#....",
                                    "....#.....",
                                    "...#......",
                                    "..#.......",
                                    ".#.......#",
                                    "........#.",
                                    ".......#..",
                                    "......#...",
                                }));
  // The horizontal and the vertical pattern laid over each other, crossing at (4, 3).
  EXPECT_EQ(hatch(bsCross), Pic({
                                "..........",
                                "....#.....",
                                "....#.....",
                                ".#########",
                                "....#.....",
                                "....#.....",
                                "....#.....",
                                "....#.....",
                                "....#.....",
                                "....#.....",
                            }));
  // Both diagonals laid over each other. In row 8, y mod 8 is 0, so one gives column 8 and the
  // other column 7. The pixel (0, 0) belongs to the pattern too but lies outside the filled
  // rectangle.
  EXPECT_EQ(hatch(bsDiagCross), Pic({
                                    "..........",
                                    ".#....#..#",
                                    "..#..#....",
                                    "...##.....",
                                    "...##.....",
                                    "..#..#....",
                                    ".#....#..#",
                                    ".......##.",
                                    ".......##.",
                                    ".#....#..#",
                                }));
}

TEST(CanvasShapes, HatchBackgroundFollowsTheBackgroundMode) {
  Surface s(8, 4);
  s.Canvas->Brush()->SetStyle(bsHorizontal);
  s.Canvas->Brush()->SetColor(clBlack);
  // Rows 0 and 1 hold no line of this pattern, so they stay blank.
  s.Canvas->FillRect(TRect(0, 0, 8, 2));  // realises the brush: transparent
  EXPECT_EQ(s.Canvas->GetBkMode(), TRANSPARENT);
  // Set after the brush was realised, so the mode holds for the next fill: row 2 takes the red
  // background and row 3 the black hatch line.
  s.Canvas->SetBkMode(OPAQUE);
  s.Canvas->SetBkColor(clRed);
  s.Canvas->FillRect(TRect(0, 2, 8, 4));
  EXPECT_EQ(s.Rows(), Pic({"........", "........", "rrrrrrrr", "########"}));
}

TEST(CanvasShapes, SolidBrushMakesTheBackgroundOpaqueInItsColour) {
  Surface s(4, 4);
  s.Canvas->SetBkMode(TRANSPARENT);
  s.Canvas->Brush()->SetColor(clLime);
  // Setting the colour alone is not what is tested; the fill realises the brush, and one pixel is
  // enough for that.
  s.Canvas->FillRect(TRect(0, 0, 1, 1));
  EXPECT_EQ(s.Canvas->GetBkMode(), OPAQUE);
  EXPECT_EQ(s.Canvas->GetBkColor(), clLime);
  // a later SetBkMode stands until the brush changes again
  s.Canvas->SetBkMode(TRANSPARENT);
  // The brush has not changed, so this fill does not realise it anew and the transparent mode
  // survives.
  s.Canvas->FillRect(TRect(0, 0, 1, 1));
  EXPECT_EQ(s.Canvas->GetBkMode(), TRANSPARENT);
}

TEST(CanvasPixels, SetAndGet) {
  Surface s(4, 3);
  s.Canvas->SetPixel(1, 1, clRed);
  EXPECT_EQ(s.Canvas->GetPixel(1, 1), clRed);
  EXPECT_EQ(s.Canvas->GetPixel(0, 0), clWhite);
  // A place outside the surface gives clNone, which cannot be mistaken for a colour that was
  // drawn.
  EXPECT_EQ(s.Canvas->GetPixel(9, 9), clNone);
  // The channels are 16 bits wide, in the order red, green, blue, alpha, so this is full blue.
  s.Canvas->SetColors(2, 1, TFPColor{0, 0, 0xFFFF, 0xFFFF});
  EXPECT_EQ(s.Canvas->GetColors(2, 1), (TFPColor{0, 0, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(s.Rows(), Pic({"....", ".rb.", "...."}));
  // A TColor keeps red in its lowest byte, so 0x30 is the red part here. Each byte is doubled,
  // 0x30 to 0x3030, which takes 0xFF to exactly 0xFFFF.
  EXPECT_EQ(TColorToFPColor(0x102030), (TFPColor{0x3030, 0x2020, 0x1010, 0xFFFF}));
}

TEST(CanvasShapes, DrawEdgeRingsAndMiddle) {
  Surface s(6, 5);
  TRect r(0, 0, 6, 5);
  // The edge is one ring wide. The adjust flag hands back the rectangle inside that ring, and the
  // middle flag fills it with the face colour.
  s.Canvas->DrawEdge(r, BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_ADJUST);
  EXPECT_EQ(r, TRect(1, 1, 5, 4));
  // Finishes the canvas's drawing, because the checks below read the image itself.
  s.Canvas->ReleaseHandle();
  // System colours are turned into plain RGB before the comparison, since a pixel holds only the
  // latter. Raised means light at the top left and shadow at the bottom right.
  EXPECT_EQ(FromQColor(s.Image.pixelColor(0, 0)), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(FromQColor(s.Image.pixelColor(5, 4)), ColorToRGB(clBtnShadow));
  EXPECT_EQ(FromQColor(s.Image.pixelColor(2, 2)), ColorToRGB(clBtnFace));
}

TEST(CanvasShapes, Frame3DDrawsTopLeftAndBottomRight) {
  Surface s(6, 5);
  TRect r(0, 0, 6, 5);
  Frame3D(s.Canvas.get(), r, clBlack, clRed, 1);
  // The rectangle shrinks by the frame's width on each side, so a second call would draw the next
  // ring inwards.
  EXPECT_EQ(r, TRect(1, 1, 5, 4));
  // the top line leaves out its last pixel, which the right line starts on
  EXPECT_EQ(s.Rows(), Pic({"#####r", "#....r", "#....r", "#....r", "rrrrrr"}));
}

TEST(CanvasShapes, EllipseWithoutPenIsOnePixelSmaller) {
  Surface s(14, 12);
  s.Canvas->Pen()->SetStyle(psClear);
  s.Canvas->Brush()->SetColor(clBlack);
  // Without a pen the box loses its last column and row, so this larger box gives the same extent
  // as Ellipse(2, 2, 12, 10) with a pen.
  s.Canvas->Ellipse(2, 2, 13, 11);  // the figure of the pixels 2..11 by 2..9
  EXPECT_EQ(s.Ink(TRect(0, 0, 14, 12)), TRect(2, 2, 12, 10));
  const QStringList lines = s.Rows().split(u'\n', Qt::SkipEmptyParts);
  for (int y = 2; y <= 9; ++y) {  // symmetric around column 6.5 and row 5.5
    // Rows 2 and 9 pair up, then 3 and 8, since each pair adds up to 11.
    EXPECT_EQ(lines[y], lines[11 - y]);
    // Cuts out the ten columns 2 to 11. The surface is not compared as a whole line, so the mirror
    // check looks only at the figure.
    QString mirrored = lines[y].mid(2, 10);
    std::reverse(mirrored.begin(), mirrored.end());
    EXPECT_EQ(lines[y].mid(2, 10), mirrored);
  }
}
