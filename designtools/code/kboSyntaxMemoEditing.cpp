// The editing commands of the code editor's keys: new line with indent,
// backspace with unindent, delete joining lines, tab stops, block indent,
// word moves, the deleted line and the page moves.
#include <algorithm>

#include "designtools/code/kboSyntaxMemo.h"
#include "platform/values/kboUtf8.h"

namespace {

// Control characters count as blanks, but the line feed does not, so loops that skip blanks stop
// at the end of a line.
bool IsBlank(char32_t c) { return c != u'\n' && c <= u' '; }

}  // namespace

// Characters beyond ASCII all count as word characters, so names with accented or non-Latin
// letters are not split.
bool TkboSyntaxMemo::IsWordChar(char32_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
         c > 127;
}

void TkboSyntaxMemo::NewLine() {
  if (ReadOnly) return;
  // A selection is dropped first: the line splits at the caret and nothing
  // selected is lost or doubled.
  FModel.ClearSel();
  FModel.AddUndo();
  const QPoint caret = FModel.GetPos();
  const QString s = FModel.GetLineText(caret.y() - 1);
  // Columns count code points while QString counts UTF-16 units, hence the conversion before
  // cutting.
  const qsizetype cut = kboIndexOfColumn(s, caret.x());
  const QString tail = s.mid(cut, kboIndexOfColumn(s.mid(cut), TkboSyntaxModel::MaxLength + 1));
  FModel.ReplaceLines(caret.y() - 1, 1, {s.left(cut), tail});
  const bool blank = FModel.GetLineText(caret.y() - 1).trimmed().isEmpty();
  // A line left blank by the split passes on the caret's column, otherwise the new line starts
  // under the first text of the old one. For "  foo" split at its end the indent is column 3, so
  // two blanks are inserted.
  const int indent = blank ? caret.x() : FModel.LineIndent(caret.y() - 1);
  // At column 1 the whole line moves down and its marks go with it. Further right the line keeps
  // its marks, and the shift starts one line later.
  FModel.Marks().ShiftLineMarks(caret.x() == 1 ? caret.y() - 1 : caret.y(), +1);
  InvalidateAttrs(caret.y());
  FModel.SetPos(1, caret.y() + 1);
  FModel.SetSelText(QString(indent - 1, u' '));
}

void TkboSyntaxMemo::BackspaceChar() {
  if (ReadOnly) return;
  FModel.SetErrorText(QString());
  if (FModel.HasSelection()) return FModel.SetSelText(QString());
  const QPoint caret = FModel.GetPos();
  const int index = caret.y() - 1;
  if (caret.x() >= 2) {
    // In front of the line's first text, or on an empty line, the key goes back a whole indent
    // level instead of one character.
    if (caret.x() == FModel.LineIndent(index) || FModel.GetLineText(index).isEmpty()) return Unindent();
    FModel.AddUndo();
    QString line = FModel.Lines().Get(index);
    // Past the end of the text there is nothing to remove, and only the caret moves. In "abc" a
    // caret at 4 removes the c, and one at 5 just steps to 4.
    if (caret.x() - 1 <= Utf8Length(line)) {
      const qsizetype from = kboIndexOfColumn(line, caret.x() - 1);
      line.remove(from, kboIndexOfColumn(line, caret.x()) - from);
      FModel.ReplaceLines(index, 1, {line});
    }
    FModel.SetPos(caret.x() - 1, caret.y());
    InvalidateAttrs(caret.y());
    FModel.DoChange();
  } else if (caret.y() > 1) {
    FModel.AddUndo();
    FModel.Marks().ShiftLineMarks(caret.y(), -1);
    // The upper line is kept from before the join, because its length gives the caret's place at
    // the seam: after "ab" that is column 3.
    const QString above = FModel.GetLineText(index - 1);
    FModel.ReplaceLines(index - 1, 2, {above + FModel.Lines().Get(index)});
    FModel.SetPos(Utf8Length(above) + 1, caret.y() - 1);
    InvalidateAttrs(caret.y() - 1);
    FModel.DoChange();
  }
}

void TkboSyntaxMemo::Unindent() {
  const QPoint caret = FModel.GetPos();
  int target = caret.y() == 1 ? caret.x() - 1 : FModel.LineIndent(0);
  for (int i = caret.y() - 2; i >= 0; --i) {
    if (FModel.GetLineText(i).isEmpty() || FModel.LineIndent(i) >= caret.x()) continue;
    target = FModel.LineIndent(i);
    break;
  }
  // The fallback indent may lie right of the caret, and the clamp keeps the selection from
  // reaching forward over text.
  target = std::clamp(target, 1, caret.x());
  FModel.SetSelection(QPoint(target, caret.y()), caret);
  FModel.SetSelText(QString());
}

void TkboSyntaxMemo::DeleteChar() {
  if (ReadOnly) return;
  FModel.SetErrorText(QString());
  if (FModel.HasSelection()) return FModel.SetSelText(QString());
  FModel.AddUndo();
  const QPoint caret = FModel.GetPos();
  const int index = caret.y() - 1;
  QString line = FModel.Lines().Get(index);
  if (caret.x() > FModel.LineLength(index)) {
    if (caret.y() < FModel.LineCount()) {
      // Virtual space up to the caret becomes blanks, then the next line follows.
      line += QString(std::max(caret.x() - Utf8Length(line) - 1, 0), u' ');
      FModel.ReplaceLines(index, 2, {line + FModel.GetLineText(index + 1)});
      FModel.Marks().ShiftLineMarks(caret.y() + 1, -1);
    }
  } else {
    const qsizetype from = kboIndexOfColumn(line, caret.x());
    line.remove(from, kboIndexOfColumn(line, caret.x() + 1) - from);
    FModel.ReplaceLines(index, 1, {line});
  }
  UpdateScrollBars();
  InvalidateAttrs(caret.y());
  FModel.DoChange();
}

void TkboSyntaxMemo::InsertTab() {
  if (ReadOnly) return;
  const int column = FModel.GetPos().x();
  // Blanks fill up to the next column divisible by 8: five at column 3, and a full eight at column
  // 8.
  FModel.SetSelText(QString((column / 8 + 1) * 8 - column, u' '));
}

void TkboSyntaxMemo::BlockIndent(bool indent) {
  if (ReadOnly) return;
  if (!FModel.HasSelection()) return;
  FModel.AddUndo();
  const QPoint a = FModel.SelStart(), b = FModel.SelEnd();
  // The selection may have been made in either direction, so its ends are put in order first.
  const QPoint earlier = kboCaretBefore(b, a) ? b : a, later = kboCaretBefore(b, a) ? a : b;
  const int first = earlier.y();
  // A selection that ends at column 1 holds nothing of that last line, which is therefore left
  // alone.
  const int last = later.x() == 1 ? later.y() - 1 : later.y();
  // Unindenting takes two blanks at most and no more than the least indented line has, empty lines
  // aside. Lines starting at columns 4 and 2 both lose one, so the block keeps its shape and no
  // text is cut.
  int amount = 2;
  if (!indent)
    for (int y = first; y <= last; ++y)
      if (!FModel.GetLineText(y - 1).isEmpty()) amount = std::min(amount, FModel.LineIndent(y - 1) - 1);
  QStringList parts;
  for (int y = first; y <= last; ++y) {
    const QString line = FModel.Lines().Get(y - 1);
    if (indent)
      parts << QString(amount, u' ') + line;
    else
      parts << (FModel.GetLineText(y - 1).isEmpty() ? line : line.mid(amount));
  }
  if (!parts.isEmpty()) FModel.ReplaceLines(first - 1, int(parts.size()), parts);
  InvalidateAttrs(first);
  FModel.DoChange();
}

// Skips back over separators and then over one word. In "foo bar" a caret at 8 goes to 5. A line
// feed stops both loops, so the caret stays in its line, and at column 1 it does not move.
void TkboSyntaxMemo::WordLeft() {
  const QPoint caret = FModel.GetPos();
  const int x = std::min(caret.x(), FModel.LineLength(caret.y() - 1) + 1);
  // As UCS-4 each element is one code point, which matches the positions of TextPosOf and
  // OffsetToPoint.
  const QList<uint> text = FModel.Text().toUcs4();
  // I is the 1-based offset of the character looked at.
  int i = FModel.TextPosOf(QPoint(x, caret.y())) - 1;
  while (i >= 1 && !IsWordChar(text[i - 1]) && text[i - 1] != u'\n') --i;
  while (i >= 1 && IsWordChar(text[i - 1])) --i;
  const QPoint p = FModel.OffsetToPoint(i + 1);
  FModel.SetPos(p.x(), p.y());
}

void TkboSyntaxMemo::WordRight() {
  const QPoint caret = FModel.GetPos();
  const QList<uint> text = FModel.Text().toUcs4();
  const int n = int(text.size());
  const int lineLength = FModel.LineLength(caret.y() - 1);
  int i = FModel.TextPosOf(
      QPoint(std::min(caret.x(), Utf8Length(FModel.Lines().Get(caret.y() - 1)) + 1), caret.y()));
  if (caret.x() > lineLength) {
    // Past the line's text the move goes on to the next line's first word,
    // so that repeated presses walk through the text.
    if (caret.y() < FModel.LineCount()) {
      i = FModel.TextPosOf(QPoint(1, caret.y() + 1));
      while (i <= n && IsBlank(text[i - 1])) ++i;
    } else {
      i = FModel.TextPosOf(QPoint(lineLength + 1, caret.y()));
    }
  } else {
    while (i <= n && IsWordChar(text[i - 1])) ++i;
    while (i <= n && !IsWordChar(text[i - 1]) && text[i - 1] != u'\n') ++i;
    // When no further word follows in the line, the caret steps back over trailing blanks to just
    // after the last text: in "foo  " a caret at 1 ends at 4, not 6.
    if (i > n || text[i - 1] == u'\n')
      while (i > 1 && IsBlank(text[i - 2])) --i;
  }
  const QPoint p = FModel.OffsetToPoint(i);
  FModel.SetPos(p.x(), p.y());
}

// Selects the word at or before the caret, leaving the caret at its end. In "foo bar" with the
// caret at 5, a double click selects "bar", while a key command steps left first and selects
// "foo".
void TkboSyntaxMemo::SelectWord(bool fromPointer) {
  QPoint caret = FModel.GetPos();
  const QList<uint> line = FModel.GetLineText(caret.y() - 1).toUcs4();
  const int x = caret.x();
  const bool atWordStart =
      x >= 1 && x <= line.size() && IsWordChar(line[x - 1]) && (x == 1 || !IsWordChar(line[x - 2]));
  if (!(fromPointer && atWordStart)) WordLeft();
  const QPoint start = FModel.GetPos();
  // The line read above is still the right one here, because WordLeft does not leave the caret's
  // line.
  int column = start.x();
  while (column <= line.size() && IsWordChar(line[column - 1])) ++column;
  FModel.SetPos(column, start.y());
  FModel.SetSelection(start, FModel.GetPos());
}

void TkboSyntaxMemo::DeleteCaretLine() {
  if (ReadOnly) return;
  const QPoint caret = FModel.GetPos();
  FModel.SetUndoPending();
  FModel.AddUndo();
  if (caret.y() < FModel.LineCount()) {
    FModel.ReplaceLines(caret.y() - 1, 1, {});
    FModel.Marks().ShiftLineMarks(caret.y(), -1);
  } else {
    // The last line is emptied, not removed, so the text keeps at least one line.
    FModel.ReplaceLines(caret.y() - 1, 1, {QString()});
    FModel.SetPos(1, caret.y());
  }
  FModel.DoChange();
  InvalidateAttrs(caret.y());
}

void TkboSyntaxMemo::PageUp() {
  const int page = FModel.WindowSize().y();
  QPoint offset = FModel.Offset(), caret = FModel.GetPos();
  if (offset.y() > page) {
    offset.ry() -= page - 1;
    caret.ry() -= page - 1;
  } else if (offset.y() >= 1) {
    caret.ry() -= offset.y();
    offset.setY(0);
  } else {
    caret.setY(1);
  }
  FModel.SetOffset(offset);
  FModel.SetPos(caret.x(), caret.y());
  update();
}

void TkboSyntaxMemo::PageDown() {
  const int page = FModel.WindowSize().y();
  QPoint offset = FModel.Offset(), caret = FModel.GetPos();
  if (offset.y() + page >= FModel.LineCount()) {
    offset.setY(FModel.LineCount());
    caret.setY(FModel.LineCount());
  } else {
    // The same overlap of one line as in PageUp.
    offset.ry() += page - 1;
    caret.ry() += page - 1;
  }
  FModel.SetOffset(offset);
  FModel.SetPos(caret.x(), caret.y());
  update();
}
