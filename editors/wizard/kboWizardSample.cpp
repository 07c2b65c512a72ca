/*
 * Paints a preview in one pass: the framed background is filled first, then each view of the
 * report draws itself over it, in the order AllObjects gives them.
 */
#include "editors/wizard/kboWizardSample.h"

#include "model/objects/kboView.h"
#include "model/report/kboReport.h"
#include "platform/graphics/kboCanvas.h"

void TkboWizardSample::SetReport(TkboReport* value) {
  FReport = value;
  update();
}

void TkboWizardSample::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Pen()->SetColor(clBlack);
  canvas.Brush()->SetColor(clWindow);
  canvas.Rectangle(0, 0, width(), height());
  if (!FReport) return;
  for (TkboComponent* object : FReport->AllObjects())
    if (auto* view = kbo::As<TkboView>(object)) view->Draw(&canvas, 1, 1, 10, 10);
}
