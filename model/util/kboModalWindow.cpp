#include "model/util/kboModalWindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

void kboShowModalWindow(QWidget* window) {
  QPointer<QWidget> shown(window);
  shown->setWindowModality(Qt::ApplicationModal);
  shown->show();
  // The window closes by freeing or by hiding itself.
  QEventLoop loop;
  while (shown && shown->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  delete shown.data();
  QCoreApplication::processEvents();
}
