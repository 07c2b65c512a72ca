/*
 * Shows a selector on its own popup as soon as it is constructed, and lets the release of the
 * mouse make the choice. Each picker stores the chosen value before calling OnChanged, so the host
 * can read it from the sender. The host sets the handler and starting colour right after
 * construction. A choice from the cells or lines closes the popup last, while the colour dialog
 * needs it closed first.
 */
#include "designer/controls/kboSelectors.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>

#include "designer/controls/kboColorTable.h"
#include "designer/popup/kboPopupForm.h"
#include "platform/ui/kboDialogs.h"

namespace {

constexpr QRgb CellPen = 0x808080;

}  // namespace

void kboDrawLineStyle(QPainter& painter, int style, int x1, int x2, int y, int gap, bool thick) {
  static constexpr Qt::PenStyle Styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine};
  const auto line = [&](int at, Qt::PenStyle pen) {
    painter.setPen(QPen(Qt::black, 1, pen));
    painter.drawLine(x1, at, x2, at);
    // Thickness is a second line one pixel lower, so the pen stays one pixel wide and its dash
    // pattern keeps its scale.
    if (thick) painter.drawLine(x1, at + 1, x2, at + 1);
  };
  if (style >= 5) {
    // At y 92 with gap 2 and thick set, the double line fills rows 90, 91, 94 and 95.
    line(y - gap, Qt::SolidLine);
    line(y + gap, Qt::SolidLine);
  } else {
    line(y, Styles[std::max(style, 0)]);
  }
}

TkboCustomSelector::TkboCustomSelector(QWidget* owner, QSize size)
    : FOwner(owner), FPopup(new TkboPopupForm()) {
  // As the popup's child, the selector appears with it and is destroyed with it.
  setParent(FPopup);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  resize(size);
  FPopup->resize(size);
  // The popup has no parent widget, so its place is given in screen coordinates, 2 pixels below
  // the owner.
  if (owner) FPopup->move(owner->mapToGlobal(QPoint(0, owner->height() + 2)));
  FPopup->show();
}

void TkboCustomSelector::ClosePopup() { FPopup->hide(); }

void TkboCustomSelector::PaintBorder(QPainter& painter) const {
  painter.setPen(ToQColor(clBtnShadow));
  painter.setBrush(ToQColor(clWindow));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TkboCustomSelector::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintBorder(painter);
}

void TkboCustomSelector::mousePressEvent(QMouseEvent* event) {
  FPressed = true;
  FHover = event->position().toPoint();
}

void TkboCustomSelector::mouseMoveEvent(QMouseEvent* event) {
  FPressed = false;
  FHover = event->position().toPoint();
  update();
}

void TkboCustomSelector::mouseReleaseEvent(QMouseEvent* event) {
  FPressed = false;
  FHover = QPoint(-1, -1);
  // Choose comes last because it can close the popup that owns this selector.
  Choose(event->position().toPoint());
}

TkboColorSelector::TkboColorSelector(QWidget* owner) : TkboCustomSelector(owner, QSize(155, 143)) {}

void TkboColorSelector::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintBorder(painter);
  const TkboColorTable& table = kboColorTable();
  for (int row = 0; row < kboColorRows; ++row)
    for (int column = 0; column < kboColorColumns; ++column) {
      // Cells sit inside the 18-pixel squares of kboColorSelectorIndex: column 1 answers x 23 ..
      // 40, and its rectangle runs from 26 to 37.
      const QRect cell(QPoint(column * 18 + 8, row * 18 + 8), QPoint(column * 18 + 19, row * 18 + 19));
      painter.setPen(QColor(CellPen));
      // The first entry is clNone, which is painted as white instead of being converted.
      painter.setBrush(row + column == 0 ? QColor(Qt::white) : ToQColor(table[size_t(row * 8 + column)]));
      painter.drawRect(cell);
    }
  // No colour: white, crossed.
  painter.drawLine(10, 10, 18, 18);
  painter.drawLine(17, 10, 9, 18);
  painter.setPen(QColor(CellPen));
  painter.setBrush(ToQColor(clBtnFace));
  painter.drawRect(QRect(QPoint(8, 116), QPoint(width() - 10, height() - 8)));
  painter.setPen(Qt::black);
  painter.drawText(QRect(0, 118, width(), height() - 118 - 8), Qt::AlignHCenter | Qt::AlignTop,
                   FOtherCaption);
}

void TkboColorSelector::Choose(QPoint pos) {
  const int index = kboColorSelectorIndex(pos.x(), pos.y());
  if (index < 0) return ChooseOther();
  FColor = kboColorTable()[size_t(index)];
  update();
  // The host is told before the popup closes, while the selector it receives is still in place.
  if (OnChanged) OnChanged(this);
  ClosePopup();
}

// The popup goes before the dialog runs, since a popup closes when another
// window takes the focus; it is freed only once control is back in the loop
// that showed it, after this choice. A cancelled dialog leaves no popup.
void TkboColorSelector::ChooseOther() {
  ClosePopup();
  // FOwner becomes null if the owner is destroyed, and the dialog parent is then looked up without
  // a window.
  QColorDialog dialog(ToQColor(FColor), kboDialogParent(FOwner ? FOwner->window() : nullptr));
  // Cancelling keeps the old colour, adds nothing to the table and sends no notice.
  if (Dialogs().ShowModal(dialog) != mrOk) return;
  FColor = FromQColor(dialog.currentColor());
  // Added before the notice, so a handler already finds the colour in the shared table.
  kboAddCustomColor(FColor);
  if (OnChanged) OnChanged(this);
}

// Six rows of 16 pixels with 5 above and below make the height of 106.
TkboLineSelector::TkboLineSelector(QWidget* owner) : TkboCustomSelector(owner, QSize(98, 106)) {}

void TkboLineSelector::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintBorder(painter);
  for (int i = 0; i < 6; ++i) kboDrawLineStyle(painter, i, 7, width() - 8, 12 + 16 * i, 2, true);
}

void TkboLineSelector::Choose(QPoint pos) {
  // Heights outside the rows clamp to the first or last style, so a release on the border still
  // chooses one.
  FStyle = kboLineStyleAt(pos.y());
  update();
  if (OnChanged) OnChanged(this);
  ClosePopup();
}
