#include "pages/kboPagesInit.h"

#include "model/kboModelInit.h"
#include "pages/kboCompat.h"
#include "pages/lmf4.h"

namespace kbo {

void InitPages() {
  InitModel();
  InitLmf4();
  InitCompat();
}

void DonePages() {
  DoneCompat();
  DoneLmf4();
  DoneModel();
}

}  // namespace kbo
