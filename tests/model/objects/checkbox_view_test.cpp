// The check box object: its size, the mark of each state as lines or a
// filled figure in the box, and the state from a field or an expression.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/objects/kboChBox.h"
#include "tests/model/objects/draw_log.h"
#include "tests/model/objects/view_fixture.h"
#include "tests/platform/canvas_testutil.h"

using kbotest::Surface;

namespace {

class CheckBoxView : public ::testing::Test {
 protected:
  void SetUp() override {
    box = kbo::Create<TkboCheckBoxView>(nullptr);
    box->SetCheckColor(clRed);
  }
  void TearDown() override { TObject::Free(box); }
  // Records what the box draws at (10, 20) with the size W x H (and no
  // frame).
  void Draw(TDrawLog& log, double w, double h) {
    box->SetBounds(10, 20, w, h);
    box->Frame()->SetTyp({});
    box->Draw(&log, 1, 1, 0, 0);
  }
  // The box around the points.
  static TRect Bounds(const std::vector<TPoint>& points) {
    TRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const TPoint& p : points) {
      r.Left = std::min(r.Left, p.X);
      r.Top = std::min(r.Top, p.Y);
      r.Right = std::max(r.Right, p.X);
      r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
  }
  TkboCheckBoxView* box = nullptr;
};

}  // namespace

TEST_F(CheckBoxView, IsHalfACentimetreSquareAndChecked) {
  EXPECT_DOUBLE_EQ(box->Width(), 18.89765);
  EXPECT_DOUBLE_EQ(box->Height(), 18.89765);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(box->CheckStyle(), csCross);
  EXPECT_EQ(box->UncheckStyle(), usEmpty);
  EXPECT_EQ(box->GetDescription(), "CheckBox object");
}

TEST_F(CheckBoxView, LineMarksRunThroughTheBox) {
  struct Case {
    bool checked;
    TkboCheckStyle check;
    TkboUncheckStyle uncheck;
    double frameWidth;
    const char* lines;
  };
  // The box (10, 20) to (30, 40): its middle is (20, 30).
  const Case cases[] = {
      {true, csLineCross, usEmpty, 1, "M10,20 L30,40 M10,40 L30,20"},
      {false, csCross, usLineCross, 1, "M10,20 L30,40 M10,40 L30,20"},
      {true, csPlus, usEmpty, 1, "M13,30 L28,30 M20,23 L20,38"},
      {false, csPlus, usMinus, 1, "M13,30 L28,30"},
      // a thick frame: as many one-pixel lines side by side
      {false, csPlus, usMinus, 3, "M13,29 L28,29 M13,30 L28,30 M13,31 L28,31"},
      {true, csLineCross, usEmpty, 2, "M9,20 L29,40 M10,20 L30,40 M9,40 L29,20 M10,40 L30,20"},
      {false, csCross, usEmpty, 1, ""},
  };
  for (const Case& c : cases) {
    box->SetChecked(c.checked);
    box->SetCheckStyle(c.check);
    box->SetUncheckStyle(c.uncheck);
    box->Frame()->SetWidth(c.frameWidth);
    TDrawLog log;
    Draw(log, 20, 20);
    EXPECT_EQ(log.Lines.join(u' '), QLatin1String(c.lines)) << c.checked << c.check << c.uncheck;
    EXPECT_TRUE(log.Figures.empty());
    EXPECT_TRUE(log.Texts.empty());
  }
}

TEST_F(CheckBoxView, CrossAndCheckAreFiguresAsHighAsTheBoxCentredAndCutToIt) {
  struct Case {
    bool checked;
    TkboCheckStyle check;
    TkboUncheckStyle uncheck;
    double w, h;
    TRect bounds;  // of the figure's points
  };
  const Case cases[] = {
      // square: the cell fills the box (10, 20) to (30, 40), with the
      // cross's side room of 0.15 and the check mark's of 0.1 of its height
      {true, csCross, usEmpty, 20, 20, {13, 23, 27, 37}},
      {false, csCheck, usCross, 20, 20, {13, 23, 27, 37}},
      {true, csCheck, usEmpty, 20, 20, {12, 22, 28, 37}},
      // wide: the 20-pixel cell in the middle of 60
      {true, csCross, usEmpty, 60, 20, {33, 23, 47, 37}},
      // narrow: a 40-pixel cell over a 10-pixel box, cut at both sides; the
      // bars 5 pixels off the middle (15, 40), 3.6 thick each way
      {true, csCross, usEmpty, 10, 40, {10, 31, 20, 49}},
  };
  for (const Case& c : cases) {
    box->SetChecked(c.checked);
    box->SetCheckStyle(c.check);
    box->SetUncheckStyle(c.uncheck);
    TDrawLog log;
    Draw(log, c.w, c.h);
    ASSERT_EQ(log.Figures.size(), 1u) << c.w << " x " << c.h;
    EXPECT_EQ(Bounds(log.Figures[0].Points), c.bounds) << c.check << " " << c.w << " x " << c.h;
    EXPECT_EQ(log.Figures[0].Brush, clRed);
    EXPECT_EQ(log.Figures[0].Pen, psClear);
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_TRUE(log.Texts.empty());
  }
}

TEST_F(CheckBoxView, TheCrossIsFilledInTheCheckColour) {
  box->SetBounds(0, 0, 20, 20);
  box->Frame()->SetTyp({});
  Surface s(20, 20);
  box->Draw(s.Canvas.get(), 1, 1, 0, 0);
  const QString rows = s.Rows();
  // Both bars cross the middle; the corners and the middles of the sides
  // stay empty.
  const auto at = [&](int x, int y) { return rows.at(y * 21 + x); };
  for (const TPoint& p : {TPoint(10, 10), TPoint(5, 5), TPoint(14, 5), TPoint(5, 14), TPoint(14, 14)})
    EXPECT_EQ(at(p.X, p.Y), u'r') << p.X << ", " << p.Y;
  for (const TPoint& p : {TPoint(0, 0), TPoint(19, 19), TPoint(10, 2), TPoint(2, 10)})
    EXPECT_EQ(at(p.X, p.Y), u'.') << p.X << ", " << p.Y;
}

class CheckBoxData : public FieldViewInReport<TkboCheckBoxView> {};

TEST_F(CheckBoxData, TheFieldSetsCheckedWithNullAsFalse) {
  struct Case {
    Variant value;
    bool checked;
  };
  const Case cases[] = {{true, true}, {false, false}, {1, true}, {0, false}, {"True", true}, {Null(), false}};
  bound->SetDataSet(dataSet);
  bound->SetDataField("F");
  // The field wins over the expression.
  bound->SetExpression("cond");
  report->SetCalc("cond", false);
  for (const Case& c : cases) {
    field = c.value;
    bound->SetChecked(!c.checked);
    bound->GetData();
    EXPECT_EQ(bound->Checked(), c.checked) << VarToStr(c.value).toStdString();
  }
  EXPECT_FALSE(report->Calcs.contains("cond"));
}

TEST_F(CheckBoxData, TheExpressionSetsCheckedWithoutAField) {
  bound->SetExpression("cond");
  for (bool value : {false, true}) {
    report->SetCalc("cond", value);
    bound->SetChecked(!value);
    bound->GetData();
    EXPECT_EQ(bound->Checked(), value);
  }
  // Neither a field nor an expression: the state stays.
  bound->SetExpression("");
  bound->SetChecked(false);
  bound->GetData();
  EXPECT_FALSE(bound->Checked());
}
