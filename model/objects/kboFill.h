// Fills: how report objects paint their background. A brush (solid or
// hatched), a gradient or a glass look; each copies itself, writes its
// differences from a reference fill and draws itself into a pixel rectangle.
#pragma once

#include <QByteArray>
#include <memory>

#include "model/kernel/kboComponent.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClasses.h"

KBO_ENUM(TkboFillType, ftBrush, ftGradient, ftGlass)
KBO_ENUM(TkboGradientStyle, gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter)
KBO_ENUM(TkboGlassFillOrientation, foVertical, foHorizontal, foVerticalMirror, foHorizontalMirror)

class TkboCustomFill : public TPersistent {
  KBO_CLASS(TkboCustomFill, TPersistent)
 public:
  // Paints the pixels (X, Y) to (X1, Y1), right and bottom edges excluded;
  // ScaleX and ScaleY are the zoom factors.
  virtual void Draw(TCanvas* canvas, int x, int y, int x1, int y1, double scaleX, double scaleY) = 0;
  // ' Prefix.Name="value"' for each property that differs from Reference's;
  // every property when Reference is no fill of the same class.
  virtual QByteArray Diff(TkboCustomFill* reference, const QByteArray& prefix);
  // Copies a fill of the same class; any other source is ignored.
  void Assign(TPersistent* source) override;
};

class TkboBrushFill : public TkboCustomFill {
  KBO_CLASS(TkboBrushFill, TkboCustomFill)
 public:
  TkboBrushFill() = default;
  void Draw(TCanvas* canvas, int x, int y, int x1, int y1, double scaleX, double scaleY) override;

  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor value) { FBackColor = value; }
  TColor ForeColor() const { return FForeColor; }
  void SetForeColor(TColor value) { FForeColor = value; }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value) { FStyle = value; }

 private:
  TColor FBackColor = clNone;
  TColor FForeColor = clBlack;
  TBrushStyle FStyle = bsSolid;
};

class TkboGradientFill : public TkboCustomFill {
  KBO_CLASS(TkboGradientFill, TkboCustomFill)
 public:
  TkboGradientFill() = default;
  void Draw(TCanvas* canvas, int x, int y, int x1, int y1, double scaleX, double scaleY) override;
  // The one colour that stands for the gradient: 127/255 of the way from the
  // start to the end colour.
  TColor GetColor() const;

  TColor StartColor() const { return FStartColor; }
  void SetStartColor(TColor value) { FStartColor = value; }
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor value) { FEndColor = value; }
  TkboGradientStyle GradientStyle() const { return FGradientStyle; }
  void SetGradientStyle(TkboGradientStyle value) { FGradientStyle = value; }

 private:
  TColor FStartColor = clWhite;
  TColor FEndColor = clBlack;
  TkboGradientStyle FGradientStyle = gsHorizontal;
};

class TkboGlassFill : public TkboCustomFill {
  KBO_CLASS(TkboGlassFill, TkboCustomFill)
 public:
  TkboGlassFill() = default;
  void Draw(TCanvas* canvas, int x, int y, int x1, int y1, double scaleX, double scaleY) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  double Blend() const { return FBlend; }
  void SetBlend(double value) { FBlend = value; }
  bool Hatch() const { return FHatch; }
  void SetHatch(bool value) { FHatch = value; }
  TkboGlassFillOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TkboGlassFillOrientation value) { FOrientation = value; }

  // The lighter colour of the glass's bright half.
  TColor LightColor() const;

 private:
  // Grey is both the starting colour and the one left out of files, so that
  // every other colour, white included, survives a save and a load.
  TColor FColor = clGray;
  double FBlend = 0.5;
  bool FHatch = false;
  TkboGlassFillOrientation FOrientation = foHorizontal;
};

// A new fill of the kind (the caller owns it); null for any other value.
TkboCustomFill* kboCreateFill(TkboFillType fillType);
// Replaces Fill by a new fill of another kind; the same kind keeps it. An
// unknown kind (from a damaged file) raises and keeps the fill. Answers
// whether the fill was replaced.
bool kboChangeFillType(kbo::Owned<TkboCustomFill>& fill, TkboFillType fillType);
// The kind of Fill: ftBrush for anything that is no gradient or glass fill.
TkboFillType kboGetFillType(const TkboCustomFill* fill);
// The FillType and Fill writers of views and bands: a fill of another kind
// replaces the holder's Fill and an open designer shows its properties; Fill
// copies a fill of any kind (null is ignored).
void kboSetFillType(TkboComponent& holder, kbo::Owned<TkboCustomFill>& fill, TkboFillType fillType);
void kboSetFill(TkboComponent& holder, kbo::Owned<TkboCustomFill>& fill, TkboCustomFill* value);

// Gradients, of the gradient fill and the gradient view alike.
// The colour of step I of N from Start to End: each channel byte (red
// lowest, system colours as stored) moves by MulDiv(I, its signed
// difference, N) and keeps its low byte.
TColor kboGradientStep(TColor start, TColor end, int i, int n);
// Paints the pixels (X, Y) to (X1, Y1) of Canvas with the gradient from
// Start to End in Style; a rectangle without width or height paints nothing.
void kboDrawGradient(TCanvas* canvas, int x, int y, int x1, int y1, TColor start, TColor end,
                     TkboGradientStyle style);
