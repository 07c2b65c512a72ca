// The text model of the script editor, without any widget: the lines, the
// caret with virtual space, the selection, the scroll window the view shows,
// snapshot undo, the clipboard, find, the debugger's marks and the change
// events. The painted view (keyboard, mouse, highlighting) drives it.
//
// Columns and offsets count characters (code points, a surrogate pair is
// one); lines and columns are 1-based, the whole text joins the lines with
// LF and its offsets start at 1.
#pragma once

#include <QPoint>
#include <QString>
#include <deque>
#include <functional>

#include "designtools/code/kboLineMarks.h"
#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboStringList.h"

// The UTF-16 index of 1-based Column of S; its end for a column past it.
qsizetype kboIndexOfColumn(const QString& s, int column);
// Whether caret place A (column, line) comes before B.
inline bool kboCaretBefore(QPoint a, QPoint b) { return a.y() < b.y() || (a.y() == b.y() && a.x() < b.x()); }

class TkboSyntaxModel {
 public:
  // The highest caret column and the horizontal scroll range.
  static constexpr int MaxLength = 1024;
  static constexpr int MaxUndo = 32;

  TkboSyntaxModel();
  ~TkboSyntaxModel();
  TkboSyntaxModel(const TkboSyntaxModel&) = delete;
  TkboSyntaxModel& operator=(const TkboSyntaxModel&) = delete;

  // ---- Lines
  // The lines, arming the reset: a change made through them from outside
  // resets caret, scroll, selection and undo, once.
  TStrings& GetLines();
  void SetLines(const TStrings& lines);
  // The lines for reading, without arming the reset.
  const TStrings& Lines() const { return FLines; }
  // The reset waits for the next reading or writing of the lines (a key press).
  void DisarmLinesReset() { FResetArmed = false; }
  int LineCount() const { return FLines.Count(); }
  // The line of 0-based Index without its trailing characters below 33, ''
  // past the end; its length in characters.
  QString GetLineText(int index) const;
  int LineLength(int index) const;
  // The column of the first character other than a blank, 1 on a blank line.
  int LineIndent(int index) const;
  // The offset in the whole text of a point, and the point of an offset;
  // the offset of a line's LF gives the column after its last character.
  int TextPosOf(QPoint point) const;
  QPoint OffsetToPoint(int offset) const;
  QString Text() const;

  // ---- Caret, selection and the scroll window
  QPoint GetPos() const { return FCaret; }
  // Clamps to the text and MaxLength, scrolls the caret into view, clears
  // the error text and fires OnChangePos.
  void SetPos(int column, int line);
  int GetPlainTextPos() const { return TextPosOf(FCaret); }
  // The caret before the current key or mouse action: the anchor ExtendSel uses.
  QPoint PreviousPos() const { return FPreviousCaret; }
  void SetPreviousPos(QPoint value) { FPreviousCaret = value; }
  bool HasSelection() const { return FSelStart.x() != 0; }
  // Start is the anchor, End the moving end; Start may come after End.
  QPoint SelStart() const { return FSelStart; }
  QPoint SelEnd() const { return FSelEnd; }
  void SetSelection(QPoint start, QPoint end);
  void ClearSel();
  // Starts a selection at the previous caret when none exists; ends it at the caret.
  void ExtendSel();
  void SelectAll();
  // The selected characters, from the earlier point to the later one (not included).
  QString GetSelText() const;
  // Replaces the selection, or inserts at the caret (padding virtual space);
  // the caret goes after the text.
  void SetSelText(const QString& text);
  // 0-based first visible column and line, and the visible columns and
  // lines, as the view lays them out.
  QPoint Offset() const { return FOffset; }
  void SetOffset(QPoint value);
  QPoint WindowSize() const { return FWindowSize; }
  void SetWindowSize(QPoint value) { FWindowSize = value; }

  // ---- Editing
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // Takes a snapshot when one is pending; Undo goes back to the newest.
  void AddUndo();
  void Undo();
  void SetUndoPending() { FUndoPending = true; }
  bool UndoPending() const { return FUndoPending; }
  int UndoCount() const { return int(FUndo.size()); }
  // Searches the whole text from character Offset (0 counts as 1); a match
  // is selected with the caret before it, and Offset moves to the character
  // after it, where the next search starts.
  bool Find(const QString& text, bool caseSensitive, int& offset);
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  // Marks the text modified and fires OnChange.
  void DoChange();
  // Replaces the lines from 0-based Index on (Count of them) by Parts,
  // keeping the first line's attached mark; the reset stays as it was. The
  // editing keys use it and take care of undo, marks and highlighting.
  void ReplaceLines(int index, int count, const QStringList& parts);

  // ---- Debugger and marks
  const QString& ErrorText() const { return FErrorText; }
  void SetErrorText(const QString& text);
  int ActiveLine() const { return FActiveLine; }
  void SetActiveLine(int line);
  TkboLineMarks& Marks() { return FMarks; }
  const TkboLineMarks& Marks() const { return FMarks; }
  // The mark of a statement the compiled script can stop at; it goes with
  // its line.
  bool IsExecutableLine(int line) const;
  void SetExecutableLine(int line, bool value);
  // Column 1 of the bookmark's line, when it is set.
  void GotoBookmark(int number);

  // ---- Events
  std::function<void()> OnChange;
  std::function<void()> OnChangePos;
  // The view repaints.
  std::function<void()> OnInvalidate;
  // The highlighting from this 1-based line on is out of date.
  std::function<void(int line)> OnInvalidateAttrs;
  // Fills List with the completions of the designator Name before the caret.
  std::function<void(const QString& name, TStrings& list)> OnCodeCompletion;

 private:
  struct Snapshot {
    QPoint Caret;
    QString Text;
  };
  void LinesChanged();
  void Invalidate();
  void InvalidateAttrs(int line);
  void FireChangePos();
  // The line's character count, trailing blanks included.
  int RawLength(int line) const;
  // Point with its column cut to the end of its line (its LF).
  QPoint AtMostLineEnd(QPoint point) const;
  QPoint Earlier() const;
  QPoint Later() const;

  TStringList FLines;
  kbo::Owned<TObject> FExecutableMark;  // the attached object of executable lines
  TkboLineMarks FMarks;
  std::deque<Snapshot> FUndo;
  QPoint FCaret{1, 1};
  QPoint FPreviousCaret{1, 1};
  QPoint FSelStart{0, 1};
  QPoint FSelEnd{0, 1};
  QPoint FOffset{0, 0};
  QPoint FWindowSize{0, 0};
  QString FErrorText;
  int FActiveLine = -1;
  bool FResetArmed = false;
  bool FUndoPending = true;
  bool FModified = false;
};
