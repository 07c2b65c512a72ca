#include "preview/control/kboPreview.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/kernel/kboTickCount.h"
#include "preview/control/kboPreviewFind.h"
#include "preview/control/kboPreviewTabs.h"

namespace {

// The margin the layout keeps around the pages besides the scroll bar.
constexpr int kPageMargin = 26;
constexpr int kTabsHeight = 22;
constexpr int kSplitterWidth = 4;

int SystemScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// A zoom read from a file: what is no zoom counts 1, the rest stays within
// the writer's ceiling.
double StoredZoom(double value) {
  if (!std::isfinite(value) || value <= 0) return 1;
  return std::min(value, TkboPreview::MaxZoom);
}

}  // namespace

// The bar between the outline or thumbnails and the page area: dragging it
// sets the width of whichever of them shows.
class TkboPreview::TSplitter : public QWidget {
 public:
  explicit TSplitter(TkboPreview* preview) : QWidget(preview), FPreview(preview) {
    setCursor(Qt::SplitHCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    FDragging = event->button() == Qt::LeftButton;
    FPressX = PointerX(event);
    FStartWidth = FPreview->SideWidth();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!FDragging) return;
    kboGuarded([&] { FPreview->SplitterMoved(FStartWidth + PointerX(event) - FPressX); });
  }
  void mouseReleaseEvent(QMouseEvent*) override { FDragging = false; }

 private:
  // In the control's coordinates: the bar moves under the pointer.
  int PointerX(const QMouseEvent* event) const { return mapToParent(event->position().toPoint()).x(); }
  TkboPreview* FPreview;
  bool FDragging = false;
  int FPressX = 0, FStartWidth = 0;
};

TkboPreview::TkboPreview(QWidget* parent)
    : TkboCustomPreview(parent), TickCount(kboTickCount), ScrollBarWidth(SystemScrollBarWidth) {
  CreateChildren();
  resize(100, 100);
  // Keys reach the control, not the page areas.
  setFocusPolicy(Qt::StrongFocus);
  FTabItems = std::make_unique<TkboPreviewTabs>(this);
  FFind = std::make_unique<TkboPreviewFind>(FWorkspace);
}

void TkboPreview::CreateChildren() {
  FOutlinePopup = new QMenu(this);
  TImageList& glyphs = kboResources().PreviewButtonImages();
  QAction* collapse = FOutlinePopup->addAction(QIcon(glyphs.Pixmap(13)), kboGet(601));
  QAction* expand = FOutlinePopup->addAction(QIcon(glyphs.Pixmap(14)), kboGet(600));
  QObject::connect(collapse, &QAction::triggered, this, kboGuardedSlot([this] { OutlineExpandAll(false); }));
  QObject::connect(expand, &QAction::triggered, this, kboGuardedSlot([this] { OutlineExpandAll(true); }));

  FTabs = new TkboPreviewTabBar(this);
  FTabs->hide();
  FTabs->setFocusPolicy(Qt::NoFocus);
  QObject::connect(FTabs, &QTabBar::currentChanged, this, kboGuardedSlot([this](int index) {
                     if (index >= 0) FTabItems->SwitchTo(index);
                   }));

  FOutline = new QTreeWidget(this);
  FOutline->setHeaderHidden(true);
  FOutline->hide();
  FOutline->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(FOutline, &QTreeWidget::itemClicked, this, kboGuardedSlot([this] { OutlineClick(); }));
  QObject::connect(FOutline, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& p) { FOutlinePopup->popup(FOutline->viewport()->mapToGlobal(p)); });

  FThumbnail = new TkboPreviewWorkspace(this);
  FThumbnail->hide();
  FThumbnail->Zoom = 0.1;
  FThumbnail->IsThumbnail = true;
  FThumbnail->Preview = this;
  FThumbnail->setFocusPolicy(Qt::NoFocus);

  FSplitter = new TSplitter(this);
  FSplitter->hide();

  FWorkspace = new TkboPreviewWorkspace(this);
  FWorkspace->Preview = this;
  FWorkspace->setFocusPolicy(Qt::NoFocus);
  FWorkspace->OnClick = [this](QObject* sender) {
    if (OnClick) OnClick(sender);
  };
  FWorkspace->OnDblClick = [this](QObject* sender) {
    if (OnDblClick) OnDblClick(sender);
  };
  FWorkspace->OnMouseDown = [this](QObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(sender, button, shift, x, y);
  };
  FWorkspace->ForcedPageNo = [this] { return ForcedPageNo; };
  // The control's popup menu shows over the page area.
  FWorkspace->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(FWorkspace, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (FPopupMenu) FPopupMenu->popup(FWorkspace->mapToGlobal(p));
  });

  FMessagePanel = new QFrame(this);
  FMessagePanel->hide();
  FMessagePanel->setGeometry(0, 0, 0, 0);
  FMessagePanel->setAutoFillBackground(true);
  FMessagePanel->setFrameShape(QFrame::Panel);
  FMessageLabel = new QLabel(FMessagePanel);
  FMessageLabel->setAlignment(Qt::AlignCenter);
  FMessageLabel->setGeometry(4, 20, 255, 20);
  FCancelButton = new QPushButton(kboResources().Get(QStringLiteral("clCancel")), FMessagePanel);
  FCancelButton->setGeometry(92, 44, 75, 25);
  FCancelButton->hide();
  QObject::connect(FCancelButton, &QPushButton::clicked, this, kboGuardedSlot([this] { Cancel(); }));
}

TkboPreview::~TkboPreview() {
  // Detach first, so that no report keeps this control; the first tab's
  // report gets back its own prepared pages.
  {
    Attaching = true;
    const kbo::ScopeGuard attached([this] { Attaching = false; });
    if (Report() && Report()->Preview() == this) Report()->SetPreview(nullptr);
    if (FTabItems->Count() > 0) {
      TkboPreviewTabItem& first = FTabItems->Items(0);
      if (TkboReport* report = first.Report.get()) {
        report->SetPreviewPages(first.PreviewPages.get());
        if (report->Preview() == this) report->SetPreview(nullptr);
      }
    }
  }
  FTabItems->ClearTabs();
  FTabItems.reset();
}

TkboPreviewOwnerForm* TkboPreview::OwnerForm() const { return dynamic_cast<TkboPreviewOwnerForm*>(window()); }

int TkboPreview::PageCount() const { return PreviewPages() ? PreviewPages()->Count() : 0; }

void TkboPreview::ShowPages(TkboCustomPreviewPages* pages) {
  FWorkspace->SetPreviewPages(pages);
  FThumbnail->SetPreviewPages(pages);
}

// ---- Attaching.

bool TkboPreview::Init(TkboReport* report, TkboCustomPreviewPages* previewPages) {
  if (Attaching) return false;
  SetReport(report);
  SetPreviewPages(previewPages);
  if (!report) {
    ShowPages(previewPages);
    return false;
  }
  if (FTabsCreated && EachReportInTab) {
    AddPreviewTabOrSwitch(report, QString(), QString(), false, QString());
    return false;
  }
  if (OwnerForm()) SetPreviewForm(window());
  ShowPages(previewPages);
  FFind->Restart();
  FModified = false;
  if (FTabsCreated) {
    TkboPreviewTabItem& first = FTabItems->Items(0);
    first.Report = report;
    first.PreviewPages = previewPages;
    SwitchToReport(report);
    return true;
  }
  TkboPreviewOptions* options = report->PreviewOptions();
  if (options->ZoomMode != zmDefault)
    FZoomMode = options->ZoomMode;
  else
    FZoom = StoredZoom(options->Zoom);
  const QString caption =
      report->FileName().isEmpty() ? report->ReportOptions()->Name : QFileInfo(report->FileName()).fileName();
  AddPreviewTab(report, caption, QString(), true, QString());
  FTabsCreated = true;
  SetOutlineWidth(options->OutlineWidth);
  SetOutlineVisible(options->OutlineVisible);
  SetThumbnailVisible(options->ThumbnailVisible);
  UpdatePages();
  UpdateOutline();
  First();
  return true;
}

void TkboPreview::ReportFreed(const TkboReport* report) {
  if (!FTabItems) return;
  // The report goes by itself, and what it was shown with went or goes:
  // its free has begun, so the tabs that showed it name none now (a tab
  // always names a report when it is made).
  for (const auto& item : FTabItems->ExtractWhere([](const TkboPreviewTabItem& i) { return !i.Report; }))
    if (item->OwnedReport.get() == report) (void)item->OwnedReport.release();
  if (FTabItems->Count() == 0) FTabsCreated = false;
  // A report that leaves its preview clears what the control shows, also
  // when that is another report's tab: the tab in view is shown again.
  if (Report()) return;
  for (int i = 0; i < FTabItems->Count(); ++i) {
    const TkboPreviewTabItem& item = FTabItems->Items(i);
    if (item.PreviewPages && item.PreviewPages.get() == FWorkspace->PreviewPages()) {
      SetReport(item.Report.get());
      SetPreviewPages(item.PreviewPages.get());
      return;
    }
  }
}

// Heard as the store's memory goes: its free began before, so what showed
// it names none now (a report's tab names its store when it is made).
void TkboPreview::PreviewPagesFreed(const TkboCustomPreviewPages* previewPages) {
  if (!FWorkspace->PreviewPages()) {
    ShowPages(nullptr);
    FWorkspace->ClearPageList();
    FThumbnail->ClearPageList();
    FOutline->clear();
    update();
  }
  if (!FTabItems) return;
  for (const auto& item :
       FTabItems->ExtractWhere([](const TkboPreviewTabItem& i) { return !i.PreviewPages; }))
    if (item->OwnedPages.get() == previewPages) (void)item->OwnedPages.release();
  if (FTabItems->Count() == 0) FTabsCreated = false;
}

// ---- Navigation.

void TkboPreview::SetPageNo(int pageNo) {
  const int previous = FPageNo;
  pageNo = std::min(std::max(pageNo, 1), PageCount());
  FPageNo = pageNo;
  FWorkspace->PageNo = pageNo;
  FThumbnail->PageNo = pageNo;
  // Only the active frame moves.
  if (pageNo != previous) {
    FWorkspace->DrawPages(true);
    FThumbnail->DrawPages(true);
  }
  {
    // The page asked for stays the page where the view cannot bring its top
    // up, as with the last pages when they share the bottom row.
    const int forced = std::exchange(ForcedPageNo, pageNo);
    const kbo::ScopeGuard unforce([this, forced] { ForcedPageNo = forced; });
    FWorkspace->ScrollToPage(pageNo);
    FThumbnail->ScrollToPage(pageNo);
  }
  DoPageChanged();
}

void TkboPreview::DoPageChanged() {
  if (OnPageChanged) OnPageChanged(this, FPageNo);
}

void TkboPreview::SetPosition(int pageN, int top) {
  FWorkspace->SetPosition(std::max(std::min(pageN, PageCount()), 1), top);
}

int TkboPreview::GetTopPosition() { return FWorkspace->GetTopPosition(); }

// ---- Zoom and layout.

void TkboPreview::SetZoom(double value) {
  if (std::isnan(value)) return;
  FZoom = std::clamp(value, MinZoom, MaxZoom);
  FZoomMode = zmDefault;
  UpdatePages();
}

void TkboPreview::SetZoomMode(TkboZoomMode value) {
  FZoomMode = value;
  UpdatePages();
}

int TkboPreview::LayoutWidth(const TkboPreviewWorkspace* w) const {
  return w->width() - ScrollBarWidth() - kPageMargin;
}

double TkboPreview::FittedZoom(double pageWidth, double pageHeight) const {
  double zoom = 0;
  const double byWidth = double(LayoutWidth(FWorkspace)) / pageWidth;
  if (FZoomMode == zmPageWidth) {
    zoom = byWidth;
  } else if (FZoomMode == zmWholePage) {
    // The page's proportions against this control's, the fit against the
    // page area's: height / client height >= width / client width.
    const bool tall = pageHeight * std::max(width(), 1) >= pageWidth * std::max(height(), 1);
    zoom = tall ? double(FWorkspace->height() - kPageMargin) / pageHeight : byWidth;
  }
  // A page of width 0 or an area narrower than its margin fits no zoom.
  if (!std::isfinite(zoom) || zoom <= 0) return 0;
  return std::min(zoom, MaxZoom);
}

void TkboPreview::UpdatePages() {
  TkboCustomPreviewPages* pages = PreviewPages();
  if (FLocked || !pages) return;
  FFind->LayoutChanged();
  const QPoint size = pages->GetPageSize(FPageNo - 1);
  if (size.y() == 0) return;
  if (const double fitted = FittedZoom(size.x(), size.y()); fitted > 0) FZoom = fitted;
  FWorkspace->Zoom = FZoom;
  FThumbnail->Zoom = 0.1;
  FWorkspace->ClearPageList();
  FThumbnail->ClearPageList();
  const int count = pages->Count();
  for (int i = 0; i < count; ++i) {
    const QPoint s = pages->GetPageSize(i);
    FWorkspace->AddPage(s.x(), s.y());
    // Thumbnails come after a run.
    if (!FRunning) FThumbnail->AddPage(s.x(), s.y());
  }
  FWorkspace->CalcPageBounds(LayoutWidth(FWorkspace));
  if (!FRunning) FThumbnail->CalcPageBounds(LayoutWidth(FThumbnail));
  FWorkspace->UpdateScrollBars();
  FThumbnail->UpdateScrollBars();
  // The positions are clamped to the new ranges.
  FWorkspace->SetHorzPosition(FWorkspace->HorzPosition());
  FWorkspace->SetVertPosition(FWorkspace->VertPosition());
  if (FZoomMode == zmWholePage) SetPosition(FPageNo, 0);
  if (!FRefreshing) {
    FWorkspace->update();
    FThumbnail->update();
  }
  if (TkboPreviewOwnerForm* form = OwnerForm()) form->UpdateZoom();
}

void TkboPreview::MouseWheelScroll(int delta, bool horizontal, bool zoomFlag) {
  if (delta == 0) return;
  const int sign = delta > 0 ? 1 : -1;
  if (zoomFlag) {
    // The wheel's floor is 0.3, but a step out never zooms in.
    double zoom = std::max(FZoom + sign / 10.0, 0.3);
    if (sign < 0) zoom = std::min(zoom, FZoom);
    SetZoom(zoom);
  } else if (horizontal) {
    FWorkspace->SetHorzPosition(FWorkspace->HorzPosition() - sign * 20);
  } else {
    FWorkspace->SetVertPosition(FWorkspace->VertPosition() - sign * 20);
  }
}

// ---- Children and their layout.

void TkboPreview::resizeEvent(QResizeEvent*) {
  kboGuarded([this] {
    LayoutChildren();
    UpdatePages();
  });
}

void TkboPreview::LayoutChildren() {
  const int frame = (FBorderStyle == bsSingle ? 2 : 0) + FBorderWidth;
  QRect r = rect().adjusted(frame, frame, -frame, -frame);
  if (!FTabs->isHidden()) {
    FTabs->setGeometry(r.left(), r.top(), r.width(), kTabsHeight);
    r.setTop(r.top() + kTabsHeight);
  }
  QWidget* side = !FOutline->isHidden()     ? static_cast<QWidget*>(FOutline)
                  : !FThumbnail->isHidden() ? static_cast<QWidget*>(FThumbnail)
                                            : nullptr;
  if (side) {
    // The width a file asks for never takes more than the control has.
    const int room = r.width() - (FSplitter->isHidden() ? 0 : kSplitterWidth);
    const int w = std::clamp(FOutlineWidth, 0, std::max(room, 0));
    side->setGeometry(r.left(), r.top(), w, r.height());
    r.setLeft(r.left() + w);
  }
  if (!FSplitter->isHidden()) {
    FSplitter->setGeometry(r.left(), r.top(), kSplitterWidth, r.height());
    r.setLeft(r.left() + kSplitterWidth);
  }
  FWorkspace->setGeometry(r);
}

int TkboPreview::SideWidth() const {
  if (OutlineVisible()) return FOutline->width();
  return ThumbnailVisible() ? FThumbnail->width() : 0;
}

void TkboPreview::SplitterMoved(int width) {
  SetOutlineWidth(width);
  UpdatePages();
}

bool TkboPreview::OutlineVisible() const { return !FOutline->isHidden(); }

bool TkboPreview::ShowSide(QWidget* side, QWidget* other, bool value) {
  const bool changed = side->isHidden() == value;
  FSplitter->setVisible(value || !other->isHidden());
  side->setVisible(value);
  if (value) other->hide();
  return changed;
}

void TkboPreview::SetOutlineVisible(bool value) {
  const bool changed = ShowSide(FOutline, FThumbnail, value);
  if (TkboPreviewOwnerForm* form = OwnerForm()) form->SetOutlineDown(value);
  LayoutChildren();
  if (changed) UpdatePages();
}

bool TkboPreview::ThumbnailVisible() const { return !FThumbnail->isHidden(); }

void TkboPreview::SetThumbnailVisible(bool value) {
  const bool changed = ShowSide(FThumbnail, FOutline, value);
  if (TkboPreviewOwnerForm* form = OwnerForm()) form->SetThumbnailDown(value);
  LayoutChildren();
  // Positions taken while the strip was hidden are clamped to the size it
  // has now.
  if (value) {
    FThumbnail->SetHorzPosition(FThumbnail->HorzPosition());
    FThumbnail->SetVertPosition(FThumbnail->VertPosition());
  }
  if (changed) UpdatePages();
}

void TkboPreview::SetOutlineWidth(int value) {
  FOutlineWidth = std::max(value, 0);
  LayoutChildren();
}

void TkboPreview::SetOutlineColor(TColor value) {
  FOutlineColor = value;
  QPalette palette = FOutline->palette();
  palette.setColor(QPalette::Base, ToQColor(value));
  FOutline->setPalette(palette);
}

TColor TkboPreview::ActiveFrameColor() const { return FWorkspace->ActiveFrameColor; }
void TkboPreview::SetActiveFrameColor(TColor value) { FWorkspace->ActiveFrameColor = value; }
TColor TkboPreview::BackColor() const { return FWorkspace->BackColor; }
void TkboPreview::SetBackColor(TColor value) { FWorkspace->BackColor = value; }
TColor TkboPreview::FrameColor() const { return FWorkspace->FrameColor; }
void TkboPreview::SetFrameColor(TColor value) { FWorkspace->FrameColor = value; }

void TkboPreview::SetBorderStyle(TBorderStyle value) {
  FBorderStyle = value;
  LayoutChildren();
  update();
}

// A single border is drawn as a sunken edge.
void TkboPreview::paintEvent(QPaintEvent*) {
  if (FBorderStyle != bsSingle) return;
  QPainter painter(this);
  qDrawShadePanel(&painter, rect(), palette(), true, 2);
}

void TkboPreview::SetBorderWidth(int value) {
  FBorderWidth = std::max(value, 0);
  LayoutChildren();
}

// ---- Locking and the message panel.

void TkboPreview::Lock() {
  FLocked = true;
  FWorkspace->Locked = true;
  FThumbnail->Locked = true;
  FWorkspace->update();
  FThumbnail->update();
}

void TkboPreview::Unlock() {
  HideProgress();
  FLocked = false;
  FWorkspace->Locked = false;
  FThumbnail->Locked = false;
  UpdatePages();
  FWorkspace->update();
  FThumbnail->update();
}

void TkboPreview::HideProgress() {
  FMessagePanel->hide();
  FCancelButton->hide();
}

void TkboPreview::ShowHint(const QPoint& screenPos, const QString& hint) {
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(screenPos, hint, FWorkspace);
}
