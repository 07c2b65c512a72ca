// The inspector's inplace edit on the current row's value cell, its dialog
// button ("...") and list button, and the value list that drops down from
// it.
#pragma once

#include <QLineEdit>
#include <QRect>

class QToolButton;
class TkboObjectInspector;
class TkboPropertyEditor;

class TkboInspectorEdit : public QLineEdit {
 public:
  TkboInspectorEdit(TkboObjectInspector* inspector, QWidget* grid);
  QToolButton* EditBtn() const { return FEditBtn; }
  QToolButton* ComboBtn() const { return FComboBtn; }
  // Selects the whole text with the caret at its start: a value wider than
  // the edit shows from its first character, not cut off by the scrolling
  // that a caret at its end would make.
  void SelectValue();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  // Up, Down, Page Up and Page Down: the row moved to.
  int RowAfterKey(int key) const;

  TkboObjectInspector* FInspector;
  QToolButton* FEditBtn;
  QToolButton* FComboBtn;
  bool FPopupJustClosed = false;
};

// Where the value list shows, in screen pixels: Corner is the edit's
// bottom-left corner, Column the value column's width, Widest the width its
// entries need, Rows the rows shown (at most 8). A list narrower than the
// column takes the column's width; a wider one ends at the column's right
// end. Kept on the screen's left and bottom.
QRect kboValueListRect(QPoint corner, int column, int widest, int rows, int itemHeight, const QRect& screen);

// Makes the value list of Editor under the edit, owned by Inspector; null
// when the editor offers no values. Choose receives the entry clicked.
QWidget* kboShowValueList(TkboObjectInspector& inspector, TkboPropertyEditor& editor, const QString& current);
