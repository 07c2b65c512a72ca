// Painting of the report-page workspace: the column lines of multi-column
// pages and the page guides under the objects; the drop button and the
// virtual guides over them.
#pragma once

#include "designer/workspace/kboWorkspacePaint.h"

class TDesignerWorkspaceModel;

class TDesignerWorkspacePainter : public TkboWorkspacePainter {
 public:
  TDesignerWorkspacePainter(TDesignerWorkspaceModel& model, const QRect& area, const QSize& clientSize);

 protected:
  void DrawObjects() override;

 private:
  void DrawColumnLines();
  void DrawGuides();
  void DrawDropButton();
  // Shown only while a button is down or an object is being placed; gone
  // after every paint.
  void DrawVirtualGuides();
  // Where a dragged ruler would leave its guide.
  void DrawRulerLine();
  void VerticalLine(int x);
  void HorizontalLine(int y);

  TDesignerWorkspaceModel& FReportModel;
};
