// A dialog page's live form in the page area. The form is a window of the
// page; while the page is shown it sits in a holder of the scroll box at its
// own place, with the workspace over it, and four hooks tie it to the
// designer: its bounds go back to the page, its keys to the commands and the
// workspace. The workspace stays the holder's child, not the form's, so a
// page freed while it is shown never takes the workspace with it.
#include "designer/window/kboDialogPageHost.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <memory>

#include "designer/core/kboDesignerCore.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboEventHook.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboDialogForm.h"
#include "model/report/kboPage.h"
#include "model/util/kboErrorGuard.h"
#include "platform/values/kboMath.h"
#include "ui_kboDesignerForm.h"

namespace {

// Room right and below the form, so that it can be made larger.
constexpr int HolderMargin = 16;

}  // namespace

TkboDialogPageHost::TkboDialogPageHost(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

TkboDialogForm* TkboDialogPageHost::DialogForm() const { return FDialogForm; }

void TkboDialogPageHost::AttachDialogForm(TkboDialogPage* page) {
  TkboDialogForm* form = page->Form();
  TkboDesignerWorkspace* workspace = FViews.Workspace();
  const QRect bounds = form->geometry();
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("DialogHolder"));
  // The scroll box frees the widget it holds when it gets another one.
  FViews.Form().ScrollBox->takeWidget();
  FViews.Form().ScrollBox->setWidget(holder);
  FDialogHost = holder;
  FDialogFormFlags = form->windowFlags();
  form->setParent(holder, Qt::Widget);
  form->setGeometry(bounds);
  workspace->setParent(holder);
  workspace->setGeometry(bounds);
  workspace->raise();
  holder->setFocusProxy(workspace);
  holder->resize(bounds.x() + bounds.width() + HolderMargin, bounds.y() + bounds.height() + HolderMargin);
  FDialogForm = form;
  // The hook lives with the holder: freeing it at the detach removes it.
  TkboEventHook::Install(
      form, [this](QEvent* event) { return DialogFormEvent(event); }, holder);
  form->show();
  workspace->show();
  holder->show();
}

void TkboDialogPageHost::DetachDialogForm() {
  if (!FDialogHost) return;
  if (TkboDialogForm* form = FDialogForm) {
    const QRect bounds = form->geometry();
    form->hide();
    form->setParent(nullptr, FDialogFormFlags);
    form->setGeometry(bounds);
  }
  FDialogForm = nullptr;
  TkboDesignerWorkspace* workspace = FViews.Workspace();
  // The holder goes last: the workspace is its child until the scroll box
  // takes it back.
  FViews.Form().ScrollBox->takeWidget();
  FViews.Form().ScrollBox->setWidget(workspace);
  workspace->show();
  delete FDialogHost.data();
}

bool TkboDialogPageHost::DialogFormEvent(QEvent* event) {
  TkboDialogForm* form = FDialogForm;
  auto* page = kbo::As<TkboDialogPage>(FCore.Page());
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize: {
      const QRect r = form->geometry();
      FViews.Workspace()->setGeometry(r);
      if (FDialogHost)
        FDialogHost->resize(qMax(FDialogHost->width(), r.x() + r.width() + HolderMargin),
                            qMax(FDialogHost->height(), r.y() + r.height() + HolderMargin));
      // The page's setters move the form too: only a new place is a change.
      if (!page || (page->Left() == r.x() && page->Top() == r.y() && page->Width() == r.width() &&
                    page->Height() == r.height()))
        return false;
      kboGuarded([&] {
        page->SetLeft(r.x());
        page->SetTop(r.y());
        page->SetWidth(r.width());
        page->SetHeight(r.height());
        FCore.Modify();
      });
      return false;
    }
    case QEvent::ShortcutOverride:
      // The form's keys are the hooks' to run, not the window's shortcuts.
      event->accept();
      return true;
    case QEvent::KeyPress:
      kboGuarded([&] { DialogFormKeyDown(static_cast<QKeyEvent*>(event)); });
      return true;
    case QEvent::KeyRelease: {
      const std::unique_ptr<QEvent> copy(event->clone());
      kboGuarded([&] { QCoreApplication::sendEvent(FViews.Workspace(), copy.get()); });
      return true;
    }
    case QEvent::Close:
      // The page's form never closes itself while it is designed.
      event->ignore();
      return true;
    default:
      return false;
  }
}

// Ctrl with C, V, X, Z, Y, A or S runs its command, but only while the
// workspace or the form has the focus: a key that reaches the form while a
// field of the inspector is being typed into is no command. The key goes on
// to the workspace in every case.
void TkboDialogPageHost::DialogFormKeyDown(QKeyEvent* event) {
  const QWidget* focus = QApplication::focusWidget();
  const bool ours = focus == FViews.Workspace() || focus == FDialogForm ||
                    (FDialogForm && FDialogForm->isAncestorOf(focus));
  if (ours && event->modifiers() == Qt::ControlModifier) {
    const std::pair<int, TkboCommandId> commands[] = {
        {Qt::Key_C, cmCopy}, {Qt::Key_V, cmPaste},     {Qt::Key_X, cmCut},  {Qt::Key_Z, cmUndo},
        {Qt::Key_Y, cmRedo}, {Qt::Key_A, cmSelectAll}, {Qt::Key_S, cmSave},
    };
    // Queued: a command may free the page, and the form with it, while the
    // form is still handling this key.
    for (const auto& [key, id] : commands)
      if (event->key() == key)
        QMetaObject::invokeMethod(FViews.Commands().Action(id), &QAction::trigger, Qt::QueuedConnection);
  }
  if (!FDialogForm) return;
  const std::unique_ptr<QEvent> copy(event->clone());
  QCoreApplication::sendEvent(FViews.Workspace(), copy.get());
}
