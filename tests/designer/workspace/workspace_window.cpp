#include "tests/designer/workspace/workspace_window.h"

#include "designer/workspace/kboWorkspacePaint.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"

namespace {
template <class T>
T* Add(TkboComponent* parent, const char* name, double l, double t, double w, double h) {
  T* obj = kbo::Create<T>(parent);
  obj->SetName(QLatin1String(name));
  obj->SetBounds(l, t, w, h);
  return obj;
}
}  // namespace

WorkspaceWindow::WorkspaceWindow() {
  TkboReportPage* page = Designer.ReportPage();
  Band = Add<TkboMasterData>(page, "MasterData1", 0, 20, 718, 100);
  Memo = Add<TkboMemoView>(Band, "Memo1", 10, 30, 100, 30);
  Shape = Add<TkboShapeView>(Band, "Shape1", 200, 30, 80, 40);
  Designer.UpdateObjects();
  Host.resize(1700, 2400);
  Workspace = new TkboDesignerWorkspace(&Host, Designer.Objects(), Designer.SelectedObjects());
  TkboWorkspaceModel& m = Workspace->Model();
  m.SetPage(page);
  m.SetPageDimensions(794, 1123, {38, 38, 38, 38});
  m.SetScale(2);
}

WorkspaceWindow::~WorkspaceWindow() { delete Workspace; }

QImage WorkspaceWindow::Paint(const QRect& area) const {
  return TkboWorkspacePainter(Workspace->Model(), area, Workspace->size()).Paint();
}

void WorkspaceWindow::Select(const QList<TkboComponent*>& objects) {
  Designer.SelectedObjects() = objects;
  if (objects.isEmpty()) Designer.SelectedObjects() = {Designer.ReportPage()};
}
