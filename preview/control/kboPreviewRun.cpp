// The preview control while reports run and change: the progress of a run,
// refreshing the shown report, the outline tree and the keys.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "model/bases/kboCustomEngine.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/control/kboPreview.h"
#include "preview/control/kboPreviewFind.h"
#include "preview/control/kboPreviewTabs.h"

namespace {

// Pages that appear while a run produces them; the rest appear at its end.
constexpr int kLivePages = 50;
// How deep the tree nests an outline; deeper items hang at this level.
constexpr int kMaxOutlineDepth = 256;
enum : int { kPageRole = Qt::UserRole, kTopRole = Qt::UserRole + 1 };

}  // namespace

bool TkboPreview::HasReportPages(TkboReport* report) {
  for (int i = 0; i < report->PagesCount(); ++i)
    if (kbo::As<TkboReportPage>(report->Pages(i))) return true;
  return false;
}

// ---- Progress of a report run.

void TkboPreview::ProgressStart(TkboReport*, TkboProgressType, int) {
  if (FRefreshing) return;
  // The window hears of the run below, once.
  if (!FRunning) ClearPages();
  if (Report()) Report()->DrillState().Clear();
  FRunning = true;
  if (TkboPreviewOwnerForm* form = OwnerForm()) form->UpdateControls();
}

void TkboPreview::ProgressStep(TkboReport*, TkboProgressType, int progress) {
  if (FRefreshing) {
    DoPageChanged();
    return;
  }
  TkboReport* report = Report();
  TkboCustomPreviewPages* pages = report ? report->PreviewPages() : PreviewPages();
  const bool finalPass = !report || !report->Engine() || report->Engine()->FinalPass();
  if (finalPass && progress < kLivePages && pages) {
    const QPoint size = pages->GetPageSize(progress);
    FWorkspace->AddPage(size.x(), size.y());
    FWorkspace->CalcPageBounds(LayoutWidth(FWorkspace));
  }
  if (progress == 0 || progress == 1) {
    if (progress == 0) {
      if (TkboPreviewOwnerForm* form = OwnerForm())
        form->SetCancelCaption(kboResources().Get(QStringLiteral("clCancel")));
      FStartTick = TickCount();
    } else {
      // Fast pages are announced seldom, slow ones often.
      const uint32_t elapsed = TickCount() - FStartTick;
      FRefreshInterval = elapsed < 5 ? 50 : elapsed < 10 ? 20 : 5;
    }
    SetPageNo(1);
    if (finalPass) UpdatePages();
  } else if (FRefreshInterval > 0 && progress % FRefreshInterval == 0) {
    DoPageChanged();
    if (finalPass) FWorkspace->UpdateScrollBars();
  }
  // The window stays responsive and Cancel can be pressed.
  QCoreApplication::processEvents();
}

void TkboPreview::ProgressStop(TkboReport*, TkboProgressType, int) {
  if (FRefreshing) return;
  FRunning = false;
  DoPageChanged();
  FWorkspace->UpdateScrollBars();
  FThumbnail->UpdateScrollBars();
  UpdatePages();
  UpdateOutline();
  if (TkboPreviewOwnerForm* form = OwnerForm()) {
    form->SetCancelCaption(kboResources().Get(QStringLiteral("clClose")));
    form->ClearStatusText();
    form->UpdateControls();
  }
}

// ---- Refreshing the shown report.

void TkboPreview::RefreshReport() {
  TkboReport* report = Report();
  if (!report) return;
  const TkboPreviewTabItem* tab = nullptr;
  if (FTabItems->Count() > 1 && FTabItems->ActiveIndex > 0 &&
      !FTabItems->Items(FTabItems->ActiveIndex).DetailPage.isEmpty())
    tab = &FTabItems->Items(FTabItems->ActiveIndex);
  // A report of prepared pages only (loaded from a file) has nothing to
  // prepare them from: preparing would only empty them.
  if (!tab && !HasReportPages(report)) return;
  const int horz = FWorkspace->HorzPosition();
  const int vert = FWorkspace->VertPosition();
  const int page = FPageNo;
  Lock();
  {
    // A failed run unlocks the view as well; the error reaches the caller.
    kbo::ScopeGuard unlock([this] { Unlock(); });
    FRefreshing = true;
    const kbo::ScopeGuard refreshed([this] { FRefreshing = false; });
    if (tab) {
      // A tab whose store went has nothing to refresh.
      if (TkboCustomPreviewPages* pages = tab->PreviewPages.get()) {
        pages->Clear();
        report->SetPreviewPages(pages);
        if (auto* detail = kbo::As<TkboPage>(report->FindObject(tab->DetailPage)))
          report->PreparePage(detail);
      }
    } else {
      // The whole preparation again: the script is compiled and its main
      // block run afresh, the datasets checked, the template restored.
      report->PrepareReport(true);
    }
    unlock.Dismiss();
    FLocked = false;
    FThumbnail->Locked = false;
    SetPageNo(std::min(page, PageCount()));
    UpdatePages();
    UpdateOutline();
  }
  FWorkspace->SetHorzPosition(horz);
  FWorkspace->SetVertPosition(vert);
  FWorkspace->Locked = false;
  FWorkspace->update();
  FThumbnail->update();
  if (PageCount() < page) SetPageNo(PageCount());
}

// ---- The outline tree.

void TkboPreview::UpdateOutline() {
  {
    const QSignalBlocker blocker(FOutline);
    FOutline->setUpdatesEnabled(false);
    const kbo::ScopeGuard updated([this] { FOutline->setUpdatesEnabled(true); });
    FOutline->clear();
    TkboCustomPreviewPages* pages = PreviewPages();
    if (pages && pages->Outline()) FillOutline(pages->Outline());
    if (Report() && Report()->PreviewOptions()->OutlineExpand) FOutline->expandAll();
  }
  if (FOutline->topLevelItemCount() > 0)
    FOutline->scrollToItem(FOutline->topLevelItem(0), QAbstractItemView::PositionAtTop);
}

// Walks the outline level by level without recursion, so that no nesting
// a file holds runs out of stack.
void TkboPreview::FillOutline(TkboCustomOutline* outline) {
  struct Level {
    QTreeWidgetItem* Parent;
    int Index, Count;
  };
  outline->LevelRoot();
  std::vector<Level> levels{{nullptr, 0, outline->Count()}};
  QList<QTreeWidgetItem*> roots;
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.Index >= level.Count) {
      levels.pop_back();
      if (!levels.empty()) outline->LevelUp();
      continue;
    }
    const int index = level.Index++;
    QString text;
    int page = 0, top = 0;
    outline->GetItem(index, text, page, top);
    QTreeWidgetItem* node = nullptr;
    if (!level.Parent) {
      node = new QTreeWidgetItem(QStringList{text});
      roots << node;
    } else {
      // Past the deepest level, children join their parent's level.
      QTreeWidgetItem* parent = int(levels.size()) > kMaxOutlineDepth ? level.Parent->parent() : level.Parent;
      node = new QTreeWidgetItem(parent, QStringList{text});
    }
    node->setData(0, kPageRole, page + 1);
    node->setData(0, kTopRole, top);
    outline->LevelDown(index);
    levels.push_back({node, 0, outline->Count()});
  }
  FOutline->addTopLevelItems(roots);
}

void TkboPreview::OutlineClick() {
  if (QTreeWidgetItem* node = FOutline->currentItem())
    SetPosition(node->data(0, kPageRole).toInt(), node->data(0, kTopRole).toInt());
  setFocus();
}

void TkboPreview::OutlineExpandAll(bool expand) {
  if (expand) {
    FOutline->expandAll();
    if (FOutline->topLevelItemCount() > 0)
      FOutline->scrollToItem(FOutline->topLevelItem(0), QAbstractItemView::PositionAtTop);
  } else {
    FOutline->collapseAll();
  }
  FWorkspace->setFocus();
}

// ---- Keys.

namespace {

struct TKeyAction {
  int Key;
  enum { Any, Plain, Ctrl } Modifier;
  // The button whose command the key runs, only while that button is shown
  // and enabled; -1: none.
  int Button;
  void (*Run)(TkboPreview& preview);
};

void ScrollBy(TkboPreview& p, int dx, int dy) {
  TkboPreviewWorkspace* w = p.Workspace();
  if (dx) w->SetHorzPosition(w->HorzPosition() + dx);
  if (dy) w->SetVertPosition(w->VertPosition() + dy);
}

// A page key at either end of the view, where it cannot scroll, goes on to
// the next or previous page: the pages that share the bottom row are reached.
void PageBy(TkboPreview& p, int dy) {
  const int before = p.Workspace()->VertPosition();
  ScrollBy(p, 0, dy);
  if (p.Workspace()->VertPosition() != before) return;
  if (dy > 0)
    p.Next();
  else
    p.Prior();
}

const TKeyAction kKeyTable[] = {
    {Qt::Key_Up, TKeyAction::Any, -1, [](TkboPreview& p) { ScrollBy(p, 0, -8); }},
    {Qt::Key_Down, TKeyAction::Any, -1, [](TkboPreview& p) { ScrollBy(p, 0, 8); }},
    {Qt::Key_Left, TKeyAction::Any, -1, [](TkboPreview& p) { ScrollBy(p, -8, 0); }},
    {Qt::Key_Right, TKeyAction::Any, -1, [](TkboPreview& p) { ScrollBy(p, 8, 0); }},
    {Qt::Key_PageUp, TKeyAction::Ctrl, -1, [](TkboPreview& p) { p.Prior(); }},
    {Qt::Key_PageDown, TKeyAction::Ctrl, -1, [](TkboPreview& p) { p.Next(); }},
    {Qt::Key_PageUp, TKeyAction::Plain, -1, [](TkboPreview& p) { PageBy(p, -300); }},
    {Qt::Key_PageDown, TKeyAction::Plain, -1, [](TkboPreview& p) { PageBy(p, 300); }},
    {Qt::Key_Home, TKeyAction::Any, -1, [](TkboPreview& p) { p.First(); }},
    {Qt::Key_End, TKeyAction::Any, -1, [](TkboPreview& p) { p.Last(); }},
    {Qt::Key_F3, TKeyAction::Any, pbFind, [](TkboPreview& p) { p.FindNext(); }},
    {Qt::Key_P, TKeyAction::Ctrl, pbPrint, [](TkboPreview& p) { p.Print(); }},
    {Qt::Key_F, TKeyAction::Ctrl, pbFind, [](TkboPreview& p) { p.Find(); }},
    {Qt::Key_S, TKeyAction::Ctrl, pbSave, [](TkboPreview& p) { p.SaveToFileDialog(); }},
    {Qt::Key_O, TKeyAction::Ctrl, pbLoad, [](TkboPreview& p) { p.LoadFromFileDialog(); }},
};

}  // namespace

bool TkboPreview::RunKey(int key, bool ctrl) {
  for (const TKeyAction& action : kKeyTable) {
    if (action.Key != key) continue;
    if ((action.Modifier == TKeyAction::Ctrl && !ctrl) || (action.Modifier == TKeyAction::Plain && ctrl))
      continue;
    if (action.Button >= 0) {
      const auto button = TkboPreviewButton(action.Button);
      if (!ShownButtons(Report()).Contains(button) || !CommandEnabled(button)) return false;
    }
    action.Run(*this);
    return true;
  }
  return false;
}

void TkboPreview::keyPressEvent(QKeyEvent* event) {
  kboGuarded([&] {
    if (!RunKey(event->key(), event->modifiers().testFlag(Qt::ControlModifier)))
      TkboCustomPreview::keyPressEvent(event);
  });
}

// ---- The text search.

void TkboPreview::Find() { FFind->Find(); }
void TkboPreview::FindNext() { FFind->FindNext(); }
bool TkboPreview::FindText(const QString& text, bool fromTop, bool caseSensitive) {
  return FFind->FindText(text, fromTop, caseSensitive);
}
bool TkboPreview::Found() const { return FFind->Found(); }
void TkboPreview::ClearFind() { FFind->ClearFind(); }
bool TkboPreview::FindNextAllowed() const { return FFind->FindNextAllowed; }
bool TkboPreview::Searching() const { return FFind->Searching(); }
void TkboPreview::StopSearch() { FFind->Stop(); }
