// The page tabs: the code tab and one per page of the report. A change is
// refused or redirected (prepared-page mode, a running script, the
// restrictions), the right button opens the tab popup, and a dragged tab is
// taken but moves no page.
#pragma once

#include <QPoint>
#include <QStringList>

#include "platform/kernel/kboClasses.h"

class QEvent;
class QMenu;
class QTabBar;
class TkboDesignerCore;
class TkboDesignerViews;
class TStringList;

class TkboPageTabs {
 public:
  TkboPageTabs(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboPageTabs(const TkboPageTabs&) = delete;
  TkboPageTabs& operator=(const TkboPageTabs&) = delete;

  // Once, when the window shows: the tab bar in its panel.
  void CreateTabs();
  // Null before the window shows.
  QTabBar* Tabs() const { return FTabs; }
  QMenu* TabPopup() const { return FTabPopup; }
  // The mime type of a dragged page tab.
  static QString PageTabMimeType();
  // The code tab and the pages' tabs anew; the current tab changes no page.
  void ReloadTabs(const QStringList& pageCaptions);
  // Makes Index current without changing the page.
  void ShowTab(int index);
  // Before a change of the page tab: false refuses it (prepared-page mode,
  // a running script); leaving the code page after typing takes the one
  // snapshot. TabChange puts a refused tab back.
  bool TabChanging();
  // Per page tab 1 to 254, the scroll box's position, as "vertical:horizontal".
  void SaveScrollPosition();
  void RestoreScrollPosition();
  TStringList* ScrollPositions() const { return FScrollPositions.get(); }

 private:
  void TabChange(int index);
  void ApplyTabChange(int index);
  bool TabEventFilter(QEvent* event);

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  QTabBar* FTabs = nullptr;
  QMenu* FTabPopup = nullptr;
  bool FChangingTabs = false;
  bool FTabDragging = false;
  QPoint FTabPressPoint;
  kbo::Owned<TStringList> FScrollPositions;
};
