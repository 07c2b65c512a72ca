// Breakpoints and bookmarks: their operations and how they follow lines
// inserted, joined and removed.
#include <gtest/gtest.h>

#include "designtools/code/kboLineMarks.h"

namespace {

struct Mark {
  int Line;
  const char* Condition;
  bool operator==(const Mark&) const = default;
};

// Lists the breakpoints as line and kind, the kind being "F4", empty, or "c" for any other
// condition. A line may hold several entries of which one can be read at a time, so each is
// deleted after reading to uncover the next; this happens on a copy, leaving the caller's entries
// in place.
std::vector<Mark> BreakPoints(const TkboLineMarks& marks, int lines = 20) {
  std::vector<Mark> result;
  TkboLineMarks copy = marks;
  for (int line = 1; line <= lines; ++line)
    while (copy.IsBreakPoint(line)) {
      const QString condition = copy.GetBreakPointCondition(line);
      result.push_back({line, condition == "F4" ? "F4" : condition.isEmpty() ? "" : "c"});
      copy.DeleteBreakPoint(line);
    }
  return result;
}

TEST(LineMarksTest, BreakPointsOfTheGutterAndOfRunToCursor) {
  TkboLineMarks marks;
  int repaints = 0;
  marks.OnChange = [&] { ++repaints; };
  // The gutter clicked twice on one line.
  marks.ToggleBreakPoint(3, QString());
  EXPECT_TRUE(marks.IsBreakPoint(3));
  marks.ToggleBreakPoint(3, QString());
  EXPECT_FALSE(marks.IsBreakPoint(3));
  // A run-to-cursor stop beside a user breakpoint is a second entry.
  marks.AddBreakPoint(5, QStringLiteral("x > 1"));
  marks.AddBreakPoint(5, TkboLineMarks::RunToCursorCondition());
  marks.AddBreakPoint(6, TkboLineMarks::RunToCursorCondition());
  EXPECT_EQ(marks.GetBreakPointCondition(5), "x > 1");
  EXPECT_EQ(marks.GetBreakPointCondition(7), "");
  // One entry goes per call: the first, "x > 1", which uncovers the stop behind it.
  marks.DeleteBreakPoint(5);
  EXPECT_TRUE(marks.IsBreakPoint(5));
  EXPECT_EQ(marks.GetBreakPointCondition(5), "F4");
  marks.AddBreakPoint(5, QString());
  marks.DeleteF4BreakPoints();
  EXPECT_EQ(BreakPoints(marks), (std::vector<Mark>{{5, ""}}));
  // Eight calls above change the marks: two toggles, four additions and two deletions.
  EXPECT_GE(repaints, 8);
}

TEST(LineMarksTest, BookmarksAsCtrlShiftDigitUsesThem) {
  TkboLineMarks marks;
  // A number that is not set gives -1, since 0 is a valid bookmark line.
  for (int k = 0; k < TkboLineMarks::BookmarkCount; ++k) EXPECT_EQ(marks.Bookmark(k), -1);
  marks.ToggleBookmark(2, 3);  // a line without bookmark gets it
  EXPECT_EQ(marks.GetBookmarkOfLine(2), 3);
  marks.ToggleBookmark(2, 3);  // and gives it back
  EXPECT_EQ(marks.Bookmark(3), -1);
  marks.SetBookmark(2, 5);
  marks.ToggleBookmark(2, 3);  // a line holding another number keeps it
  EXPECT_EQ(marks.GetBookmarkOfLine(2), 5);
  EXPECT_EQ(marks.Bookmark(3), -1);
  marks.SetBookmark(7, 3);
  marks.ToggleBookmark(4, 3);  // a bookmark set elsewhere moves here
  EXPECT_EQ(marks.Bookmark(3), 4);
  EXPECT_EQ(marks.GetBookmarkOfLine(7), -1);
  marks.SetBookmark(4, 1);
  EXPECT_EQ(marks.GetBookmarkOfLine(4), 1);  // the lowest number
  marks.SetBookmark(9, 10);                  // no such number
  // Numbers out of range are ignored, -1 as well as 10.
  marks.DeleteBookmark(-1);
  EXPECT_EQ(marks.GetBookmarkOfLine(9), -1);
}

// Breakpoints (line, condition kind) and bookmarks (number -> 0-based line)
// before and after one ShiftLineMarks call of an edit.
TEST(LineMarksTest, MarksFollowTheEditsThatMoveLines) {
  const struct {
    const char* Edit;
    std::vector<Mark> Before;
    std::map<int, int> BookmarksBefore;
    // A positive Delta moves the breakpoints below Line: (3, 1) takes 4 to 5, (4, 1) leaves it.
    // With a negative one the lines after Line move up, and those swallowed by the edit end on
    // Line + Delta: (6, -3) takes 5 and 6 to 3, while (8, -5) takes 9 to 4. On the first line that
    // target would be 0, and the marks stay on the first line instead.
    int Line, Delta;
    // Marks that meet on one line are reduced to one: the breakpoint already there wins, or else
    // the first one carried over, and a single bookmark is left. A run-to-cursor stop is the
    // exception and stays beside a user breakpoint.
    std::vector<Mark> After;
    std::map<int, int> BookmarksAfter;
  } cases[] = {
      {"Enter at column 1 of line 4", {{4, ""}, {6, ""}}, {{0, 3}}, 3, 1, {{5, ""}, {7, ""}}, {{0, 4}}},
      {"Enter in the middle of line 4",
       {{4, ""}, {6, ""}},
       {{0, 3}, {1, 5}},
       4,
       1,
       {{4, ""}, {7, ""}},
       {{0, 3}, {1, 6}}},
      {"nothing moves", {{4, ""}}, {{0, 3}}, 4, 0, {{4, ""}}, {{0, 3}}},
      {"Backspace joining line 5 to line 4",
       {{5, ""}, {8, ""}},
       {{2, 4}},
       5,
       -1,
       {{4, ""}, {7, ""}},
       {{2, 3}}},
      {"Backspace joining onto a line with its own breakpoint",
       {{4, "c"}, {5, ""}},
       {{0, 3}, {1, 4}},
       5,
       -1,
       {{4, "c"}},
       {{0, 3}}},
      {"Delete at the end of line 4 joining line 5",
       {{4, ""}, {5, ""}, {7, ""}},
       {{1, 4}},
       5,
       -1,
       {{4, ""}, {6, ""}},
       {{1, 3}}},
      {"a run-to-cursor stop joins a user breakpoint",
       {{4, ""}, {5, "F4"}},
       {},
       5,
       -1,
       {{4, ""}, {4, "F4"}},
       {}},
      {"lines 3 to 8 replaced by one",
       {{2, ""}, {3, ""}, {5, ""}, {8, ""}, {9, ""}},
       {{0, 2}, {1, 4}, {2, 8}, {3, 0}},
       8,
       -5,
       {{2, ""}, {3, ""}, {4, ""}},
       {{0, 2}, {2, 3}, {3, 0}}},
      {"two carried onto a line without marks",
       {{5, "c"}, {6, ""}},
       {{4, 4}, {2, 5}},
       6,
       -3,
       {{3, "c"}},
       {{2, 2}}},
      {"Ctrl+Y on the first line",
       {{1, ""}, {2, ""}, {3, ""}},
       {{0, 0}},
       1,
       -1,
       {{1, ""}, {2, ""}},
       {{0, 0}}},
  };
  for (const auto& c : cases) {
    TkboLineMarks marks;
    // The kind "c" is stored as the condition "x" and comes back as "c" from BreakPoints.
    for (const Mark& m : c.Before)
      marks.AddBreakPoint(m.Line, m.Condition == std::string("c") ? "x" : m.Condition);
    for (const auto& [number, line] : c.BookmarksBefore) marks.SetBookmark(line, number);
    marks.ShiftLineMarks(c.Line, c.Delta);
    EXPECT_EQ(BreakPoints(marks), c.After) << c.Edit;
    std::map<int, int> bookmarks;
    for (int k = 0; k < TkboLineMarks::BookmarkCount; ++k)
      if (marks.Bookmark(k) >= 0) bookmarks[k] = marks.Bookmark(k);
    EXPECT_EQ(bookmarks, c.BookmarksAfter) << c.Edit;
  }
}

}  // namespace
