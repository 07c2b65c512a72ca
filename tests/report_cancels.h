// The ways a user or the system stops a report's run, print or export, each
// fired from another thread as kbotest::CancelWhileRunning does: a click on
// the progress window's Cancel, delivered by the window's event loop, and
// SIGINT to the process.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <functional>

#include "model/report/kboReport.h"
#include "model/util/kboProgress.h"

namespace kbotest {

inline std::function<void()> ProgressWindowCancel(TkboReport* report) {
  return [report] {
    QMetaObject::invokeMethod(
        qApp,
        [report] {
          // A run that shows no progress window cannot be stopped this way.
          if (TkboProgress* window = report->ProgressWindow()) window->findChild<QPushButton*>()->click();
        },
        Qt::QueuedConnection);
  };
}

inline std::function<void()> InterruptSignal() {
  return [] { kill(getpid(), SIGINT); };
}

}  // namespace kbotest
