/*
 * Draws a line object and its arrow heads, using the frame's colour, width and pen style. An edge
 * line is reduced to one frame side and left to DrawFrame, while a diagonal is drawn by DrawLine;
 * visible lines of both sorts finish with their heads. Size and frame sides are settled before
 * BeginDraw, and coordinates are used only after it.
 */
#include "model/objects/kboLineView.h"

#include <cmath>

#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboCustomLineView, c) {
  using V = TkboCustomLineView;
  c.prop("Color", &V::Color, &V::SetColor).def(clNone).type("TColor");
  c.publish("TagStr");
  // Only declared here; TkboLineView publishes them by name. The defaults must match the field
  // initialisers, since a value equal to its default is left out when saving.
  c.decl("ArrowEnd", &V::ArrowEnd, &V::SetArrowEnd).def(false);
  c.decl("ArrowLength", &V::ArrowLength, &V::SetArrowLength).def(20);
  c.decl("ArrowSolid", &V::ArrowSolid, &V::SetArrowSolid).def(false);
  c.decl("ArrowStart", &V::ArrowStart, &V::SetArrowStart).def(false);
  c.decl("ArrowWidth", &V::ArrowWidth, &V::SetArrowWidth).def(5);
  c.decl("Diagonal", &V::Diagonal, &V::SetDiagonal).def(false);
}

KBO_CLASS_INFO(TkboLineView, c) {
  for (const char* name :
       {"ArrowEnd", "ArrowLength", "ArrowSolid", "ArrowStart", "ArrowWidth", "Frame", "Diagonal"})
    c.publish(name);
}

TkboCustomLineView::TkboCustomLineView(TComponent* owner) : TkboStretcheable(owner) {
  SetComponentStyle(ComponentStyle() - TkboComponentStyle{csDefaultDiff});
}

void TkboCustomLineView::SetDesignFlags(uint16_t flags) {
  // Any value but 0 makes the line diagonal, and each call sets all three fields, so 0 also
  // removes both heads.
  FDiagonal = flags != 0;
  FArrowEnd = flags == 2 || flags == 4;
  FArrowStart = flags == 3 || flags == 4;
}

QString TkboLineView::GetDescription() const { return kboResources().Get(QStringLiteral("obLine")); }

void TkboCustomLineView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  TkboFrame* frame = Frame();
  if (!FDiagonal) {
    if (Width() <= Height()) {
      SetWidth(0);
      frame->SetTyp({ftLeft});
    } else {
      SetHeight(0);
      frame->SetTyp({ftTop});
    }
  }
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  if (!FDiagonal) {
    DrawFrame();
    return DrawArrows();
  }
  // Without a visible frame there is no pen, so the heads are left out along with the line.
  if (frame->Color() == clNone || frame->Width() == 0) return;
  canvas->Brush()->SetStyle(bsSolid);
  if (FColor == clNone)
    canvas->Brush()->SetStyle(bsClear);
  else
    canvas->Brush()->SetColor(FColor);
  canvas->Pen()->SetColor(frame->Color());
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(frame->PenStyle());
  DrawLine(X(), Y(), X1(), Y1(), FrameWidth());
  DrawArrows();
}

void TkboCustomLineView::DrawArrows() {
  // The second point is the tip, so the start head takes the ends in reverse.
  if (FArrowStart) DrawArrow(X1(), Y1(), X(), Y());
  if (FArrowEnd) DrawArrow(X(), Y(), X1(), Y1());
}

void TkboCustomLineView::DrawArrow(double x1, double y1, double x2, double y2) {
  // Both sizes use the horizontal scale, which keeps the head's proportions when the two scales
  // differ.
  const double l = FArrowLength * ScaleX();
  const double w = FArrowWidth * ScaleX();
  double x, y, wing1x, wing1y, wing2x, wing2y;
  // Ends within 8 device pixels across are handled apart, because the slope below divides by that
  // distance.
  if (std::abs(x1 - x2) <= 8) {
    // Nearly vertical: the base lies straight above or below the tip.
    x = x2;
    // With the tip at 100 and length 20, a line from 300 has its base at 120, one from 0 at 80.
    y = y1 > y2 - l ? y2 + l : y2 - l;
    wing1x = x2 - w, wing1y = y;
    wing2x = x2 + w, wing2y = y;
  } else {
    // The base is where the line meets the circle of radius l around the
    // tip, on the side of the line's other end.
    const double k = (y2 - y1) / (x2 - x1);
    // The line is y = k * x + b; put into the circle's equation it gives a * x * x + bq * x + cq =
    // 0.
    const double b = (x2 * y1 - x1 * y2) / (x2 - x1);
    const double a = k * k + 1;
    const double bq = 2 * (k * (b - y2) - x2);
    const double cq = x2 * x2 + y2 * y2 + b * b - l * l - 2 * b * y2;
    // Rounding can make the discriminant slightly negative on a tangent.
    const double d = std::max(0.0, bq * bq - 4 * a * cq);
    x = (-bq + std::sqrt(d)) / (2 * a);
    // From (0, 0) to (100, 0) with l 20 the roots are 120 and 80; 120 lies beyond both ends, so 80
    // is taken.
    if ((x > x1 && x > x2) || (x < x1 && x < x2)) x = (-bq - std::sqrt(d)) / (2 * a);
    y = k * x + b;
    if (y1 != y2) {
      // The wings lie w to either side of the base, at right angles to the line.
      const double angle = std::atan(k);
      wing1x = x + std::sin(angle) * w, wing1y = y - std::cos(angle) * w;
      wing2x = x - std::sin(angle) * w, wing2y = y + std::cos(angle) * w;
    } else {
      wing1x = x, wing1y = y - w;
      wing2x = x, wing2y = y + w;
    }
  }
  const auto pt = [](double px, double py) { return TPoint(int(Round(px)), int(Round(py))); };
  const TPoint tip = pt(x2, y2), wing1 = pt(wing1x, wing1y), wing2 = pt(wing2x, wing2y);
  TCanvas* canvas = Canvas();
  if (FArrowSolid) {
    canvas->Brush()->SetColor(Frame()->Color());
    canvas->Polygon({tip, wing1, wing2, tip});
  } else {
    // Draw leaves the pen 1 wide for a diagonal, so the strokes set the frame's scaled width
    // themselves.
    canvas->Pen()->SetWidth(int(Round(ScaleX() * Frame()->Width())));
    canvas->Polyline({wing1, tip, wing2});
  }
}
