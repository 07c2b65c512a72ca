/*
 * Runs a queue of window changes in order, holding a hide-and-show back until its window's
 * previous show has reached the screen. Reshow and Then merely append; Next takes steps from the
 * front and stops at the first that is not ready, after putting an event filter on its window.
 * Exposures, hides and the window's destruction then queue another Next through MakeLater. Settle
 * blocks in a local event loop until the queue is empty or cleared.
 */
#include "designer/window/kboWindowSteps.h"

#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include "platform/kernel/kboScopeGuard.h"

void TkboWindowSteps::Reshow(QWidget& window, std::function<void()> change) {
  FSteps.push_back({&window, true, std::move(change)});
}

void TkboWindowSteps::Then(std::function<void()> step) {
  FSteps.push_back({nullptr, false, std::move(step)});
}

void TkboWindowSteps::Settle() {
  Next();
  // While one Settle is waiting, a nested call returns at once, possibly with steps still queued.
  if (FSteps.empty() || FSettling) return;
  QEventLoop loop;
  FSettling = &loop;
  const auto settled = kbo::ScopeGuard([this] { FSettling = nullptr; });
  loop.exec();
}

// Queued, so that steps run after the event being handled and not inside the filter.
void TkboWindowSteps::MakeLater() {
  if (!FSteps.empty())
    QMetaObject::invokeMethod(
        this, [this] { Next(); }, Qt::QueuedConnection);
}

void TkboWindowSteps::Clear() {
  FSteps.clear();
  if (FSettling) FSettling->quit();
}

// A minimized window is not mapped and waits for no map either.
bool TkboWindowSteps::Ready(const TStep& step) const {
  if (!step.Reshow || !step.Window || !step.Window->isVisible() || step.Window->isMinimized()) return true;
  const QWindow* native = step.Window->windowHandle();
  return !native || (native->isExposed() && !FShowing.contains(native));
}

// The window's exposures and hides, and its going, let the steps go on.
void TkboWindowSteps::Watch(QWidget& window) {
  QWindow* native = window.windowHandle();
  for (QObject* object : {static_cast<QObject*>(&window), static_cast<QObject*>(native)}) {
    if (!object || FWatched.contains(object)) continue;
    object->installEventFilter(this);
    FWatched.insert(object);
    connect(object, &QObject::destroyed, this, [this](QObject* gone) {
      FWatched.remove(gone);
      FShowing.remove(gone);
      FKeptStates.remove(gone);
      MakeLater();
    });
  }
}

bool TkboWindowSteps::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    // The manager's word on the withdrawn window, heard late: the window
    // gets its state back.
    auto* window = qobject_cast<QWidget*>(watched);
    const auto kept = window ? FKeptStates.constFind(window->windowHandle()) : FKeptStates.cend();
    if (kept != FKeptStates.cend()) {
      const Qt::WindowStates state = *kept;
      if (window->windowState() != state)
        QMetaObject::invokeMethod(
            window, [window, state] { window->setWindowState(state); }, Qt::QueuedConnection);
    }
  } else if (event->type() == QEvent::Expose) {
    const auto* native = qobject_cast<const QWindow*>(watched);
    // The mark turns true once the window is seen unexposed. An exposure while it is still false
    // belongs to the old mapping and does not count; the next one after an unexposed event ends
    // the wait.
    if (const auto showing = FShowing.find(watched); native && showing != FShowing.end()) {
      if (!native->isExposed()) {
        *showing = true;
      } else if (*showing) {
        FShowing.erase(showing);
        FKeptStates.remove(native);
      }
    }
    MakeLater();
  } else if (event->type() == QEvent::Hide) {
    MakeLater();
  }
  return false;
}

void TkboWindowSteps::Next() {
  // A step's own change or show may come back here.
  if (FMaking) return;
  FMaking = true;
  const auto made = kbo::ScopeGuard([this] {
    FMaking = false;
    if (FSteps.empty() && FSettling) FSettling->quit();
  });
  while (!FSteps.empty()) {
    if (!Ready(FSteps.front())) {
      Watch(*FSteps.front().Window);
      return;
    }
    // Taken off the queue before it runs, so that the step may add steps or clear the queue.
    const TStep step = std::move(FSteps.front());
    FSteps.pop_front();
    if (!step.Reshow) {
      step.Run();
      continue;
    }
    if (!step.Window) continue;
    QWidget& window = *step.Window;
    if (!window.isVisible()) {
      step.Run();
      continue;
    }
    // Read before the hide, since the window manager may change the state of a withdrawn window;
    // eventFilter restores it from FKeptStates.
    const Qt::WindowStates state = window.windowState();
    window.hide();
    step.Run();
    window.show();
    if (const QWindow* native = window.windowHandle()) {
      Watch(window);
      FShowing.insert(native, !native->isExposed());
      FKeptStates.insert(native, state);
    }
  }
}
