// The page tabs: made once, rebuilt with the pages, a change refused or
// redirected, the tab popup, and a tab dragged (pages are not reordered by it).
#include "designer/window/kboPageTabs.h"

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>

#include "designer/core/kboDesignerCore.h"
#include "designer/options/kboDesigner.h"
#include "designer/seams/kboToolWindows.h"
#include "designer/window/kboCodeCommands.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboEventHook.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboStringList.h"
#include "script/tools/zq_itools.h"
#include "ui_kboDesignerForm.h"

namespace {

// Keeps a tab bar and the core's current page in step, in both directions. Tab 0 is the code and
// tab n shows page n - 1, hence the plus and minus ones throughout. A click reaches TabChange,
// which asks TabChanging for permission and lets ApplyTabChange set the core's page; the core's
// PageChanged signal leads back to ShowTab, which moves the bar with FChangingTabs set so that
// this echo is ignored. CreateTabs must run before ReloadTabs, which uses the bar without a null
// check.
constexpr int FirstScrollTab = 1, LastScrollTab = 254;

}  // namespace

TkboPageTabs::TkboPageTabs(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views), FScrollPositions(kbo::MakeOwned<TStringList>()) {
  // One empty entry for each index from 0 to 255, so that the tabs 1 to 254 can be read and
  // replaced by index without first growing the list.
  for (int i = 0; i < 256; ++i) FScrollPositions->Add(QString());
}

QString TkboPageTabs::PageTabMimeType() { return QStringLiteral("application/x-kobalo-page-tab"); }

void TkboPageTabs::CreateTabs() {
  FTabs = new QTabBar(FViews.Form().TabPanel);
  FTabs->setObjectName(QStringLiteral("Tabs"));
  FTabs->setExpanding(false);
  FTabs->setDrawBase(true);
  const bool highDpi = kboHighDpi(FViews.Designer().screen());
  FTabs->setMinimumHeight(highDpi ? 25 : 21);
  FViews.Form().TabLayout->addWidget(FTabs);
  FTabPopup = new QMenu(&FViews.Designer());
  FTabPopup->setObjectName(QStringLiteral("TabPopup"));
  // The popup shares its actions with the other menus, so their text and enabled state are the
  // same everywhere.
  for (const TkboCommandId id : {cmNewPage, cmNewDialog, cmDeletePage, cmPageSettings})
    FTabPopup->addAction(FViews.Commands().Action(id));
  FTabs->setAcceptDrops(true);
  QObject::connect(&FCore, &TkboDesignerCore::PageChanged, FTabs, [this] { ShowTab(FCore.PageIndex() + 1); });
  QObject::connect(FTabs, &QTabBar::currentChanged, &FViews.Designer(),
                   kboGuardedSlot([this](int index) { TabChange(index); }));
  TkboEventHook::Install(FTabs, [this](QEvent* event) { return TabEventFilter(event); });
}

void TkboPageTabs::ReloadTabs(const QStringList& pageCaptions) {
  // The guards undo in reverse order: the signals are let through first, then FChangingTabs is
  // cleared. Without the block, removing and adding tabs would emit currentChanged for pages
  // nobody chose.
  const kbo::ScopeGuard done([this] { FChangingTabs = false; });
  FChangingTabs = true;
  FTabs->blockSignals(true);
  const kbo::ScopeGuard unblock([this] { FTabs->blockSignals(false); });
  while (FTabs->count()) FTabs->removeTab(0);
  // The first tab added to an empty bar becomes current, so after a reload the code tab is
  // selected until ShowTab picks another.
  FTabs->addTab(kboResources().Get(QStringLiteral("dsCode")));
  for (const QString& caption : pageCaptions) FTabs->addTab(caption);
}

void TkboPageTabs::ShowTab(int index) {
  if (!FTabs) return;
  const kbo::ScopeGuard done([this] { FChangingTabs = false; });
  FChangingTabs = true;
  // The bar emits currentChanged from inside this call, so the flag has to be set before it and
  // cleared only after it.
  FTabs->setCurrentIndex(index);
}

// The page being left is still the page shown: its tab is PageIndex() + 1.
bool TkboPageTabs::TabChanging() {
  if (FCore.IsPreviewDesigner() || FCore.ScriptRunning()) return false;
  // No current page means that the code is being left. Clearing the memo's Modified flag after
  // Modify keeps a second departure without typing from recording another change.
  if (!FCore.Page() && FViews.CodeWindow() && FViews.CodeWindow()->Modified()) {
    FCore.Modify();
    FViews.CodeWindow()->SetModified(false);
  }
  SaveScrollPosition();
  return true;
}

void TkboPageTabs::TabChange(int index) {
  // The index is -1 when the bar has no tab left.
  if (FChangingTabs || index < 0) return;
  if (!TabChanging()) {
    // A tab bar has no veto: the index goes back without a second change.
    ShowTab(FCore.PageIndex() + 1);
    return;
  }
  ApplyTabChange(index);
}

// Restrictions push the index to the right. With script editing and internal datasets both
// forbidden, a click on tab 0 becomes 1, then 2, and shows Pages(1). If the report has only one
// page, 2 - 1 is not below the count, and the bar goes back to the tab of the page shown.
void TkboPageTabs::ApplyTabChange(int index) {
  if (index == 0) {
    if (kboIsOperationAllowed(drDontEditReportScript)) {
      FCore.SetPage(nullptr);
      return;
    }
    index = 1;
  }
  if (index == 1 && !kboIsOperationAllowed(drDontEditInternalDatasets)) index = 2;
  // A tab pushed past the last page stays on the page shown.
  if (index - 1 >= FCore.Report()->PagesCount()) {
    ShowTab(FCore.PageIndex() + 1);
    return;
  }
  FCore.SetPage(FCore.Report()->Pages(index - 1));
}

bool TkboPageTabs::TabEventFilter(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        FTabPopup->popup(mouse->globalPosition().toPoint());
        return true;
      }
      // This only arms a possible drag. Returning false lets the bar handle the press as well, so
      // the tab is still selected.
      FTabDragging = true;
      FTabPressPoint = mouse->position().toPoint();
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // The distance is the sum of both axes: a press at (40, 8) moved to (46, 13) gives 6 + 5 =
      // 11, which starts a drag if the platform's threshold is 10.
      const int distance = (mouse->position().toPoint() - FTabPressPoint).manhattanLength();
      if (!FTabDragging || distance < QApplication::startDragDistance()) return false;
      // Disarmed before exec, which runs until the drop; further moves must not start a second
      // drag.
      FTabDragging = false;
      auto* drag = new QDrag(FTabs);
      auto* mime = new QMimeData;
      // The tab is looked up where the button went down, because the pointer may already be over a
      // neighbour.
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
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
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

// Before a tab change: the page being left is still the core's page.
void TkboPageTabs::SaveScrollPosition() {
  const int tab = FCore.PageIndex() + 1;
  if (tab < FirstScrollTab || tab > LastScrollTab) return;
  const QScrollArea* box = FViews.Form().ScrollBox;
  // A box scrolled 120 down and 30 to the right is stored as "120:30".
  FScrollPositions->Put(tab, QString::number(box->verticalScrollBar()->value()) + QStringLiteral(":") +
                                 QString::number(box->horizontalScrollBar()->value()));
}

void TkboPageTabs::RestoreScrollPosition() {
  // Saving goes by the core's page, restoring by the bar's current tab, so call this once the bar
  // stands on the new page's tab.
  const int tab = FTabs ? FTabs->currentIndex() : -1;
  if (tab < FirstScrollTab || tab > LastScrollTab) return;
  const TPoint p = zqPosToPoint(FScrollPositions->Get(tab));
  // A scroll bar clamps values to its range, so the new page's size must be set before its
  // position is restored.
  FViews.Form().ScrollBox->horizontalScrollBar()->setValue(p.X);
  FViews.Form().ScrollBox->verticalScrollBar()->setValue(p.Y);
}
