/*
 * Offers printers and papers by name, while the paper property itself holds a number. Paper names
 * come from the current printer, and without one the number is shown and typed as it is.
 */
#include "designtools/propeditors/kboPrinterEditors.h"

#include "model/util/kboRes.h"
#include "pages/printer/kboPrinter.h"
#include "platform/graphics/kboPrinterTables.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPrinterProperty, c) {}
KBO_CLASS_INFO(TkboPaperProperty, c) {}

void TkboPrinterProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  AddValue(kboGet("prDefault"));
  Values().AddStrings(kboPrinters().Printers);
}

QString TkboPaperProperty::GetValue() const {
  const TkboCustomPrinter* printer = kboPrinters().Printer();
  const int id = int(GetOrdValue());
  if (!printer) return IntToStr(id);
  int index = printer->PaperIndex(id);
  // Two fallbacks: first the name of the custom paper, then the bare id when the printer has no
  // custom paper either.
  if (index < 0) index = printer->PaperIndex(kboCustomPaper);
  return index >= 0 ? printer->Papers[index] : IntToStr(id);
}

void TkboPaperProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  if (const TkboCustomPrinter* printer = kboPrinters().Printer()) Values().AddStrings(printer->Papers);
}

void TkboPaperProperty::SetValue(const QString& value) {
  const TkboCustomPrinter* printer = kboPrinters().Printer();
  // Matches GetValue, which shows a plain number in this case, so that text can be entered again.
  if (!printer) {
    TkboIntegerProperty::SetValue(value);
    return;
  }
  SetOrdValue(printer->PaperNameToNumber(value));
}
