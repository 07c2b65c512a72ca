// What spoils pages, as the preview tells it: each reason once with every
// page it spoils, runs of pages short, and a bounded text however much a
// file spoils.
#include <gtest/gtest.h>

#include "model/bases/kboPageDamage.h"

namespace {

// Pages are added counting from 0 and printed counting from 1, so pages 1 and 6 read as 2, 7.
// Reasons keep the order of their first Add, which puts page 0 last, and a line break inside a
// reason comes out as the separator.
TEST(PageDamage, EachReasonOnceWithItsPagesInTheOrderMet) {
  TkboPageDamage damage;
  EXPECT_TRUE(damage.Add(1, QStringLiteral("a picture is refused")));
  EXPECT_TRUE(damage.Add(3, QStringLiteral("an unknown object")));
  EXPECT_TRUE(damage.Add(6, QStringLiteral("a picture is refused")));
  const uint64_t changes = damage.Changes();
  EXPECT_FALSE(damage.Add(6, QStringLiteral("a picture is refused"))) << "known: no news";
  EXPECT_EQ(damage.Changes(), changes);
  EXPECT_TRUE(damage.Add(0, QStringLiteral("two\nlines")));
  EXPECT_EQ(damage.Text(QStringLiteral("; ")),
            "Pages 2, 7: a picture is refused; Page 4: an unknown object; Page 1: two; lines");
  damage.Clear();
  EXPECT_TRUE(damage.Empty());
  // Clearing counts as a change too, so whoever compares counts notices that the damage is gone.
  EXPECT_GT(damage.Changes(), changes);
}

// Only three or more neighbouring pages become a range: 4 and 5 print as 5, 6, but 4 to 6 as 5-7.
TEST(PageDamage, PagesInARowAreARunAndManyAreCounted) {
  const struct {
    const char* Name;
    std::vector<int> Pages;
    const char* Text;
  } cases[] = {
      {"two in a row", {4, 5}, "Pages 5, 6: x"},
      {"three in a row", {4, 5, 6}, "Pages 5-7: x"},
      {"runs and single pages", {0, 2, 3, 4, 9, 10}, "Pages 1, 3-5, 10, 11: x"},
      {"every page of a long report",
       [] {
         std::vector<int> all;
         for (int i = 0; i < 500; ++i) all.push_back(i);
         return all;
       }(),
       "Pages 1-500: x"},
      {"every other page",
       [] {
         std::vector<int> odd;
         // This gives 50 pages with no neighbours. Twenty are printed and the other 30 are
         // counted.
         for (int i = 0; i < 100; i += 2) odd.push_back(i);
         return odd;
       }(),
       "Pages 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39 and 30 more: x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TkboPageDamage damage;
    for (int page : c.Pages) damage.Add(page, QStringLiteral("x"));
    EXPECT_EQ(damage.Text(QStringLiteral("\n")).toStdString(), c.Text);
  }
}

TEST(PageDamage, ManyReasonsAreCountedPastTheFirstTwenty) {
  TkboPageDamage damage;
  // Each reason is different, so twenty get a line and the last line counts the other 980.
  for (int i = 0; i < 1000; ++i) damage.Add(i, QStringLiteral("reason %1").arg(i));
  const QStringList lines = damage.Text(QStringLiteral("\n")).split(u'\n');
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[19], "Page 20: reason 19");
  EXPECT_EQ(lines[20], "And 980 more reasons on other pages");
}

}  // namespace
