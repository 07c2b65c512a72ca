// The workspace test window in a real window, for the walk that drags its
// objects with the real mouse.
#include "designer/kboDesignerInit.h"
#include "model/util/kboErrorGuard.h"
#include "tests/designer/workspace/workspace_window.h"

namespace {

int RunWindow(TkboApplication& app) {
  WorkspaceWindow window;
  window.Host.setWindowTitle(QStringLiteral("Workspace test"));
  window.Host.resize(900, 700);
  window.Host.show();
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  TkboApplication app(argc, argv);
  kbo::InitDesigner();
  const int rc = RunWindow(app);
  kbo::DoneDesigner();
  return rc;
}
