// The thin dialog around an editor panel that can also sit on a page of
// another dialog: the panel above OK and Cancel.
#pragma once

#include <QString>

class QDialog;
class QPushButton;
class QWidget;

struct TkboPanelButtons {
  QPushButton* Ok;
  QPushButton* Cancel;
};

// Lays Panel out in Dialog above the buttons, named OkName and "CancelB",
// which end the dialog with mrOk and mrCancel.
TkboPanelButtons kboLayOutPanelDialog(QDialog& dialog, QWidget& panel, const QString& okName);
