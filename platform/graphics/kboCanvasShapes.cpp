// Lines, shapes and pixels.
#include "platform/graphics/kboCanvas.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

#include "platform/graphics/kboCanvasInternal.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboScopeGuard.h"

using kbo::canvas::Bounded;
using kbo::canvas::IsBroken;

// ---------------------------------------------------------------------------
// Lines and shapes

void TCanvas::MoveTo(int x, int y) { FPenPos = Bounded(TPoint(x, y)); }

void TCanvas::LineTo(int x, int y) {
  x = Bounded(x);
  y = Bounded(y);
  Changing();
  RequiredState({csHandleValid, csPenValid});
  if (QPainter* p = PreparePainter()) {
    SetPenComposition(p);
    const QPoint pts[2] = {FPenPos.ToQPoint(), QPoint(x, y)};
    StrokeFigure(p, Figure::Lines, pts, 2);
  }
  FPenPos = TPoint(x, y);
  Changed();
}

void TCanvas::Line(int x1, int y1, int x2, int y2) {
  MoveTo(x1, y1);
  LineTo(x2, y2);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  const TRect r = Bounded(TRect(x1, y1, x2, y2)).Normalized();
  if (QPainter* p = PreparePainter()) {
    SetPenComposition(p);
    const bool pen = PenVisible();
    const QBrush brush = MakeBrush();
    if (brush.style() != Qt::NoBrush) {
      const int d = pen ? 0 : 1;  // without a pen the fill is one pixel smaller
      const QRect fill(r.Left, r.Top, r.Width() - d, r.Height() - d);
      if (fill.width() > 0 && fill.height() > 0) p->fillRect(fill, brush);
    }
    if (pen && !r.IsEmpty()) {
      int a = 0, b = 0;
      if (FPen->Style() == psInsideFrame && !PenIsCosmetic()) {
        a = PenDrawWidth() / 2;
        b = (PenDrawWidth() - 1) / 2;
      }
      const QPoint pts[4] = {QPoint(r.Left + a, r.Top + a), QPoint(r.Right - 1 - b, r.Top + a),
                             QPoint(r.Right - 1 - b, r.Bottom - 1 - b), QPoint(r.Left + a, r.Bottom - 1 - b)};
      StrokeFigure(p, Figure::Polygon, pts, 4);
    }
  }
  Changed();
}

void TCanvas::FillRect(const TRect& bounds) {
  const TRect r = Bounded(bounds);
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  if (!r.IsEmpty())
    if (QPainter* p = PreparePainter()) {
      const QBrush brush = MakeBrush();
      if (brush.style() != Qt::NoBrush) p->fillRect(r.ToQRect(), brush);
    }
  Changed();
}

void TCanvas::FrameRect(const TRect& bounds) {
  const TRect r = Bounded(bounds);
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  if (!r.IsEmpty())
    if (QPainter* p = PreparePainter()) {
      const QBrush brush = MakeBrush();
      if (brush.style() != Qt::NoBrush) {
        p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), brush);
        p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), brush);
        p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), brush);
        p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), brush);
      }
    }
  Changed();
}

namespace {
// The box of an ellipse or rounded rectangle through the outermost pixels of
// R (integer coordinates are pixels), narrowed for an inside-frame pen.
QRectF FigureBox(const TRect& r, int inset1, int inset2) {
  return QRectF(r.Left + inset1, r.Top + inset1, r.Width() - 1 - inset1 - inset2,
                r.Height() - 1 - inset1 - inset2);
}
// The pixels of an ellipse or rounded rectangle W x H pixels large whose
// corners are quarters of an ellipse EW x EH pixels large (EW = W, EH = H
// for an ellipse), row by row: the outline of row r covers the columns
// Spans[r].L .. Spans[r].LI on the left and their mirror image
// W-1-LI .. W-1-L on the right; the columns between belong to the inside.
// Each quarter of the ellipse takes, per column and per row, the pixel
// nearest the curve, so the outline is closed, symmetric and inside the box.
struct RowSpan {
  int L = 0;
  int LI = 0;
};

// The spans are found row by row, for the rows that show only: a figure
// may be far larger than the device. The outline's pixels are those marked
// by each column (its row nearest the curve) and by each row (its column
// nearest the curve) of the corner quarter; the row a column marks falls as
// the column goes right, so the columns marking one row are found by a
// binary search.
class FigureSpans {
 public:
  FigureSpans(int w, int h, int ew, int eh) : FW(w), FH(h) {
    if (w <= 0 || h <= 0) return;
    ew = std::clamp(ew, 1, w);
    eh = std::clamp(eh, 1, h);
    FCW = (ew + 1) / 2;
    FCH = (eh + 1) / 2;
    FA = (ew - 1) / 2.0;
    FB = (eh - 1) / 2.0;
    FFlat = ew == 1 || eh == 1;
  }

  RowSpan Row(int r) const {
    RowSpan s;
    // The row of the corner quarter; none on a straight side, which is
    // column 0 only.
    const int q = r < FCH ? r : r >= FH - FCH ? FH - 1 - r : -1;
    if (q < 0) return s;
    int lo = INT_MAX, hi = INT_MIN;
    const auto mark = [&](int col) {
      col = std::clamp(col, 0, FCW - 1);
      lo = std::min(lo, col);
      hi = std::max(hi, col);
    };
    if (FFlat) {
      mark(0);
      if (q == 0) mark(FCW - 1);
    } else {
      const double dy = (FB - q) / FB;
      mark(int(std::floor(FA - FA * std::sqrt(std::max(0.0, 1 - dy * dy)) + 0.5)));
      // The columns whose row is q: from the first whose row is q or above
      // to the last whose row is not above q.
      const int first = FirstColumnAbove(q + 1), end = FirstColumnAbove(q);
      if (first < end) {
        mark(first);
        mark(end - 1);
      }
    }
    s.L = lo;
    // a row that reaches the middle of the corner runs straight across
    s.LI = hi >= FCW - 1 ? FW - 1 - s.L : hi;
    return s;
  }

 private:
  // The row column Col marks, inside the corner quarter.
  int ColumnRow(int col) const {
    const double dx = (FA - col) / FA;
    return std::clamp(int(std::floor(FB - FB * std::sqrt(std::max(0.0, 1 - dx * dx)) + 0.5)), 0, FCH - 1);
  }
  // The first column whose row is above Row (smaller), or FCW for none.
  int FirstColumnAbove(int row) const {
    int from = 0, to = FCW;
    while (from < to) {
      const int mid = from + (to - from) / 2;
      if (ColumnRow(mid) < row)
        to = mid;
      else
        from = mid + 1;
    }
    return from;
  }

  int FW = 0, FH = 0, FCW = 1, FCH = 1;
  double FA = 0, FB = 0;
  bool FFlat = true;
};
}  // namespace

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const TRect r = Bounded(TRect(x1, y1, x2, y2)).Normalized();
  RoundFigure(r, r.Width(), r.Height(), true);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int rx, int ry) {
  RoundFigure(Bounded(TRect(x1, y1, x2, y2)).Normalized(), std::abs(Bounded(rx)), std::abs(Bounded(ry)),
              false);
}

// An ellipse (IsEllipse) or a rounded rectangle with corners of EW x EH
// pixels in R: the inside and a one-pixel outline from the row spans of the
// figure; wider and broken pens stroke the curve.
void TCanvas::RoundFigure(const TRect& r, int ew, int eh, bool isEllipse) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  QPainter* p = r.IsEmpty() ? nullptr : PreparePainter();
  if (p) {
    SetPenComposition(p);
    const bool pen = PenVisible();
    const QBrush brush = MakeBrush();
    const int w = r.Width() - (pen ? 0 : 1), h = r.Height() - (pen ? 0 : 1);
    const FigureSpans spans(w, h, isEllipse ? w : std::min(ew, w), isEllipse ? h : std::min(eh, h));
    // The one-pixel pen draws the outline pixels; without a pen, or under a
    // pen that strokes the curve, the fill takes them too.
    const bool spanPen = pen && PenIsCosmetic() && !IsBroken(FPen->Style());
    // Only the rows that can show are filled: a figure may be far larger
    // than the device.
    const QRect visible = VisibleRegion().boundingRect();
    const int firstRow = std::clamp(visible.top() - r.Top, 0, std::max(h, 0));
    const int endRow = std::clamp(visible.bottom() + 1 - r.Top, firstRow, std::max(h, 0));
    if (brush.style() != Qt::NoBrush)
      for (int y = firstRow; y < endRow; ++y) {
        const RowSpan row = spans.Row(y);
        const int from = spanPen ? row.LI + 1 : row.L;
        const int to = spanPen ? w - 2 - row.LI : w - 1 - row.L;
        if (to >= from) p->fillRect(QRect(r.Left + from, r.Top + y, to - from + 1, 1), brush);
      }
    if (pen) {
      if (spanPen) {
        const QColor color = MakePen(false).color();
        for (int y = firstRow; y < endRow; ++y) {
          const RowSpan s = spans.Row(y);
          const int li = std::min(s.LI, w - 1);
          p->fillRect(QRect(r.Left + s.L, r.Top + y, li - s.L + 1, 1), color);
          p->fillRect(QRect(r.Left + w - 1 - li, r.Top + y, li - s.L + 1, 1), color);
        }
      } else {
        int a = 0, b = 0;
        if (FPen->Style() == psInsideFrame && !PenIsCosmetic()) {
          a = PenDrawWidth() / 2;
          b = (PenDrawWidth() - 1) / 2;
        }
        if (isEllipse)
          StrokeFigure(p, Figure::Ellipse, nullptr, 0, FigureBox(r, a, b));
        else
          StrokeFigure(p, Figure::RoundRect, nullptr, 0, FigureBox(r, a, b), ew / 2.0, eh / 2.0);
      }
    }
  }
  Changed();
}

void TCanvas::Polygon(const TPoint* points, int count, bool winding) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  if (count > 0)
    if (QPainter* p = PreparePainter()) {
      SetPenComposition(p);
      std::vector<QPoint> pts;
      pts.reserve(size_t(count));
      for (int i = 0; i < count; ++i) pts.push_back(Bounded(points[i]).ToQPoint());
      const QBrush brush = MakeBrush();
      if (brush.style() != Qt::NoBrush && count >= 3) {
        p->setPen(Qt::NoPen);
        p->setBrush(brush);
        p->drawPolygon(pts.data(), count, winding ? Qt::WindingFill : Qt::OddEvenFill);
      }
      StrokeFigure(p, Figure::Polygon, pts.data(), count);
    }
  Changed();
}

void TCanvas::Polyline(const TPoint* points, int count) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  if (count >= 2)
    if (QPainter* p = PreparePainter()) {
      SetPenComposition(p);
      std::vector<QPoint> pts;
      pts.reserve(size_t(count));
      for (int i = 0; i < count; ++i) pts.push_back(Bounded(points[i]).ToQPoint());
      StrokeFigure(p, Figure::Lines, pts.data(), count);
    }
  Changed();
}

bool TCanvas::DrawEdge(TRect& r, uint32_t edge, uint32_t flags) {
  Changing();
  RequiredState({csHandleValid});
  QPainter* p = PreparePainter();
  TRect rc = r;
  // Colours of the top-left and bottom-right lines of one ring of edge.
  auto colors = [flags](bool outer, uint32_t kind, TColor& lt, TColor& rb) {
    if (flags & BF_MONO) {
      lt = rb = outer ? clWindowFrame : clWindow;
    } else if (flags & BF_FLAT) {
      lt = rb = outer ? clBtnShadow : clBtnFace;
    } else if (kind == BDR_RAISEDOUTER) {
      lt = cl3DLight;
      rb = cl3DDkShadow;
    } else if (kind == BDR_SUNKENOUTER) {
      lt = clBtnShadow;
      rb = clBtnHighlight;
    } else if (kind == BDR_RAISEDINNER) {
      lt = clBtnHighlight;
      rb = clBtnShadow;
    } else {  // BDR_SUNKENINNER
      lt = cl3DDkShadow;
      rb = cl3DLight;
    }
  };
  auto ring = [&](bool outer, uint32_t kind) {
    TColor lt, rb;
    colors(outer, kind, lt, rb);
    if (p && !rc.IsEmpty()) {
      const QColor l = ToQColor(lt), b = ToQColor(rb);
      if (flags & BF_LEFT) p->fillRect(QRect(rc.Left, rc.Top, 1, rc.Height()), l);
      if (flags & BF_TOP) p->fillRect(QRect(rc.Left, rc.Top, rc.Width(), 1), l);
      if (flags & BF_RIGHT) p->fillRect(QRect(rc.Right - 1, rc.Top, 1, rc.Height()), b);
      if (flags & BF_BOTTOM) p->fillRect(QRect(rc.Left, rc.Bottom - 1, rc.Width(), 1), b);
    }
    if (flags & BF_LEFT) ++rc.Left;
    if (flags & BF_TOP) ++rc.Top;
    if (flags & BF_RIGHT) --rc.Right;
    if (flags & BF_BOTTOM) --rc.Bottom;
  };
  const uint32_t outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const uint32_t inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
  if (outer) ring(true, (outer & BDR_RAISEDOUTER) ? BDR_RAISEDOUTER : BDR_SUNKENOUTER);
  if (inner) ring(outer == 0, (inner & BDR_RAISEDINNER) ? BDR_RAISEDINNER : BDR_SUNKENINNER);
  if ((flags & BF_MIDDLE) && p && !rc.IsEmpty())
    p->fillRect(rc.ToQRect(), ToQColor((flags & BF_MONO) ? clWindow : clBtnFace));
  if (flags & BF_ADJUST) r = rc;
  Changed();
  return true;
}

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  canvas->Pen()->SetWidth(1);
  --rect.Bottom;
  --rect.Right;
  while (width > 0) {
    --width;
    TPoint topRight(rect.Right, rect.Top), bottomLeft(rect.Left, rect.Bottom);
    canvas->Pen()->SetColor(topColor);
    canvas->Polyline({bottomLeft, rect.TopLeft(), topRight});
    canvas->Pen()->SetColor(bottomColor);
    --bottomLeft.X;
    canvas->Polyline({topRight, rect.BottomRight(), bottomLeft});
    InflateRect(rect, -1, -1);
  }
  ++rect.Bottom;
  ++rect.Right;
}

// ---------------------------------------------------------------------------
// Pixels

TColor TCanvas::GetPixel(int x, int y) {
  auto* image = dynamic_cast<QImage*>(FDevice);
  if (!image || !image->valid(x, y)) return clNone;
  return FromQColor(image->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  Changing();
  RequiredState({csHandleValid});
  if (QPainter* p = PreparePainter()) p->fillRect(QRect(x, y, 1, 1), ToQColor(color));
  Changed();
}

TFPColor TCanvas::GetColors(int x, int y) {
  const TColor c = GetPixel(x, y);
  return c == clNone ? TFPColor{} : TColorToFPColor(c);
}

void TCanvas::SetColors(int x, int y, const TFPColor& color) { SetPixel(x, y, FPColorToTColor(color)); }
