// The tool windows in the docks of the inner main window, in the default
// layout: the report tree above the inspector on the left, the data tree on
// the right, the watch list under the code editor.
#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "ui_kboDesignerForm.h"

namespace {

// The width of the data tree, and of the report tree without the inspector
// under it (the inspector asks for its own, which the tree shares).
constexpr int TreeWidth = 160;
constexpr int WatchHeight = 100;

// A close box hides the window; its command shows it again. Without the
// window the command goes.
void ConnectCommand(QDockWidget* dock, QAction* command) {
  if (!command) return;
  if (!dock) {
    command->setVisible(false);
    return;
  }
  // The command itself shows and hides the window (ToggleToolWindow).
  command->setChecked(true);
  QObject::connect(dock, &QDockWidget::visibilityChanged, command,
                   [command, dock](bool) { command->setChecked(!dock->isHidden()); });
}

}  // namespace

void TkboDesignerForm::DockToolWindows() {
  FMainWindow->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  ConnectCommand(FReportTree, FCommands->Action(cmReportTreeTB));
  ConnectCommand(FInspector, FCommands->Action(cmInspectorTB));
  ConnectCommand(FDataTree, FCommands->Action(cmDataTreeTB));
  if (FWatchWindow) FWatchWindow->setFeatures(FWatchWindow->features() & ~QDockWidget::DockWidgetClosable);
  ArrangeToolWindows();
  // Sizes take once the window is laid out.
  QTimer::singleShot(0, this, [this] { ApplyDefaultDockSizes(); });
}

void TkboDesignerForm::ArrangeToolWindows() {
  QMainWindow& main = *FMainWindow;
  const auto dock = [](QMainWindow& site, Qt::DockWidgetArea area, QDockWidget* window) {
    if (!window) return;
    window->setFloating(false);
    site.addDockWidget(area, window);
  };
  dock(main, Qt::LeftDockWidgetArea, FReportTree);
  dock(main, Qt::LeftDockWidgetArea, FInspector);
  if (FReportTree && FInspector) main.splitDockWidget(FReportTree, FInspector, Qt::Vertical);
  dock(main, Qt::RightDockWidgetArea, FDataTree);
  dock(*FCodeDockSite, Qt::BottomDockWidgetArea, FWatchWindow);
}

void TkboDesignerForm::ApplyDefaultDockSizes() {
  QMainWindow& main = *FMainWindow;
  if (FWatchWindow) FCodeDockSite->resizeDocks({FWatchWindow}, {WatchHeight}, Qt::Vertical);
  QList<QDockWidget*> left;
  for (QDockWidget* dock : {static_cast<QDockWidget*>(FReportTree), static_cast<QDockWidget*>(FInspector)})
    if (dock) left << dock;
  const int leftWidth = FInspector ? FInspector->DefaultWidth() : TreeWidth;
  if (!left.isEmpty()) main.resizeDocks(left, QList<int>(left.size(), leftWidth), Qt::Horizontal);
  if (FReportTree && FInspector) {
    const int treeHeight = screen() ? screen()->availableGeometry().height() / 5 : 150;
    main.resizeDocks({FReportTree}, {treeHeight}, Qt::Vertical);
  }
  if (FDataTree) main.resizeDocks({FDataTree}, {TreeWidth}, Qt::Horizontal);
}
