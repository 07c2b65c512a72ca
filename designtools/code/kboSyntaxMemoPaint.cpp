// The code editor's paint: the gutter with its marks, the lines in runs of
// one class, the selection and the debugger's line, the error bar and the caret.
#include "designtools/code/kboSyntaxMemo.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/values/kboUtf8.h"

namespace {

constexpr TColor ErrorBarColor = 0x000080;
constexpr TColor BookmarkColor = 0x008000;
constexpr TColor ExecutableColor = 0xFF0000;
constexpr TColor ExecutableShine = 0xFFFF00;
constexpr TColor BreakPointColor = 0x0000FF;

// Changes the canvas's own font in place and does not put it back. That does no harm to the code
// lines, since SetAttr assigns the font afresh before a run is drawn.
void SetSmallFont(TCanvas* canvas, int size) {
  TFont* font = canvas->Font();
  font->SetName(QStringLiteral("Tahoma"));
  font->SetColor(clWhite);
  font->SetStyle(TFontStyles{fsBold});
  font->SetSize(size);
}

}  // namespace

// The tests are a ranking: a character with both the comment and the keyword bit is drawn as a
// comment. Sets everything DrawRun relies on, so it has to be called again before each DrawRun.
void TkboSyntaxMemo::SetAttr(TCharAttributes attrs, int lineIndex) {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(bsSolid);
  TFont* font = FTextAttr.get();
  if (attrs & CharAttrBit(caComment))
    font = FCommentAttr.get();
  else if (attrs & CharAttrBit(caKeyword))
    font = FKeywordAttr.get();
  else if (attrs & CharAttrBit(caNumber))
    font = FNumberAttr.get();
  else if (attrs & CharAttrBit(caString))
    font = FStringAttr.get();
  canvas->Font()->Assign(font);
  // ActiveLine is 1-based and lineIndex 0-based, hence the + 1. This comes after Assign, which
  // would overwrite the highlight colour; the class still shows in its font style.
  if ((attrs & CharAttrBit(caBlock)) || FModel.ActiveLine() == lineIndex + 1) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->Font()->SetColor(clHighlightText);
  }
  canvas->Font()->SetCharset(FFont->Charset());
}

// Needs the solid brush SetAttr leaves, and itself leaves a clear one. Widths are counted in code
// points, so a surrogate pair takes one cell.
void TkboSyntaxMemo::DrawRun(int x, int y, const QString& text) {
  TCanvas* canvas = Canvas();
  const QList<uint> chars = text.toUcs4();
  const int w = FCharSize.width();
  canvas->FillRect(TRect(x, y, x + int(chars.size()) * w, y + FCharSize.height()));
  // The fill above is the background; the text goes over it.
  canvas->Brush()->SetStyle(bsClear);
  if (FCourier) {
    canvas->TextOut(x, y, text);
  } else {
    // Each character in its own cell keeps the grid whatever the font.
    for (qsizetype i = 0; i < chars.size(); ++i) {
      const char32_t c = chars[i];
      canvas->TextOut(x + int(i) * w, y, QString::fromUcs4(&c, 1));
    }
  }
  canvas->MoveTo(x + int(chars.size()) * w, y);
}

void TkboSyntaxMemo::Paint() {
  TkboCustomSyntaxMemo::Paint();
  TCanvas* canvas = Canvas();
  const int gutter = GutterPixels();
  const int height = ClientHeight();
  if (FShowGutter) {
    canvas->Brush()->SetColor(clBtnFace);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(TRect(0, 0, gutter - 2, height));
    canvas->Pen()->SetColor(clBtnHighlight);
    canvas->Line(gutter - 4, 0, gutter - 4, height + 1);
  }
  // While the attributes are busy the pass ends here, with the gutter's background but no text,
  // marks, error bar or caret.
  if (FAttrs.Busy()) return;
  const QPoint offset = FModel.Offset();
  const QPoint window = FModel.WindowSize();
  // One line more than fits whole: the last one shows in part.
  const int visibleLines = window.y() + 1;
  // Comes before the first GetCharAttrs below. With 10 lines scrolled off and 20 whole lines in
  // the window the argument is 30, the index of the partly visible line.
  FAttrs.UpdateAttrs(offset.y() + visibleLines - 1);
  // A 1-based column, one more than fits whole: offset 5 and a window of 80 give columns 6 to 86.
  const int lastColumn = offset.x() + window.x() + 1;
  for (int i = offset.y(); i < offset.y() + visibleLines && i < FModel.LineCount(); ++i) {
    const int y = (i - offset.y()) * FCharSize.height();
    const QList<uint> s = FModel.Lines().Get(i).toUcs4();
    const int length = int(s.size());
    int x = gutter;
    int runStart = offset.x() + 1;
    TCharAttributes runAttrs = GetCharAttrs(runStart, i + 1);
    auto drawRun = [&](int to) {
      // Also covers a line scrolled out to the left: 3 characters at offset 10 give runStart 11
      // and to 4, and the pointer below would start past the array.
      if (to <= runStart) return;
      SetAttr(runAttrs, i);
      const int count = to - runStart;
      DrawRun(x, y,
              QString::fromUcs4(reinterpret_cast<const char32_t*>(s.constData()) + runStart - 1, count));
      x += count * FCharSize.width();
    };
    const int end = std::min(length, lastColumn);
    // A run is drawn when the class changes after it. If columns 1 to 5 share a class and 6 to 7
    // another, column 6 draws 1 to 5, and the call after the loop draws 6 to 7.
    for (int column = runStart; column <= end; ++column) {
      const TCharAttributes attrs = GetCharAttrs(column, i + 1);
      if (attrs == runAttrs) continue;
      drawRun(column);
      runStart = column;
      runAttrs = attrs;
    }
    drawRun(end + 1);
    // A selection that goes on past the line's end, or the debugger's line,
    // reaches the right edge, in the colours of the line's last run.
    if ((GetCharAttrs(1, i + 1) & CharAttrBit(caBlock)) || FModel.ActiveLine() == i + 1) {
      // Fills what the text leaves free, plus 3 cells to cover the partly visible column. A window
      // of 80 with 30 characters at offset 10 gives 80 - 20 + 3 = 63; a line that runs well past
      // the edge gives a negative number.
      const int spaces = window.x() - std::max(length - offset.x(), 0) + 3;
      if (spaces > 0) {
        SetAttr(runAttrs, i);
        DrawRun(x, y, QString(spaces, u' '));
      }
    }
    if (FShowGutter) PaintGutterMarks(i, y);
  }
  PaintErrorBar();
  PaintCaret();
}

void TkboSyntaxMemo::PaintGutterMarks(int lineIndex, int y) {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsSolid);
  const int bookmark = FModel.Marks().GetBookmarkOfLine(lineIndex);
  if (bookmark >= 0) {
    canvas->Brush()->SetColor(clBlack);
    // The green box goes one pixel left and down from this black one, which stays visible as an
    // edge at the top and right.
    canvas->FillRect(TRect(13, y + 3, 23, y + 14));
    canvas->Brush()->SetColor(BookmarkColor);
    canvas->FillRect(TRect(12, y + 4, 22, y + 15));
    SetSmallFont(canvas, 7);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(14, y + 4, QString::number(bookmark));
    canvas->Brush()->SetStyle(bsSolid);
  }
  if (FModel.IsExecutableLine(lineIndex + 1)) {
    canvas->Brush()->SetColor(ExecutableColor);
    canvas->Pen()->SetColor(clBlack);
    canvas->Ellipse(4, y + 7, 8, y + 11);
    canvas->SetPixel(5, y + 7, ExecutableShine);
    canvas->SetPixel(4, y + 8, ExecutableShine);
  }
  // Drawn after the executable dot, which lies wholly inside this circle, so a line with both
  // shows the break point alone.
  if (FModel.Marks().IsBreakPoint(lineIndex + 1)) {
    canvas->Brush()->SetColor(BreakPointColor);
    canvas->Pen()->SetColor(BreakPointColor);
    canvas->Ellipse(2, y + 4, 13, y + 15);
  }
}

void TkboSyntaxMemo::PaintErrorBar() {
  if (FModel.ErrorText().isEmpty()) return;
  TCanvas* canvas = Canvas();
  SetSmallFont(canvas, 8);
  canvas->Brush()->SetColor(ErrorBarColor);
  canvas->Brush()->SetStyle(bsSolid);
  // Measured after SetSmallFont, so it is the height of the bar's font. With h = 13 and a client
  // height of 300 the bar starts at 281 and the text at 282.
  const int h = canvas->TextHeight(QStringLiteral("|"));
  canvas->FillRect(TRect(0, ClientHeight() - h - 6, ClientWidth(), ClientHeight()));
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(6, ClientHeight() - h - 5, FModel.ErrorText());
}

void TkboSyntaxMemo::PaintCaret() {
  if (!FCaretExists || !FCaretOn) return;
  const QRect r = CaretRect();
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clWindowText);
  canvas->Brush()->SetStyle(bsSolid);
  // QRect's right and bottom are the last pixels inside it, while this TRect ends one past them:
  // left 10 and width 2 give right() 11 and an edge of 12.
  canvas->FillRect(TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
}
