// An event filter that hands the events of the object it watches to a
// function, so that the window can handle a child's events (the page tabs,
// the code editor, the scroll box) without a subclass of each. The hook is
// owned by the object it watches, or by Owner: freeing the owner removes it.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

class TkboEventHook : public QObject {
 public:
  // True from Handle eats the event.
  using THandler = std::function<bool(QEvent* event)>;
  static void Install(QObject* watched, THandler handler, QObject* owner = nullptr) {
    if (watched) watched->installEventFilter(new TkboEventHook(watched, std::move(handler), owner));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return watched == FWatched && FHandler(event);
  }

 private:
  TkboEventHook(QObject* watched, THandler handler, QObject* owner)
      : QObject(owner ? owner : watched), FWatched(watched), FHandler(std::move(handler)) {}
  QObject* FWatched;
  THandler FHandler;
};
