#include "pages/kboPagesInit.h"

#include "model/kboModelInit.h"
#include "pages/printer/kboPrinter.h"
#include "pages/text/kboDrawText.h"
#include "pages/vector/kboCompat.h"
#include "pages/vector/lmf4.h"

namespace kbo {

void InitPages() {
  InitModel();
  InitLmf4();
  InitCompat();
  InitDrawText();
}

void DonePages() {
  // The printers hold texts of the resources and the backend the program installed.
  kboSetPrinterBackend(nullptr);
  DoneDrawText();
  DoneCompat();
  DoneLmf4();
  DoneModel();
}

}  // namespace kbo
