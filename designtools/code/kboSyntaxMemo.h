// The script editor of the designer: a painted view over TkboSyntaxModel on
// the scroll window, with highlighting by language, the gutter with the
// debugger's marks, an own caret, the keyboard and mouse of the code page and
// the code-completion list. Painting is in kboSyntaxMemoPaint.cpp, keys and
// mouse in kboSyntaxMemoKeys.cpp, the editing commands in
// kboSyntaxMemoEditing.cpp and the completion list in
// kboSyntaxMemoCompletion.cpp.
#pragma once

#include <QPointer>
#include <QTimer>

#include "designer/seams/kboToolWindows.h"
#include "designtools/code/kboSyntaxAttrs.h"
#include "designtools/code/kboSyntaxModel.h"
#include "platform/graphics/kboFont.h"

class QListWidget;
class TkboPopupForm;

class TkboSyntaxMemo : public TkboCustomSyntaxMemo {
 public:
  static constexpr int GutterWidth = 30;

  explicit TkboSyntaxMemo(QWidget* parent = nullptr);
  ~TkboSyntaxMemo() override;

  // A digit, an ASCII letter, the underscore or any character beyond ASCII.
  static bool IsWordChar(char32_t c);

  TkboSyntaxModel& Model() { return FModel; }
  const TkboSyntaxModel& Model() const { return FModel; }

  // ---- The seam's code editor
  TStrings& GetLines() override { return FModel.GetLines(); }
  void SetLines(const TStrings& lines) override { FModel.SetLines(lines); }
  bool Modified() const override { return FModel.Modified(); }
  void SetModified(bool value) override { FModel.SetModified(value); }
  QString Syntax() const override { return FAttrs.Syntax(); }
  void SetSyntax(const QString& language) override;
  QPoint GetPos() const override { return FModel.GetPos(); }
  void SetPos(int x, int y) override { FModel.SetPos(x, y); }
  QString GetSelText() const override { return FModel.GetSelText(); }
  void SetSelText(const QString& text) override {
    if (!ReadOnly) FModel.SetSelText(text);
  }
  void SelectAll() override { FModel.SelectAll(); }
  void ClearSel() override { FModel.ClearSel(); }
  void CutToClipboard() override {
    if (!ReadOnly) FModel.CutToClipboard();
  }
  void CopyToClipboard() override { FModel.CopyToClipboard(); }
  void PasteFromClipboard() override {
    if (!ReadOnly) FModel.PasteFromClipboard();
  }
  void Undo() override {
    if (!ReadOnly) FModel.Undo();
  }
  bool Find(const QString& text, bool caseSensitive) override;
  int ActiveLine() const override { return FModel.ActiveLine(); }
  void SetActiveLine(int line) override { FModel.SetActiveLine(line); }
  void SetErrorText(const QString& text) override { FModel.SetErrorText(text); }
  bool IsBreakPoint(int line) const override { return FModel.Marks().IsBreakPoint(line); }
  void AddBreakPoint(int line, const QString& condition) override {
    FModel.Marks().AddBreakPoint(line, condition);
  }
  void DeleteBreakPoint(int line) override { FModel.Marks().DeleteBreakPoint(line); }
  void ToggleBreakPoint(int line, const QString& condition) override {
    FModel.Marks().ToggleBreakPoint(line, condition);
  }
  QString GetBreakPointCondition(int line) const override {
    return FModel.Marks().GetBreakPointCondition(line);
  }
  bool IsExecutableLine(int line) const override { return FModel.IsExecutableLine(line); }
  void SetExecutableLine(int line, bool value) override { FModel.SetExecutableLine(line, value); }
  int BreakPointCount() const override { return FModel.Marks().BreakPointCount(); }
  void DeleteF4BreakPoints(int line) override { FModel.Marks().DeleteF4BreakPoints(line); }
  void ClearLineMarks() override { FModel.Marks().Clear(); }
  void SetOnCodeCompletion(const TCodeCompletionEvent& handler) override {
    FModel.OnCodeCompletion = handler;
  }

  // ---- Highlighting
  TCharAttributes GetCharAttrs(int column, int line) const { return FAttrs.GetCharAttrs(column, line); }
  void InvalidateAttrs(int line);
  void UpdateAttrs(int upTo) { FAttrs.UpdateAttrs(upTo); }
  const TkboSyntaxAttrs& Attrs() const { return FAttrs; }

  // ---- Fonts and cell
  // The control's font: every class font takes its name and size.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* font);
  TFont* CommentAttr() const { return FCommentAttr.get(); }
  TFont* KeywordAttr() const { return FKeywordAttr.get(); }
  TFont* StringAttr() const { return FStringAttr.get(); }
  TFont* NumberAttr() const { return FNumberAttr.get(); }
  TFont* TextAttr() const { return FTextAttr.get(); }
  void SetCommentAttr(TFont* font) { SetAttrFont(FCommentAttr.get(), font); }
  void SetKeywordAttr(TFont* font) { SetAttrFont(FKeywordAttr.get(), font); }
  void SetStringAttr(TFont* font) { SetAttrFont(FStringAttr.get(), font); }
  void SetNumberAttr(TFont* font) { SetAttrFont(FNumberAttr.get(), font); }
  void SetTextAttr(TFont* font) { SetAttrFont(FTextAttr.get(), font); }
  QSize CharSize() const { return FCharSize; }
  // Runs of one class are drawn with one call: only on Courier New that the
  // platform gives as a fixed-pitch font; other fonts go character by character.
  bool CourierFont() const { return FCourier; }
  bool ShowGutter() const { return FShowGutter; }
  void SetShowGutter(bool value);
  int GutterPixels() const { return FShowGutter ? GutterWidth : 0; }
  // The caret's rectangle in client coordinates while the control has the focus.
  bool CaretShown() const { return FCaretExists; }
  QRect CaretRect() const;

  // ---- Keyboard commands the key table runs
  void NewLine();
  void BackspaceChar();
  void DeleteChar();
  void InsertTab();
  void Unindent();
  void BlockIndent(bool indent);
  void WordLeft();
  void WordRight();
  void DeleteCaretLine();
  void PageUp();
  void PageDown();
  // Selects the word at the caret: from WordLeft to the end of the word.
  // From a pointer (a double click) a caret already at a word's start stays
  // there, so that the word under the pointer is taken, not the one before.
  void SelectWord(bool fromPointer);

  // ---- Code completion
  void ShowCompletion();
  QString GetCompletionPrefix() const;
  void AcceptCompletion();
  // The open list, null when none.
  QListWidget* CompletionList() const;
  void DrawCompletionItem(TCanvas* canvas, const QRect& rect, const QString& text, int kind, bool selected);

 protected:
  void Paint() override;
  void Resize() override;
  void HorzPositionChanged() override;
  void VertPositionChanged() override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  friend class TkboSyntaxMemoAccessible;
  void SetAttrFont(TFont* target, TFont* font);
  void FontChanged();
  void UpdateScrollBars();
  void PosChanged();
  void TextChangedForAccessibility();
  // ---- Painting
  void SetAttr(TCharAttributes attrs, int lineIndex);
  void DrawRun(int x, int y, const QString& text);
  void PaintGutterMarks(int lineIndex, int y);
  void PaintErrorBar();
  void PaintCaret();
  // ---- Keys and mouse
  bool HandleTableKey(int key, Qt::KeyboardModifiers mods, bool ctrl);
  bool HandleCtrlKey(int key);
  void InsertTyped(const QString& text);
  QPoint CellAt(QPointF pos) const;

  TkboSyntaxModel FModel;
  TkboSyntaxAttrs FAttrs;
  kbo::Owned<TFont> FFont;
  kbo::Owned<TFont> FCommentAttr, FKeywordAttr, FStringAttr, FNumberAttr, FTextAttr;
  QSize FCharSize{8, 14};
  bool FCourier = false;
  bool FShowGutter = true;
  bool FSyncingBars = false;
  // The caret: exists while focused, blinks by the timer.
  QTimer FBlink;
  bool FCaretExists = false;
  bool FCaretOn = false;
  // The mouse: pressed in the text, pressed in the gutter.
  bool FMouseDown = false;
  bool FGutterClick = false;
  QPointer<TkboPopupForm> FCompletion;
  // The text as screen readers last heard it.
  QString FAccessibleText;
};
