// Band decoration on the workspace, painted offscreen: the caption strip's
// colour, the data image, the outline and the column boxes of a page of
// several columns.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "designer/workspace/kboWorkspacePaint.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "tests/designer/workspace/workspace_window.h"

namespace {

// Pixels of the rectangle that are not Color.
int Other(const QImage& image, const QRect& r, QRgb color) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += At(image, x, y) != (color | 0xFF000000);
  return n;
}

// The test window's master data band (top 20, height 100) at scale 1 with
// captions shown: its strip spans rows 1 to 20, the band rows 20 to 120.
class WorkspaceCaptions : public ::testing::Test {
 protected:
  WorkspaceCaptions() {
    TkboWorkspaceModel& m = w.Model();
    m.SetShowGrid(false);
    m.SetShowBandCaptions(true);
    m.SetScale(1);
  }
  QImage Paint() const { return w.Paint(QRect(0, 0, 800, 400)); }

  WorkspaceWindow w;
};

TEST_F(WorkspaceCaptions, TheStripTakesTheColourOfTheBandKind) {
  struct Case {
    const char* what;
    TkboBand* (*make)(TkboComponent* page);
    bool vertical;
    QPoint probe;  // inside the strip, clear of text and images
    TColor color;
  };
  const Case cases[] = {
      {"data band", [](TkboComponent*) -> TkboBand* { return nullptr; }, false, {500, 10}, 0x30A7E0},
      {"page header",
       [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboPageHeader>(p); },
       false,
       {500, 10},
       clBtnFace},
      // A vertical band at left 100: its strip lies left of it, from 81 to 100.
      {"vertical data band",
       [](TkboComponent* p) -> TkboBand* { return kbo::Create<TkboDetailData>(p); },
       true,
       {95, 300},
       0xEEBB00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TkboBand* band = c.make(w.Designer.ReportPage());
    if (band) {
      w.Band->SetTop(500);  // out of the way
      band->SetName(QStringLiteral("Other"));
      band->SetVertical(c.vertical);
      band->SetBounds(c.vertical ? 100 : 0, c.vertical ? 30 : 20, c.vertical ? 100 : 718, 350);
      w.Designer.UpdateObjects();
    }
    EXPECT_EQ(At(Paint(), c.probe.x(), c.probe.y()), ToQColor(c.color).rgb());
    if (band && c.vertical) {
      EXPECT_EQ(band->Top(), 0);  // vertical bands start at the top
    }
    if (band) TObject::Free(band);
    w.Designer.UpdateObjects();
  }
}

TEST_F(WorkspaceCaptions, TheDataImageShowsAboveScaleSevenTenths) {
  const QRgb strip = ToQColor(0x30A7E0).rgb();
  // The image's left edge lies 24 pixels left of the band's right edge: at
  // scale 1 in the strip's rows 3 to 18, at 0.5 it would lie in rows 2 to 9.
  QImage image = Paint();
  const int right = int(std::round(w.Band->Width()));
  EXPECT_GT(Other(image, QRect(right - 24, 3, 16, 16), strip), 0);
  w.Model().SetScale(0.5);
  image = Paint();
  EXPECT_EQ(Other(image, QRect(int(std::round(w.Band->Width() * 0.5)) - 24, 2, 16, 8), strip), 0);
}

TEST_F(WorkspaceCaptions, ABandOfAPageOfColumnsShowsOneColumnWithItsColumnBoxes) {
  TkboReportPage* page = w.Designer.ReportPage();
  page->SetColumns(2);
  auto* title = kbo::Create<TkboReportTitle>(page);
  title->SetBounds(0, 200, 718, 20);
  w.Designer.UpdateObjects();
  int modified = 0;
  w.Model().OnModify = [&modified] { ++modified; };
  // Boxes from 0 to 150 and from 170 to 320; the memo lies lower, from row 50.
  const QRect leftEdgeOfSecond(170, 21, 1, 28);
  EXPECT_EQ(Other(Paint(), leftEdgeOfSecond, qRgb(0xFF, 0xFF, 0xFF)), 0);
  w.Band->Columns = 2;
  w.Band->ColumnWidth = 150;
  w.Band->ColumnGap = 20;
  const QImage image = Paint();
  const double columnWidth = kboMillimetre * page->ColumnWidth;
  EXPECT_DOUBLE_EQ(w.Band->Width(), columnWidth);
  EXPECT_GT(title->Width(), columnWidth + 1);  // the title spans the page
  EXPECT_EQ(At(image, int(std::round(columnWidth)), 60), ToQColor(0x808080).rgb());
  const int black = 28 - Other(image, leftEdgeOfSecond, qRgb(0, 0, 0));
  EXPECT_GE(black, 10);  // dotted
  EXPECT_LT(black, 28);
  // Painting changes no user data: nothing is announced.
  EXPECT_EQ(modified, 0);
  EXPECT_FALSE(w.Model().Modified);
}

TEST_F(WorkspaceCaptions, ColumnBoxesStopAtTheExposedArea) {
  w.Band->Columns = 2147483647;
  w.Band->ColumnWidth = 10;
  w.Band->ColumnGap = 0;
  const QImage image = Paint();
  EXPECT_EQ(image.size(), QSize(800, 400));
}

}  // namespace
