/*
 * A count of the live QtCallInProgress guards, nested ones included, decides whether
 * DeleteWhenQtIsDone deletes at once or defers.
 */
#include "model/util/kboWidgetRelease.h"

#include <QWidget>

namespace {

int& QtCalls() {
  static int calls = 0;
  return calls;
}

}  // namespace

namespace kbo {

QtCallInProgress::QtCallInProgress() { ++QtCalls(); }
QtCallInProgress::~QtCallInProgress() { --QtCalls(); }

void RetireWidget(QWidget* widget, QObject* router) {
  if (!widget) return;
  if (router) {
    widget->removeEventFilter(router);
    QObject::disconnect(widget, nullptr, router, nullptr);
  }
  widget->hide();
  // Without a parent the widget is no longer deleted with its window; the caller must free it.
  widget->setParent(nullptr);
}

void DeleteWhenQtIsDone(QObject* object) {
  if (!object) return;
  if (QtCalls() > 0)
    object->deleteLater();
  else
    delete object;
}

}  // namespace kbo
