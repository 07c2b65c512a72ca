// The gradient object: a rectangle filled with a colour gradient in one of
// the six geometries of the gradient fill. The view's own fill is not drawn;
// only the frame goes round the gradient.
#pragma once

#include "model/objects/kboView.h"

class TkboGradientView : public TkboView {
  KBO_CLASS(TkboGradientView, TkboView)
 public:
  explicit TkboGradientView(TComponent* owner) : TkboView(owner) {}

  // Colour at the left, top, edges or outside.
  TColor BeginColor() const { return FBeginColor; }
  void SetBeginColor(TColor value) { FBeginColor = value; }
  // Colour at the right, bottom, middle or centre.
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor value) { FEndColor = value; }
  TkboGradientStyle Style() const { return FStyle; }
  void SetStyle(TkboGradientStyle value) { FStyle = value; }
  // The colour half way from BeginColor to EndColor. Its writer is the
  // view's: it sets the brush fill's colour, which the gradient never draws.
  TColor GetColor() const;

  // The gradient and the frame; no fill.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // The gradient over the device rectangle (X, Y) to (X1, Y1) of Canvas,
  // stepped as the gradient fill's.
  void DrawGradient(int x, int y, int x1, int y1);
  QString GetDescription() const override;

 private:
  TColor FBeginColor = clWhite;
  TColor FEndColor = clGray;
  TkboGradientStyle FStyle = gsHorizontal;
};

namespace kbo {
// Registers the gradient view in the object registry; Done takes it out.
void InitGradient();
void DoneGradient();
}  // namespace kbo
