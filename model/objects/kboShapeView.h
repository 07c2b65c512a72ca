// The shape object: a rectangle, rounded rectangle, ellipse, triangle,
// diamond or diagonal, filled and outlined in one figure.
#pragma once

#include "model/objects/kboView.h"

KBO_ENUM(TkboShapeKind, skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1,
         skDiagonal2)

class TkboShapeView : public TkboView {
  KBO_CLASS(TkboShapeView, TkboView)
 public:
  explicit TkboShapeView(TComponent* owner);

  TkboShapeKind Shape() const { return FShape; }
  void SetShape(TkboShapeKind value) { FShape = value; }
  // The corner radius of a rounded rectangle in steps of 10 report pixels;
  // 0 takes a quarter of the shorter side.
  int Curve() const { return FCurve; }
  void SetCurve(int value) { FCurve = value; }

  // A double frame draws the figure twice, the second time inside the first.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  QByteArray Diff(TkboComponent* reference) override;
  QString GetDescription() const override;
  // The designer's palette passes the kind as the flags.
  void SetDesignFlags(uint16_t flags) override { FShape = TkboShapeKind(flags); }

 private:
  // Moves the bounds inward by the double frame's gap for the second figure.
  void ShrinkForInnerFigure();
  void DrawShape();
  void PaintOutline();

  TkboShapeKind FShape = skRectangle;
  int FCurve = 0;
};
