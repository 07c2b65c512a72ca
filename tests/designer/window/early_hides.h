// The top-level windows hidden after being shown and before the window
// system exposed them: a window manager may map such a window late and then
// take the hide for its withdrawal, which leaves it unmapped for good.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <QWindow>

class EarlyHides : public QObject {
 public:
  EarlyHides() { qApp->installEventFilter(this); }
  ~EarlyHides() override { qApp->removeEventFilter(this); }
  // The titles of the windows hidden early, once per hide.
  QStringList Titles;
  int Hides = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      if (const auto* window = qobject_cast<const QWindow*>(watched); window && window->isExposed())
        FShown.remove(window);
      return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget->windowType() != Qt::Window || event->spontaneous()) return false;
    if (event->type() == QEvent::Show) FShown.insert(widget->windowHandle());
    if (event->type() == QEvent::Hide) {
      ++Hides;
      if (FShown.remove(widget->windowHandle())) Titles << widget->windowTitle();
    }
    return false;
  }

 private:
  QSet<const QObject*> FShown;
};
