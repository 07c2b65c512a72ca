// The workspace widget's mouse: Qt's events to the model, the model's
// focus, popup menu and auto-scroll to the widgets, and the end of a
// gesture whose release will never arrive.
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/report/kboPage.h"
#include "model/util/kboErrorGuard.h"

void TkboDesignerWorkspace::SetUpMouse() {
  // Hovering arms handles and moves the insertion frame.
  setMouseTracking(true);
  TkboWorkspaceModel& m = *FModel;
  // Keys go to the designer through the scroll box; off report pages no
  // control keeps them.
  m.FocusWorkspace = [this] {
    QScrollArea* box = ScrollBox();
    if (box && kbo::As<TkboReportPage>(FModel->Page()))
      box->setFocus(Qt::MouseFocusReason);
    else if (QWidget* focused = window()->focusWidget())
      focused->clearFocus();
  };
  m.PopupMenu = [this](int x, int y) {
    if (FPopupMenu) FPopupMenu->popup(mapToGlobal(QPoint(x, y)));
  };
  // The point under the mouse stays in the visible part of the box.
  m.AutoScroll = [this](int x, int y) {
    QScrollArea* box = ScrollBox();
    if (!box) return;
    const QPoint p = mapTo(box->widget(), QPoint(x, y));
    const QRect c = box->viewport()->rect();
    const auto keep = [](QScrollBar* bar, int pixel, int extent) {
      if (bar->value() + extent < pixel) bar->setValue(pixel - extent);
      if (pixel < bar->value()) bar->setValue(pixel);
    };
    keep(box->horizontalScrollBar(), p.x(), c.right());
    keep(box->verticalScrollBar(), p.y(), c.bottom());
  };
}

QScrollArea* TkboDesignerWorkspace::ScrollBox() const {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* box = qobject_cast<QScrollArea*>(w))
      // Held by the box itself (the designer) or by a holder in it (tests).
      return box->widget() == this || box->widget() == parentWidget() ? box : nullptr;
  return nullptr;
}

void TkboDesignerWorkspace::EndLostGesture(QMouseEvent* event) {
  const bool lost = !(event->buttons() & Qt::LeftButton) ||
                    (event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton);
  if (FModel->MouseButtonDown && lost && !FModel->FollowsWithoutButton()) FModel->EndGesture();
}

void TkboDesignerWorkspace::ForwardMouse(QMouseEvent* event) {
  kboGuarded([&] {
    TkboWorkspaceModel& m = *FModel;
    const QPoint p = event->position().toPoint();
    const TShiftState shift = kboShiftState(event->modifiers(), event->buttons());
    if (event->type() == QEvent::MouseMove) {
      EndLostGesture(event);
      return m.MouseMove(shift, p.x(), p.y());
    }
    TMouseButton button;
    if (!kboMouseButton(event->button(), button)) return;
    if (event->type() == QEvent::MouseButtonPress) {
      EndLostGesture(event);
      m.MouseDown(button, shift, p.x(), p.y());
    } else {
      m.MouseUp(button, shift, p.x(), p.y());
    }
  });
}

void TkboDesignerWorkspace::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  ForwardMouse(event);
}

void TkboDesignerWorkspace::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  kboGuarded([&] { FModel->MouseLeave(); });
}

// A release never comes once the focus or the window went elsewhere
// mid-drag (a popup, another window's grab): the gesture ends here.
void TkboDesignerWorkspace::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  kboGuarded([&] { FModel->EndGesture(); });
}

void TkboDesignerWorkspace::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow())
    kboGuarded([&] { FModel->EndGesture(); });
}
