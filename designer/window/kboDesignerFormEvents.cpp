// The window's keys, its start-up request and its minimising.
#include <QApplication>
#include <QShortcut>
#include <QWindowStateChangeEvent>
#include <memory>

#include "designer/core/kboDesignerCore.h"
#include "designer/debug/kboScriptDebugger.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "ui_kboDesignerForm.h"

namespace {

// Posted by the window to itself when it is started, so that the start-up
// screen comes once the window shows.
QEvent::Type StartupRequestEvent() {
  static const auto type = QEvent::Type(QEvent::registerEventType());
  return type;
}

}  // namespace

bool TkboDesignerForm::event(QEvent* event) {
  if (event->type() == kboDesignerStartEvent()) {
    QCoreApplication::postEvent(this, new QEvent(StartupRequestEvent()));
    return true;
  }
  if (event->type() == StartupRequestEvent()) {
    const TkboDesigner* options = kboDesignerOptions();
    if (FCore->Settings().ShowStartup && options && options->OnShowStartupScreen)
      kboGuarded([&] { options->OnShowStartupScreen(nullptr); });
    return true;
  }
  return TkboCustomDesigner::event(event);
}

void TkboDesignerForm::showEvent(QShowEvent* event) {
  TkboCustomDesigner::showEvent(event);
  kboGuarded([this] { FormShow(); });
}

// A modal designer stands for the application: minimising it minimises all.
void TkboDesignerForm::changeEvent(QEvent* event) {
  TkboCustomDesigner::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized() || !isModal()) return;
  if (Report()->ComponentState().Contains(csDesigning)) return;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible() && !window->isMinimized()) window->showMinimized();
}

bool TkboDesignerForm::EditorFocused() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus && FInspector && FInspector->isAncestorOf(focus) && focus->inherits("QLineEdit");
}

// On the data page and a dialog page the window previews the keys: each one
// the focused control gets goes to the workspace as well, unless the
// inspector's editor has it. Report pages get theirs through the scroll box.
bool TkboDesignerForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  // The application's filter sees a key once per widget it propagates to.
  auto* focus = QApplication::focusWidget();
  if (watched != focus || !focus || !isAncestorOf(focus) || !FWorkspace) return false;
  // The scroll box hands its keys to the workspace itself.
  if (focus == FUi->ScrollBox || FUi->ScrollBox->isAncestorOf(focus) || EditorFocused()) return false;
  if (!kbo::As<TkboDataPage>(Page()) && !kbo::As<TkboDialogPage>(Page())) return false;
  const std::unique_ptr<QEvent> copy(event->clone());
  kboGuarded([&] { QCoreApplication::sendEvent(FWorkspace, copy.get()); });
  return false;
}

// The keys work whichever part of the window has the focus, docks included.
void TkboDesignerForm::InstallShortcuts() {
  qApp->installEventFilter(this);
  for (QAction* action : FMainWindow->findChildren<QAction*>()) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  const auto add = [this](QKeySequence keys, std::function<void()> run) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this, kboGuardedSlot(std::move(run)));
  };
  const auto onPage = [this](QAction* action) {
    return [this, action] {
      if (Page() && !EditorFocused()) action->trigger();
    };
  };
  add(QKeySequence(Qt::SHIFT | Qt::Key_Insert), onPage(FCommands->Action(cmPaste)));
  add(QKeySequence(Qt::CTRL | Qt::Key_Insert), onPage(FCommands->Action(cmCopy)));
  add(QKeySequence(Qt::SHIFT | Qt::Key_Delete), onPage(FCommands->Action(cmCut)));
  add(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { SetPage(nullptr); });
  // The debugger's keys, with every combination of modifiers each takes.
  const Qt::KeyboardModifier modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                            Qt::MetaModifier};
  for (const Qt::Key key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F5, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
    for (int bits = 0; bits < 16; ++bits) {
      Qt::KeyboardModifiers held;
      for (int i = 0; i < 4; ++i)
        if (bits & (1 << i)) held |= modifiers[i];
      if (kboDebugKeyCommand(key, held, true) == TkboDebugCommand::dcNone) continue;
      add(QKeySequence(QKeyCombination(held, key)),
          [this, key, held] { FCommands->Code().DebugCommand(kboDebugKeyCommand(key, held, !Page())); });
    }
}
