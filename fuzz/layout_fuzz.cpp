// The layout store's reading of a settings file, as a user or another
// program may leave it: whatever the sections "Form5.", "ToolBar5." and
// "Dock5." hold, the window stays within reach of the screen, the dock site
// within its form, and the docking reads only a layout it knows.
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QToolBar>
#include <cstdlib>

#include "fuzz/kboFuzz.h"
#include "platform/io/kboIniFile.h"
#include "preview/layout/kboDock.h"
#include "preview/layout/kboDockSite.h"

namespace {

struct Windows {
  QWidget Form;
  TkboDockSite* Site;
  QDockWidget* Inspector;
  QMainWindow Main;
  QToolBar* Bar;

  Windows() {
    Form.setObjectName(QStringLiteral("TkboTestForm"));
    Site = new TkboDockSite(&Form);
    Site->setObjectName(QStringLiteral("LeftDockSite1"));
    Site->setCentralWidget(new QWidget);
    Inspector = new QDockWidget(&Form);
    Inspector->setObjectName(QStringLiteral("kboObjectInspector"));
    Site->Dock(Inspector);
    auto* layout = new QHBoxLayout(&Form);
    layout->addWidget(Site);
    layout->addWidget(Site->Splitter());
    Main.setObjectName(QStringLiteral("Main"));
    Bar = Main.addToolBar(QStringLiteral("Text"));
    Bar->setObjectName(QStringLiteral("TextTB"));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  static Windows* windows = new Windows;
  windows->Form.setGeometry(20, 20, 400, 300);
  windows->Site->SetExtent(100);
  TMemIniFile ini;
  ini.SetText(input.RestText());
  kboRestoreFormState(ini, windows->Form);
  kboRestoreToolbarState(ini, *windows->Bar);
  kboRestoreDockSiteState(ini, *windows->Site);
  kboRestoreDockSiteState(ini, windows->Main);
  const QRect form = windows->Form.geometry();
  bool reachable = windows->Form.isMaximized();
  for (const QRect& screen : kboAvailableScreens())
    reachable = reachable || (screen.contains(form.topLeft()) && form.width() <= screen.width() &&
                              form.height() <= screen.height());
  if (!reachable || windows->Site->Size <= 0 || windows->Site->width() > qMax(windows->Form.width(), 1))
    std::abort();
  windows->Form.setWindowState(Qt::WindowNoState);
  return 0;
}
