// Drawing of the fills.
#include <algorithm>
#include <cmath>

#include "model/objects/kboFill.h"
#include "platform/graphics/kboPicture.h"
#include "platform/values/kboMath.h"

namespace {

// The glass's hatch layer: rising diagonal glints.
constexpr TBrushStyle kGlassHatch = bsBDiagonal;

// The hatch pattern of Style in Color over the pixels (X, Y) to (X1, Y1),
// drawn as a pen-less rectangle one pixel larger (which such a rectangle
// leaves out); the canvas's brush and pen style are kept.
void PaintHatch(TCanvas* canvas, int x, int y, int x1, int y1, TBrushStyle style, TColor color) {
  TBrush saved;
  saved.Assign(canvas->Brush());
  const TPenStyle penStyle = canvas->Pen()->Style();
  canvas->Brush()->SetColor(color);
  canvas->Brush()->SetStyle(style);
  canvas->SetBkMode(TRANSPARENT);
  canvas->Pen()->SetStyle(psClear);
  canvas->Rectangle(x, y, x1 + 1, y1 + 1);
  canvas->Brush()->Assign(&saved);
  canvas->Pen()->SetStyle(penStyle);
}

int TruncInt(double v) { return int(Trunc(v)); }

}  // namespace

// ---------------------------------------------------------------------------

void TkboBrushFill::Draw(TCanvas* canvas, int x, int y, int x1, int y1, double, double) {
  TBrush* brush = canvas->Brush();
  brush->SetStyle(FStyle);
  if (FBackColor != clNone) {
    brush->SetColor(FBackColor);
    brush->SetStyle(bsSolid);
    canvas->FillRect(x, y, x1, y1);
  }
  if (FStyle != bsSolid) PaintHatch(canvas, x, y, x1, y1, FStyle, ColorToRGB(FForeColor));
}

// ---------------------------------------------------------------------------

TColor kboGradientStep(TColor start, TColor end, int i, int n) {
  const auto step = [i, n](int from, int to) { return from + MulDiv(i, to - from, n); };
  return RGBToColor(step(GetRValue(start), GetRValue(end)), step(GetGValue(start), GetGValue(end)),
                    step(GetBValue(start), GetBValue(end)));
}

void kboDrawGradient(TCanvas* canvas, int x, int y, int x1, int y1, TColor start, TColor end,
                     TkboGradientStyle style) {
  const int w = x1 - x, h = y1 - y;
  TBrush* brush = canvas->Brush();
  brush->SetStyle(bsSolid);
  auto band = [&](int l, int t, int r, int b, TColor color) {
    brush->SetColor(color);
    canvas->FillRect(l, t, r, b);
  };
  auto color = [&](int i, int n) { return kboGradientStep(start, end, i, n); };

  switch (style) {
    case gsHorizontal:
      for (int i = 0; i <= 255; ++i)
        band(x + MulDiv(i, w, 256), y, x + MulDiv(i + 1, w, 256), y1, color(i, 255));
      break;
    case gsVertical:
      for (int i = 0; i <= 255; ++i)
        band(x, y + MulDiv(i, h, 256), x1, y + MulDiv(i + 1, h, 256), color(i, 255));
      break;
    case gsHorizCenter: {
      // Narrower than two pixels there is no half to run over.
      const int half = w / 2;
      if (half <= 0) break;
      for (int i = 0; i <= half; ++i) {
        const int a = MulDiv(i, half, half), b = MulDiv(i + 1, half, half);
        band(x + a, y, x + b, y1, color(i, half));
        band(x + w - b, y, x + w - a, y1, color(i, half));
      }
      break;
    }
    case gsVertCenter: {
      const int half = h / 2;
      if (half <= 0) break;
      for (int i = 0; i <= half; ++i) {
        const int a = MulDiv(i, half, half), b = MulDiv(i + 1, half, half);
        band(x, y + a, x1, y + b, color(i, half));
        band(x, y + h - b, x1, y + h - a, color(i, half));
      }
      break;
    }
    case gsRectangle: {
      canvas->Pen()->SetStyle(psClear);
      canvas->Pen()->SetMode(pmCopy);
      double l = x, t = y, r = x + w, b = y + h;
      const double dx = w / 2.0 / 255, dy = h / 2.0 / 255;
      for (int i = 0; i <= 255; ++i) {
        l += dx;
        r -= dx;
        t += dy;
        b -= dy;
        band(TruncInt(l), TruncInt(t), TruncInt(r), TruncInt(b), color(i, 255));
      }
      canvas->Pen()->SetStyle(psSolid);
      break;
    }
    case gsElliptic: {
      // Drawn on a picture of the rectangle's size; there is none for an
      // empty rectangle.
      if (w <= 0 || h <= 0) break;
      TBitmap bitmap(w, h);
      TCanvas* bc = bitmap.Canvas();
      bc->Pen()->SetStyle(psClear);
      bc->Brush()->SetStyle(bsSolid);
      // Ellipses from half again the size down to the centre.
      double l = -w / 4.0, t = -h / 4.0, r = w + w / 4.0, b = h + h / 4.0;
      const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
      for (int i = 0; i <= 155; ++i) {
        l += dx;
        r -= dx;
        t += dy;
        b -= dy;
        bc->Brush()->SetColor(color(i, 155));
        bc->Ellipse(TruncInt(l), TruncInt(t), TruncInt(r), TruncInt(b));
      }
      canvas->Draw(x, y, &bitmap);
      break;
    }
  }
}

void TkboGradientFill::Draw(TCanvas* canvas, int x, int y, int x1, int y1, double, double) {
  kboDrawGradient(canvas, x, y, x1, y1, FStartColor, FEndColor, FGradientStyle);
}

// ---------------------------------------------------------------------------

TColor TkboGlassFill::LightColor() const {
  const TColor rgb = ColorToRGB(FColor);
  // fmax and fmin also turn a blend that is no number into a bound.
  auto light = [this](int v) { return int(Round(std::fmin(std::fmax(v + (255 - v) * FBlend, 0.0), 255.0))); };
  return RGBToColor(light(GetRValue(rgb)), light(GetGValue(rgb)), light(GetBValue(rgb)));
}

void TkboGlassFill::Draw(TCanvas* canvas, int x, int y, int x1, int y1, double, double) {
  if (FColor == clNone) return;
  const TColor light = LightColor();
  TBrush* brush = canvas->Brush();
  TBrush saved;
  saved.Assign(brush);
  brush->SetStyle(bsSolid);
  brush->SetColor(FColor);
  canvas->FillRect(x, y, x1, y1);
  brush->SetColor(light);
  switch (FOrientation) {
    case foVertical:
      canvas->FillRect(x, y, x1 - (x1 - x) / 2, y1);
      break;
    case foHorizontal:
      canvas->FillRect(x, y, x1, y1 - (y1 - y) / 2);
      break;
    case foVerticalMirror:
      canvas->FillRect(x + (x1 - x) / 2, y, x1, y1);
      break;
    case foHorizontalMirror:
      canvas->FillRect(x, y + (y1 - y) / 2, x1, y1);
      break;
  }
  brush->Assign(&saved);
  if (FHatch) {
    // A shade darker than the light colour, each channel on its own.
    auto darker = [](int v) { return std::max(v - 6, 0); };
    PaintHatch(canvas, x, y, x1, y1, kGlassHatch,
               RGBToColor(darker(GetRValue(light)), darker(GetGValue(light)), darker(GetBValue(light))));
  }
}
