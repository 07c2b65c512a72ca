// Drawing of the fills.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "model/objects/kboFill.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboScopeGuard.h"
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

// Calls Step for the steps I of 0 to Last, in rising order, whose band of a
// centred gradient over From to To (one pixel, From + I from the start and
// To - 1 - I from the end) lies in the pixels Lo to Hi the canvas shows: the
// bands drawn follow the pixels shown, not the size of the view.
template <class F>
void ForShownSteps(int from, int to, int last, int lo, int hi, F&& step) {
  const auto within = [last](int64_t first, int64_t end) {
    return std::pair(std::max<int64_t>(first, 0), std::min<int64_t>(end, int64_t(last) + 1));
  };
  auto [a0, a1] = within(int64_t(lo) - from, int64_t(hi) - from);
  auto [b0, b1] = within(int64_t(to) - hi, int64_t(to) - lo);
  if (a0 >= a1) std::tie(a0, a1) = std::pair(b0, b1);
  if (b0 >= b1) std::tie(b0, b1) = std::pair(a0, a1);
  if (a0 > b0) {
    std::swap(a0, b0);
    std::swap(a1, b1);
  }
  // One run where the two meet, else the lower first.
  if (b0 <= a1) {
    a1 = std::max(a1, b1);
    b0 = b1;
  }
  for (int64_t i = a0; i < a1; ++i) step(int(i));
  for (int64_t i = std::max(b0, a1); i < b1; ++i) step(int(i));
}

// Ellipses from half again the size of Rect down to its centre, on white,
// within Rect. Drawn straight onto the canvas, clipped to the part of Rect
// the canvas shows: the cost follows what shows, whatever size the view
// declares, on the screen as on paper at any resolution.
void DrawEllipticGradient(TCanvas* canvas, const TRect& rect, TColor start, TColor end) {
  const int w = rect.Width(), h = rect.Height();
  if (w <= 0 || h <= 0) return;
  TRect shown;
  if (!IntersectRect(shown, rect, canvas->ClipRect())) return;
  // A vector picture records its clip as a rectangle of its own.
  const bool recording = canvas->IsRecordingCanvas();
  const TClipRegion savedClip = canvas->GetClipRgn();
  const TRect savedClipRect = canvas->ClipRect();
  TPen savedPen;
  savedPen.Assign(canvas->Pen());
  const kbo::ScopeGuard restore([&] {
    canvas->Pen()->Assign(&savedPen);
    if (recording)
      canvas->SetClipRect(savedClipRect);
    else
      canvas->SelectClipRgn(savedClip);
  });
  if (recording)
    canvas->SetClipRect(shown);
  else
    canvas->IntersectClipRect(shown);
  // The ellipses from half again the size down to the centre, worked out
  // from the rectangle's corner and rounded there, then moved.
  std::array<TRect, 156> ellipses;
  double l = -w / 4.0, t = -h / 4.0, r = w + w / 4.0, b = h + h / 4.0;
  const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
  for (TRect& e : ellipses) {
    l += dx;
    r -= dx;
    t += dy;
    b -= dy;
    // The last cross over the centre, and come out the other way round.
    e = TRect(rect.Left + TruncInt(l), rect.Top + TruncInt(t), rect.Left + TruncInt(r),
              rect.Top + TruncInt(b))
            .Normalized();
  }
  // Only the ellipses whose edge crosses what shows are drawn: the last of
  // those from the largest on that hold all of it is a fill. A margin of
  // four pixels keeps the pixels of each edge, as the canvas rounds it.
  const double left = shown.Left + 0.5, top = shown.Top + 0.5, right = shown.Right - 0.5,
               bottom = shown.Bottom - 0.5;
  const auto within = [](const TRect& e, double margin, double x, double y) {
    const double rx = e.Width() / 2.0 + margin, ry = e.Height() / 2.0 + margin;
    if (rx <= 0 || ry <= 0) return false;
    const double u = (x - (e.Left + e.Right) / 2.0) / rx, v = (y - (e.Top + e.Bottom) / 2.0) / ry;
    return u * u + v * v <= 1;
  };
  const auto holds = [&](const TRect& e) {
    return within(e, -4, left, top) && within(e, -4, right, top) && within(e, -4, left, bottom) &&
           within(e, -4, right, bottom);
  };
  const auto misses = [&](const TRect& e) {
    return !within(e, 4, std::clamp((e.Left + e.Right) / 2.0, left, right),
                   std::clamp((e.Top + e.Bottom) / 2.0, top, bottom));
  };
  int first = 0;
  while (first < int(ellipses.size()) && holds(ellipses[size_t(first)])) ++first;
  TBrush* brush = canvas->Brush();
  brush->SetStyle(bsSolid);
  // Without one that holds it, what shows starts white: the largest
  // ellipse leaves the corners of a rectangle narrower than a few pixels.
  brush->SetColor(first > 0 ? kboGradientStep(start, end, first - 1, 155) : clWhite);
  canvas->FillRect(shown);
  canvas->Pen()->SetStyle(psClear);
  canvas->Pen()->SetMode(pmCopy);
  for (int i = first; i < int(ellipses.size()); ++i) {
    const TRect& e = ellipses[size_t(i)];
    if (misses(e)) continue;
    brush->SetColor(kboGradientStep(start, end, i, 155));
    canvas->Ellipse(e.Left, e.Top, e.Right, e.Bottom);
  }
}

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
      const TRect shown = canvas->ClipRect();
      ForShownSteps(x, x + w, half, shown.Left, shown.Right, [&](int i) {
        const int a = MulDiv(i, half, half), b = MulDiv(i + 1, half, half);
        band(x + a, y, x + b, y1, color(i, half));
        band(x + w - b, y, x + w - a, y1, color(i, half));
      });
      break;
    }
    case gsVertCenter: {
      const int half = h / 2;
      if (half <= 0) break;
      const TRect shown = canvas->ClipRect();
      ForShownSteps(y, y + h, half, shown.Top, shown.Bottom, [&](int i) {
        const int a = MulDiv(i, half, half), b = MulDiv(i + 1, half, half);
        band(x, y + a, x1, y + b, color(i, half));
        band(x, y + h - b, x1, y + h - a, color(i, half));
      });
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
    case gsElliptic:
      DrawEllipticGradient(canvas, TRect(x, y, x1, y1), start, end);
      break;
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
