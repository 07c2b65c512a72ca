#include "pages/kboPagesInit.h"

#include "model/kboModelInit.h"
#include "pages/kboCompat.h"
#include "pages/kboDrawText.h"
#include "pages/lmf4.h"

namespace kbo {

void InitPages() {
  InitModel();
  InitLmf4();
  InitCompat();
  InitDrawText();
}

void DonePages() {
  DoneDrawText();
  DoneCompat();
  DoneLmf4();
  DoneModel();
}

}  // namespace kbo
