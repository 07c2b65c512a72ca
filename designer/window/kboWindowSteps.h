// Steps on top-level windows, made in the order asked for. Qt gives a shown
// window a new modality or stay-on-top flag only by hiding it and showing it
// again, and on X11 that is safe only once the window manager has mapped
// the window: hidden and shown again before then, it can stay unmapped for
// good (the manager maps it late, the second show finds it mapped and asks
// for nothing, and the manager then takes the hide for the window's
// withdrawal). So a window is hidden only when it has been exposed since it
// was last shown, and the steps after it wait their turn. A window keeps its
// state (maximized, say) through the hide: the manager drops the state of a
// window it withdraws, and Qt may hear of that only after the window showed
// again.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <deque>
#include <functional>

class QEventLoop;
class QWidget;

class TkboWindowSteps : public QObject {
 public:
  // Hides Window, runs Change and shows Window again; a hidden window only
  // takes Change. Nothing happens if Window goes first.
  void Reshow(QWidget& window, std::function<void()> change);
  // Runs Step once the steps before it are made.
  void Then(std::function<void()> step);
  // Makes the steps before it returns, running the event loop while a
  // window is yet to show.
  void Settle();
  // Makes the steps from the event loop.
  void MakeLater();
  // The steps not made yet are dropped.
  void Clear();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TStep {
    // Null for a step of no window.
    QPointer<QWidget> Window;
    bool Reshow = false;
    std::function<void()> Run;
  };
  bool Ready(const TStep& step) const;
  void Watch(QWidget& window);
  void Next();

  std::deque<TStep> FSteps;
  // The native windows a step showed again and not seen exposed since, each
  // with whether it has been seen unexposed meanwhile: an exposure before
  // that still told of the showing before the hide.
  QHash<const QObject*, bool> FShowing;
  QSet<const QObject*> FWatched;
  // The state each native window shown again had before its hide, until it
  // shows.
  QHash<const QObject*, Qt::WindowStates> FKeptStates;
  QEventLoop* FSettling = nullptr;
  bool FMaking = false;
};
