#include "preview/control/kboPreviewWorkspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "model/bases/kboCustomPreview.h"
#include "model/report/kboReport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboHold.h"
#include "platform/kernel/kboInterrupt.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboTickCount.h"
#include "platform/values/kboMath.h"
#include "preview/control/kboPreviewSearch.h"

TkboPageTopMarginReader kboPageTopMargin = nullptr;

namespace {

constexpr double kPixelsPerMillimetre = 3.77953;
// How far SetPosition and GetTopPosition reach: whatever a damaged margin
// makes of them stays well inside 32 bits.
constexpr double kMaxOffset = double(1 << 30);
// The pages painted around the one at the top of the view.
constexpr int kPagesBefore = 60;
constexpr int kPagesAfter = 340;
// How long one paint draws before it leaves the rest of a page to the next,
// so that the window answers (Escape, Cancel) while a page of many views draws.
constexpr int kPaintBudgetMs = 100;

// Round for values computed from file data: not finite counts 0, and the
// result stays inside kMaxOffset.
int RoundBounded(double value) {
  if (!std::isfinite(value)) return 0;
  return int(Round(std::clamp(value, -kMaxOffset, kMaxOffset)));
}

double TopMarginOf(TkboReportPage* page) { return kboPageTopMargin ? kboPageTopMargin(page) : 0; }

}  // namespace

TkboPreviewWorkspace::TkboPreviewWorkspace(QWidget* parent)
    : TkboScrollWin(parent),
      TickCount(kboTickCount),
      DoubleClickTime([] { return QApplication::doubleClickInterval(); }) {
  SmallChange = 8;
  LargeChange = 300;
  setMouseTracking(true);
}

void TkboPreviewWorkspace::SetPreviewPages(TkboCustomPreviewPages* value) {
  FPreviewPages = value;
  FResume = {};
  // What the store's pages suffer is told again, once: nothing is known of
  // it yet.
  FShownDamage = kUntold;
  FFailureBoxShown = false;
}

void TkboPreviewWorkspace::UpdateScrollBars() {
  SetHorzRange(kboClampToInt(int64_t(FPageList.MaxWidth()) + 10));
  SetVertRange(kboClampToInt(int64_t(FPageList.GetMaxBounds().y()) + 10));
}

void TkboPreviewWorkspace::ScrollToPage(int pageNo) {
  if (FUpdatingPage) return;
  SetVertPosition(kboClampToInt(int64_t(FPageList.GetPageBounds(pageNo - 1, ClientWidth(), Zoom).Top) - 10));
}

void TkboPreviewWorkspace::SetPosition(int pageNo, int top) {
  TkboCustomPreviewPages* pages = FPreviewPages.get();
  if (!pages) return;
  const TkboPageHandle page = pages->GetPage(pageNo - 1);
  if (!page) return;
  const int d = top == 0 ? 0 : RoundBounded((kPixelsPerMillimetre * TopMarginOf(page.get()) + top) * Zoom);
  const int64_t pageTop = FPageList.GetPageBounds(pageNo - 1, ClientWidth(), Zoom).Top;
  SetVertPosition(kboClampToInt(pageTop - 10 + d));
}

int TkboPreviewWorkspace::GetTopPosition() {
  TkboCustomPreviewPages* pages = FPreviewPages.get();
  if (!pages) return 0;
  const TkboPageHandle page = pages->GetPage(PageNo - 1);
  if (!page) return 0;
  const int pageTop = FPageList.GetPageBounds(PageNo - 1, ClientWidth(), Zoom).Top;
  return RoundBounded((double(VertPosition()) - pageTop + 10) / Zoom -
                      kPixelsPerMillimetre * TopMarginOf(page.get()));
}

TRect TkboPreviewWorkspace::PageRect(int index) const {
  TRect r = FPageList.GetPageBounds(index, ClientWidth(), Zoom);
  OffsetRect(r, -FPaintedLeft, -FPaintedTop);
  return r;
}

bool TkboPreviewWorkspace::RectOnScreen(const TRect& r) const {
  return r.Top <= ClientHeight() && r.Bottom >= 0 && Canvas()->RectVisible(r);
}

void TkboPreviewWorkspace::Paint() { DrawPages(false); }

void TkboPreviewWorkspace::DrawPages(bool borderOnly) {
  if (!isVisible()) return;
  // Qt paints only inside a paint event: outside one, ask for it.
  if (!Painting()) {
    if (borderOnly)
      InvalidateFrames();
    else
      update();
    return;
  }
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(BackColor);
  canvas->Brush()->SetStyle(bsSolid);
  const TRect client(0, 0, ClientWidth(), ClientHeight());
  // Without a store nothing else would cover the area, so it gets the
  // background as well.
  if (Locked || FPageList.Count() == 0 || !FPreviewPages) {
    FResume = {};
    canvas->FillRect(client);
    return;
  }
  const int h = FPageList.FindPage(FPaintedTop);
  const int first = std::max(h - kPagesBefore, 0);
  const int last = std::min(h + kPagesAfter, FPageList.Count() - 1);
  // A paint of only what a stopped draw left goes on with it; any other
  // paint starts again.
  const bool resuming = !borderOnly && Resumes();
  const int from = resuming ? FResume.Page : first;
  const int fromView = resuming ? FResume.View : 0;
  if (!borderOnly) FResume = {};
  if (!resuming) {
    // The background goes around the pages, never under them.
    const TClipRegion saved = canvas->GetClipRgn();
    const kbo::ScopeGuard restore([&] { canvas->SelectClipRgn(saved); });
    for (int i = first; i <= last; ++i) {
      const TRect r = PageRect(i);
      if (RectOnScreen(r)) canvas->ExcludeClipRect(r);
    }
    canvas->FillRect(client);
    DrawActiveFrame();
  }
  if (borderOnly) return;
  QElapsedTimer clock;
  clock.start();
  const kbo::StopCheck budget([&clock] { return clock.elapsed() >= kPaintBudgetMs; });
  for (int i = from; i <= last; ++i) {
    const TRect r = PageRect(i);
    if (!RectOnScreen(TRect(r.Left, r.Top, r.Right, r.Bottom + 1))) continue;
    if (!DrawPage(i, r, i == from ? fromView : 0)) {
      ResumeLater(i, FPreviewPages ? FPreviewPages->DrawSlice.StoppedAt : -1, last);
      return;
    }
  }
}

bool TkboPreviewWorkspace::Resumes() const {
  return FResume.Page >= 0 && FResume.Left == FPaintedLeft && FResume.Top == FPaintedTop &&
         FResume.Zoom == Zoom && FResume.Client == ClientRect().size() &&
         (PaintRegion() - FResume.Region).isEmpty();
}

void TkboPreviewWorkspace::ResumeLater(int index, int view, int last) {
  QRegion left;
  for (int i = index; i <= last; ++i) {
    const TRect r = PageRect(i);
    if (RectOnScreen(TRect(r.Left, r.Top, r.Right, r.Bottom + 1)))
      left += QRect(r.Left, r.Top, r.Width() + 1, r.Height() + 1);
  }
  FResume = {index,
             view,
             FPaintedLeft,
             FPaintedTop,
             Zoom,
             ClientRect().size(),
             left & QRect(QPoint(0, 0), ClientRect().size())};
  // After the events that came meanwhile: Escape may stop the draw.
  QTimer::singleShot(0, this, [this] {
    if (Drawing()) update(FResume.Region.translated(ClientRect().topLeft()));
  });
}

void TkboPreviewWorkspace::StopDrawing() {
  if (!Drawing()) return;
  const int pageNo = FResume.Page + 1;
  FResume = {};
  if (auto* status = dynamic_cast<TkboMessageTextForm*>(window()))
    status->SetMessageText(
        QStringLiteral("Page %1 was not drawn to the end: drawing was stopped.").arg(pageNo), false);
}

void TkboPreviewWorkspace::DrawActiveFrame() {
  FFramedPage = PageNo;
  // Page 0 is no page: there is nothing to frame.
  if (PageNo < 1 || PageNo > FPageList.Count()) return;
  const TRect r = PageRect(PageNo - 1);
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetColor(ActiveFrameColor);
  canvas->Pen()->SetWidth(2);
  canvas->Pen()->SetMode(pmCopy);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Polyline({TPoint(r.Left - 1, r.Top - 1), TPoint(r.Right + 1, r.Top - 1),
                    TPoint(r.Right + 1, r.Bottom + 1), TPoint(r.Left - 1, r.Bottom + 1),
                    TPoint(r.Left - 1, r.Top - 2)});
}

void TkboPreviewWorkspace::InvalidateFrames() {
  const QPoint origin = ClientRect().topLeft();
  for (int pageNo : {FFramedPage, PageNo}) {
    if (pageNo < 1 || pageNo > FPageList.Count()) continue;
    const TRect r = PageRect(pageNo - 1);
    const QRect sheet = QRect(r.Left, r.Top, r.Width(), r.Height()).translated(origin);
    // The frame lies in the two pixels around the sheet.
    update(QRegion(sheet.adjusted(-2, -2, 2, 2)) - QRegion(sheet));
  }
}

bool TkboPreviewWorkspace::DrawPage(int index, const TRect& r, int firstView) {
  TCanvas* canvas = Canvas();
  if (firstView == 0) {
    canvas->Pen()->SetColor(FrameColor);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetMode(pmCopy);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Rectangle(r);
  }
  {
    // The store's drawing must not leave its clip behind, even when it fails.
    const TClipRegion saved = canvas->GetClipRgn();
    const kbo::ScopeGuard restore([&] { canvas->SelectClipRgn(saved); });
    DrawPageContent(index, canvas, Zoom, r.Left, r.Top, firstView);
  }
  // The marks go over the finished page.
  if (FPreviewPages && FPreviewPages->DrawSlice.StoppedAt >= 0) return false;
  if (IsThumbnail) {
    canvas->Font()->SetName(QStringLiteral("Arial"));
    canvas->Font()->SetSize(8);
    canvas->Font()->SetStyle(TFontStyles());
    canvas->Font()->SetColor(clWhite);
    canvas->Brush()->SetColor(BackColor);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->TextOut(r.Left + 1, r.Top + 1, QStringLiteral(" %1 ").arg(index + 1));
  } else if (kboSearch.Found && FoundPage == index) {
    // The thumbnails keep no search of their own: their FoundPage would
    // mark a hit found elsewhere.
    DrawFoundMark(r);
  }
  return true;
}

TRect TkboPreviewWorkspace::ScaledFoundRect() const {
  const auto scaled = [this](int v) { return RoundBounded(v * Zoom); };
  const TRect& r = kboSearch.FoundRect;
  return TRect(scaled(r.Left), scaled(r.Top), scaled(r.Right), scaled(r.Bottom));
}

void TkboPreviewWorkspace::DrawPageContent(int index, TCanvas* canvas, double scale, int left, int top,
                                           int firstView) {
  RunOnPage(index, false, [&] {
    TkboCustomPreviewPages* pages = FPreviewPages.get();
    if (!pages) return;
    pages->DrawSlice = {firstView, -1};
    pages->DrawPage(index, canvas, scale, scale, left, top);
  });
}

// The hit inverted, one pixel wider on each side, each row once.
void TkboPreviewWorkspace::DrawFoundMark(const TRect& r) {
  const TRect hit = ScaledFoundRect();
  const int left = r.Left + hit.Left - 1;
  const int right = r.Left + hit.Right + 1;
  const int top = r.Top + hit.Top;
  const int bottom = r.Top + hit.Bottom;
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetColor(clWhite);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetMode(pmXor);
  const kbo::ScopeGuard copy([canvas] { canvas->Pen()->SetMode(pmCopy); });
  for (int y = std::max(top, 0); y <= std::min(bottom, ClientHeight()); ++y) canvas->Line(left, y, right, y);
}

void TkboPreviewWorkspace::HorzPositionChanged() {
  const int64_t dx = int64_t(FPaintedLeft) - HorzPosition();
  FPaintedLeft = HorzPosition();
  MovePicture(int(std::clamp<int64_t>(dx, -kMaxOffset, kMaxOffset)), 0);
}

void TkboPreviewWorkspace::VertPositionChanged() {
  const int64_t dy = int64_t(FPaintedTop) - VertPosition();
  FPaintedTop = VertPosition();
  MovePicture(0, int(std::clamp<int64_t>(dy, -kMaxOffset, kMaxOffset)));
  if (IsThumbnail || !Preview) return;
  // The page in view becomes the preview's page; the preview must not scroll
  // this workspace back to that page's top meanwhile.
  FUpdatingPage = true;
  const kbo::ScopeGuard done([this] { FUpdatingPage = false; });
  const int forced = ForcedPageNo ? ForcedPageNo() : -1;
  Preview->SetPageNo(forced != -1 ? forced : FPageList.FindPage(FPaintedTop) + 1);
}

// Moves the pixels on screen; Qt repaints the strip they uncover.
void TkboPreviewWorkspace::MovePicture(int dx, int dy) {
  const QRect client = ClientRect();
  if (std::abs(dx) >= client.width() || std::abs(dy) >= client.height())
    update(client);
  else
    scroll(dx, dy, client);
}

void TkboPreviewWorkspace::Resize() {
  SetHorzPage(ClientWidth());
  SetVertPage(ClientHeight());
}

QPoint TkboPreviewWorkspace::ClientPos(const QMouseEvent* event) const {
  return event->position().toPoint() - ClientRect().topLeft();
}

void TkboPreviewWorkspace::mousePressEvent(QMouseEvent* event) { MouseDown(event); }

// Qt sends press, release, double click, release: the double click's press
// is a button down like the first.
void TkboPreviewWorkspace::mouseDoubleClickEvent(QMouseEvent* event) {
  MouseDown(event);
  if (!IsThumbnail && OnDblClick) OnDblClick(this);
}

void TkboPreviewWorkspace::MouseDown(QMouseEvent* event) {
  const QPoint p = ClientPos(event);
  TMouseButton button;
  if (OnMouseDown && kboMouseButton(event->button(), button))
    OnMouseDown(this, button, kboShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
  if (FPageList.Count() > 0 && !Locked && event->button() == Qt::LeftButton) {
    FDragging = true;
    FLastMouse = p;
  }
}

void TkboPreviewWorkspace::mouseMoveEvent(QMouseEvent* event) {
  if (FPageList.Count() == 0 || Locked || IsThumbnail) return;
  const QPoint p = ClientPos(event);
  if (FDragging) {
    // The page follows the mouse.
    SetHorzPosition(HorzPosition() - (p.x() - FLastMouse.x()));
    SetVertPosition(VertPosition() - (p.y() - FLastMouse.y()));
    FLastMouse = p;
    return;
  }
  const int index = FPageList.FindPage(p.y() + FPaintedTop, p.x() + FPaintedLeft);
  TCursor cursor = DefaultCursor;
  HitTest(index, p, Qt::LeftButton, Qt::NoModifier, cursor, meMouseMove);
  setCursor(kboScreenCursor(cursor));
}

void TkboPreviewWorkspace::mouseReleaseEvent(QMouseEvent* event) {
  if (!IsThumbnail && OnClick) OnClick(Preview);
  if (FPageList.Count() == 0 || Locked) return;
  FDragging = false;
  const QPoint p = ClientPos(event);
  const int index = FPageList.FindPage(p.y() + FPaintedTop, p.x() + FPaintedLeft);
  if (Preview) {
    FUpdatingPage = true;
    const kbo::ScopeGuard done([this] { FUpdatingPage = false; });
    Preview->SetPageNo(index + 1);
  }
  if (IsThumbnail || event->button() == Qt::RightButton) return;
  TCursor cursor = DefaultCursor;
  HitTest(index, p, event->button(), event->modifiers(), cursor, meMouseUp);
  // The workspace tells clicks from double clicks by its own clock, so that
  // the store sees up, click, up, double click.
  const uint32_t t = TickCount();
  if (t - FLastClickTick <= uint32_t(std::max(DoubleClickTime(), 0))) {
    FLastClickTick = 0;
    HitTest(index, p, event->button(), event->modifiers(), cursor, meDbClick);
  } else {
    FLastClickTick = t;
    HitTest(index, p, event->button(), event->modifiers(), cursor, meClick);
  }
}

void TkboPreviewWorkspace::HitTest(int index, const QPoint& p, Qt::MouseButton button,
                                   Qt::KeyboardModifiers shift, TCursor& cursor,
                                   TkboMouseIntEvents mouseEvent) {
  // Held across the views' scripts, which may free the store.
  const kbo::Hold<TkboCustomPreviewPages> pages(FPreviewPages.get());
  if (!pages) return;
  const TRect r = FPageList.GetPageBounds(index, ClientWidth(), Zoom);
  const double offsetX = double(r.Left) - FPaintedLeft;
  const double offsetY = double(r.Top) - FPaintedTop;
  // A click's failure is news each time; a move's would come with every pixel.
  RunOnPage(index, mouseEvent != meMouseMove, [&] {
    pages->ObjectOver(index, p.x(), p.y(), button, shift, Zoom, offsetX, offsetY, cursor, mouseEvent);
  });
}

template <class F>
void TkboPreviewWorkspace::RunOnPage(int index, bool everyTime, F&& call) {
  // Held: a click's script may free the store, or show another in its place.
  const kbo::Hold<TkboCustomPreviewPages> pages(FPreviewPages.get());
  if (!pages) return;
  TkboReport* report = pages->Report();
  NewReportErrors(report);  // what was there before belongs to no page
  QStringList reasons;
  try {
    call();
  } catch (...) {
    // In the user's words: "Out of memory", never the runtime's type name.
    reasons << kboCurrentExceptionText();
  }
  // Another store's report, or the same one after its store changed hands,
  // has nothing new to tell of this page.
  const bool sameStore = FPreviewPages.get() == pages.get() && pages->Report() == report;
  const QStringList recorded = sameStore ? NewReportErrors(report) : QStringList();
  if (reasons.isEmpty()) reasons = recorded;
  TkboPageDamage& damage = pages->PageDamage();
  for (const QString& reason : reasons) damage.Add(index, reason);
  if (!reasons.isEmpty() && everyTime && !dynamic_cast<TkboMessageTextForm*>(window())) {
    // Without a status line, a click's failure is news each time.
    QTimer::singleShot(0, this,
                       [text = TkboPageDamage::Line({index}, reasons.join(u'\n'), QStringLiteral("\n"))] {
                         kboErrorMsg(text);
                       });
    return;
  }
  if (sameStore && damage.Changes() != FShownDamage && !FDamagePending) {
    FDamagePending = true;
    QTimer::singleShot(0, this, [this] { ShowPageDamage(); });
  }
}

// The lines of Report's errors that were not there at the last look. The
// list is sorted and keeps each line once, so it changed when its count did.
QStringList TkboPreviewWorkspace::NewReportErrors(TkboReport* report) {
  if (!report || (report == FSeenReport.get() && report->Errors().Count() == FSeenErrors.size())) return {};
  const TStringList& errors = report->Errors();
  QSet<QString> now;
  QStringList fresh;
  for (int i = 0; i < errors.Count(); ++i) {
    const QString line = errors.Get(i);
    now.insert(line);
    if (report == FSeenReport.get() && !FSeenErrors.contains(line)) fresh << line;
  }
  FSeenErrors = now;
  FSeenReport = report;
  return fresh;
}

// Shown after the paint or mouse event that met it; the damage one paint
// meets (many pages at a small zoom) is told together: on the window's
// status line where it has one, naming every page; else in one box for the
// file.
void TkboPreviewWorkspace::ShowPageDamage() {
  FDamagePending = false;
  TkboCustomPreviewPages* pages = FPreviewPages.get();
  if (!pages || pages->PageDamage().Changes() == FShownDamage) return;
  const TkboPageDamage& damage = pages->PageDamage();
  FShownDamage = damage.Changes();
  if (auto* status = dynamic_cast<TkboMessageTextForm*>(window())) {
    // It stays while the pages do: a link's text under the mouse, or a
    // search's progress, goes over it for their time.
    status->SetStandingText(damage.Text(QStringLiteral("\n")));
  } else if (!damage.Empty() && !FFailureBoxShown) {
    FFailureBoxShown = true;
    kboErrorMsg(damage.Text(QStringLiteral("\n")));
  }
}
