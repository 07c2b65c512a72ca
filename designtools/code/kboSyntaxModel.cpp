/*
 * Holds a text as a list of lines and keeps the caret, selection, scroll offset, undo snapshots
 * and marks in step with it. Cut, paste and typed replacements meet in SetSelText, which takes the
 * pending snapshot, splices the lines, shifts the marks, moves the caret and reports the change.
 * SetSelText and Undo both write through ReplaceLines, which lowers FResetArmed so that
 * LinesChanged, the list's change handler, does not discard that state. A change made through
 * GetLines or SetLines finds the flag raised and resets everything once. The view is told through
 * callbacks, which are tested for being set before the call.
 */
#include "designtools/code/kboSyntaxModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboUtf8.h"

// Columns below 1 count as 1. After a leading surrogate pair, column 2 is index 2.
qsizetype kboIndexOfColumn(const QString& s, int column) {
  const qsizetype i = Utf8CodePointToIndex(s, std::max(column, 1) - 1);
  return i < 0 ? s.size() : i;
}

namespace {

// Lines of a text inserted into the editor, whose line break is LF alone.
QStringList SplitInserted(QString text) {
  // CR LF goes first; otherwise its CR would become a second line break. An empty text still gives
  // one empty part, so SetSelText can use first() and last() without a test.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text.split(u'\n');
}

}  // namespace

TkboSyntaxModel::TkboSyntaxModel() : FExecutableMark(kbo::MakeOwned<TObject>()) {
  // Added before the handler is connected, so the first blank line does not run LinesChanged.
  FLines.Add(QString());
  FLines.OnChange = [this](TObject*) { LinesChanged(); };
  FMarks.OnChange = [this] { Invalidate(); };
}

// Members are destroyed in reverse order, FLines after FMarks and FUndo. A change reported while
// the list is torn down must not reach LinesChanged, which uses them.
TkboSyntaxModel::~TkboSyntaxModel() { FLines.OnChange = nullptr; }

// ---- Lines

TStrings& TkboSyntaxModel::GetLines() {
  FResetArmed = true;
  return FLines;
}

void TkboSyntaxModel::SetLines(const TStrings& lines) {
  const QStringList copy = lines.ToQStringList();  // Lines may be our own
  FResetArmed = true;
  // Makes one change of the two steps. Clear reported by itself would have LinesChanged add a
  // blank line ahead of the copied ones.
  const auto update = kbo::UpdateScope(FLines);
  FLines.Clear();
  FLines.AddStrings(copy);
}

void TkboSyntaxModel::LinesChanged() {
  // The text keeps at least one line, because SetPos and others clamp to 1..LineCount(), and
  // std::clamp is undefined when the upper bound is below the lower.
  if (FLines.Count() == 0) {
    FLines.Add(QString());  // comes back here once
    return;
  }
  if (!FResetArmed) {
    // Whoever shortened the text while the reset waited: keep every point in it.
    for (QPoint* p : {&FCaret, &FPreviousCaret, &FSelStart, &FSelEnd}) p->setY(std::min(p->y(), LineCount()));
    return;
  }
  // Lowered so that further changes keep the caret and undo, until GetLines or SetLines raises it
  // again.
  FResetArmed = false;
  InvalidateAttrs(1);
  FUndoPending = true;
  FUndo.clear();
  FCaret = QPoint(1, 1);
  FOffset = QPoint(0, 0);
  ClearSel();
  FireChangePos();
}

QString TkboSyntaxModel::GetLineText(int index) const {
  if (index < 0 || index >= LineCount()) return QString();
  QString s = FLines.Get(index);
  qsizetype n = s.size();
  while (n > 0 && s[n - 1].unicode() < 33) --n;
  s.truncate(n);
  return s;
}

int TkboSyntaxModel::LineLength(int index) const { return Utf8Length(GetLineText(index)); }

// Counts blanks only, so a tab ends the indent. Three blanks before a word give 4; a line of
// blanks is already trimmed to nothing and gives 1.
int TkboSyntaxModel::LineIndent(int index) const {
  const QString s = GetLineText(index);
  int i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  return i + 1;
}

int TkboSyntaxModel::RawLength(int line) const {
  return line >= 1 && line <= LineCount() ? Utf8Length(FLines.Get(line - 1)) : 0;
}

// The + 1 is each line's LF. With the lines "ab" and "cde", point (2, 2) gives 3 + 2 = 5, the "d".
int TkboSyntaxModel::TextPosOf(QPoint point) const {
  int pos = 0;
  const int lines = std::min(point.y() - 1, LineCount());
  for (int i = 1; i <= lines; ++i) pos += RawLength(i) + 1;
  return pos + point.x();
}

QPoint TkboSyntaxModel::OffsetToPoint(int offset) const {
  int rest = offset;
  for (int line = 1; line < LineCount(); ++line) {
    const int length = RawLength(line);
    if (rest <= length + 1) return QPoint(rest, line);
    rest -= length + 1;
  }
  return QPoint(rest, LineCount());
}

QString TkboSyntaxModel::Text() const { return FLines.ToQStringList().join(u'\n'); }

// Index and count must lie within the list; nothing here checks them.
void TkboSyntaxModel::ReplaceLines(int index, int count, const QStringList& parts) {
  const bool armed = FResetArmed;
  FResetArmed = false;
  // Declared before the update scope, so it is destroyed after it: the change reported when the
  // update ends still finds the reset disarmed.
  const auto rearm = kbo::ScopeGuard([&] { FResetArmed = armed; });
  const auto update = kbo::UpdateScope(FLines);
  if (count == parts.size()) {
    for (int i = 0; i < count; ++i) FLines.Put(index + i, parts[i]);
    return;
  }
  // Rebuilt in one pass: removing or inserting entry by entry would cost
  // the length of the text for each line.
  struct Entry {
    QString Text;
    TObject* Object;
  };
  std::vector<Entry> entries;
  entries.reserve(size_t(LineCount() - count + parts.size()));
  for (int i = 0; i < index; ++i) entries.push_back({FLines.Get(i), FLines.GetObject(i)});
  for (int i = 0; i < parts.size(); ++i)
    entries.push_back({parts[i], i == 0 ? FLines.GetObject(index) : nullptr});
  for (int i = index + count; i < LineCount(); ++i) entries.push_back({FLines.Get(i), FLines.GetObject(i)});
  FLines.Clear();
  for (const Entry& e : entries) FLines.AddObject(e.Text, e.Object);
}

// ---- Caret, selection and the scroll window

void TkboSyntaxModel::SetPos(int column, int line) {
  if (!FErrorText.isEmpty()) {
    FErrorText.clear();
    Invalidate();
  }
  FCaret = QPoint(std::clamp(column, 1, MaxLength), std::clamp(line, 1, LineCount()));
  // Before the view has set a window size there is nothing to scroll. With a window of 80 at
  // offset 0, column 100 moves the offset to 20, which makes 100 the last whole column.
  if (FWindowSize.x() > 0 && FWindowSize.y() > 0) {
    if (LineCount() <= FOffset.y()) FOffset.setY(LineCount() - 1);
    // Horizontally first; vertically only when no horizontal move was needed.
    if (FOffset.x() + FWindowSize.x() < FCaret.x())
      FOffset.setX(FCaret.x() - FWindowSize.x());
    else if (FCaret.x() <= FOffset.x())
      FOffset.setX(FCaret.x() - 1);
    else if (FOffset.y() + FWindowSize.y() < FCaret.y())
      FOffset.setY(FCaret.y() - FWindowSize.y());
    else if (FCaret.y() <= FOffset.y())
      FOffset.setY(FCaret.y() - 1);
    else
      return FireChangePos();
    Invalidate();
  }
  FireChangePos();
}

void TkboSyntaxModel::SetOffset(QPoint value) {
  // The line offset may equal LineCount(), which scrolls all the text off the top.
  FOffset = QPoint(std::clamp(value.x(), 0, MaxLength), std::clamp(value.y(), 0, LineCount()));
  FireChangePos();
  Invalidate();
}

void TkboSyntaxModel::SetSelection(QPoint start, QPoint end) {
  FSelStart = start;
  FSelEnd = end;
  Invalidate();
}

void TkboSyntaxModel::ClearSel() {
  if (!HasSelection()) return;
  // Column 0 in the start alone means no selection; the end keeps its old value and must not be
  // read without HasSelection.
  FSelStart.setX(0);
  Invalidate();
}

void TkboSyntaxModel::ExtendSel() {
  if (!HasSelection()) FSelStart = FPreviousCaret;
  FSelEnd = FCaret;
  Invalidate();
}

void TkboSyntaxModel::SelectAll() {
  SetPos(1, 1);
  FSelStart = FCaret;
  SetPos(RawLength(LineCount()) + 1, LineCount());
  FSelEnd = FCaret;
  Invalidate();
}

QPoint TkboSyntaxModel::AtMostLineEnd(QPoint point) const {
  const int line = std::clamp(point.y(), 1, LineCount());
  return QPoint(std::clamp(point.x(), 1, RawLength(line) + 1), line);
}

QPoint TkboSyntaxModel::Earlier() const { return kboCaretBefore(FSelEnd, FSelStart) ? FSelEnd : FSelStart; }
QPoint TkboSyntaxModel::Later() const { return kboCaretBefore(FSelEnd, FSelStart) ? FSelStart : FSelEnd; }

QString TkboSyntaxModel::GetSelText() const {
  if (!HasSelection()) return QString();
  // Places in virtual space are cut to the line's end first, since their columns would otherwise
  // count on into the following line.
  const int from = TextPosOf(AtMostLineEnd(Earlier()));
  return Utf8Copy(Text(), from, TextPosOf(AtMostLineEnd(Later())) - from);
}

void TkboSyntaxModel::SetSelText(const QString& text) {
  // Must run before the lines change, as the snapshot is taken from the current text and caret.
  AddUndo();
  QPoint p1 = HasSelection() ? Earlier() : FCaret;
  QPoint p2 = HasSelection() ? Later() : FCaret;
  p1.setY(std::clamp(p1.y(), 1, LineCount()));
  p2.setY(std::clamp(p2.y(), 1, LineCount()));
  QString first = FLines.Get(p1.y() - 1);
  // Virtual space becomes blanks, two more than needed: saving drops them.
  const int firstLength = Utf8Length(first);
  // With 2 characters and the caret at column 6, 6 - 2 + 1 = 5 blanks are added: three lead up to
  // the caret, two end up after the inserted text.
  if (p1.x() > firstLength + 1) {
    // No further than the caret can go, whatever selection was set.
    p1.setX(std::min(p1.x(), std::max(MaxLength, firstLength + 1)));
    if (p1.x() > firstLength + 1) first += QString(p1.x() - firstLength + 1, u' ');
  }
  const QString last = p2.y() == p1.y() ? first : FLines.Get(p2.y() - 1);
  // On a single line the end cannot precede the start. The padding above keeps the upper bound
  // from falling below p1.x().
  const int end = std::clamp(p2.x(), p1.y() == p2.y() ? p1.x() : 1, Utf8Length(last) + 1);
  QStringList parts = SplitInserted(text);
  parts.first().prepend(first.left(kboIndexOfColumn(first, p1.x())));
  // Taken after the head is prepended and before the tail is appended, so it lies just behind the
  // new text. Replacing columns 2 to 4 of "abcd" by "X" gives "aX", caret column 3, then "aXd".
  const QPoint caret(Utf8Length(parts.last()) + 1, p1.y() + int(parts.size()) - 1);
  parts.last().append(last.mid(kboIndexOfColumn(last, end)));
  ReplaceLines(p1.y() - 1, p2.y() - p1.y() + 1, parts);
  FMarks.ShiftLineMarks(p2.y(), caret.y() - p2.y());
  SetPos(caret.x(), caret.y());
  ClearSel();
  DoChange();
  InvalidateAttrs(std::min({caret.y(), p1.y(), p2.y()}));
}

// ---- Editing

namespace {

QClipboard* SystemClipboard() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

}  // namespace

void TkboSyntaxModel::CopyToClipboard() {
  if (!HasSelection()) return;
  if (QClipboard* clipboard = SystemClipboard()) clipboard->setText(GetSelText());
}

void TkboSyntaxModel::CutToClipboard() {
  if (HasSelection()) {
    CopyToClipboard();
    SetSelText(QString());
  }
  Invalidate();
}

void TkboSyntaxModel::PasteFromClipboard() {
  const QClipboard* clipboard = SystemClipboard();
  SetSelText(clipboard ? clipboard->text() : QString());
}

void TkboSyntaxModel::AddUndo() {
  // Edits made until SetUndoPending is called share one snapshot and are undone together.
  if (!FUndoPending) return;
  FUndo.push_back({FCaret, Text()});
  if (FUndo.size() > size_t(MaxUndo)) FUndo.pop_front();
  FUndoPending = false;
}

void TkboSyntaxModel::Undo() {
  // Set even when nothing is left to undo, so the next edit takes a snapshot of its own.
  FUndoPending = true;
  if (FUndo.empty()) return;
  const Snapshot snapshot = FUndo.back();
  FUndo.pop_back();
  ReplaceLines(0, LineCount(), snapshot.Text.split(u'\n'));
  SetPos(snapshot.Caret.x(), snapshot.Caret.y());
  InvalidateAttrs(1);
  DoChange();
}

bool TkboSyntaxModel::Find(const QString& text, bool caseSensitive, int& offset) {
  if (text.isEmpty()) return false;
  const QString whole = Text();
  const qsizetype from = Utf8CodePointToIndex(whole, std::max(offset, 1) - 1);
  if (from < 0) return false;
  // Searched in place, not on upper-cased copies, whose lengths can differ.
  const qsizetype found = whole.indexOf(text, from, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
  if (found < 0) return false;
  // Searching "bar" in "foo bar" finds index 4, so start is 5 and offset becomes 8. A failed
  // search leaves offset as it was.
  const int start = Utf8Length(whole.left(found)) + 1;
  offset = start + Utf8Length(text);
  const QPoint first = OffsetToPoint(start);
  SetSelection(first, OffsetToPoint(offset));
  SetPos(first.x(), first.y());
  return true;
}

void TkboSyntaxModel::DoChange() {
  FModified = true;
  if (OnChange) OnChange();
}

// ---- Debugger and marks

void TkboSyntaxModel::SetErrorText(const QString& text) {
  FErrorText = text;
  Invalidate();
}

void TkboSyntaxModel::SetActiveLine(int line) {
  FActiveLine = line;
  Invalidate();
}

bool TkboSyntaxModel::IsExecutableLine(int line) const {
  // One shared object marks all executable lines, so comparing the pointer is enough.
  return line >= 1 && line <= LineCount() && FLines.GetObject(line - 1) == FExecutableMark.get();
}

void TkboSyntaxModel::SetExecutableLine(int line, bool value) {
  if (line < 1 || line > LineCount()) return;
  const bool armed = FResetArmed;
  // Attaching an object is a change to the list too; with the reset armed it could clear the caret
  // and undo.
  FResetArmed = false;
  FLines.PutObject(line - 1, value ? FExecutableMark.get() : nullptr);
  FResetArmed = armed;
  Invalidate();
}

void TkboSyntaxModel::GotoBookmark(int number) {
  const int lineIndex = FMarks.Bookmark(number);
  // SetPos raises column 0 to 1. A negative index means the bookmark is not set.
  if (lineIndex >= 0) SetPos(0, lineIndex + 1);
}

// ---- Events

void TkboSyntaxModel::Invalidate() {
  if (OnInvalidate) OnInvalidate();
}

void TkboSyntaxModel::InvalidateAttrs(int line) {
  if (OnInvalidateAttrs) OnInvalidateAttrs(line);
}

void TkboSyntaxModel::FireChangePos() {
  if (OnChangePos) OnChangePos();
}
