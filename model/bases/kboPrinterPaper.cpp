#include "model/bases/kboPrinterPaper.h"

TkboPrinterPaperFunc kboPrinterPaperFunc = nullptr;

TkboPrinterPaper kboCurrentPrinterPaper() {
  return kboPrinterPaperFunc ? kboPrinterPaperFunc() : TkboPrinterPaper();
}
