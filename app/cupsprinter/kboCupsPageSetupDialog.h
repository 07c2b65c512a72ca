// The page-setup dialog of a CUPS printer: the paper, from the printer's
// media list, and the orientation.
#pragma once

#include <cups/cups.h>

#include <QDialog>

#include "platform/graphics/kboPrinterTypes.h"

class QComboBox;

// The printer's default sheet: its "media-default", else what CUPS answers
// for the locale.
cups_size_t kboCupsDefaultMedia(cups_dest_t* dest, cups_dinfo_t* info);

class TkboCupsPageSetupDialog : public QDialog {
  Q_OBJECT
 public:
  TkboCupsPageSetupDialog(cups_dest_t* dest, cups_dinfo_t* info, QWidget* parent = nullptr);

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
