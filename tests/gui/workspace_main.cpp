// The workspace test window as a program of its own, for the walk: the page
// at scale 2 in the designer's scroll box, Memo1 selected and the keyboard
// on the workspace.
#include <QVBoxLayout>
#include <cstdio>

#include "designer/controls/kboScrollBox.h"
#include "designer/kboDesignerInit.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboErrorGuard.h"
#include "tests/designer/workspace/workspace_window.h"

int main(int argc, char** argv) {
  TkboApplication app(argc, argv);
  kbo::InitDesigner();
  int rc = 0;
  {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Workspace test"));
    auto* layout = new QVBoxLayout(&window);
    auto* box = new TkboScrollBox(&window);
    layout->addWidget(box);
    WorkspaceWindow w;
    w.Memo->SetText(QStringLiteral("Memo"));
    w.Host.setFocusProxy(w.Workspace);
    box->setWidget(&w.Host);
    w.Select({w.Memo});
    // The walk reads what the editor stored from here.
    w.Model().OnModify = [&w] {
      std::printf("Memo1 text: %s\n", qPrintable(w.Memo->GetText().trimmed()));
      std::fflush(stdout);
    };
    window.resize(800, 600);
    window.show();
    w.Workspace->setFocus();
    rc = app.exec();
    box->takeWidget();
  }
  kbo::DoneDesigner();
  return rc;
}
