/*
 * Draws the box by rendering a hidden combo box and painting the swatch and caption over it. A
 * press records whether a popup has just closed, and the release opens a selector only if it had
 * not. The colour chosen there comes back through the selector's OnChanged, which stores it before
 * telling the host through OnColorChanged. SetColor called from outside repaints without that
 * notice.
 */
#include "designer/controls/kboColorComboBox.h"

#include <QComboBox>
#include <QEvent>
#include <QPainter>

#include "designer/controls/kboColorTable.h"
#include "designer/controls/kboSelectors.h"
#include "designer/popup/kboPopupForm.h"
#include "model/util/kboRes.h"

namespace {

// A click this soon after a popup closed is the one that closed it.
constexpr int64_t ReopenGuardMs = 50;

}  // namespace

TkboColorComboBox::TkboColorComboBox(QWidget* parent) : QWidget(parent), FCombo(new QComboBox(this)) {
  FCombo->move(0, -100);
  FCombo->hide();
  setFixedHeight(FCombo->sizeHint().height());
}

QSize TkboColorComboBox::sizeHint() const { return FCombo->sizeHint(); }

TkboColorSelector* TkboColorComboBox::Selector() const { return FSelector; }

void TkboColorComboBox::SetColor(TColor value) {
  FColor = value;
  update();
}

void TkboColorComboBox::SetShowColorName(bool value) {
  FShowColorName = value;
  update();
}

// The hidden combo has to follow the box's width, since painting renders it at its own size.
void TkboColorComboBox::resizeEvent(QResizeEvent*) { FCombo->resize(width(), FCombo->sizeHint().height()); }

void TkboColorComboBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    FCombo->setEnabled(isEnabled());
    update();
  }
  QWidget::changeEvent(event);
}

void TkboColorComboBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int h = FCombo->height();
  FCombo->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
  painter.setPen(ToQColor(clBtnShadow));
  painter.setBrush(isEnabled() ? QBrush(ToQColor(FColor)) : QBrush(Qt::NoBrush));
  painter.drawRect(QRect(QPoint(4, 4), QPoint(23, h - 6)));
  if (!FShowColorName) return;
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(QRect(28, 3, width() - 28, h - 6), Qt::AlignLeft | Qt::AlignVCenter,
                   kboColorCaption(FColor));
}

void TkboColorComboBox::mousePressEvent(QMouseEvent*) { FIgnoreClick = PopupJustClosed(ReopenGuardMs); }

void TkboColorComboBox::mouseReleaseEvent(QMouseEvent*) {
  // The flag comes from the press: by the release the popup may have been closed for longer than
  // the guard time.
  if (FIgnoreClick) return;
  FSelector = new TkboColorSelector(this);
  // The selector starts at clNone, so it is given the current colour, from which its colour dialog
  // starts.
  FSelector->SetColor(FColor);
  FSelector->SetOtherCaption(kboResources().Get(QStringLiteral("dsColorOth")));
  FSelector->OnChanged = [this](QWidget* sender) {
    SetColor(static_cast<TkboColorSelector*>(sender)->Color());
    if (OnColorChanged) OnColorChanged(this);
  };
}
