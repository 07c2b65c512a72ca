/*
 * Draws a geometric figure in one go, in place of the base view's separate background and frame.
 * Draw has BeginDraw turn the bounds into device pixels, DrawShape then sets pen and brush from
 * the frame and fill, and PaintOutline makes the canvas call for the chosen kind. The last two
 * read the canvas and pixel rectangle that BeginDraw leaves, so it must run before them, and again
 * after the bounds change.
 */
#include "model/objects/kboShapeView.h"

#include "model/kernel/kboDiffText.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboShapeView, c) {
  using V = TkboShapeView;
  for (const char* name : {"Color", "Cursor"}) c.publish(name);
  c.prop("Curve", &V::Curve, &V::SetCurve).def(0);
  for (const char* name : {"FillType", "Fill", "Frame"}) c.publish(name);
  c.prop("Shape", &V::Shape, &V::SetShape).def(skRectangle);
  for (const char* name : {"TagStr", "URL"}) c.publish(name);
}

TkboShapeView::TkboShapeView(TComponent* owner) : TkboView(owner) {
  // The base constructor adds csDefaultDiff, so it can be taken out only here, after that has run.
  SetComponentStyle(ComponentStyle() - TkboComponentStyle{csDefaultDiff});
}

QString TkboShapeView::GetDescription() const { return kboResources().Get(QStringLiteral("obShape")); }

void TkboShapeView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  if (Frame()->Style() != fsDouble) {
    BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
    return DrawShape();
  }
  // Bounds, restrictions and frame style go back however the drawing ends.
  // The restrictions are lifted meanwhile, so that a designer's rfDontMove or
  // rfDontSize cannot pin the inner figure to the outer one.
  const TkboBounds bounds{Left(), Top(), Width(), Height()};
  const TkboRestrictions restrictions = Restrictions();
  const auto restore = kbo::ScopeGuard([this, bounds, restrictions] {
    Frame()->SetStyle(fsDouble);
    SetLeft(bounds.Left);
    SetTop(bounds.Top);
    SetWidth(bounds.Width);
    SetHeight(bounds.Height);
    // Goes last: with the restrictions back earlier, the setters above could refuse the old
    // bounds.
    SetRestrictions(restrictions);
  });
  SetRestrictions({});
  Frame()->SetStyle(fsSolid);
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawShape();
  ShrinkForInnerFigure();
  // The device rectangle still describes the outer figure until BeginDraw works it out again from
  // the shrunken bounds.
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawShape();
}

void TkboShapeView::ShrinkForInnerFigure() {
  const double w = Frame()->Width();
  // (left and top step, width step, height step) in frame widths.
  double side = 2, across = 4, down = 4;
  switch (FShape) {
    case skTriangle:
      side = 4, across = 8, down = 6;
      break;
    case skDiamond:
      side = 3, across = 6, down = 6;
      break;
    case skDiagonal1:
    case skDiagonal2:
      // The second line keeps its size and slides right: with a frame width of 1.5, Left grows by
      // 3.
      SetLeft(Left() + 2 * w);
      return;
    default:
      break;
  }
  // A rectangle at 0, 0 of 100 by 50 with a frame width of 1 becomes 96 by 46 at 2, 2. A triangle
  // of that size becomes 92 by 44 at 4, 4, so its base rises by 2.
  SetLeft(Left() + side * w);
  SetTop(Top() + side * w);
  SetWidth(Width() - across * w);
  SetHeight(Height() - down * w);
}

void TkboShapeView::DrawShape() {
  TCanvas* canvas = Canvas();
  TkboFrame* frame = Frame();
  const TColor color = GetColor();
  const TBrushStyle brushStyle = GetBrushStyle();
  canvas->Pen()->SetColor(frame->Color());
  canvas->Pen()->SetWidth(FrameWidth());
  canvas->Brush()->SetStyle(bsSolid);
  canvas->SetBkMode(OPAQUE);
  canvas->Pen()->SetStyle(frame->Color() == clNone ? psClear : frame->PenStyle());
  if (brushStyle == bsSolid) {
    if (color == clNone)
      canvas->Brush()->SetStyle(bsClear);
    else
      canvas->Brush()->SetColor(color);
    return PaintOutline();
  }
  // A hatch over the background colour: the hatch lines take the frame's
  // colour.
  if (color != clNone) {
    // The brush is still solid from above, so this pass lays the colour down before the hatch.
    canvas->Brush()->SetColor(color);
    PaintOutline();
  }
  canvas->Brush()->SetStyle(brushStyle);
  canvas->Brush()->SetColor(frame->Color());
  PaintOutline();
}

void TkboShapeView::PaintOutline() {
  TCanvas* canvas = Canvas();
  const int x = X(), y = Y(), x1 = X1(), y1 = Y1(), dx = DX(), dy = DY();
  switch (FShape) {
    case skRectangle:
      // The canvas leaves out the right and bottom edges of the box, so 1 is added to reach x1 and
      // y1.
      return canvas->Rectangle(x, y, x1 + 1, y1 + 1);
    case skRoundRectangle: {
      // Curve 2 at a scale of 1.5 gives 30; curve 0 on 200 by 80 pixels gives 80 / 4 = 20.
      const int r = FCurve != 0 ? int(Round(FCurve * ScaleX() * 10)) : std::min(dx, dy) / 4;
      return canvas->RoundRect(x, y, x1 + 1, y1 + 1, r, r);
    }
    case skEllipse:
      return canvas->Ellipse(x, y, x1 + 1, y1 + 1);
    case skTriangle:
      return canvas->Polygon({TPoint(x1, y1), TPoint(x, y1), TPoint(x + dx / 2, y), TPoint(x1, y1)});
    case skDiamond:
      return canvas->Polygon(
          {TPoint(x + dx / 2, y), TPoint(x1, y + dy / 2), TPoint(x + dx / 2, y1), TPoint(x, y + dy / 2)});
    case skDiagonal1:
      return DrawLine(x, y1, x1, y, FrameWidth());
    case skDiagonal2:
      return DrawLine(x, y, x1, y1, FrameWidth());
  }
}

QByteArray TkboShapeView::Diff(TkboComponent* reference) {
  kbo::TkboDiffText diff(*this, kbo::As<TkboShapeView>(reference));
  diff.Add("Shape");
  return TkboView::Diff(reference) + diff.Text();
}
