// The inspector's grid: the owner-drawn rows (name column, value column),
// the column border the mouse drags, the expand boxes, the check area of
// Boolean rows, the wheel, and the hint window for names and values that
// are cut off.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

class QLabel;
class TkboObjectInspector;

class TkboInspectorGrid : public QWidget {
 public:
  explicit TkboInspectorGrid(TkboObjectInspector* inspector, QWidget* parent);

  // The whole text of a name or value under the mouse that its cell cuts
  // off, with where the hint window shows it (grid coordinates); none
  // elsewhere, and none for the value of the current row.
  struct Clipped {
    QString Text;
    QPoint At;
  };
  std::optional<Clipped> ClippedAt(QPoint pos) const;
  bool HintShowing() const;
  void HideHint();
  // The moment of the last mouse press in the grid (popup clock).
  int64_t LastClickTime() const { return FLastClickTime; }
  // Screen pixels of the indent of one level (wider on a high-DPI screen).
  int Indent() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void DrawOneLine(QPainter& painter, int index, bool selected);
  void DrawName(QPainter& painter, int index, const QRect& cell);
  bool OverBorder(int x) const;
  // Puts the border where the inspector wants it to start.
  void StartSplitPos();

  TkboObjectInspector* FInspector;
  QLabel* FHintWindow;
  bool FExpandToggled = false;
  bool FSplitterDragging = false;
  int64_t FLastClickTime = 0;
};

// Scrolls the inspector's row box by Rows rows (negative: up).
void kboScrollRows(TkboObjectInspector& inspector, int rows);
