// The page-setup dialog of a CUPS printer: the paper, from the printer's
// media list, and the orientation.
#pragma once

#include <QDialog>

#include "platform/kboPrinterTypes.h"

class QComboBox;
struct cups_dest_s;
struct _cups_dinfo_s;

class TkboCupsPageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  TkboCupsPageSetupDialog(cups_dest_s* dest, _cups_dinfo_s* info, QWidget* parent = nullptr);

  // Selects a media by name (the printer's default when empty or unknown)
  // and an orientation.
  void Select(const QString& media, TPrinterOrientation orientation);
  QString MediaName() const;
  TPrinterOrientation Orientation() const;

  QComboBox* MediaBox() const { return FMedia; }
  QComboBox* OrientationBox() const { return FOrientation; }

 private:
  QComboBox* FMedia;
  QComboBox* FOrientation;
  QString FDefaultMedia;
};
