// The shape object: each kind's outline with GDI's pixel rules, the double
// frame's inner figure, pens and brushes, and its file attributes.
#include <gtest/gtest.h>

#include <functional>

#include "model/objects/kboShapeView.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Pic;
using kbotest::Surface;

namespace {

class ShapeDrawing : public ::testing::Test {
 protected:
  void SetUp() override { shape = kbo::Create<TkboShapeView>(nullptr); }
  void TearDown() override { TObject::Free(shape); }
  // The rows of Part (default: all) of a W x H surface the shape drew on.
  QString Drawn(int w, int h, const TRect& part = TRect()) {
    Surface s(w, h);
    shape->Draw(s.Canvas.get(), 1, 1, 0, 0);
    return part.IsEmpty() ? s.Rows() : s.Rows(part.Left, part.Top, part.Width(), part.Height());
  }
  // What the canvas draws from the given calls on a black one-pixel pen
  // and no brush.
  template <class F>
  static QString Expected(int w, int h, F draw) {
    Surface s(w, h);
    s.Canvas->Brush()->SetStyle(bsClear);
    draw(s.Canvas.get());
    return s.Rows();
  }
  TkboShapeView* shape = nullptr;
};

}  // namespace

TEST_F(ShapeDrawing, TheRectangleCoversItsRightAndBottomEdges) {
  shape->SetBounds(1, 1, 5, 3);
  EXPECT_EQ(Drawn(8, 6), Pic({"........",  //
                              ".######.",  //
                              ".#....#.",  //
                              ".#....#.",  //
                              ".######.",  //
                              "........"}));
}

TEST_F(ShapeDrawing, EachKindDrawsItsOutlineInTheBox) {
  struct Case {
    TkboShapeKind kind;
    int curve;
    std::function<void(TCanvas*)> draw;
  };
  // A 40 x 100 box at (2, 3): its shorter side 40 gives the radius 10.
  const Case cases[] = {
      {skRoundRectangle, 0, [](TCanvas* c) { c->RoundRect(2, 3, 43, 104, 10, 10); }},
      {skRoundRectangle, 2, [](TCanvas* c) { c->RoundRect(2, 3, 43, 104, 20, 20); }},
      {skEllipse, 0, [](TCanvas* c) { c->Ellipse(2, 3, 43, 104); }},
      // integer halves: 40 div 2 = 20 and 100 div 2 = 50
      {skTriangle, 0,
       [](TCanvas* c) {
         c->Polygon({TPoint(42, 103), TPoint(2, 103), TPoint(22, 3), TPoint(42, 103)});
       }},
      {skDiamond, 0,
       [](TCanvas* c) {
         c->Polygon({TPoint(22, 3), TPoint(42, 53), TPoint(22, 103), TPoint(2, 53)});
       }},
      {skDiagonal1, 0, [](TCanvas* c) { c->Line(2, 103, 42, 3); }},
      {skDiagonal2, 0, [](TCanvas* c) { c->Line(2, 3, 42, 103); }},
  };
  for (const Case& c : cases) {
    shape->SetShape(c.kind);
    shape->SetCurve(c.curve);
    shape->SetBounds(2, 3, 40, 100);
    EXPECT_EQ(Drawn(50, 110), Expected(50, 110, c.draw)) << int(c.kind) << " curve " << c.curve;
  }
}

TEST_F(ShapeDrawing, TheDoubleFrameDrawsTheInnerFigureAndPutsTheBoundsBack) {
  shape->SetShape(skTriangle);
  shape->Frame()->SetStyle(fsDouble);
  shape->SetBounds(0, 0, 40, 30);
  // The inner triangle 4 in from left and top, 8 narrower and 6 lower.
  const QString expected = Expected(50, 40, [](TCanvas* c) {
    c->Polygon({TPoint(40, 30), TPoint(0, 30), TPoint(20, 0), TPoint(40, 30)});
    c->Polygon({TPoint(36, 28), TPoint(4, 28), TPoint(20, 4), TPoint(36, 28)});
  });
  EXPECT_EQ(Drawn(50, 40), expected);
  EXPECT_EQ(shape->Frame()->Style(), fsDouble);
  EXPECT_EQ(shape->Left(), 0);
  EXPECT_EQ(shape->Top(), 0);
  EXPECT_EQ(shape->Width(), 40);
  EXPECT_EQ(shape->Height(), 30);

  // Design restrictions neither pin the inner figure nor stay lifted.
  shape->SetIsDesigning(true);
  shape->SetRestrictions({rfDontMove, rfDontSize});
  EXPECT_EQ(Drawn(50, 40), expected);
  EXPECT_EQ(shape->Restrictions(), (TkboRestrictions{rfDontMove, rfDontSize}));
  EXPECT_EQ(shape->Left(), 0);
  EXPECT_EQ(shape->Width(), 40);
}

TEST_F(ShapeDrawing, TheDoubleRectangleStepsInByTwoFrameWidths) {
  shape->Frame()->SetStyle(fsDouble);
  shape->SetBounds(0, 0, 9, 9);
  EXPECT_EQ(Drawn(11, 11), Expected(11, 11, [](TCanvas* c) {
              c->Rectangle(0, 0, 10, 10);
              c->Rectangle(2, 2, 8, 8);
            }));
}

TEST_F(ShapeDrawing, PenAndBrushFollowFrameColourAndHatch) {
  shape->SetBounds(0, 0, 15, 15);
  // A clear pen leaves the fill short of the right and bottom edges.
  shape->Frame()->SetColor(clNone);
  shape->SetColor(clRed);
  Surface filled(20, 20);
  shape->Draw(filled.Canvas.get(), 1, 1, 0, 0);
  EXPECT_EQ(filled.Ink({0, 0, 20, 20}), TRect(0, 0, 15, 15));
  EXPECT_EQ(filled.Rows(0, 0, 15, 15).count(u'r'), 15 * 15);

  // Neither pen nor brush: nothing at all.
  shape->SetColor(clNone);
  EXPECT_EQ(Drawn(20, 20).count(u'.'), 20 * 20);

  // A hatch on red: the hatch lines in the frame's colour over the red.
  shape->Frame()->SetColor(clBlack);
  shape->SetColor(clRed);
  shape->SetBrushStyle(bsHorizontal);
  const QString inside = Drawn(20, 20, {1, 1, 15, 15});
  EXPECT_GT(inside.count(u'r'), 0);
  EXPECT_GT(inside.count(u'#'), 0);
  EXPECT_EQ(inside.count(u'.'), 0);

  // A hatch without a colour: the hatch lines over what was there.
  shape->SetColor(clNone);
  const QString bare = Drawn(20, 20, {1, 1, 15, 15});
  EXPECT_GT(bare.count(u'.'), 0);
  EXPECT_GT(bare.count(u'#'), 0);
  EXPECT_EQ(bare.count(u'r'), 0);
}

TEST(ShapeView, DesignerFlagsDiffAndDescription) {
  auto* shape = static_cast<TkboShapeView*>(
      TkboComponent::CreateForDesigner(TkboShapeView::StaticClassInfo(), nullptr, skDiamond));
  EXPECT_EQ(shape->Shape(), skDiamond);
  auto* same = kbo::Create<TkboShapeView>(nullptr);
  same->SetShape(skDiamond);
  EXPECT_FALSE(shape->Diff(same).contains("Shape="));
  same->SetShape(skEllipse);
  EXPECT_TRUE(shape->Diff(same).endsWith(" Shape=\"4\""));
  EXPECT_FALSE(shape->ComponentStyle().Contains(csDefaultDiff));
  EXPECT_EQ(shape->GetDescription(), QStringLiteral("Shape object"));
  TObject::Free(same);
  TObject::Free(shape);
}
