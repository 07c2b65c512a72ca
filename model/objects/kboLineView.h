// The line object: a horizontal or vertical line along one edge of its
// bounds, or a diagonal from corner to corner, with optional arrow heads.
// Its pen is its frame.
#pragma once

#include "model/objects/kboStretcheable.h"

class TkboCustomLineView : public TkboStretcheable {
  KBO_CLASS(TkboCustomLineView, TkboStretcheable)
 public:
  explicit TkboCustomLineView(TComponent* owner);

  // The brush colour set before a diagonal line is drawn.
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  bool Diagonal() const { return FDiagonal; }
  void SetDiagonal(bool value) { FDiagonal = value; }
  bool ArrowStart() const { return FArrowStart; }
  void SetArrowStart(bool value) { FArrowStart = value; }
  bool ArrowEnd() const { return FArrowEnd; }
  void SetArrowEnd(bool value) { FArrowEnd = value; }
  // Length and half width of an arrow head in report pixels.
  int ArrowLength() const { return FArrowLength; }
  void SetArrowLength(int value) { FArrowLength = value; }
  int ArrowWidth() const { return FArrowWidth; }
  void SetArrowWidth(int value) { FArrowWidth = value; }
  // Filled heads instead of two strokes.
  bool ArrowSolid() const { return FArrowSolid; }
  void SetArrowSolid(bool value) { FArrowSolid = value; }

  // A line that is not diagonal first becomes an edge line for good: a
  // vertical one (Width 0, left frame line) unless it is wider than high.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // A head at (X2, Y2) pointing away from (X1, Y1), in device pixels.
  void DrawArrow(double x1, double y1, double x2, double y2);
  // 0 a straight line, 1 a diagonal, 2 with an end arrow, 3 with a start
  // arrow, 4 with both.
  void SetDesignFlags(uint16_t flags) override;

 private:
  void DrawArrows();

  TColor FColor = clNone;
  bool FDiagonal = false;
  bool FArrowStart = false;
  bool FArrowEnd = false;
  int FArrowLength = 20;
  int FArrowWidth = 5;
  bool FArrowSolid = false;
};

class TkboLineView : public TkboCustomLineView {
  KBO_CLASS(TkboLineView, TkboCustomLineView)
 public:
  using TkboCustomLineView::TkboCustomLineView;
  QString GetDescription() const override;
};
