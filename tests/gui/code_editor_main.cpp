// The code editor's test window as a program of its own, for the walk.
#include "designtools/kboDesignToolsInit.h"
#include "model/util/kboErrorGuard.h"
#include "tests/designtools/code_editor_window.h"

int main(int argc, char** argv) {
  TkboApplication app(argc, argv);
  kbo::InitDesignTools();
  int rc = 0;
  {
    CodeEditorWindow window;
    window.show();
    rc = app.exec();
  }
  kbo::DoneDesignTools();
  return rc;
}
