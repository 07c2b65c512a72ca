// Drawing: the pattern is laid out in pattern units and mapped into the
// target rectangle, so that the bars always fill its width (or height, when
// upright); the text is drawn in the same units into a vector picture that is
// stretched into the rectangle, so that it scales with the bars.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "barcode/linear/kboBarcod.h"
#include "pages/vector/kboCompat.h"
#include "platform/values/kboMath.h"

namespace {

bool IsEanUpc(TkboBarcodeType typ) {
  return typ == bcCodeEAN8 || typ == bcCodeEAN13 || typ == bcCodeUPC_A || typ == bcCodeUPC_E0 ||
         typ == bcCodeUPC_E1;
}

bool IsCode128(TkboBarcodeType typ) {
  return (typ >= bcCode128 && typ <= bcCode128C) || (typ >= bcCodeEAN128 && typ <= bcCodeEAN128C);
}

// A piece of the human-readable text: written from X1, over a box from X2 to
// X3 (pattern units along the bars).
struct TextPiece {
  int X1, X2, X3;
  QString Text;
};

}  // namespace

void TkboBarcode::DrawBarcode(TCanvas* canvas, const TRect& rect, bool showText) {
  QString pattern;
  MakePattern(pattern);
  const int w = PatternWidth(pattern);
  FLeft = 0;
  FTop = 0;
  const int th = 2 - Font()->Height();
  const int rw = rect.Right - rect.Left, rh = rect.Bottom - rect.Top;
  // Nothing fits an empty rectangle (its scale would be 0).
  if (rw <= 0 || rh <= 0) return;

  // Only 0 and 180 degrees lay the symbol out horizontally.
  const bool horizontal = Angle() == 0 || Angle() == 180;
  const double k = double(horizontal ? rw : rh) / w;
  const double across = (horizontal ? rh : rw) / k;
  if (!(across <= kboMaxBarcodeUnits)) Fail("%1: the symbol is too big to draw");
  const int mw = horizontal ? w : RoundPx(across), mh = horizontal ? RoundPx(across) : w;
  // A picture without width or height draws nothing.
  if (mw <= 0 || mh <= 0) return;
  FHeight = horizontal ? mh : mw;

  if (showText) {
    // EAN and UPC digits stand below the shorter data bars only.
    const int room = IsEanUpc(Typ()) ? th / 2 : th + 2;
    const int shift = IsEanUpc(Typ()) ? (th + 2) / 2 : th + 2;
    FHeight -= room;
    if (Angle() == 180)
      FTop = shift;
    else if (Angle() == 270)
      FLeft = shift;
  }

  const double alpha = Angle() / 180 * std::numbers::pi;
  const double s = std::sin(alpha), c = std::cos(alpha);
  // Moves the rotated W x Height box back into the first quadrant.
  if (s >= 0 && c >= 0) {
    FTop += RoundPx(w * s);
  } else if (s >= 0) {
    FLeft += -RoundPx(w * c);
    FTop += RoundPx(w * s - FHeight * c);
  } else if (c >= 0) {
    FLeft += -RoundPx(FHeight * s);
  } else {
    FLeft += -RoundPx(w * c) - RoundPx(FHeight * s);
    FTop += -RoundPx(FHeight * c);
  }

  // The bars go straight onto the canvas, mapped from pattern units as the
  // picture of the text is when it is stretched into the rectangle: recorded
  // in it they would cost a record for every module.
  const double kx = double(rw) / mw, ky = double(rh) / mh;
  const int penWidth = RoundPx(ky);
  {
    TPen pen;
    pen.SetWidth(penWidth);
    canvas->Pen()->Assign(&pen);
    TBrush brush;
    brush.SetStyle(bsSolid);
    canvas->Brush()->Assign(&brush);
  }
  // A long symbol reaches far beyond the page: a module the canvas can't
  // show is left out before it is placed. The test maps its corners without
  // the roundings, which move them by less than a unit of the scale and a
  // pixel, and allows that and the pen.
  const TRect visible = canvas->ClipRect();
  const bool culling = visible != MaxRect();
  const double slack = std::max(kx, ky) + 2 + penWidth;
  const auto hidden = [&](int x0, int x1, int y0, int y1) {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const int px : {x0, x1})
      for (const int py : {y0, y1}) {
        const double dx = rect.Left + (px * c + py * s + FLeft) * kx,
                     dy = rect.Top + (-px * s + py * c + FTop) * ky;
        left = std::min(left, dx), right = std::max(right, dx), top = std::min(top, dy),
        bottom = std::max(bottom, dy);
      }
    return right + slack < visible.Left || left - slack > visible.Right || bottom + slack < visible.Top ||
           top - slack > visible.Bottom;
  };
  const int halfHeight = int(int64_t(FHeight) * 2 / 5);
  int x = 0;
  for (QChar code : pattern) {
    int width = 0;
    TkboBarLineType kind = white;
    GetModuleProps(code, width, kind);
    const int x0 = x;
    x += width;
    // Short bars stand on the bottom line.
    const int hb = kind == black_half ? halfHeight : FHeight;
    const int y0 = kind == black_half ? FHeight : 0, y1 = kind == black_half ? FHeight - hb : hb;
    if (culling && hidden(x0, x0 + width - 1, y0, y1)) continue;
    TPoint corners[4] = {TPoint(x0, y0), TPoint(x0, y1), TPoint(x0 + width - 1, y1),
                         TPoint(x0 + width - 1, y0)};
    for (TPoint& p : corners) {
      const int px = RoundPx(p.X * c + p.Y * s) + FLeft, py = RoundPx(-p.X * s + p.Y * c) + FTop;
      p = TPoint(rect.Left + int(Trunc(px * kx)), rect.Top + int(Trunc(py * ky)));
    }
    const TColor color = kind == white ? Color() : FColorBar;
    canvas->Brush()->SetColor(color);
    canvas->Pen()->SetColor(color);
    canvas->Polygon(corners, 4);
  }

  if (!showText) return;
  TMetafile metafile;
  metafile.SetWidth(mw);
  metafile.SetHeight(mh);
  {
    TMetafileCanvas recorder(&metafile, 0);
    DrawText(&recorder, mw, mh, w, th);
  }
  canvas->StretchDraw(rect, &metafile);
}

void TkboBarcode::DrawText(TCanvas* canvas, int mw, int mh, int patternWidth, int th) {
  const int W = patternWidth;
  canvas->Font()->Assign(Font());
  // Whole turns drop out of the font's orientation (tenths of a degree).
  const int64_t degrees = Round(Angle());
  canvas->Font()->SetOrientation(int(degrees % 360 * 10));
  canvas->Brush()->SetColor(Color());
  canvas->Pen()->SetColor(Color());
  canvas->SetBkMode(TRANSPARENT);

  std::vector<TextPiece> pieces;
  const TkboBarcodeType typ = Typ();
  switch (typ) {
    case bcCodeEAN8: {
      const QString t = Ean8Digits();
      pieces = {{3, 3, 30, t.mid(0, 4)}, {35, 35, W - 4, t.mid(4, 4)}};
      break;
    }
    case bcCodeEAN13:
      pieces = {
          {-8, -8, -2, Text().mid(0, 1)}, {3, 3, 44, Text().mid(1, 6)}, {49, 49, W - 4, Text().mid(7, 6)}};
      break;
    case bcCodeUPC_A:
      pieces = {{-8, -8, -2, Text().mid(0, 1)},
                {10, 10, 44, Text().mid(1, 5)},
                {49, 49, 83, Text().mid(6, 5)},
                {W + 1, W + 1, W + 8, Text().mid(11, 1)}};
      break;
    case bcCodeUPC_E0:
    case bcCodeUPC_E1:
      pieces = {{3, 3, 44, Text().mid(0, 6)}, {W + 1, W + 1, W + 8, Text().mid(6, 1)}};
      break;
    default: {
      const QString text =
          IsCode128(typ) ? kbo::Code128StripControls(kbo::Code128WithShortFNC1(Text()), true) : Text();
      pieces = {{(W - canvas->TextWidth(text)) / 2, 0, W, text}};
    }
  }

  for (const TextPiece& p : pieces) {
    TRect box;
    TPoint at;
    switch (degrees) {
      case 90:
        box = TRect(mw - th, mh - p.X3 - 1, mw, mh - p.X2);
        at = TPoint(mw - th, mh - p.X1);
        break;
      case 180:
        box = TRect(mw - p.X3 - 1, 0, mw - p.X2, th + 2);
        at = TPoint(mw - p.X1, th);
        break;
      case 270:
        box = TRect(0, p.X2, th, p.X3 + 1);
        at = TPoint(th, p.X1);
        break;
      default:
        box = TRect(p.X2, mh - th - 2, p.X3 + 1, mh);
        at = TPoint(p.X1, mh - th);
    }
    // The box erases the lower ends of the bars under the text.
    canvas->FillRect(box);
    canvas->TextOut(at.X, at.Y, p.Text);
  }
  canvas->Font()->SetOrientation(0);
}
