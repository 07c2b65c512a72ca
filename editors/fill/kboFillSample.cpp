/*
 * Paints a borrowed fill on white with the frame last, on top; whoever edits that fill in place
 * must call update.
 */
#include "editors/fill/kboFillSample.h"

#include <QPainter>

#include "model/objects/kboFill.h"
#include "platform/graphics/kboCanvas.h"

void TkboFillSample::SetFill(TkboCustomFill* value) {
  FFill = value;
  update();
}

void TkboFillSample::paintEvent(QPaintEvent*) {
  {
    // Qt allows one active painter per widget, so this one ends with its block before the canvas
    // starts.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
  }
  TCanvas canvas(this);
  if (FFill) FFill->Draw(&canvas, 0, 0, width(), height(), 1, 1);
  canvas.Pen()->SetColor(clBtnShadow);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Rectangle(0, 0, width(), height());
}
