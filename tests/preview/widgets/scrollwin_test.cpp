// The scroll window: positions clamped to 0 .. range - page, no notification
// for an unchanged value, the scroll codes with their own steps, and Qt's
// bars showing the visible page without feeding back, and only while they
// have something to scroll.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "preview/widgets/kboCtrls.h"

namespace {

// Checks how the scroll window keeps its position, its range and page, and Qt's scroll bars in
// step. Most tests start from range 1000, page 100 and position 400, then move the window by a
// direct call, a scroll code or an action on the bar, and compare the position, the bar and the
// number of notifications. This subclass counts the notifications; the other one ties the pages to
// the client size for the test of bars that come and go.
class ProbeScrollWin : public TkboScrollWin {
 public:
  using TkboScrollWin::TkboScrollWin;
  int HorzChanges = 0, VertChanges = 0;

 protected:
  void HorzPositionChanged() override { ++HorzChanges; }
  void VertPositionChanged() override { ++VertChanges; }
};

// Keeps its pages at its client size, as the preview's page area does.
class FittingScrollWin : public TkboScrollWin {
 protected:
  // A bar that appears or goes changes the client area, so the pages are set again here, which can
  // in turn decide whether the other bar is needed.
  void Resize() override {
    SetHorzPage(ClientWidth());
    SetVertPage(ClientHeight());
  }
};

class ScrollWinTest : public ::testing::Test {
 protected:
  // Range and page come before the position, which is clamped to 1000 - 100 = 900. The counter is
  // cleared last so that this preparation is not counted. The table tests call this again before
  // each case.
  void SetUp() override {
    W.SetVertRange(1000);
    W.SetVertPage(100);
    W.SetVertPosition(400);
    W.VertChanges = 0;
  }
  ProbeScrollWin W;
};

TEST_F(ScrollWinTest, PositionsAreClampedAndOnlyChangesNotify) {
  struct Case {
    int Value, Expected, Changes;
  } cases[] = {{-5, 0, 1}, {900, 900, 1}, {901, 900, 1}, {5000, 900, 1}, {400, 400, 0}, {123, 123, 1}};
  // Each case starts from 400. 901 and 5000 both end at 900 with one notification, while 400 is no
  // change and gives none.
  for (const Case& c : cases) {
    SetUp();
    W.SetVertPosition(c.Value);
    EXPECT_EQ(W.VertPosition(), c.Expected) << c.Value;
    EXPECT_EQ(W.VertScrollBar()->value(), c.Expected) << c.Value;
    EXPECT_EQ(W.VertChanges, c.Changes) << c.Value;
  }
  EXPECT_EQ(W.HorzChanges, 0);
}

TEST_F(ScrollWinTest, ARangeBelowThePageScrollsNothing) {
  W.SetHorzRange(20);
  W.SetHorzPage(50);
  EXPECT_EQ(W.HorzScrollBar()->maximum(), 0);
  EXPECT_FALSE(W.HorzScrollBar()->isEnabled());
  // Range less page is negative here, so 0 is the only position left. 10 is clamped to the present
  // value and nothing is notified.
  W.SetHorzPosition(10);
  EXPECT_EQ(W.HorzPosition(), 0);
  EXPECT_EQ(W.HorzChanges, 0);
}

TEST_F(ScrollWinTest, TheBarShowsThePageAndRangeLessPage) {
  EXPECT_EQ(W.VertScrollBar()->maximum(), 900);
  EXPECT_EQ(W.VertScrollBar()->pageStep(), 100);
  EXPECT_EQ(W.VertScrollBar()->value(), 400);
}

TEST_F(ScrollWinTest, AShrunkRangeKeepsThePosition) {
  W.SetVertRange(200);
  EXPECT_EQ(W.VertPosition(), 400);
  EXPECT_EQ(W.VertChanges, 0);
  // The bar's maximum drops to 200 - 100 = 100 at once, but the window's position must not follow
  // it.
  EXPECT_EQ(W.VertScrollBar()->maximum(), 100);
  // Setting the position to its own value still clamps it, from 400 to 100.
  W.SetVertPosition(W.VertPosition());
  EXPECT_EQ(W.VertPosition(), 100);
}

TEST_F(ScrollWinTest, ScrollCodesMoveByTheirOwnSteps) {
  // Line codes move by Small and page codes by Large, not by the page of 100: 400 + 300 = 700.
  // Only the thumb codes use Carried; SB_ENDSCROLL and the unknown -1 ignore it. 0x10001 keeps its
  // low 16 bits, 1, which is SB_LINEDOWN.
  struct Case {
    int Small, Large, Code, Carried, Expected;
  } cases[] = {
      {1, 10, SB_LINEUP, 0, 399},  {1, 10, SB_LINEDOWN, 0, 401},      {8, 300, SB_LINEDOWN, 0, 408},
      {1, 10, SB_PAGEUP, 0, 390},  {1, 10, SB_PAGEDOWN, 0, 410},      {8, 300, SB_PAGEDOWN, 0, 700},
      {8, 300, SB_PAGEUP, 0, 100}, {1, 10, SB_THUMBPOSITION, 77, 77}, {1, 10, SB_THUMBTRACK, 66, 66},
      {1, 10, SB_TOP, 0, 0},       {1, 10, SB_BOTTOM, 0, 900},        {1, 10, SB_ENDSCROLL, 5, 400},
      {1, 10, -1, 5, 400},         {1, 10, 0x10001, 0, 401},  // the code is a 16-bit number
  };
  for (const Case& c : cases) {
    SetUp();
    // SetUp does not reset the two steps, so each case sets both.
    W.SmallChange = c.Small;
    W.LargeChange = c.Large;
    W.WMVScroll(c.Code, c.Carried);
    EXPECT_EQ(W.VertPosition(), c.Expected) << "code " << c.Code;
  }
}

TEST_F(ScrollWinTest, TheBarsActionsFollowTheWindowsSteps) {
  // Differs from the bar's own page step of 100, so a move by 300 shows that the window's step is
  // used.
  W.LargeChange = 300;
  QScrollBar* bar = W.VertScrollBar();
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(W.VertPosition(), 700);
  EXPECT_EQ(bar->value(), 700);
  // 700 + 300 is clamped to 900, and the bar has to show the clamped value too.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(W.VertPosition(), 900);
  EXPECT_EQ(bar->value(), 900);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(W.VertPosition(), 899);
  bar->setSliderPosition(250);  // a drag of the thumb
  EXPECT_EQ(W.VertPosition(), 250);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(W.VertPosition(), 900);
  // One for each action: 700, 900, 899, 250 and 900. A bar update that fed back into the window
  // could add more.
  EXPECT_EQ(W.VertChanges, 5);
}

TEST(ScrollWin, PaintFillsTheClientAreaWithItsColour) {
  TkboScrollWin w;
  w.resize(120, 90);
  w.SetColor(clRed);
  const QImage image = w.grab(w.ClientRect()).toImage();
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
  // The last pixel is found from the image's own size, which can differ from the widget's.
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::red));
}

TEST(ScrollWin, TheBorderStyleShowsWhenTheWindowIsCreated) {
  TkboScrollWin w;
  w.resize(120, 90);
  // Before the window exists the style is only stored; the first show applies it and moves the
  // client area in by one pixel.
  w.SetBorderStyle(bsSingle);
  EXPECT_EQ(w.ClientRect().topLeft(), QPoint(0, 0));
  w.show();
  EXPECT_EQ(w.ClientRect().topLeft(), QPoint(1, 1));
  w.SetBorderStyle(bsNone);
  EXPECT_EQ(w.ClientRect().topLeft(), QPoint(1, 1));
  // Once the window is shown, a changed style waits until the window is created again.
  w.RecreateWnd();
  EXPECT_EQ(w.ClientRect().topLeft(), QPoint(0, 0));
}

TEST(ScrollWin, ABarShowsOnlyWhileItHasSomethingToScroll) {
  FittingScrollWin w;
  w.resize(400, 300);
  EXPECT_TRUE(w.HorzScrollBar()->isHidden());
  EXPECT_TRUE(w.VertScrollBar()->isHidden());
  EXPECT_EQ(w.ClientRect().size(), QSize(400, 300));
  // A tall extent shows the vertical bar; the narrower page then needs the
  // horizontal one for an extent that fitted the whole width.
  w.SetHorzRange(395);
  EXPECT_TRUE(w.HorzScrollBar()->isHidden());
  // 1000 exceeds the height of 300, so the vertical bar appears. It leaves less than 395 of the
  // width, which brings up the horizontal bar as well.
  w.SetVertRange(1000);
  EXPECT_FALSE(w.VertScrollBar()->isHidden());
  EXPECT_FALSE(w.HorzScrollBar()->isHidden());
  // The pages equal the final client size, so Resize ran again after the bars had taken their
  // space.
  EXPECT_EQ(w.HorzPage(), w.ClientWidth());
  EXPECT_EQ(w.VertPage(), w.ClientHeight());
  EXPECT_LT(w.ClientWidth(), 400);
  EXPECT_LT(w.ClientHeight(), 300);
  // Both go again when the extents shrink.
  w.SetVertRange(100);
  w.SetHorzRange(100);
  EXPECT_TRUE(w.HorzScrollBar()->isHidden());
  EXPECT_TRUE(w.VertScrollBar()->isHidden());
  EXPECT_EQ(w.ClientRect().size(), QSize(400, 300));
}

}  // namespace
