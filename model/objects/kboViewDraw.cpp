// The drawing skeleton every view shares: the scaled device rectangle, the
// background under it and the frame around it.
#include <cstdlib>

#include "model/objects/kboView.h"
#include "platform/values/kboMath.h"

void TkboView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  DrawFrame();
}

void TkboView::BeginDraw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  FCanvas = canvas;
  FScaleX = scaleX;
  FScaleY = scaleY;
  FOffsetX = offsetX;
  FOffsetY = offsetY;
  // Held, as a script's sizes may be of any magnitude: the sums below and in
  // the drawing stay ints.
  const double left = AbsLeft(), top = AbsTop();
  FX = HeldPx(offsetX + scaleX * left);
  FY = HeldPx(offsetY + scaleY * top);
  FX1 = HeldPx(offsetX + scaleX * (left + Width()));
  FY1 = HeldPx(offsetY + scaleY * (top + Height()));
  // The shadow lies inside the bounds: the view's own rectangle gives way.
  if (FFrame->DropShadow()) {
    FX1 -= HeldPx(FFrame->ShadowWidth() * scaleX);
    FY1 -= HeldPx(FFrame->ShadowWidth() * scaleY);
  }
  FDX = FX1 - FX;
  FDY = FY1 - FY;
  FFrameWidth = HeldPx(FFrame->Width() * scaleX);
}

void TkboView::DrawBackground() {
  // On framed sides the background reaches under the whole frame line: half
  // its width outward, the odd pixel going right and down.
  const double w = FFrame->Width();
  const int hl = HeldPx(w * FScaleX / 2);
  const int hr = HeldPx(w * FScaleX) % 2 + hl;
  const int ht = HeldPx(w * FScaleY / 2);
  const int hb = HeldPx(w * FScaleY) % 2 + ht;
  const TkboFrameTypes typ = FFrame->Typ();
  const int left = FX - (typ.Contains(ftLeft) ? hl : 0);
  const int right = FX1 + (typ.Contains(ftRight) ? hr : 0);
  const int top = FY - (typ.Contains(ftTop) ? ht : 0);
  const int bottom = FY1 + (typ.Contains(ftBottom) ? hb : 0);
  FFill->Draw(FCanvas, left, top, right, bottom, FScaleX, FScaleY);
}

void TkboView::DrawFrame() { FFrame->Draw(FCanvas, FX, FY, FX1, FY1, FScaleX, FScaleY); }

void TkboView::DrawLine(int x, int y, int x1, int y1, int w) {
  if (w == 0) w = 1;
  const int from = -(w / 2);
  const int to = w % 2 == 0 ? w / 2 - 1 : w / 2;
  const bool flat = std::abs(y1 - y) < std::abs(x1 - x);
  for (int i = from; i <= to; ++i) {
    if (flat) {
      FCanvas->MoveTo(x, y + i);
      FCanvas->LineTo(x1, y1 + i);
    } else {
      FCanvas->MoveTo(x + i, y);
      FCanvas->LineTo(x1 + i, y1);
    }
  }
}
