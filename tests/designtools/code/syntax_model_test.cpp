// The script editor's text model: coordinates in characters, caret and
// scrolling, replacing selections, snapshot undo, the reset after outside
// changes, find, the clipboard and the marks that follow the text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "designtools/code/kboSyntaxModel.h"

namespace {

class SyntaxModel : public ::testing::Test {
 protected:
  void SetText(const QStringList& lines) {
    TStringList list;
    list.AddStrings(lines);
    model.SetLines(list);
  }
  QStringList Lines() { return QString(model.Text()).split(u'\n'); }
  void Select(QPoint start, QPoint end) { model.SetSelection(start, end); }

  TkboSyntaxModel model;
};

TEST_F(SyntaxModel, CoordinatesCountCharactersAndUntrimmedLines) {
  SetText({"ab \t", "c", "   x", "\ty", "a\U0001F600b"});
  EXPECT_EQ(model.GetLineText(0), "ab");
  EXPECT_EQ(model.LineLength(0), 2);
  EXPECT_EQ(model.GetLineText(5), "");
  EXPECT_EQ(model.TextPosOf({1, 2}), 6);  // the trailing blanks count
  EXPECT_EQ(model.OffsetToPoint(1), QPoint(1, 1));
  EXPECT_EQ(model.OffsetToPoint(5), QPoint(5, 1));  // the LF: after the line
  EXPECT_EQ(model.OffsetToPoint(6), QPoint(1, 2));
  EXPECT_EQ(model.LineIndent(1), 1);
  EXPECT_EQ(model.LineIndent(2), 4);
  EXPECT_EQ(model.LineIndent(3), 1);  // a tab is no blank
  // A character outside the BMP is one column.
  EXPECT_EQ(model.LineLength(4), 3);
  const int start = model.TextPosOf({1, 5});
  EXPECT_EQ(model.OffsetToPoint(start + 2), QPoint(3, 5));
  model.SetPos(3, 5);
  model.SetSelText(QStringLiteral("X"));
  EXPECT_EQ(model.GetLineText(4), QString::fromUtf8("a\U0001F600Xb"));
  EXPECT_EQ(model.GetPos(), QPoint(4, 5));
  Select({2, 5}, {3, 5});
  EXPECT_EQ(model.GetSelText(), QString::fromUtf8("\U0001F600"));
  int offset = 0;
  EXPECT_TRUE(model.Find(QStringLiteral("Xb"), true, offset));
  EXPECT_EQ(model.SelStart(), QPoint(3, 5));
  EXPECT_EQ(model.SelEnd(), QPoint(5, 5));
}

TEST_F(SyntaxModel, SetPosClampsAndScrollsOneWayAtATime) {
  QStringList thirty;
  for (int i = 0; i < 30; ++i) thirty << QString();
  SetText(thirty);
  const struct {
    int Column, Line;
    QPoint Caret;
  } cases[] = {{0, 0, {1, 1}}, {2000, 1, {1024, 1}}, {5, 99, {5, 30}}, {-3, 2, {1, 2}}};
  for (const auto& c : cases) {
    model.SetPos(c.Column, c.Line);
    EXPECT_EQ(model.GetPos(), c.Caret) << c.Column << "," << c.Line;
  }
  model.SetWindowSize({10, 5});
  model.SetPos(15, 1);
  EXPECT_EQ(model.Offset(), QPoint(5, 0));
  model.SetPos(1, 20);  // the horizontal move comes first, alone
  EXPECT_EQ(model.Offset(), QPoint(0, 0));
  model.SetPos(1, 20);
  EXPECT_EQ(model.Offset(), QPoint(0, 15));
  model.SetPos(1, 3);
  EXPECT_EQ(model.Offset(), QPoint(0, 2));
}

TEST_F(SyntaxModel, InsertingInVirtualSpacePadsTwoBlanksMore) {
  SetText({"abc", "next"});
  model.SetPos(10, 1);
  model.SetSelText(QStringLiteral("XY"));
  EXPECT_EQ(model.GetLines().Get(0), "abc      XY  ");
  EXPECT_EQ(model.GetPos(), QPoint(12, 1));
  // Typing at the end of a line adds no blanks.
  SetText({"abc"});
  model.SetPos(4, 1);
  model.SetSelText(QStringLiteral("d"));
  model.SetSelText(QStringLiteral("e"));
  EXPECT_EQ(model.GetLines().Get(0), "abcde");
  // A selection set far out pads no further than the last caret column.
  Select({1 << 30, 1}, {1 << 30, 1});
  model.SetSelText(QStringLiteral("Z"));
  EXPECT_EQ(model.GetLines().Get(0), "abcde" + QString(1018, u' ') + "Z");
}

// The selected text runs from the earlier point to the later one, which is
// not included, and replacing the selection removes that very text.
TEST_F(SyntaxModel, SelectedTextIsWhatReplacingRemoves) {
  const struct {
    QPoint Start, End;
    const char* Selected;
    QStringList After;  // once the selection is replaced by "#"
    QPoint Caret;
  } cases[] = {
      {{1, 1}, {3, 1}, "ab", {"#cd", "ef", "ghi"}, {2, 1}},
      {{3, 1}, {1, 2}, "cd\n", {"ab#ef", "ghi"}, {4, 1}},
      {{5, 1}, {2, 2}, "\ne", {"abcd#f", "ghi"}, {6, 1}},
      {{2, 1}, {3, 3}, "bcd\nef\ngh", {"a#i"}, {3, 1}},
      {{3, 3}, {2, 1}, "bcd\nef\ngh", {"a#i"}, {3, 1}},  // made backwards
      {{1, 2}, {9, 2}, "ef", {"abcd", "#", "ghi"}, {2, 2}},
      {{8, 1}, {2, 2}, "\ne", {"abcd   #f", "ghi"}, {9, 1}},  // from virtual space
  };
  for (const auto& c : cases) {
    SetText({"abcd", "ef", "ghi"});
    Select(c.Start, c.End);
    EXPECT_EQ(model.GetSelText(), QString::fromUtf8(c.Selected)) << c.Selected;
    model.SetSelText(QStringLiteral("#"));
    EXPECT_EQ(Lines(), c.After) << c.Selected;
    EXPECT_EQ(model.GetPos(), c.Caret) << c.Selected;
    EXPECT_FALSE(model.HasSelection());
  }
  SetText({"abcd", "ef"});
  model.SelectAll();
  EXPECT_EQ(model.GetSelText(), "abcd\nef");
}

TEST_F(SyntaxModel, InsertedLineBreaksOfAnyKindBecomeLines) {
  SetText({"ab"});
  model.SetPos(2, 1);
  model.SetSelText(QStringLiteral("1\r\n2\r3\n"));
  EXPECT_EQ(Lines(), QStringList({"a1", "2", "3", "b"}));
  EXPECT_EQ(model.GetPos(), QPoint(1, 4));
  // A line break at the very end keeps its empty line.
  model.SetPos(2, 4);
  model.SetSelText(QStringLiteral("\n"));
  EXPECT_EQ(model.LineCount(), 5);
}

TEST_F(SyntaxModel, UndoKeepsTheNewest32SnapshotsWithTheirCaret) {
  for (int i = 0; i < 33; ++i) {
    model.SetUndoPending();
    model.SetSelText(QString(QChar(u'a' + i)));
  }
  EXPECT_EQ(model.UndoCount(), 32);
  for (int i = 0; i < 32; ++i) model.Undo();
  EXPECT_EQ(model.Text(), "a");  // the state before the second edit
  EXPECT_EQ(model.GetPos(), QPoint(2, 1));
  model.Undo();  // nothing left
  EXPECT_EQ(model.Text(), "a");
  EXPECT_TRUE(model.UndoPending());
  // A run of edits without a new pending snapshot is one step.
  model.SetSelText(QStringLiteral("b"));
  model.SetSelText(QStringLiteral("c"));
  model.Undo();
  EXPECT_EQ(model.Text(), "a");
}

TEST_F(SyntaxModel, UndoRestoresEveryLineAndACaretBeyondLine99999) {
  QStringList lines(100001, QStringLiteral("x"));
  lines << QString();
  SetText(lines);
  model.SetPos(1, 100001);
  model.SetSelText(QStringLiteral("12345"));
  model.Undo();
  EXPECT_EQ(model.GetPos(), QPoint(1, 100001));
  EXPECT_EQ(model.LineCount(), 100002);
  EXPECT_EQ(model.GetLines().Get(100000), "x");
  EXPECT_EQ(model.GetLines().Get(100001), "");
}

TEST_F(SyntaxModel, AnOutsideChangeResetsTheEditorOnce) {
  SetText({"one", "two"});
  model.Marks().AddBreakPoint(2, QString());
  model.Marks().SetBookmark(1, 0);
  model.SetWindowSize({2, 1});
  model.SetPos(3, 2);
  model.SetSelText(QStringLiteral("x"));
  Select({1, 1}, {2, 1});
  ASSERT_EQ(model.UndoCount(), 1);
  TStrings& lines = model.GetLines();
  // The editor's own edits while the reset is armed do not set it off.
  model.SetPos(1, 1);
  model.SetSelText(QStringLiteral("y"));
  EXPECT_EQ(model.GetPos(), QPoint(2, 1));
  lines.Add(QStringLiteral("three"));
  EXPECT_EQ(model.GetPos(), QPoint(1, 1));
  EXPECT_EQ(model.Offset(), QPoint(0, 0));
  EXPECT_FALSE(model.HasSelection());
  EXPECT_EQ(model.UndoCount(), 0);
  EXPECT_TRUE(model.UndoPending());
  EXPECT_TRUE(model.Marks().IsBreakPoint(2));
  EXPECT_EQ(model.Marks().Bookmark(0), 1);
  // One shot: the next change through the same list leaves the caret.
  model.SetPos(2, 2);
  model.SetSelText(QStringLiteral("z"));
  lines.Add(QStringLiteral("four"));
  EXPECT_EQ(model.GetPos(), QPoint(3, 2));
  EXPECT_EQ(model.UndoCount(), 1);
  // Reading the lines again arms it again; a key press disarms it.
  model.GetLines();
  model.DisarmLinesReset();
  lines.Add(QStringLiteral("five"));
  EXPECT_EQ(model.GetPos(), QPoint(3, 2));
  model.GetLines().Clear();  // never empty
  EXPECT_EQ(model.LineCount(), 1);
  EXPECT_EQ(model.GetPos(), QPoint(1, 1));
}

TEST_F(SyntaxModel, FindRestartsRightAfterEachMatch) {
  const struct {
    QStringList Text;
    const char* What;
    bool CaseSensitive;
    std::vector<std::pair<QPoint, int>> Found;  // selection start and the offset after it
  } cases[] = {
      {{"ab", "ca"}, "a", true, {{{1, 1}, 2}, {{2, 2}, 6}}},
      {{"x ab"}, "ab", true, {{{3, 1}, 5}}},  // one line is searched too
      {{"abab"}, "ab", true, {{{1, 1}, 3}, {{3, 1}, 5}}},
      {{"aB", "Ab"}, "ab", false, {{{1, 1}, 3}, {{1, 2}, 6}}},
      {{"aB", "Ab"}, "ab", true, {}},
      {{QString::fromUtf8("Straße x")}, "X", false, {{{8, 1}, 9}}},  // no upper-cased copy shifts it
  };
  for (const auto& c : cases) {
    SetText(c.Text);
    int offset = 0;
    for (const auto& [start, next] : c.Found) {
      ASSERT_TRUE(model.Find(QString::fromUtf8(c.What), c.CaseSensitive, offset)) << c.What;
      EXPECT_EQ(model.SelStart(), start) << c.What;
      EXPECT_EQ(model.SelEnd(), start + QPoint(int(strlen(c.What)), 0)) << c.What;
      EXPECT_EQ(model.GetPos(), start) << c.What;
      EXPECT_EQ(offset, next) << c.What;
    }
    const int before = offset;
    EXPECT_FALSE(model.Find(QString::fromUtf8(c.What), c.CaseSensitive, offset)) << c.What;
    EXPECT_EQ(offset, before);
  }
}

TEST_F(SyntaxModel, ClipboardCutCopyAndPaste) {
  SetText({"abc"});
  model.CutToClipboard();  // nothing selected: nothing changes
  EXPECT_EQ(model.Text(), "abc");
  EXPECT_FALSE(model.Modified());
  EXPECT_EQ(model.UndoCount(), 0);
  Select({2, 1}, {3, 1});
  model.CutToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "b");
  EXPECT_EQ(model.Text(), "ac");
  model.SetPos(3, 1);
  model.PasteFromClipboard();
  EXPECT_EQ(model.Text(), "acb");
  model.SelectAll();
  model.CopyToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "acb");
  EXPECT_TRUE(model.Modified());
}

TEST_F(SyntaxModel, EventsOfEditsAndCaretMoves) {
  SetText({"a", "b", "c"});
  int changes = 0, moves = 0, attrsFrom = 0;
  model.OnChange = [&] { ++changes; };
  model.OnChangePos = [&] { ++moves; };
  model.OnInvalidateAttrs = [&](int line) { attrsFrom = line; };
  model.SetErrorText(QStringLiteral("';' expected"));
  model.SetPos(2, 3);
  EXPECT_EQ(model.ErrorText(), "");
  EXPECT_EQ(moves, 1);
  model.SetSelText(QStringLiteral("x"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(attrsFrom, 3);
  EXPECT_TRUE(model.Modified());
  model.Undo();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(attrsFrom, 1);
  model.SetActiveLine(2);
  EXPECT_EQ(model.ActiveLine(), 2);
}

TEST_F(SyntaxModel, MarksFollowReplacedText) {
  SetText({"one", "two", "three", "four"});
  model.SetExecutableLine(4, true);
  model.Marks().AddBreakPoint(3, QString());
  model.Marks().AddBreakPoint(4, QString());
  model.Marks().SetBookmark(3, 7);
  // Joining lines 1 to 3: the mark of line 3 comes to line 1, the rest moves up.
  Select({2, 1}, {2, 3});
  model.SetSelText(QString());
  EXPECT_EQ(Lines(), QStringList({"ohree", "four"}));
  EXPECT_TRUE(model.Marks().IsBreakPoint(1));
  EXPECT_TRUE(model.Marks().IsBreakPoint(2));
  EXPECT_EQ(model.Marks().Bookmark(7), 1);
  EXPECT_TRUE(model.IsExecutableLine(2));  // carried with its line
  // A pasted line pushes them down.
  model.SetPos(1, 1);
  model.SetSelText(QStringLiteral("new\n"));
  EXPECT_TRUE(model.IsExecutableLine(3));
  EXPECT_TRUE(model.Marks().IsBreakPoint(3));
  EXPECT_FALSE(model.IsExecutableLine(0));
  EXPECT_FALSE(model.IsExecutableLine(4));
  // Replacing the text drops executable marks only.
  SetText({"a", "b", "c"});
  EXPECT_FALSE(model.IsExecutableLine(3));
  EXPECT_TRUE(model.Marks().IsBreakPoint(3));
  // Setting a mark is no outside change.
  model.SetPos(2, 2);
  model.GetLines();
  model.SetExecutableLine(1, true);
  EXPECT_TRUE(model.IsExecutableLine(1));
  EXPECT_EQ(model.GetPos(), QPoint(2, 2));
}

TEST_F(SyntaxModel, GotoBookmark) {
  SetText({"a", "b", "c", "d", "e"});
  model.SetPos(5, 2);
  model.GotoBookmark(4);  // unset: nothing
  EXPECT_EQ(model.GetPos(), QPoint(5, 2));
  model.Marks().SetBookmark(3, 4);
  model.GotoBookmark(4);
  EXPECT_EQ(model.GetPos(), QPoint(1, 4));
}

}  // namespace
