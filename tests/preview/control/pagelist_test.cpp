// The page rectangles: rows centred in the layout width, the page at a
// position by binary search, the A4 default, and sizes from damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "preview/control/kboPageList.h"

namespace {

// Sizes are given before zoom, since AddPage applies the zoom itself. CalcBounds comes last
// because it places the pages already in the list.
TkboPageList Pages(std::initializer_list<std::pair<double, double>> sizes, int clientWidth, double zoom = 1) {
  TkboPageList list;
  for (auto [w, h] : sizes) list.AddPage(w, h, zoom);
  list.CalcBounds(clientWidth);
  return list;
}

TEST(PageList, RowsAreCentred) {
  const TkboPageList a4 = Pages({{794, 1123}}, 1000);
  // The page and its gap take 794 + 10 = 804, so the left edge is (1000 - 804 + 10) / 2 + 10 =
  // 113.
  EXPECT_EQ(a4.Items(0).X, 113);
  EXPECT_EQ(a4.Items(0).Y, 10);
  EXPECT_EQ(a4.MaxWidth(), 804);
  EXPECT_EQ(a4.GetMaxBounds(), QPoint(804, 10 + 1123));

  const TkboPageList three = Pages({{400, 565}, {400, 565}, {400, 565}}, 900);
  EXPECT_EQ(three.Items(0).Y, three.Items(1).Y);
  EXPECT_EQ(three.Items(0).X, (900 - 820 + 10) / 2 + 10);
  EXPECT_EQ(three.Items(1).X, three.Items(0).X + 410);
  // Two pages take 2 * 410 = 820 of the 900 and a third would need 1230, so it starts a new row at
  // 10 + 565 + 10 = 585.
  EXPECT_EQ(three.Items(2).Y, 585);
  EXPECT_EQ(three.MaxWidth(), 820);

  const TkboPageList wide = Pages({{1200, 500}, {300, 200}}, 1000);
  EXPECT_EQ(wide.Items(0).X, 10);
  EXPECT_EQ(wide.Items(1).Y, 520);
}

// The view reaches the foot of the tallest page of the last row, whatever
// page ends the row.
TEST(PageList, TheLayoutEndsBelowTheLastRowsTallestPage) {
  struct Case {
    const char* Name;
    std::initializer_list<std::pair<double, double>> Sizes;
    int Bottom;
  } cases[] = {
      {"a short page after a tall one", {{794, 1123}, {816, 1056}, {455, 303}}, 10 + 1123 + 10 + 1056},
      {"a tall page after a short one", {{794, 1123}, {455, 303}, {816, 1056}}, 10 + 1123 + 10 + 1056},
  };
  // At width 1300 the first case ends with 816 and 455 side by side, 826 + 465 = 1291. In the
  // second the 455 page fits beside the 794 one and the 816 page stands alone below. Both end at
  // 2199.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TkboPageList list = Pages(c.Sizes, 1300);
    EXPECT_EQ(list.GetMaxBounds().y(), c.Bottom);
  }
}

TEST(PageList, SizesAreRoundedHalfToEven) {
  TkboPageList list;
  list.AddPage(5, 7, 0.5);       // 2.5 and 3.5
  list.AddPage(794, 1123, 0.5);  // 397 and 561.5
  // Rounding halves up would give 3 here; 561.5 comes to 562 either way.
  EXPECT_EQ(list.Items(0).Width, 2);
  EXPECT_EQ(list.Items(0).Height, 4);
  EXPECT_EQ(list.Items(1).Height, 562);
}

TEST(PageList, FindPageGoesByTopsWithoutX) {
  const TkboPageList list = Pages({{900, 1000}, {900, 1000}, {900, 1000}}, 800);
  ASSERT_EQ(list.Items(1).Y, 1020);
  ASSERT_EQ(list.Items(2).Y, 2030);
  // With X at 0 a page counts from a fifth of its height above its top: 1020 - 200 = 820, so 830
  // finds page 1 and 810 still page 0. For page 0 that line is 10 - 200 = -190, so -200 lies
  // before every page.
  struct Case {
    int Y, X, Expected;
  } cases[] = {
      {830, 0, 1},
      {810, 0, 0},
      {0, 0, 0},
      {-200, 0, -1},
      {-201, 0, -1},
      {5000, 0, 2},
      // With X the page must hold the point; no allowance of a fifth.
      {830, 500, 0},
      {1025, 500, 1},
      {1019, 500, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(list.FindPage(c.Y, c.X), c.Expected) << c.Y << "," << c.X;
}

TEST(PageList, FindPageWithXTellsNeighboursInARow) {
  // Two rows of two: both pages of a row have the same top, so only X can tell them apart.
  const TkboPageList list = Pages({{400, 500}, {400, 500}, {400, 500}, {400, 500}}, 900);
  const TkboPageItem& second = list.Items(1);
  EXPECT_EQ(list.FindPage(second.Y + 5, second.X + 5), 1);
  EXPECT_EQ(list.FindPage(second.Y + 5, list.Items(0).X + 5), 0);
  // In the gap between two pages: the last page whose top lies above.
  EXPECT_EQ(list.FindPage(second.Y + 5, second.X - 5), 1);
  EXPECT_EQ(list.FindPage(list.Items(3).Y + 5, list.Items(2).X + 1), 2);
}

TEST(PageList, PagesOutsideTheListAreA4) {
  const TkboPageList empty;
  // Half of 794 x 1123 rounds to 397 x 562, and the left edge (1000 - 397) / 2 = 301.5 goes to
  // 302. The top margin shrinks with the zoom from 10 to 5.
  EXPECT_EQ(empty.GetPageBounds(0, 1000, 0.5), TRect(302, 5, 699, 567));
  EXPECT_EQ(empty.GetPageBounds(-1, 1000, 1), TRect(103, 10, 897, 1133));
  EXPECT_EQ(empty.GetPageBounds(3, 500, 1), TRect(10, 10, 804, 1133));
  EXPECT_EQ(empty.GetMaxBounds(), QPoint(0, 0));
}

TEST(PageList, DamagedSizesAreLaidOutAsA4) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad side replaces both: 794 x -5 is laid out as 794 x 1123, then doubled by the zoom.
  const std::pair<double, double> damaged[] = {{0, 1123}, {794, -5}, {1e12, 10},
                                               {10, 3e9}, {nan, 10}, {10, inf}};
  for (auto [w, h] : damaged) {
    TkboPageList list;
    list.AddPage(w, h, 2);
    EXPECT_EQ(list.Items(0).Width, 1588) << w << "x" << h;
    EXPECT_EQ(list.Items(0).Height, 2246) << w << "x" << h;
  }
}

TEST(PageList, HugeLayoutsStayInside32Bits) {
  TkboPageList list;
  // Each side asks for 16,000,000 pixels, so 135 such pages in a line would already pass the
  // largest int.
  for (int i = 0; i < 3000; ++i) list.AddPage(1e6, 1e6, 16);
  list.CalcBounds(std::numeric_limits<int>::max());
  const TkboPageItem& last = list.Items(2999);
  EXPECT_GT(last.Y, list.Items(0).Y);
  EXPECT_GT(int64_t(last.Y) + last.Height, int64_t(last.Y));
  EXPECT_LT(int64_t(last.Y) + last.Height + 10, int64_t(std::numeric_limits<int>::max()));
  EXPECT_GT(list.MaxWidth(), 0);
  EXPECT_EQ(list.FindPage(std::numeric_limits<int>::max()), 2999);
  // A NaN or negative zoom makes empty pages, never a failure.
  list.AddPage(794, 1123, std::nan(""));
  list.AddPage(794, 1123, -1);
  EXPECT_EQ(list.Items(3000).Width, 0);
  EXPECT_EQ(list.Items(3001).Height, 0);
  // With no width to centre, the empty rectangle stays at the left margin of 10, not at the
  // middle, 500.
  EXPECT_EQ(list.GetPageBounds(-1, 1000, std::nan("")), TRect(10, 0, 10, 0));
}

}  // namespace
