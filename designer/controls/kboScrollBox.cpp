#include "designer/controls/kboScrollBox.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/kernel/kboScopeGuard.h"

// A key the held widget leaves comes back up to the box: it was handled
// here already, so it goes no further.
void TkboScrollBox::keyPressEvent(QKeyEvent* event) {
  if (FPassing) return event->ignore();
  // The arrows move and size objects: the view follows the selection then,
  // not the keys.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      break;
    default:
      QScrollArea::keyPressEvent(event);
  }
  PassOn(event);
}

void TkboScrollBox::keyReleaseEvent(QKeyEvent* event) {
  if (FPassing) return event->ignore();
  QScrollArea::keyReleaseEvent(event);
  PassOn(event);
}

bool TkboScrollBox::focusNextPrevChild(bool) { return false; }

// The held widget may be a holder of the workspace that names it as its
// focus proxy: the keys go where the focus would.
void TkboScrollBox::PassOn(QKeyEvent* event) {
  QWidget* held = widget();
  if (held && held->focusProxy()) held = held->focusProxy();
  if (held) {
    FPassing = true;
    const kbo::ScopeGuard passed([this] { FPassing = false; });
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QApplication::sendEvent(held, &copy);
  }
}
