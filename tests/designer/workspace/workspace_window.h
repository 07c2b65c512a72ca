// The workspace test window: the test designer's A4 page (10 mm margins) at
// scale 2 with a master data band (free bands: it keeps its top of 20)
// holding a memo and a shape, the designer's workspace widget in a host
// window. Used by the workspace tests and by later walks.
#pragma once

#include <QImage>
#include <QWidget>

#include "designer/workspace/kboReportWorkspace.h"
#include "tests/designer/test_designer.h"

class TkboMasterData;
class TkboMemoView;
class TkboShapeView;

// A named object of class T made in Parent with these bounds.
template <class T>
T* AddObject(TkboComponent* parent, const char* name, double left, double top, double width, double height) {
  T* obj = kbo::Create<T>(parent);
  obj->SetName(QLatin1String(name));
  obj->SetBounds(left, top, width, height);
  return obj;
}

// A millimetre in the workspace's units.
constexpr double Mm = kboMillimetre;

// The pixel at X, Y of a painted image, opaque.
inline QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

class WorkspaceWindow {
 public:
  WorkspaceWindow();
  ~WorkspaceWindow();

  TDesignerWorkspaceModel& Model() const { return Workspace->Model(); }
  // Area of the workspace painted as the widget paints it.
  QImage Paint(const QRect& area) const;
  // Makes these the selection; the page when empty.
  void Select(const QList<TkboComponent*>& objects);

  TestDesigner Designer;
  QWidget Host;
  TDesignerWorkspace* Workspace;
  TkboMasterData* Band;
  TkboMemoView* Memo;
  TkboShapeView* Shape;
};
