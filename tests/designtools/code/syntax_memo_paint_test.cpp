/*
 * Renders the editor to an image and compares single pixels, so the tests depend on where things
 * are drawn: the gutter takes the first GutterWidth pixels, text cells of CharSize follow, and
 * line n starts n - 1 cell heights down. A test changes the state first and takes its shot
 * afterwards, since an image does not follow later changes. The last two tests look at a whole
 * editor window and at the text offered to accessibility tools.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFocusEvent>

#include "tests/designtools/code/syntax_memo_fixture.h"
#include "tests/designtools/code_editor_window.h"

using namespace syntax_memo_test;

namespace {

// The alpha comes out as 0xFF, which matches the pixels of an opaque image, so the values can be
// compared whole.
QRgb Rgb(TColor color) { return ToQColor(color).rgb(); }

class SyntaxMemoPaintTest : public ::testing::Test {
 protected:
  std::unique_ptr<TkboSyntaxMemo> Memo =
      MakeMemo({QStringLiteral("first line"), QStringLiteral("second line"), QStringLiteral("third line"),
                QStringLiteral("fourth"), QStringLiteral("fifth line"), QStringLiteral("sixth")});
  int CellW() const { return Memo->CharSize().width(); }
  int CellH() const { return Memo->CharSize().height(); }
  // The middle of a line's row, at X.
  QRgb At(const QImage& image, int x, int line) const {
    return image.pixel(x, (line - 1) * CellH() + CellH() / 2);
  }
  // Far to the right of the short sample lines, so the pixel shows the row's background and no
  // glyph.
  int RightEdge() const { return Memo->ClientWidth() - 3; }
  // Renders the widget at once, so no event loop has to run between a change and its check.
  QImage Shot() const { return Memo->grab().toImage(); }
};

TEST_F(SyntaxMemoPaintTest, GutterBreakpointAndExecutableDot) {
  Memo->AddBreakPoint(2, QString());
  Memo->Model().SetExecutableLine(3, true);
  const QImage image = Shot();
  // The breakpoint's disc centre and the gutter's face beside it.
  EXPECT_EQ(image.pixel(7, CellH() + 9), Rgb(0x0000FF));
  EXPECT_EQ(image.pixel(7, 9), Rgb(clBtnFace));
  // The executable dot's shine.
  EXPECT_EQ(image.pixel(5, 2 * CellH() + 7), Rgb(0xFFFF00));
  EXPECT_EQ(image.pixel(4, 2 * CellH() + 8), Rgb(0xFFFF00));
}

TEST_F(SyntaxMemoPaintTest, ActiveLineReachesTheRightEdge) {
  Memo->SetActiveLine(3);
  const QImage image = Shot();
  EXPECT_EQ(At(image, RightEdge(), 3), Rgb(clHighlight));
  EXPECT_EQ(image.pixel(TkboSyntaxMemo::GutterWidth + 1, 2 * CellH()), Rgb(clHighlight));
  EXPECT_EQ(At(image, RightEdge(), 2), Rgb(clWindow));
  EXPECT_EQ(At(image, RightEdge(), 4), Rgb(clWindow));
}

TEST_F(SyntaxMemoPaintTest, SelectionFillsWholeMiddleLinesOnly) {
  Memo->Model().SetSelection(QPoint(4, 3), QPoint(3, 5));
  const QImage image = Shot();
  const int x0 = TkboSyntaxMemo::GutterWidth;
  EXPECT_EQ(At(image, RightEdge(), 4), Rgb(clHighlight));
  EXPECT_EQ(At(image, RightEdge(), 3), Rgb(clWindow));
  EXPECT_EQ(At(image, RightEdge(), 5), Rgb(clWindow));
  // Line 3 from its column 4, line 5 up to its column 3; the cell's top row
  // is background whatever the glyph.
  const int top3 = 2 * CellH(), top5 = 4 * CellH();
  // Cell offsets count from zero, so 2 * CellW() is column 3, still outside, and 3 * CellW() is
  // column 4, the first one selected.
  EXPECT_EQ(image.pixel(x0 + 2 * CellW() + 1, top3), Rgb(clWindow));
  EXPECT_EQ(image.pixel(x0 + 3 * CellW() + 1, top3), Rgb(clHighlight));
  EXPECT_EQ(image.pixel(x0 + 1 * CellW() + 1, top5), Rgb(clHighlight));
  EXPECT_EQ(image.pixel(x0 + 2 * CellW() + 1, top5), Rgb(clWindow));
}

TEST_F(SyntaxMemoPaintTest, ErrorBarGoesWithTheNextCaretMove) {
  Memo->SetErrorText(QStringLiteral("Undeclared identifier"));
  const int bottom = Memo->ClientHeight() - 2;
  EXPECT_EQ(Shot().pixel(RightEdge(), bottom), Rgb(0x000080));
  Memo->SetPos(2, 1);
  EXPECT_EQ(Shot().pixel(RightEdge(), bottom), Rgb(clWindow));
}

// Ink of the text colour in the cell of Column on line 1.
bool InkInCell(const QImage& image, int x0, int cellW, int cellH, int column) {
  // The range is half-open, so it leaves out the first pixel of the next column; the first dark
  // pixel ends the search.
  for (int x = x0 + (column - 1) * cellW; x < x0 + column * cellW; ++x)
    for (int y = 0; y < cellH; ++y)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST_F(SyntaxMemoPaintTest, ProportionalFontKeepsTheGrid) {
  auto memo = MakeMemo({QStringLiteral("iiiiiiiiiiM")});
  TFont font;
  font.SetName(QStringLiteral("Liberation Sans"));
  font.SetSize(10);
  memo->SetFont(&font);
  EXPECT_FALSE(memo->CourierFont());
  const QImage image = memo->grab().toImage();
  const QSize cell = memo->CharSize();
  // Drawn at its natural width, M would come long before the eleventh cell.
  EXPECT_TRUE(InkInCell(image, TkboSyntaxMemo::GutterWidth, cell.width(), cell.height(), 11));
  // The text has eleven characters, so cell 13 lies beyond it and must stay blank.
  EXPECT_FALSE(InkInCell(image, TkboSyntaxMemo::GutterWidth, cell.width(), cell.height(), 13));
}

TEST_F(SyntaxMemoPaintTest, CaretShowsWhileFocused) {
  Memo->SetPos(3, 2);
  const QPoint probe(TkboSyntaxMemo::GutterWidth + 2 * CellW(), CellH() + 1);
  EXPECT_EQ(Shot().pixel(probe), Rgb(clWindow));
  QFocusEvent in(QEvent::FocusIn);
  // Sent directly, so the result does not hang on the window system giving the window focus.
  QApplication::sendEvent(Memo.get(), &in);
  EXPECT_TRUE(Memo->CaretShown());
  EXPECT_EQ(Shot().pixel(probe), Rgb(clWindowText));
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(Memo.get(), &out);
  EXPECT_EQ(Shot().pixel(probe), Rgb(clWindow));
}

TEST_F(SyntaxMemoPaintTest, CellIsMeasuredFromTheFont) {
  TFont font;
  font.SetName(QStringLiteral("Courier New"));
  font.SetSize(20);
  const QSize small = Memo->CharSize();
  Memo->SetFont(&font);
  EXPECT_GT(Memo->CharSize().width(), small.width());
  EXPECT_GT(Memo->CharSize().height(), small.height());
  // The keyword font takes over the new size and is still bold.
  EXPECT_EQ(Memo->KeywordAttr()->Size(), 20);
  EXPECT_TRUE(Memo->KeywordAttr()->Style().Contains(fsBold));
}

TEST(SyntaxMemoWindowTest, ShowsTheHighlightedScript) {
  CodeEditorWindow window;
  window.show();
  TkboSyntaxMemo* memo = window.Memo();
  const QImage image = memo->grab().toImage();
  const QSize cell = memo->CharSize();
  // The breakpoint on line 8 and the bookmark on line 7.
  EXPECT_EQ(image.pixel(7, 7 * cell.height() + 9), Rgb(0x0000FF));
  EXPECT_EQ(image.pixel(21, 6 * cell.height() + 14), Rgb(0x008000));
  memo->UpdateAttrs(11);
  EXPECT_EQ(memo->GetCharAttrs(1, 1), CharAttrBit(caComment));
  EXPECT_EQ(memo->GetCharAttrs(1, 6), CharAttrBit(caKeyword));
}

TEST(SyntaxMemoAccessibleTest, ReadsTextCaretAndSelection) {
  auto memo = MakeMemo({QStringLiteral("x := '\u00e4@';"), QStringLiteral("y")});
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo.get());
  ASSERT_NE(accessible, nullptr);
  QAccessibleTextInterface* text = accessible->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::EditableText);
  EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("x := '\u00e4@';\ny"));
  memo->SetPos(2, 2);
  EXPECT_EQ(text->cursorPosition(), 12);
  // Virtual space reads as the line's end.
  memo->SetPos(30, 1);
  EXPECT_EQ(text->cursorPosition(), 10);
  // Offsets 6 to 8, the end left out, are the ä and the @, one offset each; in the editor they are
  // columns 7 and 8.
  text->setSelection(0, 6, 8);
  EXPECT_EQ(memo->GetSelText(), QStringLiteral("\u00e4@"));
  int start = 0, end = 0;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 8);
  text->setCursorPosition(11);
  EXPECT_EQ(memo->GetPos(), QPoint(1, 2));
}

}  // namespace
