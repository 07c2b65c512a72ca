#include "designer/window/kboPausedLook.h"

#include <QApplication>
#include <QWidget>

void TkboPausedLook::Show(QWidget& host, bool onTop) {
  FSteps.Clear();
  if (!FShown || !FFocus) FFocus = QApplication::activeWindow();
  FShown = true;
  FHost = &host;
  const QPointer<QWidget> window = &host;
  // The run's modal window blocks the host: while paused it is modal no
  // more. A window that yielded at an earlier pause is modal no more yet.
  const QPointer<QWidget> blocker = QApplication::activeModalWidget();
  if (blocker && blocker != window && !blocker->isAncestorOf(window))
    FSteps.Reshow(*blocker, [this, blocker] {
      FYielded.append({blocker, blocker->windowModality()});
      blocker->setWindowModality(Qt::NonModal);
    });
  if (onTop && !FOnTop && !host.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    FSteps.Reshow(host, [this, window] {
      window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      FOnTop = true;
    });
  host.setEnabled(true);
  FSteps.Then([window] {
    if (!window) return;
    window->raise();
    window->activateWindow();
  });
  // The pause is shown once its windows are.
  FSteps.Settle();
}

void TkboPausedLook::Leave() {
  FSteps.Clear();
  const QPointer<QWidget> host = FHost;
  if (host && FOnTop)
    FSteps.Reshow(*host, [this, host] {
      host->setWindowFlag(Qt::WindowStaysOnTopHint, false);
      FOnTop = false;
    });
  // The last to yield is modal again first, so the first ends on top.
  for (auto yielded = FYielded.crbegin(); yielded != FYielded.crend(); ++yielded) {
    if (!yielded->Window) continue;
    FSteps.Reshow(*yielded->Window, [this, window = yielded->Window, modality = yielded->Modality] {
      window->setWindowModality(modality);
      FYielded.removeIf([&](const TYielded& y) { return y.Window == window; });
    });
  }
  FSteps.Then([this] {
    // What still yielded went.
    FYielded.clear();
    if (FFocus) FFocus->activateWindow();
    FFocus = nullptr;
    FShown = false;
  });
  // Not before the event loop runs: a run that pauses again first keeps
  // the look.
  FSteps.MakeLater();
}
