// The reports a preview control holds, one per tab: the report it was first
// attached to, further reports, and the detail pages and reports that
// drill-down opens. Each tab remembers its report, its prepared pages and
// where the user was; switching tabs attaches the control to that tab's
// report again. The control's tab bar runs parallel to the items.
#pragma once

#include <QString>
#include <QTabBar>
#include <functional>
#include <memory>
#include <vector>

#include "model/report/kboPreviewOptions.h"
#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboWeak.h"

class TkboCustomPreviewPages;
class TkboPreview;
class TkboPreviewWorkspace;
class TkboReport;

class TkboPreviewTabItem {
 public:
  QString Name;  // the key of HasTab and SwitchToTab
  int SavedVertPosition = 0;
  int SavedHorzPosition = 0;  // kept, never restored
  int SavedPageNo = 1;
  // What the tab shows; a report or store freed meanwhile (a script's, a
  // drill-down's, one the program closed) is none, and its tab goes when
  // the preview hears of it.
  kbo::Weak<TkboReport> Report;
  kbo::Weak<TkboCustomPreviewPages> PreviewPages;
  QString DetailPage;  // the report page that refreshes the tab
  double SavedZoom = 1;
  TkboZoomMode SavedZoomMode = zmDefault;
  bool OwnsPages = false;
  // What a drill-down made for the tab and handed over: freed with it.
  kbo::Owned<TkboReport> OwnedReport;
  kbo::Owned<TkboCustomPreviewPages> OwnedPages;
};

// The preview control's tab bar: each tab carries the close glyph at its
// left, and a left-button release on the glyph of the selected tab closes it.
class TkboPreviewTabBar : public QTabBar {
 public:
  explicit TkboPreviewTabBar(TkboPreview* preview);
  // Puts the close glyph at the left of tab Index.
  void AddCloseGlyph(int index);
  // Whether a release at Pos (in the bar) falls on the glyph of tab Index.
  bool OnCloseGlyph(int index, const QPoint& pos) const;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TkboPreview* FPreview;
};

class TkboPreviewTabs {
 public:
  explicit TkboPreviewTabs(TkboPreview* preview);
  ~TkboPreviewTabs();

  int Count() const { return int(FItems.size()); }
  TkboPreviewTabItem& Items(int index) const { return *FItems.at(size_t(index)); }
  // The item shown.
  int ActiveIndex = 0;

  // Appends an item for the report's current prepared pages, with the
  // preview's present zoom as its view.
  TkboPreviewTabItem& AddTab(TkboReport* report, const QString& detailPage, const QString& name,
                             bool ownsPages);
  // Saves the view into the active item and shows item Index.
  void SwitchTo(int index);
  // Removes item Index, freeing what it owns.
  void DeleteTab(int index);
  // Removes every item but the first.
  void ClearTabs();
  // Removes item Index without freeing anything; the item is handed back.
  std::unique_ptr<TkboPreviewTabItem> Extract(int index);
  // Removes every item that Match accepts and hands them back, so that what
  // they own is freed after the walk (freeing may remove further items).
  std::vector<std::unique_ptr<TkboPreviewTabItem>> ExtractWhere(
      const std::function<bool(const TkboPreviewTabItem&)>& match);
  // The first item showing Report with its current prepared pages; -1 when none.
  int IndexOfReport(TkboReport* report) const;
  int IndexOfName(const QString& name) const;

 private:
  TkboPreview* FPreview;
  TkboPreviewWorkspace* FWorkspace;
  TkboPreviewWorkspace* FThumbnail;
  std::vector<std::unique_ptr<TkboPreviewTabItem>> FItems;
};
