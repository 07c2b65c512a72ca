#include "pages/kboPagesInit.h"

#include "model/kboModelInit.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboOutline.h"
#include "pages/prepared/kboPreviewPages.h"
#include "pages/printer/kboPrinter.h"
#include "pages/text/kboDrawText.h"
#include "pages/vector/kboCompat.h"
#include "pages/vector/lmf4.h"
#include "platform/kernel/kboLayerStartup.h"

namespace kbo {

namespace {

void StartPages() {
  InitModel();
  InitLmf4();
  InitCompat();
  InitDrawText();
  // Reports make their own layouts; memos outside a report share one.
  kboDrawTextClass = []() -> std::unique_ptr<TkboCustomDrawText> { return std::make_unique<TkboDrawText>(); };
  kboSetSharedDrawText(kboDrawText());
  kboPrinterPaperFunc = kboPrinterPaper;
  kboSelectPrinterFunc = kboSelectPrinterByName;
  InitDMPClass();
  // Scripts know the outline by its class name.
  RegisterClass(TkboOutline::StaticClassInfo());
  kboPreviewPagesClass = kboCreatePreviewPages;
}

void StopPages() {
  kboPreviewPagesClass = nullptr;
  UnRegisterClass(TkboOutline::StaticClassInfo());
  DoneDMPClass();
  // The printers hold texts of the resources and the backend the program installed.
  kboSelectPrinterFunc = nullptr;
  kboPrinterPaperFunc = nullptr;
  kboSetPrinterBackend(nullptr);
  kboDrawTextClass = nullptr;
  kboSetSharedDrawText(nullptr);
  DoneDrawText();
  DoneCompat();
  DoneLmf4();
  DoneModel();
}

TkboLayerStartup PagesLayer(StartPages, StopPages);

}  // namespace

void InitPages() { PagesLayer.Init(); }
void DonePages() { PagesLayer.Done(); }

}  // namespace kbo
