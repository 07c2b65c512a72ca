// The workspace widget's mouse, offscreen: Qt's events reach the model,
// the handles show their cursors, the insertion frame is drawn, the menu
// pops up, the scroll box follows a drag, and a gesture whose release went
// elsewhere never freezes the workspace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "designer/controls/kboScrollBox.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboDataBand.h"
#include "tests/designer/workspace/workspace_window.h"

namespace {

// Drives the workspace widget with synthetic mouse events and checks the model, the designer's
// selection, the cursor and painted pixels afterwards. Events go through QApplication::sendEvent,
// which returns only when the widget has handled them, so each expectation can follow directly.
// Every test builds its own WorkspaceWindow, but within a test the button state and the selection
// carry over from one step to the next, so the order of the steps matters. Positions are client
// pixels, twice the report units at scale 2.
constexpr QRgb Black = 0xFF000000;

// Sends a mouse event at a client pixel of the workspace.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons buttons = Qt::NoButton) {
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

void Press(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  // A press lists its own button among those held, while a release no longer does, which is how Qt
  // reports the state after the event.
  Send(w, QEvent::MouseButtonPress, at, button, button);
}

void Release(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  Send(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Memo (10, 50)-(110, 80) and Shape (200, 50)-(280, 90) at scale 2.
const QPoint MemoCentre(120, 130), ShapeCentre(480, 140);

TEST(WorkspaceMouseWidget, EachHandleShowsItsCursor) {
  WorkspaceWindow w;
  auto* line = AddObject<TkboLineView>(w.Band, "Line1", 400, 30, 60, 60);  // (400, 50)-(460, 110)
  line->SetDiagonal(true);
  w.Designer.UpdateObjects();
  struct Case {
    TkboComponent* Object;
    QPoint At;  // client pixels
    TkboCursorType Type;
    Qt::CursorShape Shape;
  };
  // The memo's edges lie at x 20 and 220 and y 100 and 160, so the handles sit on those values and
  // on the midpoints 120 and 130. The last case is inside the memo but on no handle, and shows
  // that the arrow comes back.
  const Case cases[] = {
      {w.Memo, {20, 100}, ct1, Qt::SizeFDiagCursor},  {w.Memo, {220, 160}, ct2, Qt::SizeFDiagCursor},
      {w.Memo, {220, 100}, ct3, Qt::SizeBDiagCursor}, {w.Memo, {20, 160}, ct4, Qt::SizeBDiagCursor},
      {w.Memo, {220, 130}, ct5, Qt::SizeHorCursor},   {w.Memo, {20, 130}, ct6, Qt::SizeHorCursor},
      {w.Memo, {120, 100}, ct7, Qt::SizeVerCursor},   {w.Memo, {120, 160}, ct8, Qt::SizeVerCursor},
      {line, {800, 100}, ct9, Qt::CrossCursor},       {line, {920, 220}, ct10, Qt::CrossCursor},
      {w.Memo, MemoCentre, ct0, Qt::ArrowCursor},
  };
  for (const Case& c : cases) {
    // Selected first, because the handles belong to the selected object.
    w.Select({c.Object});
    Send(w.Workspace, QEvent::MouseMove, c.At);
    EXPECT_EQ(w.Model().CursorType, c.Type) << c.At.x() << " " << c.At.y();
    EXPECT_EQ(w.Workspace->cursor().shape(), c.Shape) << c.Type;
  }
}

TEST(WorkspaceMouseWidget, TheInsertionFrameIsABlackDottedRectangle) {
  WorkspaceWindow w;
  TkboWorkspaceModel& m = w.Model();
  m.SetShowGrid(false);
  m.SetGridAlign(false);
  // The size is in report units: 20 by 10 becomes 40 by 20 pixels. Grid and alignment are off so
  // that no grid pixel is counted and the frame starts exactly at the mouse.
  m.SetInsertion(&TkboMemoView::StaticClassInfo(), 0, 20, 10);
  EXPECT_EQ(w.Workspace->cursor().shape(), Qt::CrossCursor);
  Send(w.Workspace, QEvent::MouseMove, {200, 400});  // (100, 200): the frame to (241, 421)
  const QRect area(190, 390, 70, 50);
  const QImage image = w.Paint(area);
  // Takes client pixels and subtracts the origin of the painted area. The OR fills in the alpha,
  // so only the colour is compared.
  const auto black = [&](int x, int y) { return (image.pixel(x - 190, y - 390) | Black) == Black; };
  int top = 0, left = 0;
  // The top edge spans 41 pixels and the left one 21, so a solid line would reach those counts and
  // a missing one would give 0.
  for (int x = 200; x <= 240; ++x) top += black(x, 400);
  for (int y = 400; y <= 420; ++y) left += black(200, y);
  // Dotted: about every other pixel of each edge.
  EXPECT_GT(top, 10);
  EXPECT_LT(top, 41);
  EXPECT_GT(left, 5);
  EXPECT_LT(left, 21);
  int bottom = 0, right = 0, outside = 0, inside = 0;
  for (int x = 200; x <= 240; ++x) bottom += black(x, 420);
  for (int y = 400; y <= 420; ++y) right += black(240, y);
  // Rows 399 and 421 lie just above and below the frame, and row 410 crosses its middle without
  // the side edges.
  for (int x = 190; x < 260; ++x) outside += black(x, 399) + black(x, 421);
  for (int x = 201; x < 240; ++x) inside += black(x, 410);
  EXPECT_GT(bottom, 10);
  EXPECT_GT(right, 5);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(inside, 0);
  // Gone once the insertion ends.
  m.SetInsertion(nullptr, 0, 0, 0);
  const QImage after = w.Paint(area);
  int left_over = 0;
  // Row 10 of the image is client row 400, where the top edge was.
  for (int x = 0; x < area.width(); ++x) left_over += (after.pixel(x, 10) | Black) == Black;
  EXPECT_EQ(left_over, 0);
}

TEST(WorkspaceMouseWidget, APressAfterLostFocusOrALostReleaseIsHandled) {
  WorkspaceWindow w;
  // The focus goes elsewhere mid-drag.
  Press(w.Workspace, MemoCentre);
  EXPECT_TRUE(w.Model().MouseButtonDown);
  // Sent straight to the widget, so the test doesn't depend on real window focus.
  QFocusEvent focusOut(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(w.Workspace, &focusOut);
  EXPECT_FALSE(w.Model().MouseButtonDown);
  Press(w.Workspace, ShapeCentre);
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Shape});
  // Its release went to another window: the next press still selects.
  Press(w.Workspace, MemoCentre);
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Memo});
  // So does the next move without the button.
  Send(w.Workspace, QEvent::MouseMove, MemoCentre);
  // The move reports no held button, which ends the gesture that the unreleased press left under
  // way.
  EXPECT_FALSE(w.Model().MouseButtonDown);
  // A middle press does nothing, and a left click after it works.
  Press(w.Workspace, ShapeCentre, Qt::MiddleButton);
  Release(w.Workspace, ShapeCentre, Qt::MiddleButton);
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Memo});
  Press(w.Workspace, ShapeCentre);
  Release(w.Workspace, ShapeCentre);
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Shape});
  EXPECT_FALSE(w.Model().MouseButtonDown);
}

TEST(WorkspaceMouseWidget, TheRightButtonPopsTheMenuUpOnTheClickedObject) {
  WorkspaceWindow w;
  w.Host.show();
  QMenu menu(&w.Host);
  menu.addAction(QStringLiteral("Edit"));
  w.Workspace->SetPopupMenu(&menu);
  Press(w.Workspace, ShapeCentre, Qt::RightButton);
  // The press alone selects and opens the menu; no release is sent, and the model must not be left
  // with a button down.
  EXPECT_EQ(w.Designer.SelectedObjects(), QList<TkboComponent*>{w.Shape});
  EXPECT_TRUE(menu.isVisible());
  EXPECT_FALSE(w.Model().MouseButtonDown);
  menu.close();
}

TEST(WorkspaceMouseWidget, ADragKeepsThePointInsideTheScrollBox) {
  WorkspaceWindow w;
  TkboScrollBox box;
  auto* content = new QWidget;
  // Larger than the 400 by 300 box, which leaves at least 1300 pixels to scroll across and 2100
  // down.
  content->resize(1700, 2400);
  box.setWidget(content);
  box.resize(400, 300);
  w.Workspace->SetParent(content);
  box.show();
  Press(w.Workspace, MemoCentre);
  const QPoint far(1000, 900);
  // The left button has to be reported as held, or the move would count as one after a lost
  // release and end the drag.
  Send(w.Workspace, QEvent::MouseMove, far, Qt::NoButton, Qt::LeftButton);
  const QPoint p = w.Workspace->mapTo(content, far);
  const QRect c = box.viewport()->rect();
  // QRect::right() is the last pixel inside, so the dragged point ends on the viewport's edge:
  // with a right() of 379, a point at 1000 needs a scroll value of 621.
  EXPECT_EQ(box.horizontalScrollBar()->value(), p.x() - c.right());
  EXPECT_EQ(box.verticalScrollBar()->value(), p.y() - c.bottom());
  Release(w.Workspace, far);
  // The box owns the content and is destroyed before the window, so a workspace still inside it
  // would be deleted along with it.
  w.Workspace->SetParent(&w.Host);
}

}  // namespace
