// Program entry shared by kobalo-viewer-qt and kobalo-viewer-gtk; they differ
// only in their printer backend.
#include <memory>

#include "barcode/kboBarcodeInit.h"
#include "editors/kboEditorsInit.h"
#include "engine/kboEngineInit.h"
#include "model/util/kboErrorGuard.h"
#include "preview/kboPreviewInit.h"
#include "preview/kboViewerMain.h"
#ifdef KBO_GTK_BUILD
#include "app/cupsprinter/kboCupsPrinterBackend.h"
using TkboProgramPrinterBackend = TkboCupsPrinterBackend;
#else
#include "app/qtprinter/kboQtPrinterBackend.h"
using TkboProgramPrinterBackend = TkboQtPrinterBackend;
#endif

int main(int argc, char** argv) {
#ifdef KBO_GTK_BUILD
  // The GTK build asks for the GTK 3 platform theme (native dialogs) before the
  // application object exists; a theme set by the user wins, and windowless
  // platforms (offscreen, minimal) have no display for GTK to open.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool windowless = platform.startsWith("offscreen") || platform.startsWith("minimal");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") && !windowless)
    qputenv("QT_QPA_PLATFORMTHEME", "gtk3");
#endif
  TkboApplication app(argc, argv);
  kbo::InitEngine();
  kbo::InitPreview();
  kbo::InitBarcode();
  // The designer and its tools: the preview's Edit button opens it.
  kbo::InitEditors();
  const int rc = kboRunViewer(std::make_unique<TkboProgramPrinterBackend>());
  kbo::DoneEditors();
  kbo::DoneBarcode();
  kbo::DonePreview();
  kbo::DoneEngine();
  return rc;
}
