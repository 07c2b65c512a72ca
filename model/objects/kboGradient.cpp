/*
 * Paints a view as a gradient between two colours with a frame over it, and enters the class in
 * the object registry or takes it out. Drawing goes from Draw through DrawGradient to the gradient
 * routine shared with the fills.
 */
#include "model/objects/kboGradient.h"

#include "model/bases/kboRegistries.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboGradientView, c) {
  using V = TkboGradientView;
  c.prop("BeginColor", &V::BeginColor, &V::SetBeginColor).def(clWhite).type("TColor");
  c.prop("EndColor", &V::EndColor, &V::SetEndColor).def(clGray).type("TColor");
  c.prop("Style", &V::Style, &V::SetStyle).def(gsHorizontal);
  c.publish("Frame");
  c.prop("Color", &V::GetColor, &TkboView::SetColor).type("TColor");
}

QString TkboGradientView::GetDescription() const { return kboResources().Get(QStringLiteral("obGrad")); }

// Step 127 of 255 falls just short of the middle: from black to white each channel comes to 127.
TColor TkboGradientView::GetColor() const { return kboGradientStep(FBeginColor, FEndColor, 127, 255); }

void TkboGradientView::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  // Has to come first: the coordinates and the canvas used below take no arguments, so zoom and
  // offset reach them through this call.
  BeginDraw(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawGradient(X(), Y(), X1(), Y1());
  DrawFrame();
}

void TkboGradientView::DrawGradient(int x, int y, int x1, int y1) {
  kboDrawGradient(Canvas(), x, y, x1, y1, FBeginColor, FEndColor, FStyle);
}

namespace kbo {

void InitGradient() {
  kboObjects().RegisterObject(&TkboGradientView::StaticClassInfo(), nullptr, QString(), QString(), 0, 50);
}

void DoneGradient() { kboObjects().Unregister(&TkboGradientView::StaticClassInfo()); }

}  // namespace kbo
