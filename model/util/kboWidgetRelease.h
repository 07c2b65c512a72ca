// Widgets that belong to objects a script may free. Qt's code of a widget
// may still be on the stack when the script that frees its control runs (a
// combo box's index change calls the control's event), so the widget leaves
// its window and stops calling the control at once, and its memory goes only
// once Qt is done with it.
#pragma once

class QObject;
class QWidget;

namespace kbo {

// A call from Qt into the library (kboGuarded): Qt's own code is below it.
class [[nodiscard]] QtCallInProgress {
 public:
  QtCallInProgress();
  ~QtCallInProgress();
  QtCallInProgress(const QtCallInProgress&) = delete;
  QtCallInProgress& operator=(const QtCallInProgress&) = delete;
};

// Takes Widget out of its window: hidden, without a parent, and its events
// and signals no longer reach Router, which stays alive until Widget goes.
void RetireWidget(QWidget* widget, QObject* router);

// Deletes Object now, or once Qt is back in its event loop when a call from
// Qt is in progress.
void DeleteWhenQtIsDone(QObject* object);

}  // namespace kbo
