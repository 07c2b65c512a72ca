/*
 * Paints six rows of 16 pixels and picks the one at the height where the mouse is released.
 * SetStyle clamps and repaints silently; the release also calls OnStyleChanged, even when the
 * style stays the same.
 */
#include "designer/controls/kboLineStyleControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "designer/controls/kboColorTable.h"
#include "designer/controls/kboSelectors.h"

TkboLineStyleControl::TkboLineStyleControl(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TkboLineStyleControl::SetStyle(int value) {
  FStyle = std::clamp(value, 0, 5);
  update();
}

void TkboLineStyleControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(ToQColor(clBtnShadow));
  painter.setBrush(ToQColor(clWindow));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  for (int i = 0; i < 6; ++i) {
    if (i == FStyle) {
      painter.setPen(ToQColor(clBtnShadow));
      painter.setBrush(ToQColor(clHighlight));
      // The rows match kboLineStyleAt: row 2 spans y 37 .. 52, and both ends divide to 2.
      painter.drawRect(QRect(QPoint(5, 16 * i + 5), QPoint(width() - 6, 16 * i + 20)));
    }
    painter.setBrush(Qt::NoBrush);
    kboDrawLineStyle(painter, i, 7, width() - 8, 12 + 16 * i, 1, false);
  }
}

void TkboLineStyleControl::mouseReleaseEvent(QMouseEvent* event) {
  SetStyle(kboLineStyleAt(int(event->position().y())));
  if (OnStyleChanged) OnStyleChanged(this);
}
