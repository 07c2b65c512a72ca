// The printer backend of kobalo-viewer-qt: Qt's printer, printer
// information and page-setup dialog hold the settings, the sheet and its
// margins; each job is drawn into a PDF on that sheet and, when it completes,
// handed to the printer's queue or put in place as the job's file.
#pragma once

#include <QPrinter>

#include "app/pdfjob/kboPdfDocument.h"
#include "pages/printer/kboPrinterBackend.h"

class TkboQtPrinterBackend : public TkboPrinterBackend {
 public:
  TkboQtPrinterBackend();
  ~TkboQtPrinterBackend() override;

  QStringList PrinterNames() override;
  // The queue's location or device, as CUPS reports it.
  QString PrinterPort(const QString& name) override;
  // "unknown" when the system names no default printer.
  QString DefaultPrinter() override;
  void SelectPrinter(const QString& name) override;
  QString SelectedPrinter() const override { return FSelected; }
  TkboPrinterDefaults Defaults() override;
  TkboDeviceCaps DeviceCaps(const TkboPageSetup& page) override;
  void SetJobSettings(const TkboJobSettings& job) override;
  bool PropertiesDlg() override;
  QPainter* BeginDoc(const QString& title) override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  int State() const override;

  // Qt's duplex mode of a device duplex code: 2 binds on the long edge, 3 on
  // the short edge.
  static QPrinter::DuplexMode QtDuplex(int duplex);
  // The Qt printer that holds the settings of the jobs.
  QPrinter& Printer() { return FPrinter; }

 private:
  void ApplyPage(const TkboPageSetup& page);
  // The Qt printer's output is the selected printer's again (a job to a
  // file sets it to PDF output until the job ends).
  void UseThePrinter();

  QPrinter FPrinter{QPrinter::HighResolution};
  QString FSelected;
  TkboJobSettings FJob;
  QString FTitle;
  TkboPdfDocument FDocument;
};
