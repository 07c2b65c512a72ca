// The alignment palette's commands and the formatting tool bars' pure
// parts, without a window: the formulas on objects in one band and in two,
// the minimum selections, the restrictions, the spacing order, the grid, the
// box texts and the zoom box's fitting entries.
#include <gtest/gtest.h>

#include "designer/window/kboAlignCommands.h"
#include "designer/window/kboFormatCommands.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "tests/designer/test_designer.h"

namespace {

const QSizeF Area(800, 1000);

class AlignCommandsTest : public ::testing::Test {
 protected:
  AlignCommandsTest() {
    Upper = Band(0);
    Lower = Band(100);
  }
  TkboMasterData* Band(double top) {
    auto* band = kbo::Create<TkboMasterData>(Designer.ReportPage());
    band->SetBounds(0, top, 200, 80);
    return band;
  }
  static TkboMemoView* Memo(TkboComponent* parent, double left, double top, double width, double height) {
    auto* memo = kbo::Create<TkboMemoView>(parent);
    memo->SetBounds(left, top, width, height);
    return memo;
  }
  static QList<double> Bounds(const TkboComponent* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
  }

  TestDesigner Designer;
  TkboMasterData* Upper;
  TkboMasterData* Lower;
};

TEST_F(AlignCommandsTest, EachFormulaInOneBandAndInTwo) {
  struct Case {
    TkboAlignCommand Command;
    QList<double> SameBand;  // the other object's bounds afterwards
    double TopInLowerBand;   // its top when it lies in the lower band
  };
  // Reference (10, 20, 100 x 40); the other object (50, 60, 30 x 10).
  const Case cases[] = {
      {TkboAlignCommand::acAlignLefts, {10, 60, 30, 10}, 60},
      {TkboAlignCommand::acAlignHorzCenters, {45, 60, 30, 10}, 60},
      {TkboAlignCommand::acAlignRights, {80, 60, 30, 10}, 60},
      // Tops and bottoms level on the page: above its band, nothing clamps it.
      {TkboAlignCommand::acAlignTops, {50, 20, 30, 10}, -80},
      {TkboAlignCommand::acAlignBottoms, {50, 50, 30, 10}, -50},
      // Vertical centres in the parents' own coordinates.
      {TkboAlignCommand::acAlignVertCenters, {50, 35, 30, 10}, 35},
      {TkboAlignCommand::acSameWidth, {50, 60, 100, 10}, 60},
      {TkboAlignCommand::acSameHeight, {50, 60, 30, 40}, 60},
  };
  for (const Case& c : cases) {
    TkboMemoView* r = Memo(Upper, 10, 20, 100, 40);
    TkboMemoView* o = Memo(Upper, 50, 60, 30, 10);
    TkboMemoView* below = Memo(Lower, 50, 60, 30, 10);
    EXPECT_TRUE(kboAlign(c.Command, {r, o}, Area));
    EXPECT_EQ(Bounds(o), c.SameBand) << int(c.Command);
    EXPECT_EQ(Bounds(r), QList<double>({10, 20, 100, 40})) << "the reference moved";
    kboAlign(c.Command, {r, below}, Area);
    EXPECT_DOUBLE_EQ(below->Top(), c.TopInLowerBand) << int(c.Command);
  }
}

TEST_F(AlignCommandsTest, MinimumSelections) {
  TkboMemoView* a = Memo(Upper, 10, 10, 40, 20);
  TkboMemoView* b = Memo(Upper, 100, 30, 20, 20);
  for (const auto command : {TkboAlignCommand::acAlignLefts, TkboAlignCommand::acAlignBottoms,
                             TkboAlignCommand::acSameWidth, TkboAlignCommand::acSameHeight}) {
    EXPECT_FALSE(kboAlign(command, {a}, Area));
    EXPECT_FALSE(kboAlign(command, {}, Area));
  }
  for (const auto command : {TkboAlignCommand::acSpaceHorz, TkboAlignCommand::acSpaceVert}) {
    EXPECT_FALSE(kboAlign(command, {a, b}, Area));
    EXPECT_EQ(Bounds(b), QList<double>({100, 30, 20, 20}));
  }
  // Centring acts on one object.
  EXPECT_TRUE(kboAlign(TkboAlignCommand::acCenterHorz, {a}, Area));
  EXPECT_DOUBLE_EQ(a->Left(), 80);
}

TEST_F(AlignCommandsTest, RestrictionsSkipTheObjectButNotTheReference) {
  TkboMemoView* r = Memo(Upper, 10, 10, 40, 20);
  r->SetRestrictions({rfDontMove, rfDontSize});
  TkboMemoView* fixed = Memo(Upper, 70, 30, 20, 20);
  fixed->SetRestrictions({rfDontMove});
  TkboMemoView* free = Memo(Upper, 100, 30, 20, 20);
  EXPECT_TRUE(kboAlign(TkboAlignCommand::acAlignLefts, {r, fixed, free}, Area));
  EXPECT_DOUBLE_EQ(fixed->Left(), 70);
  EXPECT_DOUBLE_EQ(free->Left(), 10);
  // A fixed size still takes nothing, a fixed position may be resized.
  fixed->SetRestrictions({rfDontSize});
  kboAlign(TkboAlignCommand::acSameWidth, {r, fixed, free}, Area);
  EXPECT_DOUBLE_EQ(fixed->Width(), 20);
  EXPECT_DOUBLE_EQ(free->Width(), 40);
}

TEST_F(AlignCommandsTest, SpacingFollowsTheNumbersNotTheirTexts) {
  // Selected out of order; as text keys -1 sorts before -5 and 10050 before 3.
  TkboMemoView* far = Memo(Upper, 10050, 0, 10, 10);
  TkboMemoView* minusOne = Memo(Upper, -1, 0, 10, 10);
  TkboMemoView* three = Memo(Upper, 3, 0, 10, 10);
  TkboMemoView* minusFive = Memo(Upper, -5, 0, 10, 10);
  EXPECT_TRUE(kboAlign(TkboAlignCommand::acSpaceHorz, {far, minusOne, three, minusFive}, Area));
  const double step = (10050.0 + 5) / 3;
  EXPECT_DOUBLE_EQ(minusFive->Left(), -5);
  EXPECT_DOUBLE_EQ(minusOne->Left(), -5 + step);
  EXPECT_DOUBLE_EQ(three->Left(), -5 + 2 * step);
  EXPECT_DOUBLE_EQ(far->Left(), 10050);
}

TEST_F(AlignCommandsTest, SpacingTiesAndObjectsThatMayNotMove) {
  // Equal positions: the one selected later comes first and stays.
  TkboMemoView* a = Memo(Upper, 0, 0, 10, 10);
  TkboMemoView* b = Memo(Upper, 0.4, 0, 10, 10);
  TkboMemoView* c = Memo(Upper, 10, 0, 10, 10);
  kboAlign(TkboAlignCommand::acSpaceHorz, {a, b, c}, Area);
  EXPECT_DOUBLE_EQ(b->Left(), 0.4);
  EXPECT_DOUBLE_EQ(a->Left(), 0.4 + 4.8);
  // One that may not move stays; the next follows it by one step.
  TkboMemoView* top = Memo(Upper, 0, 0, 10, 10);
  TkboMemoView* stuck = Memo(Upper, 0, 5, 10, 10);
  stuck->SetRestrictions({rfDontMove});
  TkboMemoView* next = Memo(Upper, 0, 40, 10, 10);
  TkboMemoView* last = Memo(Upper, 0, 90, 10, 10);
  kboAlign(TkboAlignCommand::acSpaceVert, {top, stuck, next, last}, Area);
  EXPECT_DOUBLE_EQ(stuck->Top(), 5);
  EXPECT_DOUBLE_EQ(next->Top(), 5 + 30);
  EXPECT_DOUBLE_EQ(last->Top(), 90);
}

TEST_F(AlignCommandsTest, CentringUsesTheBandOrTheSurfaceAndSkipsNonViews) {
  TkboMemoView* inBand = Memo(Upper, 0, 0, 50, 20);
  TkboMemoView* onPage = Memo(Designer.ReportPage(), 0, 0, 100, 200);
  kboAlign(TkboAlignCommand::acCenterHorz, {inBand, onPage, Lower}, Area);
  kboAlign(TkboAlignCommand::acCenterVert, {inBand, onPage, Lower}, Area);
  EXPECT_EQ(Bounds(inBand), QList<double>({75, 30, 50, 20}));
  EXPECT_EQ(Bounds(onPage), QList<double>({350, 400, 100, 200}));
  EXPECT_EQ(Bounds(Lower), QList<double>({0, 100, 200, 80}));
}

TEST_F(AlignCommandsTest, FitToGridRoundsHalfToEvenAndKeepsASize) {
  TkboMemoView* memo = Memo(Upper, 25, 35, 4, 0);
  kboFitToGrid(*memo, 10, 10);
  // 2.5 steps round to 2, 3.5 to 4; 0.4 steps and 0 become one step.
  EXPECT_EQ(Bounds(memo), QList<double>({20, 40, 10, 10}));
}

TEST(FormatCommandsTest, BoxTextsAreCheckedBeforeAnyChange) {
  const std::pair<const char*, std::optional<int>> sizes[] = {
      {"12", 12},           {" 14 ", 14},           {"1", 1},
      {"1638", 1638},       {"1639", std::nullopt}, {"0", std::nullopt},
      {"-3", std::nullopt}, {"12a", std::nullopt},  {"12.5", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [text, size] : sizes)
    EXPECT_EQ(kboFontSizeOfText(QString::fromLatin1(text)), size) << text;
  const std::pair<const char*, std::optional<double>> widths[] = {
      {"1,5", 1.5},           {"0.5", 0.5},       {"10", 10},
      {"wide", std::nullopt}, {"", std::nullopt}, {"1e999", std::nullopt}};
  for (const auto& [text, width] : widths)
    EXPECT_EQ(kboFrameWidthOfText(QString::fromLatin1(text)), width) << text;
}

TEST(FormatCommandsTest, TheZoomBoxFitsThePage) {
  using enum TkboZoomFit;
  // Round(860 / 793.7 * 100).
  EXPECT_EQ(kboZoomPercent(zfPageWidth, 210, 297, QSize(900, 600)), 108);
  // The height limits a tall page in a wide box, the width a wide page.
  EXPECT_EQ(kboZoomPercent(zfWholePage, 210, 297, QSize(900, 700)), 61);
  EXPECT_EQ(kboZoomPercent(zfWholePage, 297, 210, QSize(600, 900)), 52);
  // A page without sides fits nothing.
  EXPECT_EQ(kboZoomPercent(zfPageWidth, 0, 0, QSize(900, 600)), 0);
  EXPECT_EQ(kboZoomPercent(zfWholePage, 0, 297, QSize(900, 600)), 0);
  EXPECT_EQ(kboZoomNumberText(QStringLiteral(" 150 %")), QStringLiteral("150"));
  EXPECT_EQ(kboZoomNumberText(QStringLiteral("%")), QString());
}

}  // namespace
