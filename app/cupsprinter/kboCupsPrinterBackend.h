// The printer backend of kobalo-viewer-gtk: the printers, the default
// printer, media and margins come from libcups; each job is drawn into a PDF
// and handed to CUPS with its media, sides, copies and orientation (or
// written to the job's file).
#pragma once

#include <QString>

#include "app/pdfjob/kboPdfDocument.h"
#include "pages/printer/kboPrinterBackend.h"

struct cups_dest_s;
struct _cups_dinfo_s;
struct _ipp_attribute_s;
struct cups_size_s;

// The one resolution (dots per inch) a job's PDF is drawn at, from the
// printer's default resolution (null: none): the finer of its two
// directions; 600 when the printer names none.
int kboCupsResolution(_ipp_attribute_s* resolution);
// The sheet and its margins (mm) of CUPS media Size for Page, turned for a
// landscape-like page. CUPS keeps sizes in hundredths of a millimetre, often
// from whole points (A4 is 209.9 x 297.04 mm there): a side within half a
// millimetre of the page's paper is the paper's own, as the Qt program and
// the files have it.
TkboDeviceCaps kboCupsMediaCaps(const cups_size_s& size, const TkboPageSetup& page);

class TkboCupsPrinterBackend : public TkboPrinterBackend {
 public:
  TkboCupsPrinterBackend();
  ~TkboCupsPrinterBackend() override;

  // Queue names, "queue/instance" for instances.
  QStringList PrinterNames() override;
  // The queue's location or device, as CUPS reports it.
  QString PrinterPort(const QString& name) override;
  // CUPS's default destination (the user's or the server's).
  QString DefaultPrinter() override;
  void SelectPrinter(const QString& name) override;
  QString SelectedPrinter() const override { return FSelected; }
  TkboPrinterDefaults Defaults() override;
  // DPI 0 for a printer CUPS doesn't know or can't reach.
  TkboDeviceCaps DeviceCaps(const TkboPageSetup& page) override;
  void SetJobSettings(const TkboJobSettings& job) override;
  // A small page-setup dialog: paper from the printer's media, orientation.
  bool PropertiesDlg() override;
  QPainter* BeginDoc(const QString& title) override;
  void NewPage() override;
  // Submits the job (raises EPrinter with CUPS's reason when refused) or
  // commits the file.
  void EndDoc() override;
  void Abort() override;
  int State() const override { return FDocument.State(); }

  // The CUPS job id of the last document submitted; 0 before any.
  int LastJobId() const { return FLastJobId; }

  // What a sheet is on the selected printer: the media name to ask for, the
  // sheet as oriented and its margins (mm). False without such a printer.
  struct Media {
    QString Name;
    TkboDeviceCaps Caps;
  };
  bool FindMedia(const TkboPageSetup& page, Media& media);

 private:
  // The PDF page of a sheet in that orientation.
  static QPageLayout Layout(const TkboDeviceCaps& caps, TPrinterOrientation orientation);
  bool OpenDest();
  void CloseDest();

  QString FSelected;
  cups_dest_s* FDest = nullptr;
  _cups_dinfo_s* FInfo = nullptr;
  TkboJobSettings FJob;
  QString FTitle;
  QString FDialogMedia;  // the page-setup dialog's last choice
  TPrinterOrientation FDialogOrientation = poPortrait;
  TkboPdfDocument FDocument;
  int FLastJobId = 0;
};
