/*
 * Paints the sample with the frame on it and turns clicks into requests to switch a side. The
 * control leaves the frame unchanged: it reports the side and the wanted state to
 * OnFrameLineClicked, then repaints to show what the handler did. Hit bands and drawing both
 * depend on the widget's current size.
 */
#include "designer/controls/kboFrameSample.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>

#include "platform/graphics/kboCanvas.h"

namespace {

// Strictly between Low and High.
bool Inside(int v, int low, int high) { return low < v && v < high; }

}  // namespace

std::optional<TkboFrameType> kboFrameSampleSide(int x, int y, int w, int h) {
  const bool across = Inside(x, 12, w - 12);
  const bool down = Inside(y, 12, h - 12);
  // At 100 by 80 the top band is y 6 .. 17 for x 13 .. 87, around the frame line at 10. Bands
  // overlap near the corners: (15, 15) fits top and left, and the earlier test gives top.
  if (across && Inside(y, 5, 18)) return ftTop;
  if (across && Inside(y, h - 18, h - 5)) return ftBottom;
  if (down && Inside(x, 5, 18)) return ftLeft;
  if (down && Inside(x, w - 18, w - 5)) return ftRight;
  return std::nullopt;
}

TkboFrameSampleControl::TkboFrameSampleControl(QWidget* parent) : QWidget(parent) {}

void TkboFrameSampleControl::SetFrame(TkboFrame* value) {
  // The pointer is kept, so the frame must outlive its use here or be replaced first; null leaves
  // just the text and corner marks.
  FFrame = value;
  update();
}

void TkboFrameSampleControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width(), h = height();
  painter.setPen(ToQColor(clBtnShadow));
  painter.setBrush(ToQColor(clWindow));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(QColor(0x808080));
  // Each corner: two 5-pixel strokes from the corner of the frame's rectangle.
  for (const auto& [cx, cy, dx, dy] : {std::array{10, 10, -5, -5}, std::array{10, h - 11, -5, 5},
                                       std::array{w - 11, 10, 5, -5}, std::array{w - 11, h - 11, 5, 5}}) {
    painter.drawLine(cx, cy, cx, cy + dy);
    painter.drawLine(cx, cy, cx + dx, cy);
  }
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Sample"));
  if (!FFrame) return;
  // Qt allows one active painter on a widget, so this one ends before the canvas draws there.
  painter.end();
  TCanvas canvas(this);
  FFrame->Draw(&canvas, 10, 10, w - 11, h - 11, 1, 1);
}

void TkboFrameSampleControl::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const std::optional<TkboFrameType> side = kboFrameSampleSide(pos.x(), pos.y(), width(), height());
  if (!side || !OnFrameLineClicked) return;
  // Without a frame the side counts as absent, so the click asks for it.
  OnFrameLineClicked(*side, !(FFrame && FFrame->Typ().Contains(*side)));
  update();
}
