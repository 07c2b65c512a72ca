// A memo's text rectangle, the height and width its text needs, and its text
// split over pages, through the real text layout with a pinned font.
#include <gtest/gtest.h>

#include <functional>

#include "tests/model/split_driver.h"
#include "tests/pages/memo/memo_testutil.h"

using kbotest::FreeMemo;
using kbotest::kLineStep;

namespace {

struct TextRectCase {
  const char* Name;
  double FrameWidth;
  TkboFrameTypes Sides;
  bool Shadow;
  double GapX, GapY, Scale;
  TRect Expected;
};

TEST(MemoTextRect, InsideFramedSidesShadowAndGaps) {
  const TkboFrameTypes all{ftLeft, ftRight, ftTop, ftBottom};
  // The memo is (10, 20) 100 x 50; the shadow is 4 wide. A frame line of
  // width w takes Round((w - 1) / 2) on the left and top, Round(w / 2) on
  // the right and bottom (halves to even), each scaled.
  const TextRectCase cases[] = {
      {"no frame", 0, {}, false, 2, 1, 1, TRect(12, 21, 109, 70)},
      {"width 0 on all sides", 0, all, false, 2, 1, 1, TRect(12, 21, 109, 70)},
      {"width 1 on all sides", 1, all, false, 2, 1, 1, TRect(12, 21, 109, 70)},
      {"width 2 on all sides", 2, all, false, 2, 1, 1, TRect(12, 21, 108, 69)},
      {"width 3 on all sides", 3, all, false, 2, 1, 1, TRect(13, 22, 107, 68)},
      {"width 3 left and bottom", 3, {ftLeft, ftBottom}, false, 2, 1, 1, TRect(13, 21, 109, 68)},
      {"width 3 right and top", 3, {ftRight, ftTop}, false, 2, 1, 1, TRect(12, 22, 107, 70)},
      {"drop shadow", 0, {}, true, 2, 1, 1, TRect(12, 21, 105, 66)},
      {"no gaps", 0, {}, false, 0, 0, 1, TRect(10, 20, 111, 71)},
      {"scale 2", 0, {}, false, 2, 1, 2, TRect(24, 42, 217, 139)},
      {"width 1 at scale 2", 1, all, false, 2, 1, 2, TRect(24, 42, 216, 138)},
      {"width 3 at scale 1.5", 3, all, false, 2, 1, 1.5, TRect(20, 34, 161, 102)},
      {"shadow and gap 5 at scale 1.5", 0, {}, true, 5, 0, 1.5, TRect(23, 30, 152, 100)},
  };
  for (const TextRectCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto memo = FreeMemo(10, 20, 100, 50);
    memo->Frame()->SetWidth(c.FrameWidth);
    memo->Frame()->SetTyp(c.Sides);
    memo->Frame()->SetDropShadow(c.Shadow);
    memo->Frame()->SetShadowWidth(4);
    memo->SetGapX(c.GapX);
    memo->SetGapY(c.GapY);
    memo->BeginDraw(nullptr, c.Scale, c.Scale, 0, 0);
    EXPECT_EQ(memo->TextRect(), c.Expected);
  }
}

struct SizeCase {
  const char* Name;
  QString Text;
  double Width, Height;
  std::function<void(TkboMemoView*)> Set;
  double ExpectedHeight, ExpectedWidth;
};

TEST(MemoSize, HeightAndWidthTheTextNeeds) {
  auto none = [](TkboMemoView*) {};
  auto topAndBottom = [](TkboMemoView* m) {
    m->Frame()->SetTyp({ftTop, ftBottom});
    m->Frame()->SetWidth(1);
  };
  // Widths: 3 characters are 150 measuring pixels (24 pixels), 10 are 80
  // pixels; the gaps add 4.
  const SizeCase cases[] = {
      {"empty", "", 100, 50, none, 2, 4},
      // 2 + 0.5 rounds to even.
      {"empty, framed top and bottom", "", 100, 50, topAndBottom, 2, 4},
      {"one line", "abc", 100, 50, none, 17, 28},  // 15.28 + 2
      {"three lines", "abc\n\nabcdefghij", 100, 50, none, 48, 84},
      {"wrapped", "aaaa bbbb cccc", 83, 50, none, 33, 116},  // wraps after bbbb
      {"not wrapped", "aaaa bbbb cccc", 83, 50, [](TkboMemoView* m) { m->SetWordWrap(false); }, 17, 116},
      {"wider line spacing", "abc\nabc", 100, 50, [](TkboMemoView* m) { m->SetLineSpacing(10); }, 49, 28},
      {"shadow", "abc", 100, 50,
       [](TkboMemoView* m) {
         m->Frame()->SetDropShadow(true);
         m->Frame()->SetShadowWidth(4);
       },
       21, 32},
      // Turned by a quarter the text wraps at the box's height.
      {"rotation 90", "aaaa bbbb cccc", 200, 81, [](TkboMemoView* m) { m->SetRotation(90); }, 33, 116},
      {"rotation 0 in the same box", "aaaa bbbb cccc", 200, 81, none, 17, 116},
      // A width that follows the text never wraps it.
      {"auto width", "aaaa bbbb cccc", 83, 50, [](TkboMemoView* m) { m->SetAutoWidth(true); }, 17, 116},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto memo = FreeMemo(0, 0, c.Width, c.Height, c.Text);
    c.Set(memo.get());
    EXPECT_EQ(memo->CalcHeight(), c.ExpectedHeight);
    EXPECT_EQ(memo->CalcWidth(), c.ExpectedWidth);
  }
}

TEST(MemoSize, WidthFollowsTheTextWhenDrawnKeepingItsAlignedEdge) {
  struct Case {
    TkboHAlign Align;
    bool Designing;
    double Left, Width;
  };
  // "abc" needs 24 pixels and the gaps 4; the memo was (10, 0) 100 wide.
  const Case cases[] = {
      {haLeft, false, 10, 28},   {haBlock, false, 10, 28}, {haRight, false, 82, 28},
      {haCenter, false, 46, 28}, {haRight, true, 10, 100},  // the designer shows the stored width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Align));
    auto memo = FreeMemo(10, 0, 100, 20, QStringLiteral("abc"));
    memo->SetAutoWidth(true);
    memo->SetHAlign(c.Align);
    memo->SetIsDesigning(c.Designing);
    kbotest::TSpyCanvas canvas;
    memo->Draw(&canvas, 1, 1, 0, 0);
    EXPECT_EQ(memo->Left(), c.Left);
    EXPECT_EQ(memo->Width(), c.Width);
    // Measuring spent the layout, which was laid out again and drawn.
    ASSERT_EQ(canvas.Outputs.size(), 1u);
    EXPECT_EQ(canvas.Outputs[0].Text, "abc");
  }
}

class MemoSplit : public MemoInReport {
 protected:
  void SetUp() override {
    MemoInReport::SetUp();
    kbotest::PinFont(memo);
    // Ten characters a line: two words of four letters each.
    memo->SetBounds(0, 0, 83, 20);
  }
};

TEST_F(MemoSplit, ThreePartsCarryTheParagraphFlags) {
  memo->SetText(QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn"));
  memo->SetHeight(memo->CalcHeight());  // 7 lines: 108.96
  EXPECT_EQ(memo->Height(), 109);
  // Three lines fit a page of 50 (the text area is 49 high, plus 1).
  TSplitDriver driver({50});
  QStringList texts, diffs;
  auto reference = kbo::MakeOwned<TkboMemoView>(nullptr);
  reference->SetText(memo->GetText());
  driver.OnPart = [&](const TSplitPart&) {
    texts << memo->GetText();
    diffs << QString::fromUtf8(memo->Diff(reference.get()));
  };
  const std::vector<TSplitPart> parts = driver.Run({memo});
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(texts, QStringList({"aaaa bbbb cccc dddd eeee ffff\n", "gggg hhhh iiii jjjj kkkk llll\n",
                                "mmmm nnnn\n"}));
  // The first part ends inside the paragraph, the second goes on from it and
  // ends inside it too, the last one only goes on.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(diffs[k].contains(QLatin1String("FirstParaBreak=\"1\"")), k > 0);
    EXPECT_EQ(diffs[k].contains(QLatin1String("LastParaBreak=\"1\"")), k < 2);
    EXPECT_TRUE(diffs[k].contains(QStringLiteral(" u=\"%1\"").arg(texts[k].chopped(1))));
  }
  EXPECT_FALSE(memo->FirstParaBreak());
  EXPECT_FALSE(memo->LastParaBreak());
  EXPECT_NEAR(parts[2].Height, 109 - 2 * (3 * kLineStep), 1e-9);
}

TEST_F(MemoSplit, CutAtAParagraphEndGoesOnWithANewParagraph) {
  memo->SetText(QStringLiteral("aaaa bbbb\ncccc\ndddd eeee ffff"));
  memo->SetHeight(40);  // the text area and its extra pixel: 40, two lines
  memo->InitPart();
  EXPECT_NEAR(memo->DrawPart(), 40 - 2 * kLineStep, 1e-9);
  EXPECT_EQ(memo->GetText(), "aaaa bbbb\ncccc\n");
  EXPECT_EQ(memo->PartText(), "dddd eeee ffff\n");
  EXPECT_FALSE(memo->LastParaBreak());
}

TEST_F(MemoSplit, HeightBelowOneLineKeepsNothing) {
  memo->SetText(QStringLiteral("aaaa bbbb\ncccc"));
  memo->SetHeight(10);
  memo->InitPart();
  EXPECT_EQ(memo->DrawPart(), 10);
  EXPECT_EQ(memo->GetText(), "");
  EXPECT_EQ(memo->PartText(), "aaaa bbbb\ncccc\n");
  EXPECT_FALSE(memo->LastParaBreak());
}

TEST_F(MemoSplit, LinesFillingTheHeightExactlyLeaveAlmostNothing) {
  memo->SetText(QStringLiteral("aaaa\nbbbb\ncccc"));
  // At 12 points a line is 100 / 6.25 + 2 = 18 pixels: two lines exactly
  // fill a text area of 35 and its one extra pixel.
  memo->Font()->SetSize(12);
  memo->SetHeight(36);
  memo->InitPart();
  EXPECT_EQ(memo->DrawPart(), 0.0001);
  EXPECT_EQ(memo->GetText(), "aaaa\nbbbb\n");
}

TEST_F(MemoSplit, FlowToTakesTheRestWithoutEvaluatingItAgain) {
  auto* next = kbo::Create<TkboMemoView>(band);
  memo->SetFlowTo(next);
  memo->SetHeight(kLineStep + 2);  // one line
  report->SetCalc("x", Variant(QStringLiteral("[y]")));
  memo->SetText(QStringLiteral("one\n[x]"));
  memo->BeforePrint();
  memo->GetData();
  EXPECT_EQ(memo->GetText(), "one\n");
  EXPECT_EQ(next->GetText(), "[y]\n");
  EXPECT_FALSE(next->AllowExpressions());
  next->BeforePrint();
  next->GetData();
  EXPECT_EQ(next->GetText(), "[y]\n");
  EXPECT_EQ(report->Calcs, QStringList({"x"}));
  next->AfterPrint();
  memo->AfterPrint();
  EXPECT_EQ(memo->GetText(), "one\n[x]\n");
}

}  // namespace
