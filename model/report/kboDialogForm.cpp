#include "model/report/kboDialogForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <utility>

#include "model/util/kboErrorGuard.h"
#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"

KBO_CLASS_INFO(TkboDialogForm, c) {}

TkboDialogForm::TkboDialogForm(TkboDialogPage* page) : QDialog(nullptr), FPage(page) {
  setObjectName(QStringLiteral("kboDialogForm"));
  setWindowTitle(QStringLiteral(" "));
  SetColor(clBtnFace);
  TFont font;
  font.SetName(QStringLiteral("Tahoma"));
  font.SetSize(8);
  setFont(font.ToQFont());
  setMouseTracking(true);
  // The keys of every control pass the application first, so that the form
  // sees them before its controls do.
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TkboDialogForm::~TkboDialogForm() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void TkboDialogForm::SetModalResult(int value) {
  FModalResult = value;
  if (value != mrNone && isVisible()) done(value);
}

void TkboDialogForm::SetColor(TColor value) {
  FColor = value;
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(value));
  setPalette(p);
}

namespace {

Qt::WindowFlags FlagsOf(TFormBorderStyle border, TFormStyle style) {
  Qt::WindowFlags flags = Qt::Dialog;
  switch (border) {
    case bsNone:
      flags |= Qt::FramelessWindowHint;
      break;
    case bsSingle:
    case bsDialog:
      flags |= Qt::MSWindowsFixedSizeDialogHint;
      break;
    case bsToolWindow:
      flags = Qt::Tool | Qt::MSWindowsFixedSizeDialogHint;
      break;
    case bsSizeToolWin:
      flags = Qt::Tool;
      break;
    case bsSizeable:
      break;
  }
  if (style == fsStayOnTop || style == fsSystemStayOnTop) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

}  // namespace

void TkboDialogForm::SetBorderStyle(TFormBorderStyle value) {
  FBorderStyle = value;
  setWindowFlags(FlagsOf(FBorderStyle, FFormStyle));
}

void TkboDialogForm::SetFormStyle(TFormStyle value) {
  FFormStyle = value;
  setWindowFlags(FlagsOf(FBorderStyle, FFormStyle));
}

void TkboDialogForm::Place(TPosition position, TWindowState state) {
  static constexpr Qt::WindowState states[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized,
                                               Qt::WindowFullScreen};
  setWindowState(states[state]);
  switch (position) {
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter:
      if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
      break;
    default:
      // Designed places stay; the default ones are the window system's.
      break;
  }
}

int TkboDialogForm::ControlCount() const {
  return int(findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size());
}

int TkboDialogForm::RunModal() {
  FError = nullptr;
  FModalResult = mrNone;
  int answer = mrNone;
  {
    FModal = true;
    const kbo::ScopeGuard modal([this] { FModal = false; });
    answer = Dialogs().ShowModal(*this);
  }
  if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
  // A service that answered without running the form leaves its answer.
  if (FModalResult == mrNone) FModalResult = answer;
  return FModalResult;
}

// A handler's error may not cross Qt's event loop: during a modal run it ends
// the run and waits for RunModal to raise it.
void TkboDialogForm::Run(const std::function<void()>& handler) {
  if (!FModal) {
    kboGuarded(handler);
    return;
  }
  try {
    handler();
  } catch (...) {
    if (FError) return;
    FError = std::current_exception();
    FModalResult = mrCancel;
    QDialog::done(mrCancel);
  }
}

void TkboDialogForm::done(int result) {
  bool canClose = true;
  Run([&] {
    if (OnCloseQuery) OnCloseQuery(canClose);
  });
  if (FError) return;  // the error ended the run already
  if (!canClose) {
    FModalResult = mrNone;
    return;
  }
  FModalResult = result != mrNone ? result : mrCancel;
  QDialog::done(FModalResult);
}

bool TkboDialogForm::event(QEvent* e) {
  const bool result = QDialog::event(e);
  switch (e->type()) {
    case QEvent::WindowActivate:
      Run([this] { Call(OnActivate); });
      break;
    case QEvent::WindowDeactivate:
      Run([this] { Call(OnDeactivate); });
      break;
    case QEvent::Show:
      Run([this] { Call(OnShow); });
      break;
    case QEvent::Hide:
      Run([this] { Call(OnHide); });
      break;
    case QEvent::Resize:
      Run([this] { Call(OnResize); });
      break;
    case QEvent::MouseMove:
      Run([this] { Call(OnMouseMove); });
      break;
    default:
      break;
  }
  return result;
}

bool TkboDialogForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!KeyPreview || !w || w->window() != this || kboIsResentKey(e)) return false;
  // Once per key: at the widget it is meant for, not again as it goes up
  // to the parents.
  if (w != (focusWidget() ? focusWidget() : this)) return false;
  bool swallowed = false;
  Run([&] { swallowed = kboEmulateKey(w, static_cast<QKeyEvent*>(e), OnKeys, this); });
  return swallowed;
}

void TkboDialogForm::keyPressEvent(QKeyEvent* e) {
  // A form closes through its controls, its close button or a script, not
  // through the Escape key.
  if (e->key() == Qt::Key_Escape) return e->ignore();
  QDialog::keyPressEvent(e);
}

void TkboDialogForm::mousePressEvent(QMouseEvent* e) {
  FClickPending = e->button() == Qt::LeftButton;
  QDialog::mousePressEvent(e);
}

void TkboDialogForm::mouseReleaseEvent(QMouseEvent* e) {
  const bool click =
      FClickPending && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  FClickPending = false;
  QDialog::mouseReleaseEvent(e);
  if (click) Run([this] { Call(OnClick); });
}
