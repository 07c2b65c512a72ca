#include "preview/widgets/kboCtrls.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "platform/kernel/kboScopeGuard.h"

TkboScrollWin::TkboScrollWin(QWidget* parent) : QWidget(parent), FCanvas(kbo::MakeOwned<TCanvas>()) {
  // The window paints every pixel of its client area itself: nothing erases it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FHorz.Horizontal = true;
  for (Axis* axis : {&FHorz, &FVert}) {
    axis->Bar = new QScrollBar(axis->Horizontal ? Qt::Horizontal : Qt::Vertical, this);
    axis->Bar->setFocusPolicy(Qt::NoFocus);
    connect(axis->Bar, &QAbstractSlider::actionTriggered, this,
            [this, axis](int action) { BarAction(*axis, action); });
    connect(axis->Bar, &QAbstractSlider::sliderReleased, this,
            [this, axis] { Scroll(*axis, SB_THUMBPOSITION, axis->Bar->sliderPosition()); });
  }
  for (Axis* axis : {&FHorz, &FVert}) Refresh(*axis);
  PlaceScrollBars();
}

TkboScrollWin::~TkboScrollWin() = default;

void TkboScrollWin::RecreateWnd() {
  FCreatedBorderStyle = FBorderStyle;
  PlaceScrollBars();
  update();
}

void TkboScrollWin::SetColor(TColor value) {
  FColor = value;
  update();
}

QRect TkboScrollWin::ClientRect() const {
  const int frame = FrameWidth();
  const int w = width() - 2 * frame - (FVert.Bar->isHidden() ? 0 : FVert.Bar->sizeHint().width());
  const int h = height() - 2 * frame - (FHorz.Bar->isHidden() ? 0 : FHorz.Bar->sizeHint().height());
  return QRect(frame, frame, std::max(0, w), std::max(0, h));
}

void TkboScrollWin::SetAxisRange(Axis& axis, int value) {
  axis.Range = value;
  Refresh(axis);
}

void TkboScrollWin::SetAxisPage(Axis& axis, int value) {
  axis.Page = value;
  SetAxisRange(axis, axis.Range);
}

void TkboScrollWin::SetAxisPosition(Axis& axis, int value) {
  // In 64 bits: range - page of two 32-bit values may not fit 32.
  int64_t v = value;
  v = std::min(v, int64_t(axis.Range) - axis.Page);
  v = std::max<int64_t>(v, 0);
  if (v == axis.Position) return;
  axis.Position = int(v);
  {
    const QSignalBlocker quiet(axis.Bar);
    axis.Bar->setValue(axis.Position);
  }
  if (axis.Horizontal)
    HorzPositionChanged();
  else
    VertPositionChanged();
}

// Qt's page step is also the thumb's size, so it carries the visible page;
// the bar's own page moves are replaced by LargeChange in BarAction.
void TkboScrollWin::Refresh(const Axis& axis) {
  const QSignalBlocker quiet(axis.Bar);
  axis.Bar->setRange(0, kboClampToInt(std::max<int64_t>(0, int64_t(axis.Range) - axis.Page)));
  axis.Bar->setPageStep(std::max(0, axis.Page));
  axis.Bar->setSingleStep(std::max(1, SmallChange));
  axis.Bar->setValue(axis.Position);
  const bool needed = axis.Bar->maximum() > 0;
  axis.Bar->setEnabled(needed);
  if (axis.Bar->isHidden() == needed) {
    axis.Bar->setVisible(needed);
    BarsChanged();
  }
}

// Showing one bar narrows the other axis's page, which may show or hide the
// other bar in turn; three rounds settle every case that can settle, and a
// pair that keeps flipping stays as the last round left it.
void TkboScrollWin::BarsChanged() {
  if (FPlacing) {
    FPlaceAgain = true;
    return;
  }
  FPlacing = true;
  const kbo::ScopeGuard done([this] { FPlacing = false; });
  for (int round = 0; round < 3; ++round) {
    FPlaceAgain = false;
    PlaceScrollBars();
    Resize();
    if (!FPlaceAgain) break;
  }
  update();
}

void TkboScrollWin::Scroll(Axis& axis, int code, int position) {
  int64_t v = axis.Position;
  switch (int16_t(code)) {
    case SB_LINEUP:
      v -= SmallChange;
      break;
    case SB_LINEDOWN:
      v += SmallChange;
      break;
    case SB_PAGEUP:
      v -= LargeChange;
      break;
    case SB_PAGEDOWN:
      v += LargeChange;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      v = position;
      break;
    case SB_TOP:
      v = 0;
      break;
    case SB_BOTTOM:
      v = axis.Range;
      break;
    default:
      return;  // negative codes, the end of scrolling and the rest
  }
  SetAxisPosition(axis, kboClampToInt(v));
}

// The bar has moved its slider by its own rule; the window's rule decides,
// and the slider is put where the window's position ended up.
void TkboScrollWin::BarAction(Axis& axis, int action) {
  int code;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      code = SB_LINEUP;
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      code = SB_LINEDOWN;
      break;
    case QAbstractSlider::SliderPageStepSub:
      code = SB_PAGEUP;
      break;
    case QAbstractSlider::SliderPageStepAdd:
      code = SB_PAGEDOWN;
      break;
    case QAbstractSlider::SliderToMinimum:
      code = SB_TOP;
      break;
    case QAbstractSlider::SliderToMaximum:
      code = SB_BOTTOM;
      break;
    case QAbstractSlider::SliderMove:
      code = SB_THUMBTRACK;
      break;
    default:
      return;
  }
  Scroll(axis, code, axis.Bar->sliderPosition());
  axis.Bar->setSliderPosition(axis.Position);
}

void TkboScrollWin::PlaceScrollBars() {
  const QRect client = ClientRect();
  FHorz.Bar->setGeometry(client.left(), client.bottom() + 1, client.width(), FHorz.Bar->sizeHint().height());
  FVert.Bar->setGeometry(client.right() + 1, client.top(), FVert.Bar->sizeHint().width(), client.height());
}

void TkboScrollWin::Paint() {
  FCanvas->Brush()->SetColor(FColor);
  FCanvas->Brush()->SetStyle(bsSolid);
  FCanvas->FillRect(TRect(0, 0, ClientWidth(), ClientHeight()));
}

void TkboScrollWin::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect client = ClientRect();
  // The frame and the corner between the bars lie outside the client area.
  const QRegion outside = QRegion(rect()) - client - FHorz.Bar->geometry() - FVert.Bar->geometry();
  if (!(outside & event->region()).isEmpty()) {
    painter.setClipRegion(outside);
    painter.fillRect(rect(), palette().window());
    if (FrameWidth() > 0) {
      painter.setPen(palette().color(QPalette::Dark));
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }
  // The canvas draws in client coordinates, clipped to what needs painting.
  if ((event->region() & client).isEmpty()) return;
  painter.translate(client.topLeft());
  FPaintRegion = (event->region() & client).translated(-client.topLeft());
  painter.setClipRegion(FPaintRegion);
  FCanvas->SetPainter(&painter);
  FPainting = true;
  const kbo::ScopeGuard done([this] {
    FPainting = false;
    FCanvas->SetPainter(nullptr);
  });
  Paint();
}

void TkboScrollWin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceScrollBars();
  Resize();
}

void TkboScrollWin::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FCreated) return;
  FCreated = true;
  RecreateWnd();
}
