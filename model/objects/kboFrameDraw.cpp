// Drawing of frames: the drop shadow and the four sides in their styles.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/objects/kboFrame.h"
#include "platform/values/kboMath.h"

namespace {

// Device pixels of a width at a zoom, within bounds that keep a broken value
// from a file from drawing for ever.
int PixelWidth(double width, double scale) {
  return int(Round(std::fmin(std::fmax(width * scale, 0.0), 4096.0)));
}

// A line W pixels thick (0 counts as 1) drawn as W one-pixel strokes with
// the canvas pen, side by side across the line: offset in y when the line
// is more horizontal than vertical, else in x.
void ThickLine(TCanvas* canvas, int w, int x, int y, int x1, int y1) {
  if (w == 0) w = 1;
  const bool acrossY = std::abs(y1 - y) < std::abs(x1 - x);
  const int last = w / 2 - (w % 2 == 0 ? 1 : 0);
  for (int k = -(w / 2); k <= last; ++k) {
    const int dx = acrossY ? 0 : k, dy = acrossY ? k : 0;
    canvas->Line(x + dx, y + dy, x1 + dx, y1 + dy);
  }
}

TPenStyle BrokenPenStyle(TkboFrameStyle style) {
  switch (style) {
    case fsDash:
      return psDash;
    case fsDot:
      return psDot;
    case fsDashDot:
      return psDashDot;
    case fsDashDotDot:
      return psDashDotDot;
    default:
      return psClear;  // the dotted styles make a pen of their own
  }
}

// Draws with a pen of its own and puts the canvas pen back afterwards.
class OwnPen {
 public:
  explicit OwnPen(TCanvas* canvas) : FPen(canvas->Pen()) { FSaved.Assign(FPen); }
  ~OwnPen() { FPen->Assign(&FSaved); }
  TPen* operator->() const { return FPen; }

 private:
  TPen* FPen;
  TPen FSaved;
};

// One side from (X, Y) to (X1, Y1); First and Second tell whether the sides
// adjoining its start and its end are drawn.
struct Segment {
  int x, y, x1, y1;
  bool first, second;
  bool vertical() const { return x == x1; }
};

}  // namespace

void TkboFrame::Draw(TCanvas* canvas, int x, int y, int x1, int y1, double scaleX, double scaleY) const {
  TPen* pen = canvas->Pen();
  if (FDropShadow) {
    pen->SetStyle(psSolid);
    pen->SetColor(FShadowColor);
    pen->SetWidth(1);
    int d = PixelWidth(FShadowWidth, scaleX);
    ThickLine(canvas, d, x1 + d / 2, y + d, x1 + d / 2, y1);
    d = PixelWidth(FShadowWidth, scaleY);
    ThickLine(canvas, d, x + d, y1 + d / 2, x1 + d, y1 + d / 2);
  }
  if (FTyp.Empty() || FColor == clNone || FWidth == 0) return;
  canvas->Brush()->SetStyle(FStyle == fsSolid ? bsSolid : bsClear);
  // Lines don't realise the brush; the gaps of broken lines stay clear as
  // with a clear brush.
  if (FStyle != fsSolid) canvas->SetBkMode(TRANSPARENT);
  for (TkboFrameType side : {ftLeft, ftRight, ftTop, ftBottom})
    if (FTyp.Contains(side)) DrawSide(canvas, side, x, y, x1, y1, scaleX);
}

void TkboFrame::DrawSide(TCanvas* canvas, TkboFrameType side, int x, int y, int x1, int y1,
                         double scaleX) const {
  const TkboFrameLine* line = side == ftLeft    ? LeftLine()
                              : side == ftRight ? RightLine()
                              : side == ftTop   ? TopLine()
                                                : BottomLine();
  const TkboFrameStyle style = line->Style();
  const int w = PixelWidth(line->Width(), scaleX);
  TPen* pen = canvas->Pen();
  pen->SetColor(line->Color());
  if (style == fsSolid || style == fsDouble) {
    pen->SetStyle(psSolid);
    pen->SetWidth(w);
  } else {
    pen->SetStyle(BrokenPenStyle(style));
    pen->SetWidth(1);
  }

  const bool broken = FStyle != fsSolid;
  const bool left = FTyp.Contains(ftLeft), right = FTyp.Contains(ftRight);
  const bool top = FTyp.Contains(ftTop), bottom = FTyp.Contains(ftBottom);
  Segment s{};
  switch (side) {
    case ftLeft:
      s = {x, y - (pen->Width() == 2 && broken ? 1 : 0), x, y1, top, bottom};
      break;
    case ftRight:
      s = {x1, y, x1, y1, top, bottom};
      break;
    case ftTop:
      s = {x, y, x1, y, left, right};
      break;
    case ftBottom:
      s = {x, y1, x1 + (pen->Width() == 1 && broken ? 1 : 0), y1, left, right};
      break;
  }
  const bool vertical = s.vertical();
  // Coordinates along the side.
  int& from = vertical ? s.y : s.x;
  int& to = vertical ? s.y1 : s.x1;

  switch (style) {
    case fsSolid:
    case fsDouble: {
      // Without a side to meet, the ends are pulled in by the half width
      // that the caps and strokes reach beyond them.
      if (!s.first) from += w / 2;
      if (!s.second) to -= w / 2;
      if (style == fsSolid) {
        OwnPen own(canvas);
        own->SetCosmetic(false);
        own->SetEndCap(pecSquare);
        canvas->Line(s.x, s.y, s.x1, s.y1);
        break;
      }
      // Two strokes 2w apart, the inner one shortened and the outer one
      // lengthened where the adjoining sides meet them.
      int a = s.first ? w : 0, b = s.second ? w : 0;
      if (side == ftLeft || side == ftTop) {
        a = -a;
        b = -b;
      }
      if (vertical) {
        canvas->Line(s.x - w, s.y + a, s.x1 - w, s.y1 - b);
        canvas->Line(s.x + w, s.y - a, s.x1 + w, s.y1 + b);
      } else {
        canvas->Line(s.x + a, s.y - w, s.x1 - b, s.y1 - w);
        canvas->Line(s.x - a, s.y + w, s.x1 + b, s.y1 + w);
      }
      break;
    }
    case fsDash:
    case fsDot:
    case fsDashDot:
    case fsDashDotDot:
      ThickLine(canvas, w, s.x, s.y, s.x1, s.y1);
      break;
    case fsAltDot:
    case fsSquare: {
      // Round dots or squares, one width apart.
      OwnPen own(canvas);
      own->SetStyle(psUserStyle);
      own->SetCosmetic(false);
      own->SetWidth(w);
      const uint32_t uw = uint32_t(w);
      if (w <= 1) {
        own->SetPattern({1, 1});
        own->SetEndCap(pecFlat);
      } else if (style == fsSquare) {
        own->SetPattern({uw, uw});
        own->SetEndCap(pecFlat);
      } else {
        own->SetPattern({0, 2 * uw});
        own->SetEndCap(pecRound);
      }
      canvas->Line(s.x, s.y, s.x1, s.y1);
      break;
    }
  }
}
