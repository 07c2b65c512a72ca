/*
 * Drives the editor with synthetic keys and checks the text, caret, selection, undo count,
 * breakpoints and bookmarks that result. Simple edits run through one table: a case sets the lines
 * and the caret, presses its keys in order and compares the end state. The separate tests cover
 * what first needs a selection, marks, an input method, read-only mode or many lines. Positions
 * are one-based points with the column in x and the line in y, and a caret may stand past the end
 * of its line.
 */
#include <gtest/gtest.h>

#include "tests/designtools/code/syntax_memo_fixture.h"

using namespace syntax_memo_test;

namespace {

constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Shift = Qt::ShiftModifier;
// AltGr can arrive as these two together, and then the key's text has to be typed instead of the
// Ctrl shortcut being run: with Y, a character appears and no line is deleted.
const Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// Joins groups of keys in the order given, so typed text and single keys mix in one case: Typed of
// "ab" and {CtrlZ} give a, b, Ctrl+Z.
std::vector<Key> Keys(std::initializer_list<std::vector<Key>> groups) {
  std::vector<Key> all;
  for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
  return all;
}

struct KeyCase {
  const char* What;
  QStringList Lines;
  QPoint Caret;
  std::vector<Key> Keys;
  QStringList Expected;
  QPoint ExpectedCaret;
  // Steps left on the undo stack after the last key, not steps made: abc followed by Ctrl+Z leaves
  // 0. Moves and selections add none.
  int UndoSteps;
  // Compared in each case, so a case that leaves it out also checks that nothing stays selected.
  QString Selected = {};
};

class SyntaxMemoKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SyntaxMemoKeyTest, TextCaretAndUndoSteps) {
  const KeyCase& c = GetParam();
  auto memo = MakeMemo(c.Lines);
  memo->SetPos(c.Caret.x(), c.Caret.y());
  for (const Key& key : c.Keys) Press(*memo, key);
  EXPECT_EQ(LinesOf(*memo), c.Expected) << c.What;
  EXPECT_EQ(memo->GetPos(), c.ExpectedCaret) << c.What;
  EXPECT_EQ(memo->Model().UndoCount(), c.UndoSteps) << c.What;
  EXPECT_EQ(memo->GetSelText(), c.Selected) << c.What;
}

// A memo without text still has one empty line, so an empty result is {Empty} and not an empty
// list.
const QString Empty;
// Ctrl with a letter carries a control character as its text: Z is letter 26, so 0x1A, and Y is
// 0x19. Sending it checks that the editor runs the shortcut and does not type that character as
// well.
const Key Left{Qt::Key_Left}, Enter{Qt::Key_Return}, Backspace{Qt::Key_Backspace}, Tab{Qt::Key_Tab},
    CtrlZ{Qt::Key_Z, Ctrl, QStringLiteral("\x1a")}, CtrlDelete{Qt::Key_Delete, Ctrl},
    ShiftDown{Qt::Key_Down, Shift}, ShiftCtrlRight{Qt::Key_Right, Shift | Ctrl},
    CtrlRight{Qt::Key_Right, Ctrl}, CtrlY{Qt::Key_Y, Ctrl, QStringLiteral("\x19")}, Delete{Qt::Key_Delete};

// Enter copies the indent: splitting "  x := 1;" at column 4 moves " := 1;" down behind two
// blanks, with the caret at column 3. Backspace on the first non-blank, column 7, goes back to the
// indent of the line above, column 3. Tab adds seven blanks at both columns tried, 1 and 9.
// Backspace at column 1 drops the upper line's trailing blanks, so "ab  " and "cd" give "abcd",
// while Delete at column 5 of "ab" adds two blanks before joining. Ctrl+Y keeps the caret column
// if a line moves up, and goes to column 1 if none is left.
INSTANTIATE_TEST_SUITE_P(
    Keys, SyntaxMemoKeyTest,
    ::testing::Values(
        KeyCase{"typed run is one undo step",
                {Empty},
                {1, 1},
                Typed(QStringLiteral("abc")),
                {QStringLiteral("abc")},
                {4, 1},
                1},
        KeyCase{"one Ctrl+Z undoes the run",
                {Empty},
                {1, 1},
                Keys({Typed(QStringLiteral("abc")), {CtrlZ}}),
                {Empty},
                {1, 1},
                0},
        KeyCase{"a move between runs makes two steps",
                {Empty},
                {1, 1},
                Keys({Typed(QStringLiteral("a")), {Left}, Typed(QStringLiteral("b"))}),
                {QStringLiteral("ba")},
                {2, 1},
                2},
        KeyCase{"each backspace is its own step",
                {QStringLiteral("abc")},
                {4, 1},
                {Backspace, Backspace},
                {QStringLiteral("a")},
                {2, 1},
                2},
        KeyCase{"Enter splits and indents",
                {QStringLiteral("  x := 1;")},
                {4, 1},
                {Enter},
                {QStringLiteral("  x"), QStringLiteral("   := 1;")},
                {3, 2},
                1},
        KeyCase{"one undo restores the split line",
                {QStringLiteral("  x := 1;")},
                {4, 1},
                {Enter, CtrlZ},
                {QStringLiteral("  x := 1;")},
                {4, 1},
                0},
        KeyCase{"Enter on a blank line keeps the caret column",
                {QStringLiteral("    ")},
                {3, 1},
                {Enter},
                {Empty, QStringLiteral("  ")},
                {3, 2},
                1},
        KeyCase{"Backspace at the first non-blank unindents",
                {QStringLiteral("begin"), QStringLiteral("  if x then"), QStringLiteral("      y := 1;")},
                {7, 3},
                {Backspace},
                {QStringLiteral("begin"), QStringLiteral("  if x then"), QStringLiteral("  y := 1;")},
                {3, 3},
                1},
        KeyCase{"Backspace at column 1 joins the line above",
                {QStringLiteral("ab  "), QStringLiteral("cd")},
                {1, 2},
                {Backspace},
                {QStringLiteral("abcd")},
                {3, 1},
                1},
        KeyCase{"Delete at the line end joins the next",
                {QStringLiteral("ab"), QStringLiteral("cd")},
                {3, 1},
                {Delete},
                {QStringLiteral("abcd")},
                {3, 1},
                1},
        KeyCase{"Delete in virtual space pads to the caret",
                {QStringLiteral("ab"), QStringLiteral("cd")},
                {5, 1},
                {Delete},
                {QStringLiteral("ab  cd")},
                {5, 1},
                1},
        KeyCase{"Tab at column 1", {Empty}, {1, 1}, {Tab}, {QStringLiteral("       ")}, {8, 1}, 1},
        KeyCase{"Tab at column 9",
                {QStringLiteral("abcdefgh")},
                {9, 1},
                {Tab},
                {QStringLiteral("abcdefgh       ")},
                {16, 1},
                1},
        KeyCase{"Ctrl+Delete inside a word",
                {QStringLiteral("abc def")},
                {2, 1},
                {CtrlDelete},
                {QStringLiteral(" def")},
                {1, 1},
                1},
        KeyCase{"Ctrl+Delete on the blank after a word",
                {QStringLiteral("abc def")},
                {4, 1},
                {CtrlDelete},
                {QStringLiteral("ab def")},
                {3, 1},
                1},
        KeyCase{"Shift+Down selects to the same column",
                {QStringLiteral("abcdef"), QStringLiteral("ghijkl")},
                {3, 1},
                {ShiftDown},
                {QStringLiteral("abcdef"), QStringLiteral("ghijkl")},
                {3, 2},
                0,
                QStringLiteral("cdef\ngh")},
        KeyCase{"Shift+Ctrl+Right extends by words",
                {QStringLiteral("abc def ghi")},
                {1, 1},
                {ShiftCtrlRight, ShiftCtrlRight},
                {QStringLiteral("abc def ghi")},
                {9, 1},
                0,
                QStringLiteral("abc def ")},
        KeyCase{"Ctrl+Right at a line's end goes to the next line's first word",
                {QStringLiteral("ab   "), QStringLiteral("  cd")},
                {3, 1},
                {CtrlRight},
                {QStringLiteral("ab   "), QStringLiteral("  cd")},
                {3, 2},
                0},
        KeyCase{"Ctrl+Right stops at the end of a line's text",
                {QStringLiteral("ab cd  "), QStringLiteral("ef")},
                {4, 1},
                {CtrlRight},
                {QStringLiteral("ab cd  "), QStringLiteral("ef")},
                {6, 1},
                0},
        KeyCase{"Ctrl+Y on the only line empties it",
                {QStringLiteral("abc")},
                {2, 1},
                {CtrlY},
                {Empty},
                {1, 1},
                1},
        KeyCase{"Ctrl+Y removes the caret line",
                {QStringLiteral("abc"), QStringLiteral("def")},
                {2, 1},
                {CtrlY},
                {QStringLiteral("def")},
                {2, 1},
                1},
        // AltGr types: as Ctrl with Alt, and as X11's own modifier.
        KeyCase{"AltGr+Q as Ctrl+Alt types",
                {Empty},
                {1, 1},
                {{Qt::Key_Q, CtrlAlt, QStringLiteral("@")}},
                {QStringLiteral("@")},
                {2, 1},
                1},
        KeyCase{"AltGr+Q as group switch types",
                {Empty},
                {1, 1},
                {{Qt::Key_Q, Qt::GroupSwitchModifier, QStringLiteral("@")}},
                {QStringLiteral("@")},
                {2, 1},
                1},
        KeyCase{"AltGr+Y types and deletes no line",
                {QStringLiteral("abc"), QStringLiteral("def")},
                {4, 1},
                {{Qt::Key_Y, CtrlAlt, QStringLiteral("\u00bb")}},
                {QStringLiteral("abc\u00bb"), QStringLiteral("def")},
                {5, 1},
                1},
        KeyCase{"AltGr+Z types and undoes nothing",
                {Empty},
                {1, 1},
                Keys({Typed(QStringLiteral("ab")),
                      {{Qt::Key_Z, Qt::GroupSwitchModifier, QStringLiteral("\u00a5")}}}),
                {QStringLiteral("ab\u00a5")},
                {4, 1},
                1},
        KeyCase{"Ctrl with a digit types nothing",
                {Empty},
                {1, 1},
                {{Qt::Key_1, Ctrl, QStringLiteral("1")}},
                {Empty},
                {1, 1},
                0}),
    [](const auto& p) { return CaseName(p.param.What); });

TEST(SyntaxMemoKeysTest, EnterWithASelectionDropsItAndSplitsAtTheCaret) {
  auto memo = MakeMemo({QStringLiteral("abc def")});
  memo->Model().SetSelection(QPoint(2, 1), QPoint(6, 1));
  memo->SetPos(6, 1);
  Press(*memo, {Qt::Key_Return});
  // The text of columns 2 to 5 survives: Enter splits before the e at column 6 and deletes
  // nothing, and a single undo joins the lines again.
  EXPECT_EQ(LinesOf(*memo), (QStringList{QStringLiteral("abc d"), QStringLiteral("ef")}));
  Press(*memo, CtrlZ);
  EXPECT_EQ(LinesOf(*memo), QStringList{QStringLiteral("abc def")});
}

TEST(SyntaxMemoKeysTest, BlockIndentAndUnindent) {
  auto memo = MakeMemo({QStringLiteral("a"), QStringLiteral(" b"), Empty, QStringLiteral("c")});
  memo->Model().SetSelection(QPoint(1, 1), QPoint(1, 4));
  Press(*memo, {Qt::Key_I, Ctrl, QStringLiteral("\t")});
  EXPECT_EQ(LinesOf(*memo), (QStringList{QStringLiteral("  a"), QStringLiteral("   b"), QStringLiteral("  "),
                                         QStringLiteral("c")}));
  Press(*memo, {Qt::Key_U, Ctrl, QStringLiteral("\x15")});
  // One press more than was indented: " b" still keeps its own blank, and the line that was empty
  // keeps the two it was given.
  Press(*memo, {Qt::Key_U, Ctrl, QStringLiteral("\x15")});
  EXPECT_EQ(LinesOf(*memo), (QStringList{QStringLiteral("a"), QStringLiteral(" b"), QStringLiteral("  "),
                                         QStringLiteral("c")}));
  memo->ClearSel();
  Press(*memo, {Qt::Key_I, Ctrl, QStringLiteral("\t")});  // nothing without a selection
  EXPECT_EQ(LinesOf(*memo).first(), QStringLiteral("a"));
}

TEST(SyntaxMemoKeysTest, BreakpointsFollowEnterAndJoins) {
  auto memo = MakeMemo({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                        QStringLiteral("e"), QStringLiteral("f")});
  memo->AddBreakPoint(4, QString());
  memo->AddBreakPoint(6, QString());
  // At column 1 the whole of d moves down, so its breakpoint goes from 4 to 5 and the one on f
  // from 6 to 7.
  memo->SetPos(1, 4);
  Press(*memo, {Qt::Key_Return});
  EXPECT_TRUE(memo->IsBreakPoint(5));
  EXPECT_TRUE(memo->IsBreakPoint(7));
  // At the end of d only an empty line is added below, so breakpoint 5 stays and 7 becomes 8.
  memo->SetPos(2, 5);
  Press(*memo, {Qt::Key_Return});
  EXPECT_TRUE(memo->IsBreakPoint(5));
  EXPECT_TRUE(memo->IsBreakPoint(8));
  memo->SetPos(1, 7);  // "e": Delete at its end joins "f" below
  Press(*memo, {Qt::Key_End});
  Press(*memo, {Qt::Key_Delete});
  EXPECT_TRUE(memo->IsBreakPoint(7));
  EXPECT_FALSE(memo->IsBreakPoint(8));
}

TEST(SyntaxMemoKeysTest, BookmarksByCtrlShiftDigitAndCtrlDigit) {
  auto memo = MakeMemo({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  memo->SetPos(1, 3);
  Press(*memo, {Qt::Key_3, Ctrl | Shift});
  EXPECT_EQ(memo->Model().Marks().Bookmark(3), 2);
  memo->SetPos(1, 1);
  // The key carries the text 3, so this also checks that the jump types no digit.
  Press(*memo, {Qt::Key_3, Ctrl, QStringLiteral("3")});
  EXPECT_EQ(memo->GetPos(), QPoint(1, 3));
  EXPECT_EQ(LinesOf(*memo), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  // The jump left the caret on the bookmarked line, and setting the same number there again
  // removes it.
  Press(*memo, {Qt::Key_3, Ctrl | Shift});
  EXPECT_EQ(memo->Model().Marks().Bookmark(3), -1);
}

TEST(SyntaxMemoKeysTest, InputMethodCommitIsTyped) {
  auto memo = MakeMemo({QStringLiteral("x")});
  memo->SetPos(2, 1);
  QInputMethodEvent event(QString(), {});
  // Three UTF-16 units but two characters, as the emoji is a surrogate pair: the caret goes from
  // column 2 to 4, not to 5.
  event.setCommitString(QStringLiteral("\u00e4\U0001F600"));
  QApplication::sendEvent(memo.get(), &event);
  EXPECT_EQ(LinesOf(*memo), QStringList{QStringLiteral("x\u00e4\U0001F600")});
  // The emoji is one column.
  EXPECT_EQ(memo->GetPos(), QPoint(4, 1));
}

// Read-only (the debugger's pause), no key and no command changes the text,
// nor the breakpoints that follow it; moves, selection and copy still work.
TEST(SyntaxMemoKeysTest, ReadOnlyRefusesEveryEdit) {
  const QStringList text{QStringLiteral("begin"), QStringLiteral("  a := 1;"), QStringLiteral("end.")};
  auto memo = MakeMemo(text);
  memo->AddBreakPoint(2, QString());
  memo->ReadOnly = true;
  memo->SetPos(3, 2);
  // Shift+Delete and Shift+Insert are the older shortcuts for cut and paste, so both clipboard
  // edits are tried by two routes.
  const std::vector<Key> edits = Keys({Typed(QStringLiteral("xy")),
                                       {{Qt::Key_Return},
                                        {Qt::Key_Backspace},
                                        {Qt::Key_Delete},
                                        {Qt::Key_Tab},
                                        {Qt::Key_Y, Ctrl, QStringLiteral("\x19")},
                                        {Qt::Key_V, Ctrl, QStringLiteral("\x16")},
                                        {Qt::Key_X, Ctrl, QStringLiteral("\x18")},
                                        {Qt::Key_Z, Ctrl, QStringLiteral("\x1a")},
                                        {Qt::Key_Delete, Ctrl},
                                        {Qt::Key_Delete, Shift},
                                        {Qt::Key_Insert, Shift}}});
  for (const Key& key : edits) Press(*memo, key);
  memo->SelectAll();
  Press(*memo, {Qt::Key_I, Ctrl, QStringLiteral("\t")});
  // From here the edits are called directly, past the key handling, so the refusal has to cover
  // more than the shortcuts.
  memo->SetSelText(QStringLiteral("gone"));
  memo->PasteFromClipboard();
  memo->CutToClipboard();
  QInputMethodEvent event(QString(), {});
  event.setCommitString(QStringLiteral("z"));
  QApplication::sendEvent(memo.get(), &event);
  EXPECT_EQ(LinesOf(*memo), text);
  EXPECT_TRUE(memo->IsBreakPoint(2));
  // A refused edit must leave no undo step either, or a later Ctrl+Z would act on a change that
  // never happened.
  EXPECT_EQ(memo->Model().UndoCount(), 0);
  memo->ClearSel();
  memo->SetPos(1, 1);
  Press(*memo, {Qt::Key_Right, Shift});
  EXPECT_EQ(memo->GetSelText(), QStringLiteral("b"));
  memo->ReadOnly = false;
  // The b is still selected, so the x replaces it and begin becomes xegin. It also shows that the
  // refusals came from the flag.
  Press(*memo, {Qt::Key_X, Qt::NoModifier, QStringLiteral("x")});
  EXPECT_EQ(LinesOf(*memo).first(), QStringLiteral("xegin"));
}

TEST(SyntaxMemoKeysTest, PageKeysMoveByTheVisibleLines) {
  QStringList lines;
  for (int i = 1; i <= 100; ++i) lines << QString::number(i);
  auto memo = MakeMemo(lines);
  const int page = memo->Model().WindowSize().y();
  ASSERT_GT(page, 2);
  Press(*memo, {Qt::Key_PageDown});
  EXPECT_EQ(memo->GetPos().y(), page);
  EXPECT_EQ(memo->Model().Offset().y(), page - 1);
  Press(*memo, {Qt::Key_PageUp});
  EXPECT_EQ(memo->GetPos().y(), 1);
  Press(*memo, {Qt::Key_End, Ctrl});
  EXPECT_EQ(memo->GetPos(), QPoint(4, 100));
  Press(*memo, {Qt::Key_Home, Ctrl});
  EXPECT_EQ(memo->GetPos(), QPoint(1, 1));
}

}  // namespace
