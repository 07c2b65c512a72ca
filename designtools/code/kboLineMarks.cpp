/*
 * Keeps breakpoints in a vector, in the order added, and bookmarks in fixed slots, and reports
 * changes through Changed. When lines come or go, ShiftLineMarks sends both through MovedLine,
 * then drops marks carried onto a line that already holds one of their kind. Breakpoints count
 * lines from 1 and bookmarks from 0, so bookmarks are converted on the way in and out.
 */
#include "designtools/code/kboLineMarks.h"

#include <algorithm>

namespace {

// Where a mark on Line (1-based) goes when the lines after AfterLine move by
// Delta; Joined tells that it was carried onto a line that remains.
int MovedLine(int line, int afterLine, int delta, bool& joined) {
  int moved = line;
  joined = false;
  if (line > afterLine) {
    moved = line + delta;
  } else if (line > afterLine + delta) {
    moved = afterLine + delta;
    joined = true;
  }
  if (moved < 1) {
    moved = 1;
    joined = true;
  }
  return moved;
}

}  // namespace

// 0 is a real line index, so an empty slot has to be -1.
TkboLineMarks::TkboLineMarks() { FBookmarks.fill(-1); }

void TkboLineMarks::Changed() {
  if (OnChange) OnChange();
}

int TkboLineMarks::IndexOfBreakPoint(int line) const {
  for (size_t i = 0; i < FBreakPoints.size(); ++i)
    if (FBreakPoints[i].Line == line) return int(i);
  return -1;
}

void TkboLineMarks::AddBreakPoint(int line, const QString& condition) {
  FBreakPoints.push_back({line, condition});
  Changed();
}

void TkboLineMarks::DeleteBreakPoint(int line) {
  const int i = IndexOfBreakPoint(line);
  if (i >= 0) FBreakPoints.erase(FBreakPoints.begin() + i);
  Changed();
}

void TkboLineMarks::ToggleBreakPoint(int line, const QString& condition) {
  if (IsBreakPoint(line))
    DeleteBreakPoint(line);
  else
    AddBreakPoint(line, condition);
}

bool TkboLineMarks::IsBreakPoint(int line) const { return IndexOfBreakPoint(line) >= 0; }

QString TkboLineMarks::GetBreakPointCondition(int line) const {
  const int i = IndexOfBreakPoint(line);
  return i < 0 ? QString() : FBreakPoints[size_t(i)].Condition;
}

void TkboLineMarks::DeleteF4BreakPoints(int line) {
  std::erase_if(FBreakPoints, [line](const BreakPoint& b) {
    return b.Condition == RunToCursorCondition() && (line == 0 || b.Line == line);
  });
  Changed();
}

void TkboLineMarks::Clear() {
  FBreakPoints.clear();
  FBookmarks.fill(-1);
  Changed();
}

void TkboLineMarks::SetBookmark(int lineIndex, int number) {
  if (number < 0 || number >= BookmarkCount) return;
  FBookmarks[size_t(number)] = lineIndex;
  Changed();
}

void TkboLineMarks::DeleteBookmark(int number) { SetBookmark(-1, number); }

int TkboLineMarks::Bookmark(int number) const {
  return number < 0 || number >= BookmarkCount ? -1 : FBookmarks[size_t(number)];
}

int TkboLineMarks::GetBookmarkOfLine(int lineIndex) const {
  for (int k = 0; k < BookmarkCount; ++k)
    if (FBookmarks[size_t(k)] == lineIndex) return k;
  return -1;
}

void TkboLineMarks::ToggleBookmark(int lineIndex, int number) {
  const int held = GetBookmarkOfLine(lineIndex);
  if (held < 0)
    SetBookmark(lineIndex, number);
  else if (held == number)
    DeleteBookmark(number);
}

// Does not call Changed itself; ShiftLineMarks does so once, after the bookmarks have moved too.
void TkboLineMarks::ShiftBreakPoints(int line, int delta) {
  if (delta == 0) return;
  std::vector<bool> joined(FBreakPoints.size());
  for (size_t i = 0; i < FBreakPoints.size(); ++i) {
    bool j = false;
    FBreakPoints[i].Line = MovedLine(FBreakPoints[i].Line, line, delta, j);
    joined[i] = j;
  }
  // A carried mark gives way to one of its kind on the line it reaches (a
  // user breakpoint or a run-to-cursor stop), so that no line gets two.
  auto isStop = [](const BreakPoint& b) { return b.Condition == RunToCursorCondition(); };
  // Entries are only flagged here, so the indexes hold while comparing. With breakpoints on 8, 9
  // and 10 and a shift of (10, -2), those from 9 and 10 yield to the one on 8; without it, the
  // earlier of the two in the list stays.
  std::vector<bool> dropped(FBreakPoints.size());
  for (size_t i = 0; i < FBreakPoints.size(); ++i) {
    if (!joined[i]) continue;
    for (size_t o = 0; o < FBreakPoints.size() && !dropped[i]; ++o)
      dropped[i] = o != i && !dropped[o] && (!joined[o] || o < i) &&
                   FBreakPoints[o].Line == FBreakPoints[i].Line &&
                   isStop(FBreakPoints[o]) == isStop(FBreakPoints[i]);
  }
  // The counter pairs each entry with its flag, which relies on the entries being visited once
  // each and in order.
  size_t i = 0;
  std::erase_if(FBreakPoints, [&](const BreakPoint&) { return dropped[i++]; });
}

void TkboLineMarks::ShiftLineMarks(int line, int delta) {
  if (delta == 0) return;
  ShiftBreakPoints(line, delta);
  std::array<bool, BookmarkCount> joined{};
  for (size_t k = 0; k < FBookmarks.size(); ++k) {
    if (FBookmarks[k] < 0) continue;
    bool j = false;
    FBookmarks[k] = MovedLine(FBookmarks[k] + 1, line, delta, j) - 1;
    joined[k] = j;
  }
  for (size_t k = 0; k < FBookmarks.size(); ++k) {
    if (!joined[k]) continue;
    for (size_t other = 0; other < FBookmarks.size(); ++other)
      if (other != k && FBookmarks[other] == FBookmarks[k] && (!joined[other] || other < k)) {
        // A cleared slot matches no later one, so when only carried bookmarks meet, the lowest
        // number stays.
        FBookmarks[k] = -1;
        break;
      }
  }
  Changed();
}
