/*
 * Checks the frame around a view: how its values pass to its four lines, how both are written,
 * loaded, copied and compared, and what they look like when drawn. A value set on the frame goes
 * to all four lines, and a line set afterwards keeps its own value, so the order of the calls
 * matters in nearly every test. The drawing tests share a fixture that paints a fresh surface for
 * each picture but keeps one frame, so its settings add up within a test. In the pictures a dot is
 * white, # is black, r is red and g is lime.
 */
#include <gtest/gtest.h>

#include "model/objects/kboFrame.h"
#include "model/xml/kboXMLSerializer.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Pic;
using kbotest::Surface;

namespace {
// The drawing tests have to name their sides, as a new frame has none switched on.
constexpr TkboFrameTypes kAllSides{ftLeft, ftRight, ftTop, ftBottom};

// The file form of the frame alone, which holds just what differs from the defaults: a new frame
// gives an empty text.
QByteArray Attrs(TkboFrame& frame) {
  TkboXMLSerializer s(nullptr);
  return s.ObjToXML(&frame);
}
}  // namespace

TEST(Frames, FrameValuesGoToEveryLine) {
  TkboFrame frame;
  frame.SetColor(clRed);
  frame.SetStyle(fsDot);
  frame.SetWidth(2.5);
  for (TkboFrameLine* line : {frame.LeftLine(), frame.TopLine(), frame.RightLine(), frame.BottomLine()}) {
    EXPECT_EQ(line->Color(), clRed);
    EXPECT_EQ(line->Style(), fsDot);
    EXPECT_EQ(line->Width(), 2.5);
    EXPECT_EQ(line->Frame(), &frame);
    // The lines got these values from the frame, so they do not count as their own and would only
    // repeat the frame's attributes in a file.
    EXPECT_FALSE(line->IsColorStored() || line->IsStyleStored() || line->IsWidthStored());
  }
  frame.TopLine()->SetColor(clBlue);
  EXPECT_TRUE(frame.TopLine()->IsColorStored());
  // TopLine.Color is the one line attribute, since the other three lines still agree with the
  // frame. With red in the lowest byte, clRed is 255 and clBlue is 16711680.
  EXPECT_EQ(Attrs(frame), " Color=\"255\" Style=\"fsDot\" Width=\"2.5\" TopLine.Color=\"16711680\"");

  // Writing a line property copies the line into the frame's own.
  TkboFrame other;
  TkboFrameLine line(&other);
  line.SetWidth(3);
  // The frame takes over the values and keeps its own line object, so the local line, which
  // belongs to another frame, can go away without harm to this one.
  frame.SetLeftLine(&line);
  EXPECT_EQ(frame.LeftLine()->Width(), 3);
  EXPECT_NE(frame.LeftLine(), &line);
}

TEST(Frames, DefaultsWriteNothingAndLinesLoadAfterTheFrame) {
  TkboFrame frame;
  EXPECT_EQ(Attrs(frame), "");
  // The frame's colour has to come before the line's: set the other way round, red would go to
  // every line and wipe out the blue. Loading meets the same rule, so the frame's attributes must
  // be applied before those of its lines.
  frame.SetColor(clRed);
  frame.LeftLine()->SetColor(clBlue);
  frame.SetTyp({ftLeft, ftBottom});
  frame.SetDropShadow(true);
  frame.SetShadowWidth(2);
  frame.BottomLine()->SetStyle(fsDouble);
  frame.RightLine()->SetWidth(0.5);

  TkboXMLSerializer s(nullptr);
  TkboFrame loaded;
  s.XMLToObj(s.ObjToXML(&frame), &loaded);
  EXPECT_EQ(loaded.Diff(&frame), "");
  EXPECT_EQ(loaded.LeftLine()->Color(), clBlue);
  // No colour was set on the top line, so its red can only come from the frame's colour while
  // loading.
  EXPECT_EQ(loaded.TopLine()->Color(), clRed);
  EXPECT_EQ(loaded.BottomLine()->Style(), fsDouble);
  EXPECT_EQ(loaded.RightLine()->Width(), 0.5);
  EXPECT_EQ(loaded.Typ(), (TkboFrameTypes{ftLeft, ftBottom}));
}

TEST(Frames, AssignCopiesFrameAndLines) {
  TkboFrame frame, copy;
  frame.SetColor(clRed);
  frame.SetStyle(fsDashDot);
  frame.SetTyp(kAllSides);
  frame.SetDropShadow(true);
  frame.SetShadowColor(clGray);
  frame.SetShadowWidth(6);
  frame.SetWidth(2);
  frame.BottomLine()->SetColor(clGreen);
  copy.Assign(&frame);
  EXPECT_EQ(copy.Diff(&frame), "");
  EXPECT_EQ(copy.BottomLine()->Color(), clGreen);
  // A line is not a frame even though it belongs to one, so assigning it must leave the copy as it
  // is.
  TkboFrameLine notAFrame(&frame);
  copy.Assign(&notAFrame);  // ignored
  EXPECT_EQ(copy.Color(), clRed);
}

TEST(Frames, DifferenceTexts) {
  TkboFrame frame, ref;
  EXPECT_EQ(frame.Diff(&ref), "");
  frame.SetColor(clRed);
  frame.LeftLine()->SetColor(clBlue);
  // Setting red changed all four lines, but the right, top and bottom ones follow the frame and
  // are not written one by one.
  EXPECT_EQ(frame.Diff(&ref), " Frame.Color=\"255\" Frame.LeftLine.Color=\"16711680\"");

  TkboFrame all;
  all.SetDropShadow(true);
  all.SetShadowColor(clGray);
  all.SetShadowWidth(4.5);
  all.SetStyle(fsDouble);
  all.SetTyp({ftRight, ftBottom});
  all.SetWidth(1.00005);  // within the tolerance
  all.TopLine()->SetWidth(3);
  // Without a reference the frame is compared with the defaults, so Color is missing here. Width
  // is missing too, since 1.00005 counts as the default 1. Typ is a sum of bits, with 2 for the
  // right side and 8 for the bottom one making 10. Style is the ordinal of fsDouble.
  EXPECT_EQ(all.Diff(nullptr),
            " Frame.DropShadow=\"1\" Frame.ShadowColor=\"8421504\" Frame.ShadowWidth=\"4.5\""
            " Frame.Style=\"5\" Frame.Typ=\"10\" Frame.TopLine.Width=\"3\"");

  // Lines whose frame value was not written are compared with the
  // reference's lines.
  TkboFrame lines, lineRef;
  lineRef.RightLine()->SetStyle(fsDot);
  lines.BottomLine()->SetStyle(fsDot);
  // The right line is solid like its own frame, yet it is written as 0 because the reference has
  // dots there. The bottom line is the reverse case: dots, written as 2, against a solid
  // reference.
  EXPECT_EQ(lines.Diff(&lineRef), " Frame.RightLine.Style=\"0\" Frame.BottomLine.Style=\"2\"");
}

namespace {
// A frame of the sides, colour black, width and style given.
struct FrameDrawing : ::testing::Test {
  TkboFrame frame;
  // Paints a new surface of w x h in the background colour, draws the frame around r and returns
  // the rows as letters. A background other than white shows whether the frame paints something
  // into its gaps.
  QString Draw(int w, int h, TRect r, double scaleX = 1, double scaleY = 1, TColor background = clWhite) {
    Surface s(w, h);
    s.Canvas->Brush()->SetColor(background);
    s.Canvas->FillRect(0, 0, w, h);
    frame.Draw(s.Canvas.get(), r.Left, r.Top, r.Right, r.Bottom, scaleX, scaleY);
    return s.Rows();
  }
};
}  // namespace

TEST_F(FrameDrawing, SolidSidesCoverTheRectangleWithItsEdges) {
  frame.SetTyp(kAllSides);
  // Unlike the rectangle of a fill, right and bottom belong to the frame: 2 to 8 gives 7 columns
  // and 2 to 6 gives 5 rows.
  EXPECT_EQ(Draw(11, 9, {2, 2, 8, 6}), Pic({
                                           "...........",
                                           "...........",
                                           "..#######..",
                                           "..#.....#..",
                                           "..#.....#..",
                                           "..#.....#..",
                                           "..#######..",
                                           "...........",
                                           "...........",
                                       }));
  // A wide line lies centred on its edge. With a width of 3 the left side at 3 covers columns 2 to
  // 4 and the right side at 9 covers columns 8 to 10, so the frame reaches one pixel beyond the
  // rectangle on each side.
  frame.SetWidth(3);
  frame.RightLine()->SetColor(clRed);
  // Sides go left, right, top, bottom: the top and bottom ones cover the corners.
  EXPECT_EQ(Draw(13, 12, {3, 3, 9, 8}), Pic({
                                            ".............",
                                            ".............",
                                            "..#########..",
                                            "..#########..",
                                            "..#########..",
                                            "..###...rrr..",
                                            "..###...rrr..",
                                            "..#########..",
                                            "..#########..",
                                            "..#########..",
                                            ".............",
                                            ".............",
                                        }));
  // A side alone is pulled in by its half width at both ends.
  frame.SetTyp({ftLeft});
  // The side runs from row 3 to row 8 only, where the full frame above reached from row 2 to row
  // 9. The right edge at 9 lies off this surface, which does not matter with the left side alone.
  EXPECT_EQ(Draw(7, 11, {3, 3, 9, 8}), Pic({
                                           ".......",
                                           ".......",
                                           ".......",
                                           "..###..",
                                           "..###..",
                                           "..###..",
                                           "..###..",
                                           "..###..",
                                           "..###..",
                                           ".......",
                                           ".......",
                                       }));
}

TEST_F(FrameDrawing, WidthsFollowTheZoomRoundedHalfToEven) {
  frame.SetTyp({ftTop});
  const struct {
    double width, scale;
    int rows;
  } cases[] = {{1.25, 2, 2}, {1.75, 2, 4}, {1, 2.5, 2}, {1, 3.5, 4}, {0.2, 1, 1}};
  for (const auto& c : cases) {
    frame.SetWidth(c.width);
    Surface s(30, 14);
    // Only the horizontal zoom changes, and it still sets the thickness of the top side, which is
    // measured in rows.
    frame.Draw(s.Canvas.get(), 8, 6, 20, 12, c.scale, 1);
    // The top side is the only one drawn, so the height of the inked area is the thickness of the
    // line.
    const TRect ink = s.Ink({0, 0, 30, 14});
    EXPECT_EQ(ink.Bottom - ink.Top, c.rows) << c.width << " x " << c.scale;
  }
}

TEST_F(FrameDrawing, Shadows) {
  frame.SetDropShadow(true);
  const QString shadow = Pic({
      "................",
      "................",
      "................",
      "................",
      "..........####..",
      "..........####..",
      "..........####..",
      "..........####..",
      "....##########..",
      "....##########..",
      "....##########..",
      "....##########..",
      "................",
      "................",
  });
  // The shadow width is 4 by default. The right bar starts at the right edge, column 10, is 4 wide
  // and begins 4 rows down. The bottom bar starts at row 8, is 4 high and begins 4 columns in, and
  // both end at the same outer corner.
  EXPECT_EQ(Draw(16, 14, {0, 0, 10, 8}), shadow);
  frame.SetColor(clNone);  // no sides to draw, the shadow stays
  frame.SetTyp(kAllSides);
  EXPECT_EQ(Draw(16, 14, {0, 0, 10, 8}), shadow);
  frame.SetColor(clBlack);
  EXPECT_EQ(Draw(16, 14, {0, 0, 10, 8}), Pic({
                                             "###########.....",
                                             "#.........#.....",
                                             "#.........#.....",
                                             "#.........#.....",
                                             "#.........####..",
                                             "#.........####..",
                                             "#.........####..",
                                             "#.........####..",
                                             "##############..",
                                             "....##########..",
                                             "....##########..",
                                             "....##########..",
                                             "................",
                                             "................",
                                         }));
  frame.SetTyp({});
  // Each direction takes its own zoom.
  frame.SetShadowWidth(1);
  // The right bar takes the horizontal zoom for both its measures: 2 columns wide, starting 2 rows
  // down. The bottom bar takes the vertical one: 3 rows high, starting at column 3 and ending 3
  // columns past the edge at 5. It therefore reaches one column further than the right bar.
  EXPECT_EQ(Draw(10, 8, {0, 0, 5, 4}, 2, 3), Pic({
                                                 "..........",
                                                 "..........",
                                                 ".....##...",
                                                 ".....##...",
                                                 "...#####..",
                                                 "...#####..",
                                                 "...#####..",
                                                 "..........",
                                             }));
}

TEST_F(FrameDrawing, NothingWithoutSidesColourOrWidth) {
  const QString blank = Draw(8, 8, {1, 1, 6, 6});
  frame.SetTyp(kAllSides);
  // A width of exactly 0 draws nothing, whereas 0.2 is raised to one pixel in the zoom test above.
  frame.SetWidth(0);
  EXPECT_EQ(Draw(8, 8, {1, 1, 6, 6}), blank);
  frame.SetWidth(1);
  frame.SetColor(clNone);
  EXPECT_EQ(Draw(8, 8, {1, 1, 6, 6}), blank);
}

TEST_F(FrameDrawing, DoubleLines) {
  frame.SetTyp(kAllSides);
  frame.SetStyle(fsDouble);
  // Two thin outlines run one pixel outside and one pixel inside the edges. The left edge at 3
  // gives lines in columns 2 and 4, and column 3 itself stays clear.
  EXPECT_EQ(Draw(16, 14, {3, 3, 12, 10}), Pic({
                                              "................",
                                              "................",
                                              "..############..",
                                              "..#..........#..",
                                              "..#.########.#..",
                                              "..#.#......#.#..",
                                              "..#.#......#.#..",
                                              "..#.#......#.#..",
                                              "..#.#......#.#..",
                                              "..#.########.#..",
                                              "..#..........#..",
                                              "..############..",
                                              "................",
                                              "................",
                                          }));
}

TEST_F(FrameDrawing, BrokenLinesLeaveTheirGapsClear) {
  frame.SetStyle(fsDash);
  frame.SetTyp({ftTop});
  // A dash is 18 pixels long and its gap 6. The lime in the gap shows that the background is left
  // alone there.
  EXPECT_EQ(Draw(30, 3, {0, 1, 30, 2}, 1, 1, clLime), Pic({
                                                          "gggggggggggggggggggggggggggggg",
                                                          "##################gggggg######",
                                                          "gggggggggggggggggggggggggggggg",
                                                      }));
  frame.SetWidth(3);
  // Only the thickness grows with the width; the dash and the gap keep their 18 and 6 pixels.
  EXPECT_EQ(Draw(30, 5, {0, 2, 30, 3}, 1, 1, clLime), Pic({
                                                          "gggggggggggggggggggggggggggggg",
                                                          "##################gggggg######",
                                                          "##################gggggg######",
                                                          "##################gggggg######",
                                                          "gggggggggggggggggggggggggggggg",
                                                      }));
  frame.SetStyle(fsDot);
  frame.SetWidth(1);
  frame.SetTyp({ftLeft});
  // Dots are 3 pixels long with gaps of 3, counted downwards from the top on an upright side.
  EXPECT_EQ(Draw(3, 10, {1, 0, 5, 9}), Pic({
                                           ".#.",
                                           ".#.",
                                           ".#.",
                                           "...",
                                           "...",
                                           "...",
                                           ".#.",
                                           ".#.",
                                           ".#.",
                                           "...",
                                       }));
}

TEST_F(FrameDrawing, DotsAndSquares) {
  frame.SetTyp({ftTop});
  frame.SetStyle(fsAltDot);
  // At a width of 1 each dot is a single pixel, followed by a gap of one pixel.
  EXPECT_EQ(Draw(12, 3, {0, 1, 12, 2}), Pic({
                                            "............",
                                            "#.#.#.#.#.#.",
                                            "............",
                                        }));
  frame.SetStyle(fsSquare);
  frame.SetWidth(3);
  // Squares do follow the width: 3 by 3 pixels with a gap of 3. The third one starts at column 12
  // and is cut off at the end of the side.
  EXPECT_EQ(Draw(14, 5, {0, 2, 14, 3}), Pic({
                                            "..............",
                                            "###...###...##",
                                            "###...###...##",
                                            "###...###...##",
                                            "..............",
                                        }));
  // Wide dots are round.
  frame.SetStyle(fsAltDot);
  frame.SetWidth(4);
  const QString dots = Draw(20, 8, {2, 4, 18, 5});
  // Round dots are not compared pixel by pixel. The checks ask for an even number of black pixels,
  // more than 20 of them, and a first row with fewer than the second.
  EXPECT_EQ(dots.count(u'#') % 2, 0);
  EXPECT_GT(dots.count(u'#'), 20);
  const QStringList rows = dots.split(u'\n');
  EXPECT_LT(rows[2].count(u'#'), rows[3].count(u'#'));  // narrower at the top of each dot
}
