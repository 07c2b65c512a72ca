/*
 * Builds the frame around an editor panel: the panel on top, with OK and Cancel pushed to the
 * right below it. The dialog's layout makes the panel a child of the dialog.
 */
#include "editors/common/kboPanelDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/kboDialogs.h"

TkboPanelButtons kboLayOutPanelDialog(QDialog& dialog, QWidget& panel, const QString& okName) {
  const TkboPanelButtons buttons{new QPushButton(&dialog), new QPushButton(&dialog)};
  buttons.Ok->setObjectName(okName);
  buttons.Ok->setDefault(true);
  buttons.Cancel->setObjectName(QStringLiteral("CancelB"));
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(buttons.Ok);
  row->addWidget(buttons.Cancel);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(&panel);
  layout->addLayout(row);
  // QDialog::done is virtual, so a dialog that overrides it can check its fields and refuse to
  // close.
  QObject::connect(buttons.Ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(mrOk); });
  QObject::connect(buttons.Cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(mrCancel); });
  return buttons;
}
