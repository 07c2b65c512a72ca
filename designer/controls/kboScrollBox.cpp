#include "designer/controls/kboScrollBox.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/kernel/kboScopeGuard.h"

// A key the held widget leaves comes back up to the box: it was handled
// here already, so it goes no further.
void TkboScrollBox::keyPressEvent(QKeyEvent* event) {
  if (FPassing) return event->ignore();
  QScrollArea::keyPressEvent(event);
  PassOn(event);
}

void TkboScrollBox::keyReleaseEvent(QKeyEvent* event) {
  if (FPassing) return event->ignore();
  QScrollArea::keyReleaseEvent(event);
  PassOn(event);
}

bool TkboScrollBox::focusNextPrevChild(bool) { return false; }

void TkboScrollBox::PassOn(QKeyEvent* event) {
  if (QWidget* held = widget()) {
    FPassing = true;
    const kbo::ScopeGuard passed([this] { FPassing = false; });
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QApplication::sendEvent(held, &copy);
  }
}
