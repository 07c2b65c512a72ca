// Printing a drawing on the recording printer at a resolution: a printer's
// canvas on the backend's painter, as the printer layer sets it up; and a
// view drawn as the prepared pages draw it.
#pragma once

#include <QImage>
#include <functional>

#include "model/objects/kboView.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/graphics/kboCanvas.h"

namespace kbotest {

// The page printed: Draw draws on the canvas at Scale device pixels a
// screen pixel.
inline QImage PrintRecorded(int dpi, const std::function<void(TCanvas& canvas, double scale)>& draw) {
  TkboRecordingPrinterBackend printer(QStringList{"Office"}, "Office");
  printer.DPI = dpi;
  TCanvas canvas;
  canvas.SetPrinterCanvas(true);
  canvas.SetPixelsPerInch(dpi, dpi);
  canvas.SetPainter(printer.BeginDoc(QStringLiteral("printed")));
  draw(canvas, dpi / 96.0);
  canvas.SetPainter(nullptr);
  printer.EndDoc();
  return printer.Documents.back().back();
}

// Draws View at Scale, printing when the canvas is a printer's.
inline void DrawAsPagesDo(TkboView* view, TCanvas& canvas, double scale) {
  view->SetIsPrinting(canvas.IsPrinterCanvas());
  view->Draw(&canvas, scale, scale, 0, 0);
  view->SetIsPrinting(false);
}

}  // namespace kbotest
