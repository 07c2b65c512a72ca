// Painting of the workspace, grabbed offscreen and probed by the pixel: the
// background around the pages, the frames, the white sheets, the thumbnail
// labels, the search mark, which pages reach the store, and pages the store
// cannot build.
#include <QPaintEvent>
#include <QScreen>

#include "preview/control/kboPreviewSearch.h"
#include "tests/preview/preview_testutil.h"

namespace {

using kbotest::WorkspaceTest;

const QColor kBack(128, 128, 128);
const QColor kFrame(96, 96, 96);
const QColor kActive(255, 199, 60);
const QColor kWhite(255, 255, 255);

class WorkspacePaint : public WorkspaceTest {
 protected:
  // Two pages side by side, the first current.
  void TwoPages() {
    Layout(2, 200, 280);
    W->PageNo = 1;
  }
};

TEST_F(WorkspacePaint, PagesAreWhiteSheetsFramedOnGrey) {
  TwoPages();
  const QImage image = Grab();
  const TRect a = Page(0), b = Page(1);
  ASSERT_EQ(a.Top, b.Top);
  EXPECT_EQ(image.pixelColor(2, 2), kBack);
  EXPECT_EQ(image.pixelColor(a.Left + 50, a.Top + 50), kWhite);
  struct Probe {
    int X, Y;
    QColor Expected;
  } probes[] = {
      // The sheet's one-pixel frame inside its rectangle.
      {a.Left, a.Top + 50, kFrame},
      {a.Right - 1, a.Top + 50, kFrame},
      {a.Left + 50, a.Bottom - 1, kFrame},
      {b.Left, b.Top + 50, kFrame},
      {b.Left + 50, b.Top, kFrame},
      // The current page's frame: two pixels around the sheet.
      {a.Left - 1, a.Top + 50, kActive},
      {a.Left - 2, a.Top + 50, kActive},
      {a.Left - 3, a.Top + 50, kBack},
      {a.Right, a.Top + 50, kActive},
      {a.Right + 1, a.Top + 50, kActive},
      {a.Right + 2, a.Top + 50, kBack},
      {a.Left + 50, a.Top - 1, kActive},
      {a.Left + 50, a.Top - 2, kActive},
      {a.Left + 50, a.Top - 3, kBack},
      {a.Left + 50, a.Bottom, kActive},
      {a.Left + 50, a.Bottom + 1, kActive},
      {a.Left + 50, a.Bottom + 2, kBack},
      {a.Left - 2, a.Top - 2, kActive},
      {a.Right + 1, a.Bottom + 1, kActive},
      // The other page has none.
      {b.Left - 1, b.Top + 50, kBack},
      {b.Right, b.Top + 50, kBack},
  };
  for (const Probe& p : probes) EXPECT_EQ(image.pixelColor(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
  ASSERT_EQ(Pages->DrawnPages.size(), 2u);
  EXPECT_EQ(Pages->DrawnPages[1].Index, 1);
  EXPECT_EQ(Pages->DrawnPages[1].Scale, 1.0);
  EXPECT_EQ(Pages->DrawnPages[1].OffsetX, b.Left);
  EXPECT_EQ(Pages->DrawnPages[1].OffsetY, b.Top);
}

TEST_F(WorkspacePaint, WithoutACurrentPageNoFrameIsActive) {
  TwoPages();
  W->PageNo = 0;
  const QImage image = Grab();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_NE(image.pixelColor(x, y), kActive) << x << "," << y;
}

TEST_F(WorkspacePaint, ScrolledPagesAreDrawnAtTheirScreenPlace) {
  Layout(3, 794, 1123);
  W->SetVertPosition(300);
  W->SetHorzPosition(40);
  Grab();
  ASSERT_FALSE(Pages->DrawnPages.empty());
  EXPECT_EQ(Pages->DrawnPages[0].OffsetX, Page(0).Left - 40);
  EXPECT_EQ(Pages->DrawnPages[0].OffsetY, Page(0).Top - 300);
}

TEST_F(WorkspacePaint, LockedEmptyOrStorelessShowsTheBackgroundOnly) {
  const std::function<void()> states[] = {
      [this] { W->Locked = true; },
      [this] { W->ClearPageList(); },
      // Qt keeps no old picture to leave in place: without a store the
      // background is painted as well.
      [this] { W->SetPreviewPages(nullptr); },
  };
  for (int step = 0; step < 3; ++step) {
    TearDown();
    SetUp();
    TwoPages();
    states[step]();
    const QImage image = Grab();
    EXPECT_EQ(image.pixelColor(Page(0).Left + 50, Page(0).Top + 50), kBack) << step;
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), kBack) << step;
    EXPECT_TRUE(Pages->DrawnPages.empty()) << step;
  }
}

TEST_F(WorkspacePaint, OnlyPagesInViewAreDrawn) {
  Layout(1000, 200, 280);
  W->SetVertPosition(Page(500).Top - 10);
  Grab();
  ASSERT_FALSE(Pages->DrawnPages.empty());
  // The row above ends on the view's first line: counted as touching it.
  std::vector<int> expected, drawn;
  for (int i = 0; i < 1000; ++i) {
    const TRect r = Page(i);
    if (r.Top - W->VertPosition() <= W->ClientHeight() && r.Bottom + 1 - W->VertPosition() >= 0)
      expected.push_back(i);
  }
  for (const auto& page : Pages->DrawnPages) drawn.push_back(page.Index);
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(drawn.front(), 498);
}

TEST_F(WorkspacePaint, AtMost340PagesAfterTheTopOneAreDrawn) {
  Layout(4000, 10, 10);
  W->SetVertPosition(Page(1000).Top);
  Grab();
  // The page at the top is the last of its row; the view shows far more
  // than the 340 pages after it.
  const int top = W->PageList().FindPage(W->VertPosition());
  int rowStart = top;
  while (Page(rowStart - 1).Top == Page(top).Top) --rowStart;
  ASSERT_GT(top, 1000);
  ASSERT_FALSE(Pages->DrawnPages.empty());
  EXPECT_EQ(Pages->DrawnPages.front().Index, rowStart);
  EXPECT_EQ(Pages->DrawnPages.back().Index, top + 340);
  EXPECT_EQ(Pages->DrawnPages.size(), size_t(top + 340 - rowStart + 1));
}

TEST_F(WorkspacePaint, ThumbnailsCarryTheirNumberAndNoSearchMark) {
  W->IsThumbnail = true;
  W->Zoom = 0.1;
  Layout(3, 794, 1123);
  kboSearch.Found = true;
  kboSearch.FoundRect = TRect(0, 0, 300, 300);
  const QImage image = Grab();
  kboSearch.Found = false;
  const TRect r = Page(1);
  // The label " 2 " in white on the background colour at the sheet's corner.
  EXPECT_EQ(image.pixelColor(r.Left + 2, r.Top + 2), kBack);
  bool whiteInLabel = false;
  for (int x = r.Left + 1; x < r.Left + 20; ++x)
    for (int y = r.Top + 1; y < r.Top + 14; ++y) whiteInLabel |= image.pixelColor(x, y) == kWhite;
  EXPECT_TRUE(whiteInLabel);
  EXPECT_EQ(image.pixelColor(r.Left + 40, r.Top + 60), kWhite);
  // Page 1 would carry the mark if the strip kept its FoundPage 0 for a search.
  EXPECT_EQ(image.pixelColor(Page(0).Left + 20, Page(0).Top + 20), kWhite);
}

TEST_F(WorkspacePaint, TheSearchHitIsInvertedOnePixelWider) {
  TwoPages();
  kboSearch.Found = true;
  kboSearch.FoundRect = TRect(10, 20, 50, 30);
  W->FoundPage = 1;
  const QImage image = Grab();
  kboSearch.Found = false;
  const TRect b = Page(1);
  const QColor black(0, 0, 0);
  struct Probe {
    int X, Y;
    QColor Expected;
  } probes[] = {{b.Left + 9, b.Top + 25, black},
                {b.Left + 8, b.Top + 25, kWhite},
                {b.Left + 50, b.Top + 25, black},
                {b.Left + 51, b.Top + 25, kWhite},
                {b.Left + 30, b.Top + 20, black},
                {b.Left + 30, b.Top + 30, black},
                {b.Left + 30, b.Top + 19, kWhite},
                {b.Left + 30, b.Top + 31, kWhite},
                {Page(0).Left + 30, Page(0).Top + 25, kWhite}};
  for (const Probe& p : probes) EXPECT_EQ(image.pixelColor(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
}

// Records what each paint was asked to cover.
class StripProbe : public TkboPreviewWorkspace {
 public:
  using TkboPreviewWorkspace::TkboPreviewWorkspace;
  std::vector<TRect> Painted;

 protected:
  void Paint() override {
    Painted.push_back(Canvas()->ClipRect());
    TkboPreviewWorkspace::Paint();
  }
};

TEST_F(WorkspacePaint, AScrollRepaintsOnlyTheUncoveredStrip) {
  auto probe = std::make_unique<StripProbe>();
  W = std::move(probe);
  auto* strip = static_cast<StripProbe*>(W.get());
  W->SetPreviewPages(Pages);
  W->resize(620, 520);
  W->show();
  Layout(3, 794, 1123);
  W->SetVertPosition(100);
  QApplication::processEvents();
  strip->Painted.clear();
  W->SetVertPosition(120);
  QApplication::processEvents();
  ASSERT_EQ(strip->Painted.size(), 1u);
  EXPECT_EQ(strip->Painted[0], TRect(0, W->ClientHeight() - 20, W->ClientWidth(), W->ClientHeight()));
}

// What the screen shows: the window's pixels, not a fresh rendering.
QImage OnScreen(QWidget* w) {
  QApplication::processEvents();
  const QRect client = static_cast<TkboScrollWin*>(w)->ClientRect();
  return w->screen()
      ->grabWindow(w->winId(), client.x(), client.y(), client.width(), client.height())
      .toImage();
}

TEST_F(WorkspacePaint, ScrollingKeepsThePictureExact) {
  Layout(6, 300, 400);
  W->PageNo = 2;
  W->SetVertPosition(100);
  OnScreen(W.get());
  // Moves of every size and both ways, a page change among them.
  const std::pair<int, int> moves[] = {{0, 20}, {15, 0}, {0, -7}, {-15, 333}, {0, 5000}, {3, -1}};
  for (auto [dx, dy] : moves) {
    W->SetHorzPosition(W->HorzPosition() + dx);
    W->SetVertPosition(W->VertPosition() + dy);
    if (dy == 333) {
      W->PageNo = 3;
      W->DrawPages(true);
    }
    const QImage screen = OnScreen(W.get());
    const QImage fresh = Grab().convertToFormat(screen.format());
    EXPECT_TRUE(screen == fresh) << dx << "," << dy;
  }
}

TEST_F(WorkspacePaint, ABrokenPageIsABlankSheetReportedOnce) {
  Layout(3, 200, 280);
  Report->Errors().Add(QStringLiteral("an error of the load"));
  Pages->RaisingPages = {0};
  Pages->NilPages = {1};
  for (int paint = 0; paint < 3; ++paint) {
    const QImage image = Grab();
    EXPECT_EQ(image.pixelColor(Page(0).Left + 50, Page(0).Top + 50), kWhite);
    EXPECT_EQ(image.pixelColor(Page(1).Left + 50, Page(1).Top + 50), kWhite);
    if (paint == 0) {
      EXPECT_TRUE(Dialogs.Messages.empty()) << "shown after the paint, not in it";
    }
    QApplication::processEvents();
  }
  // One box for the pages of one paint, each page named.
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Page 1: page 1 is broken\nPage 2: page 2: unknown class");
}

TEST_F(WorkspacePaint, APageTooBigForTheMemoryIsToldInPlainWordsOnce) {
  Layout(1, 200, 280);
  Pages->ExhaustingPages = {0};
  for (int paint = 0; paint < 2; ++paint) {
    EXPECT_EQ(Grab().pixelColor(Page(0).Left + 50, Page(0).Top + 50), kWhite);
    QApplication::processEvents();
  }
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_EQ(Dialogs.Messages[0].Text, "Page 1: Out of memory");
}

}  // namespace
