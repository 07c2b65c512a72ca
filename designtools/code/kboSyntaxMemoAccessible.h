// The code editor as screen readers see it: an editable text with its
// caret and selection. Offsets count UTF-16 units of the whole text (lines
// joined with LF), as Qt's own text controls do.
#pragma once

#include <QAccessibleWidget>

class TkboSyntaxMemo;

class TkboSyntaxMemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TkboSyntaxMemoAccessible(TkboSyntaxMemo* memo);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text t) const override;

  // ---- QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  TkboSyntaxMemo* Memo() const;
};

// Installs the factory of the editor's accessible interface, once.
void kboInstallSyntaxMemoAccessible();
// The caret's offset in the whole text, as the interface counts.
int kboSyntaxMemoCursorOffset(const TkboSyntaxMemo& memo);
