/*
 * Shows a bar and a message over the window that was active, and lets events run between steps so
 * that Cancel works while the caller's loop keeps the thread busy. Execute resets the state and
 * shows the window, the caller then moves on with Tick or SetPosition and polls Terminated. Cancel
 * only sets that flag and closes the window; stopping the work is up to the caller. Hiding the
 * window gives the owner its input back.
 */
#include "model/util/kboProgress.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"

namespace {

constexpr int FormWidth = 271, FormHeight = 101;

QFont SmallFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  return font;
}

}  // namespace

TkboProgress::TkboProgress() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setFixedSize(FormWidth, FormHeight);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);

  FPanel1 = new QFrame(this);
  FPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  FPanel1->setLineWidth(2);
  FPanel1->setGeometry(0, 0, FormWidth, FormHeight);

  FLMessage = new QLabel(this);
  FLMessage->setAlignment(Qt::AlignCenter);
  FLMessage->setFont(SmallFont());
  Place(FLMessage, 16, 11, 237, 20);

  FBar = new QProgressBar(this);
  FBar->setTextVisible(false);
  Place(FBar, 16, 37, 237, 17);

  FCancelB = new QPushButton(kboGet(2), this);
  FCancelB->setFont(SmallFont());
  Place(FCancelB, 100, 64, 75, 25);
  connect(FCancelB, &QPushButton::clicked, this, [this] { SetTerminated(true); });

  FParentForm = QApplication::activeWindow();
  if (FParentForm) {
    FParentForm->setEnabled(false);
    FParentForm->installEventFilter(this);
    // Modal to its owner and kept above it, so that a click on the owner
    // can't hide Cancel.
    setWindowModality(Qt::WindowModal);
    // The native window is made now because windowHandle() is null before that, and the owner has
    // to be set before the window is first shown.
    create();
    if (QWindow* owner = FParentForm->windowHandle()) windowHandle()->setTransientParent(owner);
  }
  FBar->setRange(0, 100);
  SetPosition(0);

  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// While QWidget's own destructor runs, the hideEvent override no longer applies, so a window
// destroyed while visible has to enable its owner here. FParentForm is a QPointer and turns null
// if the owner was freed first.
TkboProgress::~TkboProgress() {
  EnableParentForm();
  if (FParentForm) FParentForm->removeEventFilter(this);
}

// Left is given for the left-to-right form. Mirrored, the Cancel button at 100 with width 75 lands
// at 271 - 100 - 75 = 96.
void TkboProgress::Place(QWidget* control, int left, int top, int width, int height) {
  // A right-to-left form mirrors its controls.
  if (layoutDirection() == Qt::RightToLeft) left = FormWidth - left - width;
  control->setGeometry(left, top, width, height);
}

void TkboProgress::EnableParentForm() {
  if (FParentForm) FParentForm->setEnabled(true);
}

void TkboProgress::Execute(int maxValue, const QString& msg, bool showCancel, bool showProgress) {
  FTerminated = false;
  FCancelB->setVisible(showCancel);
  SetShowProgress(showProgress);
  FBar->setMinimum(0);
  SetPosition(0);
  FBar->setMaximum(maxValue);
  SetMessage(msg);
  // Show on the monitor of the window it keeps from input, fully visible.
  if (FParentForm) {
    if (const QScreen* screen = FParentForm->screen()) {
      const QRect area = screen->availableGeometry();
      QRect r = geometry();
      // A window that sticks out of the owner's screen, or lies on another one, is centred there;
      // otherwise it stays where it is.
      if (!area.contains(r)) r.moveCenter(area.center());
      move(r.topLeft());
    }
  }
  show();
  QCoreApplication::processEvents();
}

void TkboProgress::SetMessage(const QString& value) {
  FMessage = value;
  FLMessage->setText(value);
  FLMessage->repaint();
}

void TkboProgress::SetShowProgress(bool value) {
  FShowProgress = value;
  FBar->setVisible(value);
  // The message sits in the middle of the window when there is no bar.
  Place(FLMessage, 16, value ? 15 : 35, 237, 20);
}

// Pending events run inside this call, so a click on Cancel can set Terminated before it returns.
// QProgressBar ignores a value outside its range while FPosition keeps it.
void TkboProgress::SetPosition(int value) {
  FPosition = value;
  FBar->setValue(value);
  repaint();
  QCoreApplication::processEvents();
}

void TkboProgress::Tick() {
  // With a maximum of 10 the step from 9 to 10 is the last one; further calls change nothing until
  // the position is reset.
  if (FPosition >= FBar->minimum() && FPosition < FBar->maximum()) SetPosition(FPosition + 1);
}

void TkboProgress::SetTerminated(bool value) {
  FTerminated = value;
  // Closing hides the window, and hideEvent then enables the owner. Clearing the flag does not
  // show the window again.
  if (value) close();
}

bool TkboProgress::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FParentForm && event->type() == QEvent::Close) {
    event->ignore();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TkboProgress::hideEvent(QHideEvent* event) {
  EnableParentForm();
  QWidget::hideEvent(event);
}

// Escape acts as Cancel only while the button is visible, so an operation started without Cancel
// can't be ended by the key.
void TkboProgress::keyPressEvent(QKeyEvent* event) {
  kboGuarded([&] {
    if (event->key() == Qt::Key_F1)
      kboResources().Help(this);
    else if (event->key() == Qt::Key_Escape && FCancelB->isVisible())
      FCancelB->click();
    else
      QWidget::keyPressEvent(event);
  });
}

void TkboProgress::mousePressEvent(QMouseEvent* event) {
  // Kept for mouseMoveEvent, which moves the window itself where the window system doesn't take
  // over the drag. Pressed at (510, 310) on a window at (500, 300) the offset is (10, 10), so a
  // pointer at (520, 330) puts the window at (510, 320).
  FDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
  if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) return;
  QWidget::mousePressEvent(event);
}

void TkboProgress::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - FDragOffset);
}
