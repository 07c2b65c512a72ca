#include "designer/popup/kboPopupForm.h"

#include <QEvent>
#include <chrono>

TkboPopupCloseTick PopupCloseTick;

std::function<int64_t()> kboPopupClock = [] {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
};

TkboPopupForm::TkboPopupForm(QWidget* owner) : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("kbPopupForm"));
  setWindowTitle(QStringLiteral(" "));
}

bool TkboPopupForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowDeactivate && isVisible()) close();
  return QWidget::event(e);
}

// Closing hides the form, and so does a host after a choice: either way the
// popup is gone, and one shown without a modal loop frees itself.
void TkboPopupForm::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  PopupCloseTick = {true, kboPopupClock()};
  if (!isModal()) deleteLater();
}

bool PopupJustClosed(int64_t thresholdMs) {
  if (!PopupCloseTick.Set) return false;
  const int64_t elapsed = kboPopupClock() - PopupCloseTick.Ms;
  return elapsed < 0 || elapsed <= thresholdMs;
}
