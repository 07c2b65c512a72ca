/*
 * Paints a scale from the marks kboRulerMarks computes, then a full-height line at the position
 * marker. The setters store a value and ask for a repaint, so several changes in a row can share
 * one paint. A left press arms a drag, and moving far enough starts it with the ruler's side as
 * its data.
 */
#include "designer/controls/kboRuler.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "platform/graphics/kboGraphics.h"

namespace {

constexpr int Inset = 3;
constexpr int TickBand = 13;

}  // namespace

TkboRuler::TkboRuler(QWidget* parent, bool vertical) : QWidget(parent), FVertical(vertical) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers everything
}

void TkboRuler::SetOffset(int value) { Store(FOffset, value); }
void TkboRuler::SetScale(double value) { Store(FScale, value); }
void TkboRuler::SetStart(int value) { Store(FStart, value); }
void TkboRuler::SetUnits(TkboRulerUnits value) { Store(FUnits, value); }
void TkboRuler::SetPosition(double value) { Store(FPosition, value); }
void TkboRuler::SetSize(int value) { Store(FSize, value); }

QString TkboRuler::MimeType() { return QStringLiteral("application/x-kobalo-ruler"); }

void TkboRuler::mousePressEvent(QMouseEvent* event) {
  // (-1, -1) means no drag is armed; another button disarms it.
  FPressPoint = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
}

void TkboRuler::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || FPressPoint.x() < 0 ||
      (event->position().toPoint() - FPressPoint).manhattanLength() < QApplication::startDragDistance())
    return;
  // Disarmed before exec, which handles events until the drop, so one press starts at most one
  // drag.
  FPressPoint = {-1, -1};
  auto* drag = new QDrag(this);
  auto* mime = new QMimeData;
  mime->setData(MimeType(), FVertical ? QByteArrayLiteral("left") : QByteArrayLiteral("top"));
  drag->setMimeData(mime);
  drag->exec(Qt::CopyAction);
}

void TkboRuler::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(clBtnFace));
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(7);
  p.setFont(font);
  const QFontMetrics metrics(font);
  const int extent = FVertical ? height() : width();
  // With no size set, the white band runs to the widget's end; otherwise it ends FSize pixels
  // after the offset.
  const int end = FSize ? FSize + FOffset : extent;
  if (FVertical)
    p.fillRect(QRect(QPoint(Inset, FOffset), QPoint(width() - 5, end)), ToQColor(clWindow));
  else
    p.fillRect(QRect(QPoint(FOffset, Inset), QPoint(end, height() - 5)), ToQColor(clWindow));

  // Mark positions count from the scale's zero, not from the first visible pixel: a 500-pixel
  // ruler starting at 100 needs marks up to 600.
  const double length = FSize ? FSize : extent + FStart;
  // Turns a mark's position into a widget coordinate: with offset 20 and start 100, position 100
  // lands at 20.
  int origin = FOffset - FStart;
  const TkboRulerStep step = kboRulerStep(FUnits, FScale, FVertical);
  // Character cells are counted from their middles.
  if (FUnits == ruChars) origin += int(std::lround(step.Step * 10 / 2));
  p.setPen(Qt::black);
  const auto textWidth = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
  for (const TkboRulerMark& mark : kboRulerMarks(FUnits, FScale, FVertical, FStart, length, textWidth)) {
    const int at = origin + int(std::lround(mark.Pos));
    if (!mark.Label.isEmpty()) {
      const int w = textWidth(mark.Label);
      if (FVertical) {
        p.save();
        // After the quarter turn text runs upwards, so it starts half its width below the mark to
        // be centred on it.
        p.translate(width() - metrics.height() - 6, at + w / 2 + 1);
        p.rotate(-90);
        p.drawText(0, metrics.ascent(), mark.Label);
        p.restore();
      } else {
        p.drawText(at - w / 2 + 1, 4 + metrics.ascent(), mark.Label);
      }
    } else {
      // Centres the tick in the band: length 6 gives 3 + 3 = 6 and covers 6 .. 11.
      const int from = (TickBand - mark.Length) / 2 + Inset;
      if (FVertical)
        p.drawLine(from, at, from + mark.Length - 1, at);
      else
        p.drawLine(at, from, at, from + mark.Length - 1);
    }
  }
  // A step is a tenth of a unit except for pixels, so position 2.5 in ruCM lies 25 steps from
  // zero.
  const double marker = step.Step * FPosition * (FUnits == ruPixels ? 1 : 10);
  if (step.Step > 0 && marker >= FStart) {
    const int at = origin + int(std::lround(marker));
    if (FVertical)
      p.drawLine(Inset, at, Inset + TickBand - 1, at);
    else
      p.drawLine(at, Inset, at, Inset + TickBand - 1);
  }
}
