// The preview control: what the library talks to when a report is previewed.
// A composite of a tab bar of open reports, an outline tree, a thumbnail
// strip, a splitter, the main page area and a message panel. It shows the
// prepared pages of the report attached to it, follows the progress of a
// report run, and answers the page, position and tab calls of the store's
// hyperlinks and drill-down.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "model/bases/kboCustomPreview.h"
#include "model/report/kboPreviewOptions.h"
#include "preview/control/kboPreviewWorkspace.h"

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class TStream;
class TkboCustomExportFilter;
class TkboReportPage;
class TkboPreviewFind;
class TkboPreviewTabs;

// The mouse tools of the page area; the hand is the only one in use.
KBO_ENUM(TkboPreviewTool, ptHand, ptZoom)

// What the control asks of the window that holds it (the preview window
// implements it): the control finds it as its parent widget.
class TkboPreviewOwnerForm {
 public:
  virtual ~TkboPreviewOwnerForm() = default;
  // The zoom box shows the control's zoom.
  virtual void UpdateZoom() = 0;
  // The commands' enabled state follows the control's.
  virtual void UpdateControls() = 0;
  // The pressed state of the outline and thumbnail buttons.
  virtual void SetOutlineDown(bool value) = 0;
  virtual void SetThumbnailDown(bool value) = 0;
  // A report run starts (Cancel) or ends (Close).
  virtual void SetCancelCaption(const QString& caption) = 0;
  // Empties the status text a run left.
  virtual void ClearStatusText() = 0;
  // The pages were loaded from or saved to another file.
  virtual void FileNameChanged() {}
};

// A prepared report's file name: the last extension of Name becomes ".kbv".
QString kboPreparedFileName(const QString& fileName);

using TkboPageChangedEvent = std::function<void(QObject* sender, int pageNo)>;

class TkboPreview : public TkboCustomPreview {
 public:
  explicit TkboPreview(QWidget* parent = nullptr);
  ~TkboPreview() override;

  // ---- The abstract preview.
  bool Init(TkboReport* report, TkboCustomPreviewPages* previewPages) override;
  void RemoveTabs(TkboCustomPreviewPages* previewPages) override;
  void Lock() override;
  void Unlock() override;
  void RefreshReport() override;
  void ProgressStart(TkboReport* sender, TkboProgressType progressType, int progress) override;
  void ProgressStep(TkboReport* sender, TkboProgressType progressType, int progress) override;
  void ProgressStop(TkboReport* sender, TkboProgressType progressType, int progress) override;
  void HideProgress() override;
  void SetPageNo(int pageNo) override;
  void SetPosition(int pageN, int top) override;
  bool HasTabs() override;
  bool HasTab(const QString& name) override;
  void SwitchToTab(const QString& name) override;
  void AddPreviewTab(TkboReport* report, const QString& name, const QString& tabCaption, bool ownsPages,
                     const QString& detailPage, kbo::Owned<TkboReport> ownedReport = nullptr,
                     kbo::Owned<TkboCustomPreviewPages> ownedPages = nullptr) override;
  void ShowHint(const QPoint& screenPos, const QString& hint) override;

  // ---- Buttons.
  // What the program withholds from every preview window, whatever a
  // report's options ask (the viewer's export and, unless opted in, Edit):
  // a window that a report's script opens shows no more than the program's.
  static TkboPreviewButtons WithheldButtons();
  static void SetWithheldButtons(TkboPreviewButtons buttons);
  // Report's buttons less those withheld; none without a report.
  static TkboPreviewButtons ShownButtons(const TkboReport* report);
  // Whether the command of Button can run now; its button's enabled state
  // and its key both follow this. Nothing runs while the report does, and
  // all but Open and Edit work on the pages shown, so they need some.
  bool CommandEnabled(TkboPreviewButton button) const;

  // ---- Navigation.
  int PageNo() const { return FPageNo; }
  // The prepared pages' page count; 0 without prepared pages.
  int PageCount() const;
  void First() { SetPageNo(1); }
  void Prior() { SetPageNo(FPageNo - 1); }
  void Next() { SetPageNo(FPageNo + 1); }
  void Last() { SetPageNo(PageCount()); }
  // The view's top within the current page, as SetPosition takes it.
  int GetTopPosition();

  // ---- Zoom and layout.
  // The zoom ranges from 0.25 (the writer's floor) to MaxZoom.
  static constexpr double MinZoom = 0.25;
  static constexpr double MaxZoom = 16;
  double Zoom() const { return FZoom; }
  void SetZoom(double value);
  TkboZoomMode ZoomMode() const { return FZoomMode; }
  void SetZoomMode(TkboZoomMode value);
  // Lays the pages out again at the zoom the mode asks for.
  void UpdatePages();
  // Delta > 0 scrolls up or, with ZoomFlag, zooms in by 0.1.
  void MouseWheelScroll(int delta, bool horizontal, bool zoomFlag);

  // ---- Outline and thumbnails: at most one of them shows.
  bool OutlineVisible() const;
  void SetOutlineVisible(bool value);
  bool ThumbnailVisible() const;
  void SetThumbnailVisible(bool value);
  int OutlineWidth() const { return FOutlineWidth; }
  void SetOutlineWidth(int value);
  TColor OutlineColor() const { return FOutlineColor; }
  void SetOutlineColor(TColor value);
  // Fills the tree from the outline of the shown prepared pages.
  void UpdateOutline();
  // Scrolls to the selected outline node.
  void OutlineClick();

  // ---- The main page area's colours.
  TColor ActiveFrameColor() const;
  void SetActiveFrameColor(TColor value);
  TColor BackColor() const;
  void SetBackColor(TColor value);
  TColor FrameColor() const;
  void SetFrameColor(TColor value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* value) { FPopupMenu = value; }
  // Each report attached after the first gets a tab of its own.
  bool EachReportInTab = false;

  // ---- Tabs of further reports and drill-down pages.
  TkboPreviewTabs* TabItems() const { return FTabItems.get(); }
  void AddPreviewTabOrSwitch(TkboReport* report, const QString& name, const QString& tabCaption,
                             bool ownsPages, const QString& detailPage);
  bool HasTabForReport(TkboReport* report);
  void SwitchToReport(TkboReport* report);
  // Closes tab Index and shows the one before it (the second when the
  // first goes); the tab bar hides with one tab left.
  void CloseTab(int index);
  // A button released at X, Y over the tab bar: the left button on the
  // close glyph of the selected tab closes it, unless it is the first.
  void TabMouseUp(Qt::MouseButton button, int x, int y);

  // ---- Commands on the prepared report as a whole (kboPreviewCommands*.cpp).
  // All but Edit, EditTemplate and Cancel do nothing while a report runs;
  // errors reach the caller with the view unlocked.
  // Prints the prepared pages through their print dialog.
  void Print();
  // Asks for a file name and saves; the name always ends in ".kbv". The
  // dialog offers the open file's name in its folder.
  void SaveToFileDialog();
  void SaveToFile(const QString& fileName);
  // Saves to the open file; asks for a name only when there is none or the
  // file can't be written there. Answers whether the changes are saved.
  bool Save();
  // Before the pages give way (close, open): changed pages ask whether to
  // save them. False when the user keeps them (Cancel, or a save that did
  // not happen).
  bool QuerySaveChanges();
  // What the save question calls the pages: the open file's name, else the
  // window's title.
  QString DocumentName() const;
  // Asks for a file and opens it; a file that fails to open leaves the shown
  // report as it was. Changed pages are asked about first.
  void LoadFromFileDialog();
  // A file that fails to open raises the reason after its name
  // ("a.kbv: Invalid file format"); a missing one opens nothing.
  void LoadFromFile(const QString& fileName);
  // Opens a file the user named outside the file dialog (a drop), asking
  // about changed pages first.
  void OpenFile(const QString& fileName);
  void LoadFromStream(TStream& stream);
  void Export(TkboCustomExportFilter* filter);
  // The page settings dialog on the current page; its result goes to that
  // page or to every page.
  void PageSetupDlg();
  // The paper and margins of Page go to every page of the report; false
  // when every page had them already.
  bool ApplyPageSettingsToReport(TkboReportPage* page);
  // The current page, or the template of the pages, in the designer.
  void Edit();
  void EditTemplate();
  // Takes the data binding off the copy of a prepared page and lifts every
  // object onto the page itself, dropping the bands.
  static void PreparePageCopy(TkboReportPage* page);
  // A blank page at the current page's place; the current page goes.
  void AddPage();
  void DeletePage();
  // Empties the prepared pages and the view.
  void Clear();
  // Stops a running report at the engine's next check.
  void Cancel();
  // A page of the main area or the thumbnails draws over several paints,
  // and its end where it is.
  bool Drawing() const;
  void StopDrawing();
  // Shows Text in the message panel at once.
  void ShowMessage(const QString& text);
  // The text search in the main page area: the find dialog, F3, a search
  // for a given text, whether the last one found it, and its end.
  void Find();
  void FindNext();
  bool FindText(const QString& text, bool fromTop, bool caseSensitive);
  bool Found() const;
  void ClearFind();
  // A search is under way (the window takes input between its pages), and
  // its end before the next page.
  bool Searching() const;
  void StopSearch();

  // ---- State.
  bool Locked() const { return FLocked; }
  bool Running() const { return FRunning; }
  bool Refreshing() const { return FRefreshing; }
  // Set while the control attaches itself to a report, so that the
  // report's preview writer does not enter Init again.
  bool Attaching = false;
  bool TabsCreated() const { return FTabsCreated; }
  // The page to report after a vertical scroll instead of the page at the
  // scroll position; -1: none.
  int ForcedPageNo = -1;
  // F3 may repeat the last search.
  bool FindNextAllowed() const;
  // The pages were changed here (edited, new page settings, a page added or
  // deleted) since they were loaded, saved or shown after a run.
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  // The file the pages were last loaded from or saved to; empty: none.
  const QString& FileName() const { return FFileName; }
  // For pages loaded into the store directly (the viewer's start file).
  void SetFileName(const QString& value);

  // ---- Children.
  QTabBar* Tabs() const { return FTabs; }
  QTreeWidget* Outline() const { return FOutline; }
  TkboPreviewWorkspace* Thumbnail() const { return FThumbnail; }
  QWidget* Splitter() const { return FSplitter; }
  TkboPreviewWorkspace* Workspace() const { return FWorkspace; }
  QFrame* MessagePanel() const { return FMessagePanel; }
  QLabel* MessageLabel() const { return FMessageLabel; }
  QPushButton* CancelButton() const { return FCancelButton; }
  QMenu* OutlinePopup() const { return FOutlinePopup; }
  // The window that holds the control, when it is a preview window.
  TkboPreviewOwnerForm* OwnerForm() const;

  // ---- Events. OnClick: a button released over the main page area
  // (sender: the control); OnDblClick: a double click there (sender: the
  // page area); OnMouseDown: a button pressed there.
  TkboPreviewWorkspace::TNotifyEvent OnClick;
  TkboPreviewWorkspace::TNotifyEvent OnDblClick;
  TkboPageChangedEvent OnPageChanged;
  TkboPreviewWorkspace::TMouseEvent OnMouseDown;

  // The system's millisecond tick counter, read to pace a run's progress.
  std::function<uint32_t()> TickCount;
  // The width of a vertical scroll bar.
  std::function<int()> ScrollBarWidth;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool focusNextPrevChild(bool next) override { return false; }

 private:
  friend class TkboPreviewTabs;
  class TSplitter;

  void CreateChildren();
  // Places the children as the control's alignments stack them: the tab bar
  // on top, the outline or thumbnails on the left, the splitter, then the
  // main page area.
  void LayoutChildren();
  // Shows or hides Side, one of outline and thumbnails, which take turns at
  // the left, and the splitter beside them; answers whether Side changed.
  bool ShowSide(QWidget* side, QWidget* other, bool value);
  // The width of whichever of outline and thumbnails shows; 0 for none.
  int SideWidth() const;
  void SplitterMoved(int width);
  void DoPageChanged();
  // Both page areas show Pages.
  void ShowPages(TkboCustomPreviewPages* pages);
  // Selects tab Index on the bar and shows its item; nothing for -1.
  void SelectTab(int index);
  // The zoom that fits a page of PageWidth x PageHeight in the mode; 0 when
  // the mode fits nothing or the fit is no zoom.
  double FittedZoom(double pageWidth, double pageHeight) const;
  int LayoutWidth(const TkboPreviewWorkspace* w) const;
  void FillOutline(TkboCustomOutline* outline);
  void OutlineExpandAll(bool expand);
  // What runs when a key of the key table is pressed: false for a key the
  // table does not hold or whose button is not in the report's set.
  bool RunKey(int key, bool ctrl);
  // Loading through Load: the first page and the outline of what it loaded,
  // the view unlocked in any case.
  void LoadWith(const std::function<bool(TkboCustomPreviewPages*)>& load);
  // Settings of Page onto every page of a report that has only prepared
  // pages: the pages they were built from and the pages stored whole.
  // Edited: the dialog changed Page itself, which is then stored in any
  // case. False when nothing changed.
  bool ApplyPageSettingsToPreparedPages(TkboReportPage* page, bool edited);
  // The window's buttons follow a changed page count.
  void PageCountChanged();
  // Clear without telling the window, for a run that starts.
  void ClearPages();
  // The report has pages to prepare (it was not loaded from a file).
  static bool HasReportPages(TkboReport* report);
  void PreviewPagesFreed(const TkboCustomPreviewPages* previewPages) override;
  void ReportFreed(const TkboReport* report) override;

  QMenu* FOutlinePopup = nullptr;
  QTabBar* FTabs = nullptr;
  QTreeWidget* FOutline = nullptr;
  TkboPreviewWorkspace* FThumbnail = nullptr;
  QWidget* FSplitter = nullptr;
  TkboPreviewWorkspace* FWorkspace = nullptr;
  QFrame* FMessagePanel = nullptr;
  QLabel* FMessageLabel = nullptr;
  QPushButton* FCancelButton = nullptr;
  QMenu* FPopupMenu = nullptr;
  std::unique_ptr<TkboPreviewTabs> FTabItems;
  std::unique_ptr<TkboPreviewFind> FFind;

  int FPageNo = 1;
  double FZoom = 1.0;
  TkboZoomMode FZoomMode = zmDefault;
  bool FLocked = false;
  bool FRunning = false;
  bool FModified = false;
  QString FFileName;
  bool FRefreshing = false;
  bool FTabsCreated = false;
  int FOutlineWidth = 120;
  TColor FOutlineColor = clWindow;
  TBorderStyle FBorderStyle = bsNone;
  int FBorderWidth = 0;
  int FRefreshInterval = 0;
  uint32_t FStartTick = 0;
};
