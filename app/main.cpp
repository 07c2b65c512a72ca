// Program entry shared by kobalo-viewer-qt and kobalo-viewer-gtk.
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

#include "barcode/kboBarcodeInit.h"
#include "model/util/kboErrorGuard.h"
#include "pages/printer/kboPrinterBackend.h"
#include "preview/kboPreviewInit.h"
#include "script/files/zq_ifileaccess.h"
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
  kbo::InitPreview();
  kbo::InitBarcode();
  kboSetPrinterBackend(std::make_unique<TkboProgramPrinterBackend>());
  // A user sits at the program: scripts may ask to reach files outside the
  // report's folder.
  TzqFolderFileAccess fileAccess(false);
  zqInstallFileAccess(&fileAccess);
  int rc = 0;
  {
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kobalo Viewer for Linux"));
    window.resize(1000, 720);
    window.show();
    // Start-up check for the test suite: report the window and leave.
    if (qEnvironmentVariableIsSet("KBO_QUIT_AFTER_START")) {
      std::printf("%s\n", qPrintable(window.windowTitle()));
      QTimer::singleShot(0, &app, &QApplication::quit);
    }
    rc = app.exec();
  }
  zqInstallFileAccess(nullptr);
  kbo::DoneBarcode();
  kbo::DonePreview();
  return rc;
}
