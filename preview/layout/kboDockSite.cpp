/*
 * Docks tool windows on one side of a form and keeps a draggable bar beside them in step. Dock
 * places a window, and Watch ties its visibility and floating signals to UpdateSplitter, which
 * shows the bar only while some window on the site is neither hidden nor floating. The bar is a
 * sibling of the site and resizes it through Extent and SetExtent. A left press either toggles the
 * site at the grip or starts a drag, and later moves work from the position and extent stored at
 * that press.
 */
#include "preview/layout/kboDockSite.h"

#include <QApplication>
#include <QChildEvent>
#include <QDockWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kGripHalf = 20;

Qt::DockWidgetArea AreaOf(TkboDockSide side) {
  switch (side) {
    case TkboDockSide::Left:
      return Qt::LeftDockWidgetArea;
    case TkboDockSide::Right:
      return Qt::RightDockWidgetArea;
    case TkboDockSide::Top:
      return Qt::TopDockWidgetArea;
    case TkboDockSide::Bottom:
      return Qt::BottomDockWidgetArea;
  }
  return Qt::LeftDockWidgetArea;
}

}  // namespace

TkboDockSite::TkboDockSite(QWidget* parent, TkboDockSide side) : QMainWindow(parent), FSide(side) {
  // A main window is a window of its own unless told otherwise.
  setWindowFlags(Qt::Widget);
  // The splitter's constructor asks this site for its parent and side, so both must be set before
  // it is made.
  FSplitter = new TDockSplitter(this);
  setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);
  FSplitter->hide();
}

TkboDockSite::~TkboDockSite() {
  // The splitter lives in the parent; it goes with the site.
  delete FSplitter;
}

int TkboDockSite::Extent() const { return Vertical() ? width() : height(); }

void TkboDockSite::SetExtent(int value) {
  value = qMax(0, value);
  if (Vertical())
    setFixedWidth(value);
  else
    setFixedHeight(value);
}

void TkboDockSite::Watch(QDockWidget* window) {
  // Dock and childEvent can both watch the same window; the unique connection keeps its signals
  // from being connected twice.
  QObject::connect(window, &QDockWidget::visibilityChanged, this, &TkboDockSite::UpdateSplitter,
                   Qt::UniqueConnection);
  QObject::connect(window, &QDockWidget::topLevelChanged, this, &TkboDockSite::UpdateSplitter,
                   Qt::UniqueConnection);
}

void TkboDockSite::Dock(QDockWidget* window) {
  addDockWidget(AreaOf(FSide), window);
  Watch(window);
  window->show();
  UpdateSplitter();
}

QWidget* TkboDockSite::FindDockedWindow(const QString& name) const {
  // Every name contains the empty string, so without this test the first tool window would match.
  if (name.isEmpty()) return nullptr;
  if (OwnerForm)
    for (QDockWidget* window : OwnerForm->findChildren<QDockWidget*>())
      if (window->objectName().contains(name)) return window;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == name) return window;
  return nullptr;
}

void TkboDockSite::UpdateSplitter() {
  bool shown = false;
  for (const QDockWidget* window : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    shown = shown || (!window->isHidden() && !window->isFloating());
  if (FSplitter) FSplitter->setVisible(shown);
}

bool TkboDockSite::event(QEvent* event) {
  // The splitter follows the site into its new parent.
  if (event->type() == QEvent::ParentChange && FSplitter) FSplitter->setParent(parentWidget());
  return QMainWindow::event(event);
}

void TkboDockSite::childEvent(QChildEvent* event) {
  QMainWindow::childEvent(event);
  // Tool windows that come by Qt's own docking are watched too.
  if (auto* window = qobject_cast<QDockWidget*>(event->child())) {
    if (event->added()) Watch(window);
    UpdateSplitter();
  }
}

// ---- The splitter.

TDockSplitter::TDockSplitter(TkboDockSite* site) : QWidget(site->parentWidget()), FSite(site) {
  // Tracking delivers moves with no button down, which mouseMoveEvent needs to change the cursor
  // over the grip.
  setMouseTracking(true);
  if (site->Vertical())
    setFixedWidth(Thickness);
  else
    setFixedHeight(Thickness);
  setCursor(site->Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

bool TDockSplitter::OnGrip(const QPoint& pos) const {
  if (FSite->Vertical()) {
    // Both ends are excluded: a bar 200 high has m = 100 and takes y from 81 to 119.
    const int m = height() / 2;
    return pos.y() > m - kGripHalf && pos.y() < m + kGripHalf;
  }
  const int m = width() / 2;
  return pos.x() > m - kGripHalf && pos.x() < m + kGripHalf;
}

void TDockSplitter::Toggle() {
  if (FSite->Extent() == 0) {
    FSite->SetExtent(FSite->Size);
  } else {
    // The extent must be stored before it is set to 0: a site 180 wide leaves 180 in Size, and the
    // next press opens it to that.
    FSite->Size = FSite->Extent();
    FSite->SetExtent(0);
  }
}

void TDockSplitter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // The grip: a light field with seven raised dots along the bar.
  const QColor field(208, 208, 192);
  const bool vertical = FSite->Vertical();
  // With m = 100 the field covers 86 to 114 and the dots start at 91, 94 and so on to 109.
  const int m = (vertical ? height() : width()) / 2;
  const QRect grip = vertical ? QRect(0, m - 14, 6, 29) : QRect(m - 14, 0, 29, 6);
  painter.fillRect(grip, field);
  for (int i = 0; i < 7; ++i) {
    const QPoint dot = vertical ? QPoint(2, m - 9 + 3 * i) : QPoint(m - 9 + 3 * i, 2);
    painter.fillRect(QRect(dot, QSize(2, 2)), QColor(128, 128, 128));
    painter.fillRect(QRect(dot, QSize(1, 1)), Qt::white);
  }
}

void TDockSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  if (OnGrip(pos)) {
    Toggle();
    return;
  }
  FDragging = true;
  // Kept in the parent's coordinates, because the bar itself moves as the site is resized and its
  // own coordinates shift with it.
  FPressPos = mapToParent(pos);
  FPressExtent = FSite->Extent();
}

void TDockSplitter::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (!FDragging) {
    setCursor(OnGrip(pos) ? Qt::PointingHandCursor : FSite->Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
    return;
  }
  // The site grows towards the splitter's side of it.
  const QPoint moved = mapToParent(pos) - FPressPos;
  // For a right site pressed at extent 200, a move 30 to the left gives moved.x() = -30, delta =
  // 30 and an extent of 230.
  int delta = 0;
  switch (FSite->Side()) {
    case TkboDockSide::Left:
      delta = moved.x();
      break;
    case TkboDockSide::Right:
      delta = -moved.x();
      break;
    case TkboDockSide::Top:
      delta = moved.y();
      break;
    case TkboDockSide::Bottom:
      delta = -moved.y();
      break;
  }
  const QWidget* room = FSite->parentWidget();
  // In a parent 800 wide, a wanted 850 becomes 800 and a wanted -10 becomes 0; the latter
  // collapses the site but leaves Size alone.
  const int most = room ? (FSite->Vertical() ? room->width() : room->height()) : FPressExtent + delta;
  FSite->SetExtent(qBound(0, FPressExtent + delta, most));
}

void TDockSplitter::mouseReleaseEvent(QMouseEvent*) { FDragging = false; }
