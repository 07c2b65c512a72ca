// What the two programs do differently when they reach the system's printers:
// the printer list, the default printer, the resolution, sheet and margins of
// a paper, the settings of a job, the page-setup dialog and the document
// itself. The shared printer layer (pages/printer/kboPrinter.h) keeps everything else
// and talks to one installed backend; each program installs its own at start.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/graphics/kboPrinterTypes.h"

class QPainter;

// A sheet: paper id (256 custom), its portrait size in millimetres and the
// orientation the page is printed in.
struct TkboPageSetup {
  int Paper = 9;
  double SheetWidth = 210;
  double SheetHeight = 297;
  TPrinterOrientation Orientation = poPortrait;
  bool operator==(const TkboPageSetup&) const = default;
};

// The settings of a print job.
struct TkboJobSettings {
  TkboPageSetup Page;
  int Bin = 7;     // bin id (not sent to any printer)
  int Duplex = 1;  // 1 simplex, 2 long-edge binding, 3 short-edge binding
  int Copies = 1;
  QString FileName;  // not empty: the job is written to this PDF file
  bool operator==(const TkboJobSettings&) const = default;
};

// What a printer reports for a sheet: resolution in dots per inch (0 when
// the printer can't be used), the sheet as printed (landscape swaps it) and
// the unprintable margins, all in millimetres.
struct TkboDeviceCaps {
  int DPIX = 0;
  int DPIY = 0;
  double PaperWidth = 0;
  double PaperHeight = 0;
  double LeftMargin = 0;
  double TopMargin = 0;
  double RightMargin = 0;
  double BottomMargin = 0;
};

// Defaults of a printer, in the device coding of the printer layer.
struct TkboPrinterDefaults {
  TPrinterOrientation Orientation = poPortrait;
  int Duplex = 1;
};

class TkboPrinterBackend {
 public:
  virtual ~TkboPrinterBackend() = default;

  // Names of the system's printers, in the system's order.
  virtual QStringList PrinterNames() = 0;
  // Where a printer prints, as the system reports it; empty when it says nothing.
  virtual QString PrinterPort(const QString& name) = 0;
  // The system's default printer; empty (or a name not in the list) when none.
  virtual QString DefaultPrinter() = 0;
  // The printer that the following calls are about.
  virtual void SelectPrinter(const QString& name) = 0;
  virtual QString SelectedPrinter() const = 0;
  virtual TkboPrinterDefaults Defaults() = 0;
  // What the selected printer reports for Page; it doesn't change the job.
  virtual TkboDeviceCaps DeviceCaps(const TkboPageSetup& page) = 0;
  // Settings of the next document; while a document is open, only the sheet
  // of the pages that follow (the job keeps its copies, sides and file).
  virtual void SetJobSettings(const TkboJobSettings& job) = 0;
  // The printer's own page-setup dialog; true when the user confirmed it.
  virtual bool PropertiesDlg() = 0;

  // Opens a document with the job settings; answers the painter that draws
  // its first page, or null when the document can't be opened.
  virtual QPainter* BeginDoc(const QString& title) = 0;
  virtual void NewPage() = 0;
  // Ends the document and hands it to the printer (or the file); raises when
  // that fails. Nothing when no document is open.
  virtual void EndDoc() = 0;
  // Drops the open document; nothing reaches the printer.
  virtual void Abort() = 0;
  // A number for messages: 0 idle, 1 active, 2 aborted, 3 error.
  virtual int State() const = 0;
};

// The backend in use: the one installed, or one without printers.
TkboPrinterBackend& kboPrinterBackend();
// Installs a backend (null: none); the printer list built on the previous
// one is freed, so the next kboPrinters() lists the new backend's printers.
void kboSetPrinterBackend(std::unique_ptr<TkboPrinterBackend> backend);
