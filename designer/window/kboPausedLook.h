// The windows as a pause of the script debugger shows them: the designer
// forward and usable, the run's modal window (its preview, or a dialog of
// the report) yielding its modality, and the designer above it; and the
// windows as they were again once the run goes on. The run's window keeps
// showing throughout, so each change waits until the window manager has
// shown the window (TkboWindowSteps): a run may pause before its preview
// is on the screen. The pause shows once its look is made; the look is left
// from the event loop, so a run that pauses again first (a step to the next
// line) leaves the windows as they are.
#pragma once

#include <QList>
#include <QPointer>
#include <Qt>

#include "designer/window/kboWindowSteps.h"

class QWidget;

class TkboPausedLook {
 public:
  // At a pause: Host forward, above the run's windows when OnTop; returns
  // once the windows show so.
  void Show(QWidget& host, bool onTop);
  // The run goes on.
  void Leave();

 private:
  struct TYielded {
    QPointer<QWidget> Window;
    Qt::WindowModality Modality;
  };

  TkboWindowSteps FSteps;
  QPointer<QWidget> FHost;
  // What the pauses changed and the run gets back.
  QList<TYielded> FYielded;
  bool FOnTop = false;
  // The window active when the run first paused, and whether the look
  // shows or is yet to be left.
  QPointer<QWidget> FFocus;
  bool FShown = false;
};
