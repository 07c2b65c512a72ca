/*
 * F1 stops here; other keys, Escape and Enter included, keep QDialog's own handling.
 */
#include "preview/dialogs/kboHelpDialog.h"

#include <QKeyEvent>

#include "model/util/kboRes.h"

void TkboHelpDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1)
    kboResources().Help(this);
  else
    QDialog::keyPressEvent(event);
}
