/*
 * Sets up a page with a band and two views, opens the workspace widget on the designer's object
 * and selection lists, and offers painting and selecting on it; the objects are made before the
 * lists are handed over.
 */
#include "tests/designer/workspace/workspace_window.h"

#include "designer/workspace/kboReportWorkspacePaint.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"

WorkspaceWindow::WorkspaceWindow() {
  TkboReportPage* page = Designer.ReportPage();
  Band = AddObject<TkboMasterData>(page, "MasterData1", 0, 20, 718, 100);
  // Tops are relative to the band: 20 + 30 puts both views at 50 on the page.
  Memo = AddObject<TkboMemoView>(Band, "Memo1", 10, 30, 100, 30);
  Shape = AddObject<TkboShapeView>(Band, "Shape1", 200, 30, 80, 40);
  Designer.UpdateObjects();
  Host.resize(1700, 2400);
  Workspace = new TDesignerWorkspace(&Host, Designer.Objects(), Designer.SelectedObjects());
  TkboWorkspaceModel& m = Workspace->Model();
  // The band stays where the tests put it; its views are still re-attached.
  m.SetFreeBands(true);
  m.SetPage(page);
  m.SetPageDimensions(794, 1123, {38, 38, 38, 38});
  m.SetScale(2);
}

// Deleted while Host is still alive, so the widget leaves its parent and is not deleted a second
// time with it.
WorkspaceWindow::~WorkspaceWindow() { delete Workspace; }

QImage WorkspaceWindow::Paint(const QRect& area) const {
  return TDesignerWorkspacePainter(Workspace->Model(), area, Workspace->size()).Paint();
}

void WorkspaceWindow::Select(const QList<TkboComponent*>& objects) {
  Designer.SelectedObjects() = objects;
  if (objects.isEmpty()) Designer.SelectedObjects() = {Designer.ReportPage()};
}
