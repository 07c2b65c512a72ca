/*
 * Answers assistive technology's questions about the code editor by converting between two ways of
 * counting: the model's 1-based points, whose columns count code points, and Qt's 0-based offsets
 * into the whole text. Queries read the model through Memo() and turn its points into offsets,
 * while commands turn offsets into points and pass them to the model's SetPos and SetSelection. No
 * text, caret or selection is kept here, so an answer reflects the model at the time of the call.
 * Qt can make this interface for an editor only after the factory has been installed.
 */
#include "designtools/code/kboSyntaxMemoAccessible.h"

#include <algorithm>

#include "designtools/code/kboSyntaxMemo.h"
#include "platform/values/kboUtf8.h"

namespace {

// The UTF-16 offset of a point, its column cut to the end of its line.
int OffsetOfPoint(const TkboSyntaxModel& model, QPoint point) {
  // The line is clamped before the column, because the column's limit is read from that line.
  // Without this, a line of 0 would index the list at -1.
  const int line = std::clamp(point.y(), 1, model.LineCount());
  const int column = std::clamp(point.x(), 1, Utf8Length(model.Lines().Get(line - 1)) + 1);
  const QString text = model.Text();
  // TextPosOf counts code points from 1, so 1 is taken off before the conversion. Each character
  // outside the basic plane, such as an emoji, then pushes the UTF-16 index one further than the
  // code point count.
  const qsizetype index = Utf8CodePointToIndex(text, model.TextPosOf(QPoint(column, line)) - 1);
  return int(index < 0 ? text.size() : index);
}

QPoint PointOfOffset(const TkboSyntaxModel& model, int offset) {
  const QString text = model.Text();
  return model.OffsetToPoint(Utf8Length(text.left(std::clamp<qsizetype>(offset, 0, text.size()))) + 1);
}

// Null for other objects leaves them to Qt's other factories.
QAccessibleInterface* MemoFactory(const QString&, QObject* object) {
  if (auto* memo = dynamic_cast<TkboSyntaxMemo*>(object)) return new TkboSyntaxMemoAccessible(memo);
  return nullptr;
}

}  // namespace

void kboInstallSyntaxMemoAccessible() {
  // The initialiser of a local static runs once, so later calls do nothing.
  static const bool installed = [] {
    QAccessible::installFactory(MemoFactory);
    return true;
  }();
  (void)installed;
}

int kboSyntaxMemoCursorOffset(const TkboSyntaxMemo& memo) {
  return OffsetOfPoint(memo.Model(), memo.GetPos());
}

TkboSyntaxMemoAccessible::TkboSyntaxMemoAccessible(TkboSyntaxMemo* memo)
    : QAccessibleWidget(memo, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but a TkboSyntaxMemo.
TkboSyntaxMemo* TkboSyntaxMemoAccessible::Memo() const { return static_cast<TkboSyntaxMemo*>(widget()); }

void* TkboSyntaxMemoAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast to the second base must come before the conversion to void*, since that base lies at
  // another address than the object itself.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TkboSyntaxMemoAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  s.editable = true;
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

QString TkboSyntaxMemoAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Memo()->Model().Text();
  return QAccessibleWidget::text(t);
}

void TkboSyntaxMemoAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  const TkboSyntaxModel& model = Memo()->Model();
  if (selectionIndex != 0 || !model.HasSelection()) return;
  // The two ends may come in either order, so the smaller offset is reported as the start.
  const int a = OffsetOfPoint(model, model.SelStart()), b = OffsetOfPoint(model, model.SelEnd());
  *startOffset = std::min(a, b);
  *endOffset = std::max(a, b);
}

int TkboSyntaxMemoAccessible::selectionCount() const { return Memo()->Model().HasSelection() ? 1 : 0; }

void TkboSyntaxMemoAccessible::addSelection(int startOffset, int endOffset) {
  // The model holds one selection at most, so adding one replaces what was selected.
  setSelection(0, startOffset, endOffset);
}

void TkboSyntaxMemoAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) Memo()->Model().ClearSel();
}

void TkboSyntaxMemoAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  TkboSyntaxModel& model = Memo()->Model();
  const QPoint start = PointOfOffset(model, startOffset), end = PointOfOffset(model, endOffset);
  model.SetPos(end.x(), end.y());
  model.SetSelection(start, end);
}

int TkboSyntaxMemoAccessible::cursorPosition() const { return kboSyntaxMemoCursorOffset(*Memo()); }

void TkboSyntaxMemoAccessible::setCursorPosition(int position) {
  const QPoint p = PointOfOffset(Memo()->Model(), position);
  Memo()->Model().SetPos(p.x(), p.y());
}

QString TkboSyntaxMemoAccessible::text(int startOffset, int endOffset) const {
  const QString whole = Memo()->Model().Text();
  const qsizetype from = std::clamp<qsizetype>(startOffset, 0, whole.size());
  // A negative end means the end of the text. An end before the start is raised to the start and
  // gives an empty string.
  const qsizetype to = endOffset < 0 ? whole.size() : std::clamp<qsizetype>(endOffset, from, whole.size());
  return whole.mid(from, to - from);
}

int TkboSyntaxMemoAccessible::characterCount() const { return int(Memo()->Model().Text().size()); }

QRect TkboSyntaxMemoAccessible::characterRect(int offset) const {
  const TkboSyntaxMemo* memo = Memo();
  const QPoint p = PointOfOffset(memo->Model(), offset), scroll = memo->Model().Offset();
  const QSize cell = memo->CharSize();
  // Points are 1-based and the scroll offset counts cells: column 5, scrolled by 2 with cells 8
  // pixels wide, starts (5 - 1 - 2) * 8 = 16 pixels right of the gutter.
  const QPoint local =
      memo->ClientRect().topLeft() + QPoint((p.x() - 1 - scroll.x()) * cell.width() + memo->GutterPixels(),
                                            (p.y() - 1 - scroll.y()) * cell.height());
  return QRect(memo->mapToGlobal(local), cell);
}

int TkboSyntaxMemoAccessible::offsetAtPoint(const QPoint& point) const {
  const TkboSyntaxMemo* memo = Memo();
  const QPoint local = memo->mapFromGlobal(point) - memo->ClientRect().topLeft();
  const QSize cell = memo->CharSize();
  const QPoint scroll = memo->Model().Offset();
  // This undoes the sum in characterRect. Places outside the text are pulled to the nearest line
  // and column by OffsetOfPoint.
  const QPoint p((local.x() - memo->GutterPixels()) / cell.width() + 1 + scroll.x(),
                 local.y() / cell.height() + 1 + scroll.y());
  return OffsetOfPoint(memo->Model(), p);
}

void TkboSyntaxMemoAccessible::scrollToSubstring(int startIndex, int) { setCursorPosition(startIndex); }

QString TkboSyntaxMemoAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return QString();
}
