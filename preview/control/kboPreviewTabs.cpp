#include "preview/control/kboPreviewTabs.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QTabBar>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/control/kboPreview.h"

TkboPreviewTabs::TkboPreviewTabs(TkboPreview* preview)
    : FPreview(preview), FWorkspace(preview->Workspace()), FThumbnail(preview->Thumbnail()) {}

TkboPreviewTabs::~TkboPreviewTabs() = default;

TkboPreviewTabItem& TkboPreviewTabs::AddTab(TkboReport* report, const QString& detailPage,
                                            const QString& name, bool ownsPages) {
  auto item = std::make_unique<TkboPreviewTabItem>();
  item->Name = name;
  item->Report = report;
  item->PreviewPages = report ? report->PreviewPages() : nullptr;
  item->DetailPage = detailPage;
  if (FPreview->ZoomMode() == zmDefault)
    item->SavedZoom = FPreview->Zoom();
  else
    item->SavedZoomMode = FPreview->ZoomMode();
  item->OwnsPages = ownsPages;
  FItems.push_back(std::move(item));
  return *FItems.back();
}

void TkboPreviewTabs::SwitchTo(int index) {
  if (index < 0 || index >= Count()) return;
  if (index != ActiveIndex && ActiveIndex >= 0 && ActiveIndex < Count()) {
    // Saving a zoom leaves a saved mode as it was.
    TkboPreviewTabItem& active = Items(ActiveIndex);
    if (FPreview->ZoomMode() != zmDefault)
      active.SavedZoomMode = FPreview->ZoomMode();
    else
      active.SavedZoom = FPreview->Zoom();
    active.SavedHorzPosition = FWorkspace->HorzPosition();
    active.SavedVertPosition = FWorkspace->VertPosition();
    active.SavedPageNo = FPreview->PageNo();
  }
  TkboPreviewTabItem& item = Items(index);
  FPreview->SetReport(item.Report);
  if (item.Report) {
    item.Report->SetPreviewPages(item.PreviewPages);
    FPreview->Attaching = true;
    const kbo::ScopeGuard attached([this] { FPreview->Attaching = false; });
    item.Report->SetPreview(FPreview);
  }
  FPreview->SetPreviewPages(item.PreviewPages);
  FPreview->ShowPages(item.PreviewPages);
  int pageNo = item.SavedPageNo;
  if (pageNo == 0 && item.PreviewPages && item.PreviewPages->Count() > 0) pageNo = 1;
  FPreview->FPageNo = pageNo;
  FWorkspace->PageNo = pageNo;
  FThumbnail->PageNo = pageNo;
  if (item.SavedZoomMode != zmDefault)
    FPreview->SetZoomMode(item.SavedZoomMode);
  else
    FPreview->SetZoom(item.SavedZoom);
  FWorkspace->UpdateScrollBars();
  FWorkspace->SetVertPosition(item.SavedVertPosition);
  FPreview->UpdateOutline();
  ActiveIndex = index;
}

std::unique_ptr<TkboPreviewTabItem> TkboPreviewTabs::Extract(int index) {
  std::unique_ptr<TkboPreviewTabItem> item = std::move(FItems.at(size_t(index)));
  FItems.erase(FItems.begin() + index);
  if (index < ActiveIndex) --ActiveIndex;
  QTabBar* tabs = FPreview->Tabs();
  if (index < tabs->count()) {
    const QSignalBlocker blocker(tabs);
    tabs->removeTab(index);
  }
  tabs->setVisible(tabs->count() > 1);
  return item;
}

std::vector<std::unique_ptr<TkboPreviewTabItem>> TkboPreviewTabs::ExtractWhere(
    const std::function<bool(const TkboPreviewTabItem&)>& match) {
  std::vector<std::unique_ptr<TkboPreviewTabItem>> removed;
  for (int i = Count() - 1; i >= 0; --i)
    if (match(Items(i))) removed.push_back(Extract(i));
  return removed;
}

void TkboPreviewTabs::DeleteTab(int index) {
  if (index < 0 || index >= Count()) return;
  // Out of the list first: freeing the report tells this control again.
  std::unique_ptr<TkboPreviewTabItem> item = Extract(index);
  {
    FPreview->Attaching = true;
    const kbo::ScopeGuard attached([this] { FPreview->Attaching = false; });
    if (item->Report && item->Report->Preview() == FPreview) item->Report->SetPreview(nullptr);
  }
  if (!item->OwnsPages) {
    (void)item->OwnedReport.release();
    (void)item->OwnedPages.release();
    return;
  }
  // A report another tab shows stays, and that tab owns it now; a report
  // whose store goes shows the store of its other tab again.
  for (const auto& other : FItems) {
    if (other->Report != item->Report) continue;
    if (item->OwnedReport) other->OwnedReport = std::move(item->OwnedReport);
    if (item->Report && item->Report->PreviewPages() == item->OwnedPages.get())
      item->Report->SetPreviewPages(other->PreviewPages);
    break;
  }
  // The store before the report it belongs to.
  item->OwnedPages.reset();
  item->OwnedReport.reset();
}

void TkboPreviewTabs::ClearTabs() {
  while (Count() > 1) DeleteTab(1);
}

int TkboPreviewTabs::IndexOfReport(TkboReport* report) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->Report == report && FItems[size_t(i)]->PreviewPages == report->PreviewPages())
      return i;
  return -1;
}

int TkboPreviewTabs::IndexOfName(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->Name == name) return i;
  return -1;
}

// ---- The preview control's tab operations.

void TkboPreview::AddPreviewTab(TkboReport* report, const QString& name, const QString& tabCaption,
                                bool ownsPages, const QString& detailPage, kbo::Owned<TkboReport> ownedReport,
                                kbo::Owned<TkboCustomPreviewPages> ownedPages) {
  TkboPreviewTabItem& item = FTabItems->AddTab(report, detailPage, name, ownsPages);
  item.OwnedReport = std::move(ownedReport);
  item.OwnedPages = std::move(ownedPages);
  {
    const QSignalBlocker blocker(FTabs);
    FTabs->addTab(tabCaption.isEmpty() ? name : tabCaption);
  }
  FTabs->setVisible(FTabs->count() > 1);
  LayoutChildren();
  SelectTab(FTabs->count() - 1);
}

void TkboPreview::AddPreviewTabOrSwitch(TkboReport* report, const QString& name, const QString& tabCaption,
                                        bool ownsPages, const QString& detailPage) {
  if (HasTabForReport(report)) {
    SwitchToReport(report);
    return;
  }
  QString caption = name;
  if (caption.isEmpty())
    caption = report->FileName().isEmpty() ? report->ReportOptions()->Name
                                           : QFileInfo(report->FileName()).fileName();
  AddPreviewTab(report, caption, tabCaption, ownsPages, detailPage);
}

bool TkboPreview::HasTabForReport(TkboReport* report) { return FTabItems->IndexOfReport(report) >= 0; }

void TkboPreview::SwitchToReport(TkboReport* report) { SelectTab(FTabItems->IndexOfReport(report)); }

void TkboPreview::SelectTab(int index) {
  if (index < 0) return;
  {
    const QSignalBlocker blocker(FTabs);
    FTabs->setCurrentIndex(index);
  }
  FTabItems->SwitchTo(index);
}

bool TkboPreview::HasTabs() { return FTabs->count() > 1; }

bool TkboPreview::HasTab(const QString& name) { return FTabItems->IndexOfName(name) >= 0; }

void TkboPreview::SwitchToTab(const QString& name) { SelectTab(FTabItems->IndexOfName(name)); }

void TkboPreview::RemoveTabs(TkboCustomPreviewPages* previewPages) {
  // The report that goes takes its store; what a drill-down made for a tab
  // goes with the tab.
  for (const auto& item : FTabItems->ExtractWhere(
           [previewPages](const TkboPreviewTabItem& i) { return i.PreviewPages == previewPages; }))
    if (item->OwnedReport.get() == item->Report) (void)item->OwnedReport.release();
  LayoutChildren();
  if (FTabItems->Count() == 0) FTabsCreated = false;
}
