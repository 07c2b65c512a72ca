/*
 * Draws the sample by building a temporary text object for each paint. The widget keeps only a
 * pointer to the highlight, so its holder must call SetHighlight again before that highlight is
 * deleted.
 */
#include "editors/highlight/kboHighlightSample.h"

#include "model/objects/kboHighlight.h"
#include "model/objects/kboMemoView.h"
#include "platform/graphics/kboCanvas.h"

void TkboHighlightSample::SetHighlight(TkboHighlight* value) {
  FHighlight = value;
  update();
}

void TkboHighlightSample::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Brush()->SetColor(clWindow);
  canvas.FillRect(0, 0, width() - 1, height() - 1);
  if (!FHighlight) return;
  auto memo = kbo::MakeOwned<TkboMemoView>(nullptr);
  memo->SetText(QStringLiteral("Sample"));
  memo->SetHAlign(haCenter);
  memo->SetVAlign(vaCenter);
  memo->ApplyHighlight(FHighlight);
  // Leaves a margin of 2 on each side: a width of 100 gives the object 96.
  memo->SetBounds(2, 2, width() - 4, height() - 4);
  memo->Draw(&canvas, 1, 1, 0, 0);
}
