// An event filter that hands the events of the object it watches to a
// function, so that the window can handle a child's events (the page tabs,
// the code editor, the scroll box) without a subclass of each. The hook is
// owned by the object it watches.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

class TkboEventHook : public QObject {
 public:
  // True from Handle eats the event.
  using THandler = std::function<bool(QEvent* event)>;
  static void Install(QObject* watched, THandler handler) {
    if (watched) watched->installEventFilter(new TkboEventHook(watched, std::move(handler)));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return watched == parent() && FHandler(event);
  }

 private:
  TkboEventHook(QObject* watched, THandler handler) : QObject(watched), FHandler(std::move(handler)) {}
  THandler FHandler;
};
