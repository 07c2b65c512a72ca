// The margins panel's mouse: presses and releases in the margins act on the
// page as in the workspace, with negative coordinates; moves do only while
// selecting, otherwise the workspace sees the mouse leave it, so that an
// insertion frame does not follow the pointer into the margins.
#include <QCoreApplication>
#include <QMouseEvent>

#include "designer/workspace/kboDesignerWorkspace.h"

void TMarginsPanel::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  PassOn(event);
}

void TMarginsPanel::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  PassOn(event);
}

void TMarginsPanel::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  if (FWorkspace->Model().Mode == dmSelect) {
    PassOn(event);
  } else {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(FWorkspace, &leave);
    event->accept();
  }
  setCursor(FWorkspace->cursor());
}

void TMarginsPanel::PassOn(QMouseEvent* event) {
  const QPointF at = event->position() + QPointF(pos() - FWorkspace->pos());
  QMouseEvent moved(event->type(), at, event->globalPosition(), event->button(), event->buttons(),
                    event->modifiers());
  QCoreApplication::sendEvent(FWorkspace, &moved);
  event->accept();
}
