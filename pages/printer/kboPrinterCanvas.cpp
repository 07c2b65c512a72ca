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
  const int dpi = Printer ? Printer->DPI.Y : 0;
  TFont* font = Font();
  if (dpi <= 0 || font->PixelsPerInch() == dpi) return;
  // Keep the point size: the pixel height follows the printer's resolution.
  const int size = font->Size();
  font->SetPixelsPerInch(dpi);
  font->SetSize(size);
}
