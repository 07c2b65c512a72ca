// The workspace test window: the test designer's A4 page (10 mm margins) at
// scale 2 with a master data band holding a memo and a shape, the widget in
// a host window. Used by the workspace tests and by later walks.
#pragma once

#include <QImage>
#include <QWidget>

#include "designer/workspace/kboDesignerWorkspace.h"
#include "tests/designer/test_designer.h"

class TkboMasterData;
class TkboMemoView;
class TkboShapeView;

class WorkspaceWindow {
 public:
  WorkspaceWindow();
  ~WorkspaceWindow();

  TkboWorkspaceModel& Model() const { return Workspace->Model(); }
  // Area of the workspace painted as the widget paints it.
  QImage Paint(const QRect& area) const;
  // Makes these the selection; the page when empty.
  void Select(const QList<TkboComponent*>& objects);

  TestDesigner Designer;
  QWidget Host;
  TkboDesignerWorkspace* Workspace;
  TkboMasterData* Band;
  TkboMemoView* Memo;
  TkboShapeView* Shape;
};
