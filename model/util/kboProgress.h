// The small frameless window that reports the progress of a long operation
// (preparing, printing, exporting) with a message, an optional bar and Cancel.
// While it exists the window that was active when it was created takes no
// input and can't be closed, and the progress window stays above it.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TkboProgress : public QWidget {
  Q_OBJECT
 public:
  TkboProgress();
  ~TkboProgress() override;

  // Shows the window (not modally) with a fresh state and lets pending events run.
  void Execute(int maxValue, const QString& msg, bool showCancel, bool showProgress);
  void Reset() { SetPosition(0); }
  // One step forward while the position lies inside the bar's range.
  void Tick();

  const QString& Message() const { return FMessage; }
  void SetMessage(const QString& value);
  int Position() const { return FPosition; }
  // Moves the bar, repaints and lets pending events run.
  void SetPosition(int value);
  bool ShowProgress() const { return FShowProgress; }
  void SetShowProgress(bool value);
  bool Terminated() const { return FTerminated; }
  // Setting it closes the window.
  void SetTerminated(bool value);

  // The window that was disabled at creation; null when none was active.
  QWidget* ParentForm() const { return FParentForm; }
  QLabel* LMessage() const { return FLMessage; }
  QProgressBar* Bar() const { return FBar; }
  QPushButton* CancelB() const { return FCancelB; }

 protected:
  // Refuses the owner's close requests (a title bar's too): closing it would
  // end the program in the middle of the operation.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The frameless window is dragged by any point of its surface.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void EnableParentForm();
  void Place(QWidget* control, int left, int top, int width, int height);

  QPointer<QWidget> FParentForm;
  QFrame* FPanel1;
  QLabel* FLMessage;
  QProgressBar* FBar;
  QPushButton* FCancelB;
  QString FMessage;
  int FPosition = 0;
  bool FShowProgress = true;
  bool FTerminated = false;
  QPoint FDragOffset;
};
