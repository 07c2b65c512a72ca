/*
 * Forwards paper queries and printer selection through two function pointers, answering default
 * paper or false while they are null.
 */
#include "model/bases/kboPrinterPaper.h"

TkboPrinterPaperFunc kboPrinterPaperFunc = nullptr;

TkboPrinterPaper kboCurrentPrinterPaper() {
  return kboPrinterPaperFunc ? kboPrinterPaperFunc() : TkboPrinterPaper();
}

TkboSelectPrinterFunc kboSelectPrinterFunc = nullptr;

bool kboSelectPrinter(const QString& name) { return kboSelectPrinterFunc && kboSelectPrinterFunc(name); }
