// The line object: edge lines normalised for good, diagonals, arrow heads
// and the designer's palette flags.
#include <gtest/gtest.h>

#include <QList>
#include <cmath>
#include <vector>

#include "model/objects/kboLineView.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Surface;

namespace {

// Records the arrow heads' figures instead of drawing them.
class TArrowLog : public TCanvas {
 public:
  void Polygon(const TPoint* points, int count, bool) override {
    Polygons.push_back(std::vector<TPoint>(points, points + count));
    Brushes.push_back(Brush()->Color());
  }
  void Polyline(const TPoint* points, int count) override {
    Polylines.push_back(std::vector<TPoint>(points, points + count));
    PenWidths.push_back(Pen()->Width());
  }
  // The line itself is swallowed, so the log holds the heads and nothing else.
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  std::vector<std::vector<TPoint>> Polygons, Polylines;
  std::vector<TColor> Brushes;
  std::vector<int> PenWidths;
};

class LineView : public ::testing::Test {
 protected:
  void SetUp() override { line = kbo::Create<TkboLineView>(nullptr); }
  void TearDown() override { TObject::Free(line); }
  TkboLineView* line = nullptr;
};

}  // namespace

// GoogleTest finds this overload by the argument type and uses it to show points in failure
// messages, also inside vectors.
static void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }

// Draw itself changes the object: 10 x 4 is wider than high, so its height becomes 0 and its frame
// type ftTop.
TEST_F(LineView, AnEdgeLineIsNormalisedForGood) {
  struct Case {
    double width, height;
    double newWidth, newHeight;
    TkboFrameTypes typ;
  };
  const Case cases[] = {
      {10, 0, 10, 0, {ftTop}},
      {0, 10, 0, 10, {ftLeft}},
      {10, 10, 0, 10, {ftLeft}},  // a square becomes vertical
      {10, 4, 10, 0, {ftTop}},
  };
  for (const Case& c : cases) {
    line->SetBounds(1, 1, c.width, c.height);
    // The line is shared by the cases and Draw leaves an edge set, so the frame type is cleared
    // before each drawing.
    line->Frame()->SetTyp({});
    Surface s(20, 20);
    line->Draw(s.Canvas.get(), 1, 1, 0, 0);
    EXPECT_EQ(line->Width(), c.newWidth) << c.width << " x " << c.height;
    EXPECT_EQ(line->Height(), c.newHeight) << c.width << " x " << c.height;
    EXPECT_EQ(line->Frame()->Typ(), c.typ) << c.width << " x " << c.height;
    EXPECT_FALSE(s.Ink({0, 0, 20, 20}).IsEmpty()) << c.width << " x " << c.height;
  }
}

// The head is 20 long and 5 to each side by default. From (0, 50) to (100, 50) the base is at x =
// 100 - 20 = 80 and the wings at y = 50 - 5 and 50 + 5. The near vertical line shifts 4 pixels
// sideways but gets the wings of an upright one, whose base keeps the tip's x.
TEST_F(LineView, ArrowBasesLieArrowLengthFromTheTipTowardTheOtherEnd) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    TPoint wing1, wing2;
  };
  const Case cases[] = {
      {"horizontal", 0, 50, 100, 50, {80, 45}, {80, 55}},
      {"horizontal, tip at the start", 100, 50, 0, 50, {20, 45}, {20, 55}},
      {"vertical", 50, 0, 50, 100, {45, 80}, {55, 80}},
      {"vertical, tip at the top", 50, 100, 50, 0, {45, 20}, {55, 20}},
      {"near vertical", 46, 0, 50, 100, {45, 80}, {55, 80}},
      // 20 / sqrt 2 = 14.14 back along the line, 5 across it
      {"diagonal", 0, 0, 100, 100, {89, 82}, {82, 89}},
  };
  for (const Case& c : cases) {
    TArrowLog log;
    // DrawArrow takes its canvas and scale from BeginDraw, so that call has to come first.
    line->BeginDraw(&log, 1, 1, 0, 0);
    line->DrawArrow(c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(log.Polylines.size(), 1u) << c.what;
    const TPoint tip(int(c.x2), int(c.y2));
    EXPECT_EQ(log.Polylines[0], (std::vector<TPoint>{c.wing1, tip, c.wing2})) << c.what;
  }
}

TEST_F(LineView, ArrowsScaleAndStayFiniteOnATangent) {
  TArrowLog log;
  line->BeginDraw(&log, 2, 2, 0, 0);
  line->DrawArrow(0, 0, 200, 0);
  ASSERT_EQ(log.Polylines.size(), 1u);
  // Length and half width grow with the scale of 2, while the end points are taken as device
  // pixels: 200 - 20 x 2 = 160 and 0 - 5 x 2 = -10.
  EXPECT_EQ(log.Polylines[0][0], TPoint(160, -10));
  // A steep line where rounding makes the discriminant negative: the head
  // still sits at the tip.
  TArrowLog steep;
  line->SetArrowLength(5);
  line->BeginDraw(&steep, 1, 1, 0, 0);
  line->DrawArrow(-7478, 989978, -7487, -586054);
  // A tolerance of 10 leaves room for the length of 5 and the half width; at(0) throws if no head
  // was drawn.
  for (const TPoint& p : steep.Polylines.at(0)) {
    EXPECT_NEAR(p.X, -7487, 10);
    EXPECT_NEAR(p.Y, -586054, 10);
  }
}

TEST_F(LineView, SolidHeadsAreFilledInTheFrameColourStrokedOnesUseItsWidth) {
  line->SetBounds(0, 10, 100, 0);
  line->SetArrowEnd(true);
  line->SetArrowStart(true);
  line->Frame()->SetColor(clRed);
  line->Frame()->SetWidth(2);
  TArrowLog stroked;
  line->Draw(&stroked, 1.5, 1.5, 0, 0);
  EXPECT_EQ(stroked.Polylines.size(), 2u);
  // The pen is the frame width times the scale, 2 x 1.5 = 3, for both heads.
  EXPECT_EQ(stroked.PenWidths, (std::vector<int>{3, 3}));

  line->SetArrowSolid(true);
  TArrowLog solid;
  line->Draw(&solid, 1, 1, 0, 0);
  ASSERT_EQ(solid.Polygons.size(), 2u);
  EXPECT_EQ(solid.Polygons[0].size(), 4u);
  // The triangle has three corners and repeats the first as its fourth point to close the outline.
  EXPECT_EQ(solid.Polygons[0].front(), solid.Polygons[0].back());
  EXPECT_EQ(solid.Brushes, (std::vector<TColor>{clRed, clRed}));
  EXPECT_TRUE(solid.Polylines.empty());
}

TEST_F(LineView, ADiagonalGoesCornerToCornerUnlessItsFrameIsInvisible) {
  line->SetDiagonal(true);
  line->SetBounds(0, 0, 9, 9);
  Surface s(12, 12);
  line->Draw(s.Canvas.get(), 1, 1, 0, 0);
  EXPECT_EQ(s.Ink({0, 0, 12, 12}), TRect(0, 0, 9, 9));  // the last pixel stays out
  EXPECT_EQ(line->Width(), 9);                          // diagonals keep their bounds

  // The unary plus turns both lambdas into plain function pointers; without it their types differ
  // and the braced list has no common element type.
  for (const auto& hide :
       {+[](TkboFrame* f) { f->SetColor(clNone); }, +[](TkboFrame* f) { f->SetWidth(0); }}) {
    auto* hidden = kbo::Create<TkboLineView>(nullptr);
    hidden->SetDiagonal(true);
    // With an arrow switched on, the empty surface also shows that the head vanishes with the
    // line.
    hidden->SetArrowEnd(true);
    hidden->SetBounds(0, 0, 9, 9);
    hide(hidden->Frame());
    Surface none(12, 12);
    hidden->Draw(none.Canvas.get(), 1, 1, 0, 0);
    EXPECT_TRUE(none.Ink({0, 0, 12, 12}).IsEmpty());
    TObject::Free(hidden);
  }
}

// The flags are a choice from a list and not bits: 2 sets the end arrow, yet 3 sets the start
// arrow without the end one, and 4 sets both.
TEST(LineViewDesign, PaletteFlagsSetDiagonalAndArrows) {
  struct Case {
    uint16_t flags;
    bool diagonal, end, start;
  };
  const Case cases[] = {{0, false, false, false},
                        {1, true, false, false},
                        {2, true, true, false},
                        {3, true, false, true},
                        {4, true, true, true}};
  for (const Case& c : cases) {
    auto* line = static_cast<TkboLineView*>(
        TkboComponent::CreateForDesigner(TkboLineView::StaticClassInfo(), nullptr, c.flags));
    EXPECT_EQ(line->Diagonal(), c.diagonal) << c.flags;
    EXPECT_EQ(line->ArrowEnd(), c.end) << c.flags;
    EXPECT_EQ(line->ArrowStart(), c.start) << c.flags;
    EXPECT_EQ(line->GetDescription(), QStringLiteral("Line object"));
    TObject::Free(line);
  }
}
