#include "pages/kboPagesInit.h"

#include "pages/kboCompat.h"
#include "pages/lmf4.h"

namespace kbo {

void InitPages() {
  InitLmf4();
  InitCompat();
}

void DonePages() {
  DoneCompat();
  DoneLmf4();
}

}  // namespace kbo
