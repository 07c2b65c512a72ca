// The preview control's page number, navigation and zoom: clamping, the
// page-changed event, the zoom floors and ceiling, and the zoom modes that
// fit the page to the main page area.
#include <cmath>
#include <limits>

#include "tests/preview/control/preview_fixture.h"

namespace {

using kbotest::kScrollBar;
using kbotest::PreviewTest;

using PreviewNavigation = PreviewTest;

// Runs tables of requests through the control's page, zoom and wheel calls and compares the
// outcome with what the workspace and the thumbnails hold. A test attaches its pages first, since
// clamping, fitting and scrolling all depend on their number and size. Page and zoom are kept both
// in the control and in its page areas, so several tests read both sides to see that they agree.
// Expected positions come from the layout itself or from the fixture's sizes: a control 1000 wide,
// a bar of 15 and pages of 794 x 1123.
TEST_F(PreviewNavigation, SetPageNoClampsToThePages) {
  Attach(3);
  const struct {
    int Asked, Shown;
  } cases[] = {{0, 1}, {7, 3}, {2, 2}, {-5, 1}, {std::numeric_limits<int>::max(), 3}};
  for (const auto& c : cases) {
    PageChanges.clear();
    P->SetPageNo(c.Asked);
    EXPECT_EQ(P->PageNo(), c.Shown) << c.Asked;
    EXPECT_EQ(W()->PageNo, c.Shown) << c.Asked;
    EXPECT_EQ(P->Thumbnail()->PageNo, c.Shown) << c.Asked;
    // With no event the list is empty and value(-1) gives 0, which matches no case, so a missing
    // event fails here instead of reading out of range.
    EXPECT_EQ(PageChanges.value(PageChanges.size() - 1), c.Shown) << c.Asked;
  }
}

TEST_F(PreviewNavigation, WithoutPagesThePageIsZero) {
  Attach(0);
  P->SetPageNo(1);
  EXPECT_EQ(P->PageNo(), 0);
  // The event still comes, once, with page 0.
  EXPECT_EQ(PageChanges, QList<int>{0});
}

TEST_F(PreviewNavigation, FirstPriorNextLastStopAtBothEnds) {
  Attach(3);
  const struct {
    void (TkboPreview::*Move)();
    int From, To;
  } cases[] = {
      {&TkboPreview::First, 3, 1}, {&TkboPreview::Prior, 1, 1}, {&TkboPreview::Prior, 3, 2},
      {&TkboPreview::Next, 3, 3},  {&TkboPreview::Next, 1, 2},  {&TkboPreview::Last, 1, 3},
  };
  for (const auto& c : cases) {
    P->SetPageNo(c.From);
    (P.get()->*c.Move)();
    EXPECT_EQ(P->PageNo(), c.To) << "from " << c.From;
  }
}

TEST_F(PreviewNavigation, SetPageNoScrollsThePageIntoView) {
  Attach(5);
  P->SetPageNo(3);
  const TRect r = W()->PageList().GetPageBounds(2, W()->ClientWidth(), W()->Zoom);
  EXPECT_EQ(W()->VertPosition(), r.Top - 10);
  EXPECT_EQ(P->PageNo(), 3) << "the page the scroll reports is the same";
}

TEST_F(PreviewNavigation, TheZoomWriterKeepsItsFloorAndCeiling) {
  Attach(2);
  const struct {
    double Asked, Zoom;
  } cases[] = {{0.1, 0.25},
               {-3, 0.25},
               {1.5, 1.5},
               {100, TkboPreview::MaxZoom},
               {1000, TkboPreview::MaxZoom},
               {std::numeric_limits<double>::infinity(), TkboPreview::MaxZoom}};
  for (const auto& c : cases) {
    // A fit mode goes in first, so that the return to zmDefault is SetZoom's doing in each case.
    P->SetZoomMode(zmPageWidth);
    P->SetZoom(c.Asked);
    EXPECT_EQ(P->Zoom(), c.Zoom) << c.Asked;
    EXPECT_EQ(P->ZoomMode(), zmDefault);
    EXPECT_EQ(W()->Zoom, c.Zoom);
    // The page rectangles stay inside 32 bits.
    const TkboPageItem& page = W()->PageList().Items(1);
    // Halves round to even: 794 * 0.25 = 198.5 gives 198.
    EXPECT_EQ(page.Width, int(std::nearbyint(794 * c.Zoom))) << c.Asked;
  }
  P->SetZoom(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(P->Zoom(), TkboPreview::MaxZoom) << "no number changes nothing";
}

TEST_F(PreviewNavigation, TheFirstAttachTakesTheStoredZoomWithinBounds) {
  // A small positive zoom is raised to the floor, while zero, negative and NaN count as no zoom
  // and give 1.
  const struct {
    double Stored, Zoom;
  } cases[] = {{1.5, 1.5}, {0.1, 0.25}, {1e9, TkboPreview::MaxZoom},
               {0, 1},     {-2, 1},     {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const auto& c : cases) {
    Report->PreviewOptions()->Zoom = c.Stored;
    // A new control for each case, because the zoom is taken from the options on a control's first
    // attach.
    P = std::make_unique<TkboPreview>();
    P->resize(1000, 700);
    Attach(2);
    EXPECT_EQ(P->Zoom(), c.Zoom) << c.Stored;
    EXPECT_LT(W()->PageList().GetMaxBounds().y(), 1 << 20) << c.Stored;
  }
}

TEST_F(PreviewNavigation, CtrlWheelZoomsInTenthsAndNeverOutPastItsFloor) {
  Attach(2);
  // The wheel stops zooming out at 0.3, above the writer's floor of 0.25: 0.35 goes to 0.3, not
  // 0.25. A zoom already below 0.3 stays put instead of being raised by a step out.
  const struct {
    double From;
    int Delta;
    double To;
  } cases[] = {{1.0, 120, 1.1},
               {1.0, -120, 0.9},
               {0.35, -120, 0.3},
               {0.3, -120, 0.3},
               {0.25, -120, 0.25},
               {0.25, 120, 0.35},
               {15.95, 120, TkboPreview::MaxZoom}};
  for (const auto& c : cases) {
    P->SetZoom(c.From);
    P->MouseWheelScroll(c.Delta, false, true);
    EXPECT_NEAR(P->Zoom(), c.To, 1e-9) << c.From << " " << c.Delta;
  }
  P->SetZoom(1);
  P->MouseWheelScroll(0, false, true);
  EXPECT_EQ(P->Zoom(), 1);
}

TEST_F(PreviewNavigation, TheWheelScrollsTwentyPixelsAStep) {
  Attach(3);
  W()->SetVertPosition(100);
  W()->SetHorzPosition(0);
  // At zoom 1 a page of 794 fits the control and leaves nothing to scroll sideways; at 2 it is
  // 1588 wide.
  P->SetZoom(2);
  W()->SetHorzPosition(100);
  P->MouseWheelScroll(-120, false, false);
  EXPECT_EQ(W()->VertPosition(), 120);
  // The sign of the delta counts, not its size: 240 goes back 20 pixels, and -1 below still moves
  // a full 20.
  P->MouseWheelScroll(240, false, false);
  EXPECT_EQ(W()->VertPosition(), 100);
  P->MouseWheelScroll(-1, true, false);
  EXPECT_EQ(W()->HorzPosition(), 120);
}

TEST_F(PreviewNavigation, ZoomModesFitThePageToTheMainArea) {
  // A wide control: A4 portrait fits its height; a tall one its width.
  Attach(3);
  const double wide = double(W()->height() - 26) / 1123;
  // With the workspace 1000 wide this is (1000 - 15 - 26) / 794, about 1.21.
  const double width = double(W()->width() - kScrollBar - 26) / 794;
  P->SetZoomMode(zmWholePage);
  EXPECT_DOUBLE_EQ(P->Zoom(), wide);
  EXPECT_DOUBLE_EQ(W()->Zoom, wide);
  P->SetZoomMode(zmPageWidth);
  EXPECT_DOUBLE_EQ(P->Zoom(), width);
  P->SetZoomMode(zmDefault);
  EXPECT_DOUBLE_EQ(P->Zoom(), width) << "the default mode keeps the zoom";
  // Now the width is the tighter side, (400 - 15 - 26) / 794 or about 0.45, so the whole-page fit
  // has to follow it.
  P->resize(400, 900);
  P->SetZoomMode(zmWholePage);
  EXPECT_DOUBLE_EQ(P->Zoom(), double(W()->width() - kScrollBar - 26) / 794);
}

TEST_F(PreviewNavigation, AFitThatIsNoZoomKeepsTheZoom) {
  // A page width of 0 gives no quotient and a control of 30 leaves 30 - 15 - 26 = -11, so both
  // keep 1.5. A page width of 1 does give a fit, 959, which is cut to the ceiling.
  const struct {
    int PageWidth, PreviewWidth;
    TkboZoomMode Mode;
  } cases[] = {{0, 1000, zmPageWidth}, {794, 30, zmPageWidth}, {1, 1000, zmPageWidth}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PageWidth);
    P->resize(c.PreviewWidth, 700);
    Attach(2, c.PageWidth, 1123);
    P->SetZoom(1.5);
    P->SetZoomMode(c.Mode);
    EXPECT_GT(P->Zoom(), 0);
    EXPECT_LE(P->Zoom(), TkboPreview::MaxZoom);
    if (c.PageWidth != 1) {
      EXPECT_EQ(P->Zoom(), 1.5);
    }
  }
}

TEST_F(PreviewNavigation, UpdatePagesLaysEveryPageOut) {
  Attach(4, 600, 800);
  EXPECT_EQ(W()->PageList().Count(), 4);
  EXPECT_EQ(P->Thumbnail()->PageList().Count(), 4);
  EXPECT_EQ(P->Thumbnail()->PageList().Items(0).Width, 60);
  EXPECT_EQ(W()->VertRange(), W()->PageList().GetMaxBounds().y() + 10);
  P->Lock();
  Pages->PageCount = 6;
  P->UpdatePages();
  EXPECT_EQ(W()->PageList().Count(), 4) << "nothing while locked";
  P->Unlock();
  EXPECT_EQ(W()->PageList().Count(), 6);
  // One page a row, centred in the layout width 1000 - 15 - 26.
  EXPECT_EQ(W()->PageList().Items(0).X, (959 - 610 + 10) / 2 + 10);
  // The layout width drops to 500 - 15 - 26 = 459, less than the page, so X falls back to the
  // margin of 10.
  P->resize(500, 700);
  EXPECT_EQ(W()->PageList().Items(0).X, 10) << "a resize lays the pages out again";
}

}  // namespace
