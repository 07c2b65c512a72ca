// The printer backend of kobalo-viewer-qt: Qt's printer, printer
// information and page-setup dialog. A job with a file name is written as PDF.
#pragma once

#include <QPrinter>
#include <QTemporaryFile>
#include <memory>

#include "pages/printer/kboPrinterBackend.h"

class TkboQtPrinterBackend : public TkboPrinterBackend {
 public:
  TkboQtPrinterBackend();
  ~TkboQtPrinterBackend() override;

  QStringList PrinterNames() override;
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
  // The Qt printer the jobs go through.
  QPrinter& Printer() { return FPrinter; }

 private:
  void ApplyPage(const TkboPageSetup& page);
  void DropDocument();

  QPrinter FPrinter{QPrinter::HighResolution};
  QString FSelected;
  QString FFileName;  // the job's PDF file; written through FTempFile
  std::unique_ptr<QTemporaryFile> FTempFile;
  std::unique_ptr<QPainter> FPainter;
};
