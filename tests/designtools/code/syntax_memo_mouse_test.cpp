/*
 * Sends mouse and wheel events straight to the editor and checks how pixels turn into caret
 * positions, selections, breakpoints and scrolling. CellCentre turns a column and line into a
 * point, and Mouse sends one event there. A gesture is spelled out as its press, move and release,
 * because the result depends on where the press was.
 */
#include <gtest/gtest.h>

#include "tests/designtools/code/syntax_memo_fixture.h"

using namespace syntax_memo_test;

namespace {

void Mouse(TkboSyntaxMemo& memo, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  // The buttons held after the event: none for a release, the left one for everything else, moves
  // included.
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), memo.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, mods);
  QApplication::sendEvent(&memo, &event);
}

// The middle of the cell of a column and line.
QPoint CellCentre(const TkboSyntaxMemo& memo, int column, int line) {
  const QSize cell = memo.CharSize();
  // Takes no account of scrolling, so it fits only while the first line and column are in view at
  // the top left.
  return QPoint(TkboSyntaxMemo::GutterWidth + (column - 1) * cell.width() + cell.width() / 2,
                (line - 1) * cell.height() + cell.height() / 2);
}

class SyntaxMemoMouseTest : public ::testing::Test {
 protected:
  std::unique_ptr<TkboSyntaxMemo> Memo =
      MakeMemo({QStringLiteral("alpha beta"), QStringLiteral("gamma delta"), QStringLiteral("epsilon")});
};

TEST_F(SyntaxMemoMouseTest, PressPlacesTheCaretAndDragSelects) {
  Mouse(*Memo, QEvent::MouseButtonPress, CellCentre(*Memo, 3, 1));
  EXPECT_EQ(Memo->GetPos(), QPoint(3, 1));
  Mouse(*Memo, QEvent::MouseMove, CellCentre(*Memo, 4, 2));
  Mouse(*Memo, QEvent::MouseButtonRelease, CellCentre(*Memo, 4, 2));
  EXPECT_EQ(Memo->GetSelText(), QStringLiteral("pha beta\ngam"));
  Mouse(*Memo, QEvent::MouseButtonPress, CellCentre(*Memo, 2, 3), Qt::ShiftModifier);
  EXPECT_EQ(Memo->GetSelText(), QStringLiteral("pha beta\ngamma delta\ne"));
  // A move without the button down selects nothing.
  Mouse(*Memo, QEvent::MouseButtonRelease, CellCentre(*Memo, 2, 3));
  // This event still reports the left button as held, so the editor has to go by the release it
  // saw.
  Mouse(*Memo, QEvent::MouseMove, CellCentre(*Memo, 5, 3));
  EXPECT_EQ(Memo->GetPos(), QPoint(2, 3));
}

TEST_F(SyntaxMemoMouseTest, GutterPressAndReleaseTogglesABreakpoint) {
  const QPoint gutter(10, CellCentre(*Memo, 1, 2).y());
  Mouse(*Memo, QEvent::MouseButtonPress, gutter);
  Mouse(*Memo, QEvent::MouseButtonRelease, gutter);
  EXPECT_TRUE(Memo->IsBreakPoint(2));
  Mouse(*Memo, QEvent::MouseButtonPress, gutter);
  Mouse(*Memo, QEvent::MouseButtonRelease, gutter);
  EXPECT_FALSE(Memo->IsBreakPoint(2));
  // Pressed in the gutter, released in the text: no breakpoint.
  Mouse(*Memo, QEvent::MouseButtonPress, gutter);
  Mouse(*Memo, QEvent::MouseButtonRelease, CellCentre(*Memo, 3, 2));
  EXPECT_FALSE(Memo->IsBreakPoint(2));
  // Pressed in the text, released in the gutter: none either.
  Mouse(*Memo, QEvent::MouseButtonPress, CellCentre(*Memo, 3, 2));
  Mouse(*Memo, QEvent::MouseButtonRelease, gutter);
  EXPECT_FALSE(Memo->IsBreakPoint(2));
}

TEST_F(SyntaxMemoMouseTest, DoubleClickSelectsTheWordUnderThePointer) {
  // First, inner and last column of beta: both edges of the word have to count as inside it.
  for (const int column : {7, 9, 10}) {
    Mouse(*Memo, QEvent::MouseButtonPress, CellCentre(*Memo, column, 1));
    Mouse(*Memo, QEvent::MouseButtonRelease, CellCentre(*Memo, column, 1));
    // Qt sends a double-click in place of the second press, after a full first click, and the
    // steps keep that order.
    Mouse(*Memo, QEvent::MouseButtonDblClick, CellCentre(*Memo, column, 1));
    Mouse(*Memo, QEvent::MouseButtonRelease, CellCentre(*Memo, column, 1));
    EXPECT_EQ(Memo->GetSelText(), QStringLiteral("beta")) << column;
  }
}

TEST_F(SyntaxMemoMouseTest, WheelScrollsOneLineANotch) {
  QStringList lines;
  for (int i = 1; i <= 100; ++i) lines << QString::number(i);
  auto memo = MakeMemo(lines);
  auto wheel = [&](int delta) {
    QWheelEvent event(QPointF(50, 50), memo->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo.get(), &event);
  };
  // One notch is 120 units; a negative delta moves the view down.
  wheel(-120);
  wheel(-120);
  EXPECT_EQ(memo->Model().Offset().y(), 2);
  wheel(120);
  EXPECT_EQ(memo->Model().Offset().y(), 1);
  // Two notches from offset 1 would reach -1, so this checks that scrolling stops at the first
  // line.
  wheel(240);
  EXPECT_EQ(memo->Model().Offset().y(), 0);
}

}  // namespace
