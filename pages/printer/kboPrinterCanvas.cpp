#include "pages/printer/kboPrinter.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPrinterCanvas, c) {}

TkboPrinterCanvas::TkboPrinterCanvas(TkboCustomPrinter* printer) : Printer(printer) {
  SetPrinterCanvas(true);
}

void TkboPrinterCanvas::Changing() {
  inherited::Changing();
  UpdateFont();
}

void TkboPrinterCanvas::UpdateFont() {
  // Point sizes follow the printer's resolution; heights set in pixels stay.
  if (Printer && Printer->DPI.Y > 0) Font()->BindToDevice(Printer->DPI.Y);
}
