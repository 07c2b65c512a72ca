// The rulers beside the design workspace: ticks and labels of the chosen
// units from the page origin at Offset, and a marker at Position. A ruler
// dragged onto the page leaves a guide there.
#pragma once

#include <QWidget>

#include "designer/controls/kboRulerMarks.h"

class TkboRuler : public QWidget {
 public:
  // A vertical ruler stands at the workspace's left, its labels turned.
  explicit TkboRuler(QWidget* parent = nullptr, bool vertical = false);

  int Offset() const { return FOffset; }
  void SetOffset(int value);
  double Scale() const { return FScale; }
  void SetScale(double value);
  int Start() const { return FStart; }
  void SetStart(int value);
  TkboRulerUnits Units() const { return FUnits; }
  void SetUnits(TkboRulerUnits value);
  // The marker, in units.
  double Position() const { return FPosition; }
  void SetPosition(double value);
  // The length measured; 0 up to the ruler's end.
  int Size() const { return FSize; }
  void SetSize(int value);
  bool Vertical() const { return FVertical; }
  // The drag of a ruler: "left" or "top" under this type.
  static QString MimeType();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  template <class T>
  void Store(T& field, T value) {
    field = value;
    update();
  }

  int FOffset = 0;
  double FScale = 1;
  int FStart = 0;
  TkboRulerUnits FUnits = ruPixels;
  double FPosition = 0;
  int FSize = 0;
  bool FVertical;
  QPoint FPressPoint{-1, -1};
};
