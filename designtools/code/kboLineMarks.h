// The breakpoints and bookmarks of the code editor, and how they follow the
// text when lines are inserted or removed. Lines are 1-based, except in the
// bookmark operations, which take 0-based line indexes.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

class TkboLineMarks {
 public:
  static constexpr int BookmarkCount = 10;
  // The condition of the debugger's run-to-cursor stop.
  static QString RunToCursorCondition() { return QStringLiteral("F4"); }

  TkboLineMarks();

  // ---- Breakpoints
  // Appends an entry, also beside one the line already has.
  void AddBreakPoint(int line, const QString& condition);
  // Removes the line's first entry when it has one.
  void DeleteBreakPoint(int line);
  // Removes the line's first entry, or adds one when it has none.
  void ToggleBreakPoint(int line, const QString& condition);
  bool IsBreakPoint(int line) const;
  // The condition of the line's first entry, empty without breakpoint.
  QString GetBreakPointCondition(int line) const;
  // Removes the run-to-cursor stops of Line, or of every line when Line is
  // 0 (the end of a debugging run).
  void DeleteF4BreakPoints(int line = 0);
  // Forgets every breakpoint and bookmark: they belonged to another text.
  void Clear();
  int BreakPointCount() const { return int(FBreakPoints.size()); }

  // ---- Bookmarks (numbers 0..9, 0-based line indexes, -1 unset)
  void SetBookmark(int lineIndex, int number);
  void DeleteBookmark(int number);
  int Bookmark(int number) const;
  // The lowest number set on the line, -1 none.
  int GetBookmarkOfLine(int lineIndex) const;
  // Ctrl+Shift+digit on a line: removes bookmark Number when the line holds
  // it, sets it there when the line holds none, else leaves everything.
  void ToggleBookmark(int lineIndex, int number);

  // ---- Following the text
  // The text up to Line changed so that the lines after it move by Delta.
  // With a negative Delta the lines Line + Delta + 1 .. Line are gone,
  // joined into line Line + Delta (at least 1): their marks go there, and a
  // mark that meets one of its kind on that line is dropped. So Backspace
  // joining line Y to the line above is (Y, -1), Delete at the end of line Y
  // joining the next line is (Y + 1, -1), Enter at column 1 of line Y is
  // (Y - 1, +1), Enter later in the line (Y, +1), and replacing a range that
  // ends on line L is (L, new caret line - L).
  void ShiftLineMarks(int line, int delta);
  // The breakpoint part of ShiftLineMarks.
  void ShiftBreakPoints(int line, int delta);

  // Fired after every change of a mark, for the view to repaint.
  std::function<void()> OnChange;

 private:
  struct BreakPoint {
    int Line;
    QString Condition;
  };
  int IndexOfBreakPoint(int line) const;
  void Changed();

  std::vector<BreakPoint> FBreakPoints;
  std::array<int, BookmarkCount> FBookmarks;
};
