#include "preview/control/kboPreviewTabs.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/control/kboPreview.h"

namespace {

// The close glyph of the preview's glyph strip.
constexpr int kCloseGlyph = 17;

}  // namespace

TkboPreviewTabBar::TkboPreviewTabBar(TkboPreview* preview) : QTabBar(preview), FPreview(preview) {}

// The glyph is a widget of its own that the style places: its place is where
// it is drawn. Clicks pass through it to the bar, which selects the tab.
void TkboPreviewTabBar::AddCloseGlyph(int index) {
  auto* glyph = new QLabel(this);
  const QPixmap pixmap = kboResources().PreviewButtonImages().Pixmap(kCloseGlyph);
  glyph->setPixmap(pixmap);
  glyph->setFixedSize(pixmap.deviceIndependentSize().toSize());
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  glyph->setAccessibleName(kboResources().Get(QStringLiteral("clClose")));
  setTabButton(index, QTabBar::LeftSide, glyph);
}

bool TkboPreviewTabBar::OnCloseGlyph(int index, const QPoint& pos) const {
  const QWidget* glyph = tabButton(index, QTabBar::LeftSide);
  return glyph && glyph->geometry().contains(pos);
}

void TkboPreviewTabBar::mouseReleaseEvent(QMouseEvent* event) {
  QTabBar::mouseReleaseEvent(event);
  const QPoint pos = event->position().toPoint();
  kboGuarded([&] { FPreview->TabMouseUp(event->button(), pos.x(), pos.y()); });
}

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
  item->SavedZoom = FPreview->Zoom();
  item->SavedZoomMode = FPreview->ZoomMode();
  item->OwnsPages = ownsPages;
  FItems.push_back(std::move(item));
  return *FItems.back();
}

void TkboPreviewTabs::SwitchTo(int index) {
  if (index < 0 || index >= Count()) return;
  if (index != ActiveIndex && ActiveIndex >= 0 && ActiveIndex < Count()) {
    // Both, so that a zoom chosen after a fitting mode is not lost to it.
    TkboPreviewTabItem& active = Items(ActiveIndex);
    active.SavedZoomMode = FPreview->ZoomMode();
    active.SavedZoom = FPreview->Zoom();
    active.SavedHorzPosition = FWorkspace->HorzPosition();
    active.SavedVertPosition = FWorkspace->VertPosition();
    active.SavedPageNo = FPreview->PageNo();
  }
  TkboPreviewTabItem& item = Items(index);
  TkboReport* report = item.Report.get();
  TkboCustomPreviewPages* pages = item.PreviewPages.get();
  FPreview->SetReport(report);
  if (report) {
    report->SetPreviewPages(pages);
    FPreview->Attaching = true;
    const kbo::ScopeGuard attached([this] { FPreview->Attaching = false; });
    report->SetPreview(FPreview);
  }
  FPreview->SetPreviewPages(pages);
  FPreview->ShowPages(pages);
  int pageNo = item.SavedPageNo;
  if (pageNo == 0 && pages && pages->Count() > 0) pageNo = 1;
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
  // A report another tab shows stays, and that tab owns it now.
  TkboPreviewTabItem* other = nullptr;
  for (const auto& candidate : FItems)
    if (item->Report && candidate->Report.get() == item->Report.get()) {
      other = candidate.get();
      break;
    }
  // The control lets go of what goes before it goes.
  if (item->OwnedReport && !other && FPreview->Report() == item->Report.get()) {
    FPreview->SetReport(nullptr);
    FPreview->SetPreviewPages(nullptr);
  }
  if (item->OwnedPages && FPreview->PreviewPages() == item->OwnedPages.get())
    FPreview->SetPreviewPages(nullptr);
  if (other && item->OwnedReport) other->OwnedReport = std::move(item->OwnedReport);
  // A report whose store goes never keeps it as its current one: it shows
  // the store of its other tab again (alone, it falls back on its own store
  // when this one ends).
  if (other && item->OwnedPages && item->Report && item->Report->PreviewPages() == item->OwnedPages.get())
    item->Report->SetPreviewPages(other->PreviewPages.get());
  // The store before the report it belongs to.
  item->OwnedPages.reset();
  item->OwnedReport.reset();
}

void TkboPreviewTabs::ClearTabs() {
  while (Count() > 1) DeleteTab(1);
}

int TkboPreviewTabs::IndexOfReport(TkboReport* report) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->Report.get() == report &&
        FItems[size_t(i)]->PreviewPages.get() == report->PreviewPages())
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
    const int index = FTabs->addTab(tabCaption.isEmpty() ? name : tabCaption);
    static_cast<TkboPreviewTabBar*>(FTabs)->AddCloseGlyph(index);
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

void TkboPreview::CloseTab(int index) {
  if (index < 0 || index >= FTabItems->Count()) return;
  // Out of the bar and the list first, so that nothing is saved into it;
  // the tab before it (or the next, for the first) is shown as it was left.
  FTabItems->DeleteTab(index);
  const int shown = index == 0 ? 0 : index - 1;
  FTabItems->ActiveIndex = shown;
  {
    const QSignalBlocker blocker(FTabs);
    FTabs->setCurrentIndex(shown);
  }
  if (shown < FTabItems->Count()) {
    TkboPreviewTabItem& item = FTabItems->Items(shown);
    Attaching = true;
    const kbo::ScopeGuard attached([this] { Attaching = false; });
    if (item.Report) item.Report->SetPreview(this);
  }
  FTabItems->SwitchTo(shown);
  FTabs->setVisible(FTabs->count() > 1);
  LayoutChildren();
}

void TkboPreview::TabMouseUp(Qt::MouseButton button, int x, int y) {
  const int index = FTabs->currentIndex();
  if (index < 1 || button != Qt::LeftButton) return;
  if (static_cast<TkboPreviewTabBar*>(FTabs)->OnCloseGlyph(index, QPoint(x, y))) CloseTab(index);
}

void TkboPreview::RemoveTabs(TkboCustomPreviewPages* previewPages) {
  // The report that goes takes its store; what a drill-down made for a tab
  // goes with the tab. The report's free has begun: a tab that owns it
  // names none now, and lets it go by itself.
  for (const auto& item : FTabItems->ExtractWhere(
           [previewPages](const TkboPreviewTabItem& i) { return i.PreviewPages.get() == previewPages; }))
    if (!item->Report || item->OwnedReport.get() == item->Report.get()) (void)item->OwnedReport.release();
  LayoutChildren();
  if (FTabItems->Count() == 0) FTabsCreated = false;
}
