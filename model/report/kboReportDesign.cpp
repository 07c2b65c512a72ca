// Opening the designer on a report. The designer layer installs its window
// class at start-up; a program without it (the viewer) opens nothing.
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboReport.h"

namespace {

// Shows the designer modally until its window closes, then frees it.
void RunModal(TkboCustomDesigner* designer) {
  QPointer<TkboCustomDesigner> window(designer);
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  // The window closes by freeing or by hiding itself.
  QEventLoop loop;
  while (window && window->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  delete window.data();
  QCoreApplication::processEvents();
}

}  // namespace

void TkboReport::DesignReport(bool modal, bool mdiChild) {
  if (!kboDesignerClass) return;
  // The viewer has no MDI frame: an MDI child opens as a window of its own.
  Q_UNUSED(mdiChild);
  SetModified(false);
  TkboCustomDesigner* designer = kboDesignerClass(nullptr, this, false);
  SetDesigner(designer);
  if (modal) {
    RunModal(designer);
    SetDesigner(nullptr);
  } else {
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->show();
  }
}

bool TkboReport::DesignPreviewPage() {
  if (!kboDesignerClass) return false;
  SetModified(false);
  TkboCustomDesigner* designer = kboDesignerClass(nullptr, this, true);
  SetDesigner(designer);
  RunModal(designer);
  SetDesigner(nullptr);
  return Modified();
}
