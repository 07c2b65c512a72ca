// The layout store's reading of a settings file, as a user or another
// program may leave it: whatever the sections "Form5.", "ToolBar5." and
// "Dock5." hold, the window stays within reach of the screen, the dock site
// within its form, and the docking reads only a layout it knows. An input
// that starts as a saved layout does (the marker 0xff, four bytes) is a
// layout whose sum fits: the check of its bytes alone stands between it
// and Qt, which restores what passes into windows of their own, like the
// designer's main window and a dock site.
#include <QCoreApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QToolBar>
#include <cstdlib>
#include <cstring>

#include "fuzz/kboFuzz.h"
#include "platform/io/kboIniFile.h"
#include "preview/layout/kboDock.h"
#include "preview/layout/kboDockLayoutCheck.h"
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

// A main window with the designer's kinds of docks and tool bars, and a
// dock site in a form, each with the layout it started with.
struct LayoutWindows {
  QMainWindow Main;
  QWidget Form;
  TkboDockSite* Site;
  QByteArray MainLayout, SiteLayout;

  LayoutWindows() {
    Main.setObjectName(QStringLiteral("Main"));
    Main.setCentralWidget(new QWidget);
    for (const char* name : {"TextTB", "StandardTB"}) {
      auto* bar = new QToolBar(QLatin1String(name));
      bar->setObjectName(QLatin1String(name));
      Main.addToolBar(bar);
    }
    for (const char* name : {"kboReportTreeForm", "kboDataTreeForm", "kboWatchForm"}) {
      auto* dock = new QDockWidget(QLatin1String(name), &Main);
      dock->setObjectName(QLatin1String(name));
      dock->setWidget(new QWidget);
      Main.addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
    Main.resize(640, 480);
    Main.show();
    Site = new TkboDockSite(&Form);
    Site->setObjectName(QStringLiteral("LeftDockSite1"));
    Site->setCentralWidget(new QWidget);
    auto* inspector = new QDockWidget(&Form);
    inspector->setObjectName(QStringLiteral("kboObjectInspector"));
    Site->Dock(inspector);
    Form.resize(400, 300);
    Form.show();
    MainLayout = Main.saveState();
    SiteLayout = Site->saveState();
  }
};

// The layout through the check, and into the window when it passes; then
// the window's own layout again, so that each input starts alike.
void RestoreCheckedLayout(QMainWindow& window, const QByteArray& layout, const QByteArray& own) {
  if (!kboDockLayoutFits(layout, window)) return;
  window.restoreState(layout);
  QCoreApplication::processEvents();
  if (!window.restoreState(own)) std::abort();
}

}  // namespace

KBO_FUZZ_TARGET(layout, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  if (size >= 4 && std::memcmp(data, "\0\0\0\xff", 4) == 0) {
    static LayoutWindows* layouts = new LayoutWindows;
    const QByteArray layout = input.Rest();
    RestoreCheckedLayout(layouts->Main, layout, layouts->MainLayout);
    RestoreCheckedLayout(*layouts->Site, layout, layouts->SiteLayout);
    return 0;
  }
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
