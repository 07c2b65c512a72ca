// The page tabs: a change refused or redirected, the tab popup, and a tab
// dragged (pages are not reordered by it).
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabBar>

#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboEventHook.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "platform/kernel/kboScopeGuard.h"
#include "ui_kboDesignerForm.h"

QString TkboDesignerForm::PageTabMimeType() { return QStringLiteral("application/x-kobalo-page-tab"); }

void TkboDesignerForm::InstallTabHandlers() {
  FTabPopup = new QMenu(this);
  FTabPopup->setObjectName(QStringLiteral("TabPopup"));
  FTabPopup->addActions({FUi->NewPageCmd, FUi->NewDialogCmd, FUi->DeletePageCmd, FUi->PageSettingsCmd});
  FTabs->setAcceptDrops(true);
  QObject::connect(FTabs, &QTabBar::currentChanged, this,
                   kboGuardedSlot([this](int index) { TabChange(index); }));
  TkboEventHook::Install(FTabs, [this](QEvent* event) { return TabEventFilter(event); });
}

// The page being left is still Page(): its tab is PageIndex() + 1.
bool TkboDesignerForm::TabChanging() {
  if (IsPreviewDesigner() || FCodeCommands->ScriptRunning) return false;
  if (!Page() && FCodeWindow && FCodeWindow->Modified()) {
    SetModified(true);
    FCodeWindow->SetModified(false);
  }
  SaveScrollPosition();
  return true;
}

void TkboDesignerForm::TabChange(int index) {
  if (FChangingTabs || index < 0) return;
  if (!TabChanging()) {
    // A tab bar has no veto: the index goes back without a second change.
    const kbo::ScopeGuard done([this] { FChangingTabs = false; });
    FChangingTabs = true;
    FTabs->setCurrentIndex(PageIndex() + 1);
    return;
  }
  ApplyTabChange(index);
}

void TkboDesignerForm::ApplyTabChange(int index) {
  if (index == 0) {
    if (IsOperationAllowed(drDontEditReportScript)) {
      SetPage(nullptr);
      return;
    }
    index = 1;
  }
  if (index == 1 && !IsOperationAllowed(drDontEditInternalDatasets)) index = 2;
  // A tab pushed past the last page stays on the page shown.
  if (index - 1 >= Report()->PagesCount()) {
    const kbo::ScopeGuard done([this] { FChangingTabs = false; });
    FChangingTabs = true;
    FTabs->setCurrentIndex(PageIndex() + 1);
    return;
  }
  SetPage(Report()->Pages(index - 1));
}

bool TkboDesignerForm::TabEventFilter(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        FTabPopup->popup(mouse->globalPosition().toPoint());
        return true;
      }
      FTabDragging = true;
      FTabPressPoint = mouse->position().toPoint();
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const int distance = (mouse->position().toPoint() - FTabPressPoint).manhattanLength();
      if (!FTabDragging || distance < QApplication::startDragDistance()) return false;
      FTabDragging = false;
      auto* drag = new QDrag(FTabs);
      auto* mime = new QMimeData;
      mime->setData(PageTabMimeType(), QByteArray::number(FTabs->tabAt(FTabPressPoint)));
      drag->setMimeData(mime);
      drag->exec(Qt::MoveAction);
      return true;
    }
    case QEvent::MouseButtonRelease:
      FTabDragging = false;
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (drag->mimeData()->hasFormat(PageTabMimeType())) drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // The pages keep their order: moving one would renumber the tabs
      // that the scroll memory and the report's page list both count.
      if (drop->mimeData()->hasFormat(PageTabMimeType())) {
        qDebug("WARNING: TkboDesignerForm.TabDragDrop Fixme");
        drop->acceptProposedAction();
      }
      return true;
    }
    default:
      return false;
  }
}
