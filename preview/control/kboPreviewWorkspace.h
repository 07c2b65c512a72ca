// The scrolling area in which prepared pages are shown: it lays the page
// rectangles out in rows, paints only the pages near the view (the store
// draws their content), moves the picture on screen when scrolled, lets the
// page be dragged with the mouse, and hands mouse positions and clicks on a
// page to the store, which runs hyperlinks, drill-down and object events.
// Positions are screen pixels. A preview control has two: the main area and
// the thumbnail strip.
#pragma once

#include <QSet>
#include <cstdint>
#include <functional>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/kboModelInit.h"
#include "pages/vector/kboCompat.h"
#include "platform/kernel/kboWeak.h"
#include "platform/ui/kboShiftState.h"
#include "preview/control/kboPageList.h"
#include "preview/widgets/kboCtrls.h"

class TkboCustomPreview;

// The top margin of a prepared page in millimetres. The report page classes
// install the reader that knows their margins; until then a page counts none.
using TkboPageTopMarginReader = double (*)(TkboReportPage* page);
extern TkboPageTopMarginReader kboPageTopMargin;

class TkboPreviewWorkspace : public TkboScrollWin {
 public:
  using TNotifyEvent = std::function<void(QObject* sender)>;
  using TMouseEvent =
      std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;

  explicit TkboPreviewWorkspace(QWidget* parent = nullptr);

  TkboPageList& PageList() { return FPageList; }
  void AddPage(double width, double height) { FPageList.AddPage(width, height, Zoom); }
  void CalcPageBounds(int clientWidth) { FPageList.CalcBounds(clientWidth); }
  void ClearPageList() {
    FPageList.Clear();
    FResume = {};
  }
  void UpdateScrollBars();
  // Scrolls page N (from 1) to the top, unless the workspace itself is
  // reporting the page its scroll brought into view.
  void ScrollToPage(int pageNo);
  // Scrolls to Top (pixels below the page's top margin; 0: the page's edge)
  // inside page N.
  void SetPosition(int pageNo, int top);
  // The view's top within the current page, as SetPosition takes it.
  int GetTopPosition();
  // Paints the pages near the view, or with BorderOnly only the frames;
  // outside a paint it asks for one.
  void DrawPages(bool borderOnly);
  // Whether a page's draw goes on in the next paint: it outlasted a paint's
  // budget, and the window answers between its slices.
  bool Drawing() const { return FResume.Page >= 0; }
  // The user's Cancel: the draw ends where it is, and the status line says so.
  void StopDrawing();

  TkboCustomPreviewPages* PreviewPages() const { return FPreviewPages.get(); }
  void SetPreviewPages(TkboCustomPreviewPages* value);

  int PageNo = 0;  // current page, from 1
  double Zoom = 1.0;
  TkboCustomPreview* Preview = nullptr;
  bool IsThumbnail = false;
  bool Locked = false;
  TColor BackColor = 8421504;         // grey 128
  TColor FrameColor = 6316128;        // grey 96
  TColor ActiveFrameColor = 3983359;  // red 255, green 199, blue 60
  // The hand shown over a page when no object asks for another (entered in
  // the cursor table at start-up).
  TCursor DefaultCursor = crHand;
  int FoundPage = 0;  // where this workspace's search stopped

  // The text search (kboPreviewFind.cpp): from FoundPage on, one page at a
  // time, for kboSearch's text after its last hit; a hit is scrolled into
  // view, no hit is reported. Between pages it asks OnSearchStep, when set,
  // whether to go on: false ends the search where it is, without a word.
  // Answers false when it was ended so, true when it ran to a hit or the end.
  bool FindText();
  std::function<bool(int page, int count)> OnSearchStep;
  // The next search draws its page again (the layout changed).
  void ForgetSearchPage() { FSearchPage = -1; }

  // The preview's own events: OnClick (sender: the preview) when a button is
  // released over the main area, OnDblClick (sender: the workspace) on a
  // double click there, and the workspace's OnMouseDown.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  // The page to report after a vertical scroll instead of the page at the
  // scroll position; -1 or unset: none.
  std::function<int()> ForcedPageNo;
  // The system's millisecond tick counter and double-click interval.
  std::function<uint32_t()> TickCount;
  std::function<int()> DoubleClickTime;

 protected:
  void Paint() override;
  void HorzPositionChanged() override;
  void VertPositionChanged() override;
  void Resize() override;

  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Page Index's rectangle in client coordinates.
  TRect PageRect(int index) const;
  bool RectOnScreen(const TRect& r) const;
  // From the view FirstView of the page on (0: the sheet too); false when
  // the paint's budget stopped it there.
  bool DrawPage(int index, const TRect& r, int firstView = 0);
  // The store draws page Index's content; a failure is reported once.
  void DrawPageContent(int index, TCanvas* canvas, double scale, int left, int top, int firstView = 0);
  // Whether this paint covers only what a stopped draw left, with nothing
  // moved since.
  bool Resumes() const;
  void ResumeLater(int index, int view, int last);
  void DrawFoundMark(const TRect& r);
  // The search hit at the zoom, each coordinate rounded, relative to its page.
  TRect ScaledFoundRect() const;
  void ScrollToFound();
  void DrawActiveFrame();
  // The frames of the current page and of the one framed before.
  void InvalidateFrames();
  void MovePicture(int dx, int dy);
  void MouseDown(QMouseEvent* event);
  void HitTest(int index, const QPoint& p, Qt::MouseButton button, Qt::KeyboardModifiers shift,
               TCursor& cursor, TkboMouseIntEvents mouseEvent);
  QPoint ClientPos(const QMouseEvent* event) const;
  // Runs a store call for page Index and never lets it fail: what the call
  // raised, or added to the report's errors, spoils the page in the store's
  // damage, beside what the store noted itself. New damage is told after
  // the event (ShowPageDamage); without a status line a click's failure is
  // told in a box each time (EveryTime).
  template <class F>
  void RunOnPage(int index, bool everyTime, F&& call);
  QStringList NewReportErrors(TkboReport* report);
  void ShowPageDamage();

  TkboPageList FPageList;
  // The store shown; none once it is freed, whatever a search step, a
  // page's draw or a mouse event's script did meanwhile.
  kbo::Weak<TkboCustomPreviewPages> FPreviewPages;
  int FPaintedLeft = 0, FPaintedTop = 0;  // scroll positions of the picture on screen
  int FFramedPage = 0;                    // the page whose frame is on screen
  bool FDragging = false;
  QPoint FLastMouse;
  bool FUpdatingPage = false;
  uint32_t FLastClickTick = 0;
  // The report's errors at the last look.
  kbo::Weak<TkboReport> FSeenReport;
  QSet<QString> FSeenErrors;
  // The store's damage as last told (its Changes), and whether a telling
  // is due.
  static constexpr uint64_t kUntold = UINT64_MAX;
  uint64_t FShownDamage = kUntold;
  bool FDamagePending = false;
  bool FFailureBoxShown = false;
  // The text of page FSearchPage as drawn at scale 1, kept for F3 on it.
  kbo::Owned<TMetafile> FSearchPicture;
  int FSearchPage = -1;
  // A page whose draw outlasted its paint goes on from the view where it
  // stopped, in a paint of the pages not yet drawn (client coordinates).
  struct TResume {
    int Page = -1, View = 0;
    int Left = 0, Top = 0;
    double Zoom = 0;
    QSize Client;
    QRegion Region;
  };
  TResume FResume;
};
