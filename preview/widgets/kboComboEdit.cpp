/*
 * Lays a small button over the right end of an editable combo box. The button fills a child panel
 * that is placed again on each resize, and a click passes through a guarded slot to ButtonClick,
 * which calls the owner's OnButtonClick. Key presses look first for a surrounding dialog to act on
 * and otherwise go to the combo box.
 */
#include "preview/widgets/kboComboEdit.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

#include "model/util/kboErrorGuard.h"

TkboComboEdit::TkboComboEdit(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  resize(width(), 21);
  FPanel = new QWidget(this);
  PlacePanel();
  FButton = new QToolButton(FPanel);
  // Sized once: a later resize moves the panel only.
  FButton->setGeometry(0, 0, FPanel->width(), FPanel->height());
  FButton->setFocusPolicy(Qt::NoFocus);
  QObject::connect(FButton, &QToolButton::clicked, this, kboGuardedSlot([this] { ButtonClick(); }));
}

void TkboComboEdit::PlacePanel() {
  // At width 100 and height 21 the panel is 17 square at x = 81, so it ends 2 pixels before the
  // right edge.
  const int h = height();
  FPanel->setGeometry(width() - h + 2, 2, h - 4, h - 4);
}

void TkboComboEdit::SetButtonEnabled(bool value) {
  FButtonEnabled = value;
  FButton->setEnabled(value);
}

void TkboComboEdit::SetGlyph(const QPixmap& value) {
  FGlyph = value;
  FButton->setIcon(QIcon(value));
}

QString TkboComboEdit::ButtonHint() const { return FButton->toolTip(); }

void TkboComboEdit::SetButtonHint(const QString& value) { FButton->setToolTip(value); }

void TkboComboEdit::ButtonClick() {
  // The button never takes the focus itself, so the line gets it here, before the handler runs.
  setFocus();
  if (OnButtonClick) OnButtonClick(this);
}

void TkboComboEdit::resizeEvent(QResizeEvent* event) {
  QComboBox::resizeEvent(event);
  PlacePanel();
}

void TkboComboEdit::changeEvent(QEvent* event) {
  QComboBox::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) FButton->setEnabled(isEnabled());
}

void TkboComboEdit::keyPressEvent(QKeyEvent* event) {
  // The dialog's default and cancel buttons act, and only once: the key
  // goes no further.
  auto* dialog = qobject_cast<QDialog*>(window());
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (dialog && enter) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->isDefault() && button->isEnabled()) {
        button->click();
        event->accept();
        return;
      }
  } else if (dialog && event->key() == Qt::Key_Escape) {
    dialog->reject();
    event->accept();
    return;
  }
  // Enter also arrives here when the dialog has no enabled default button.
  QComboBox::keyPressEvent(event);
}
