// A printer backend for tests: a made-up list of printers that records every
// call as a line of text and draws the documents into images, so that the
// printer layer's sequence of calls can be checked without a printer.
#pragma once

#include <QImage>
#include <QStringList>
#include <memory>
#include <vector>

#include "pages/printer/kboPrinterBackend.h"

class TkboRecordingPrinterBackend : public TkboPrinterBackend {
 public:
  explicit TkboRecordingPrinterBackend(QStringList names = {}, QString defaultName = {});
  ~TkboRecordingPrinterBackend() override;

  QStringList PrinterNames() override;
  // "Port of NAME".
  QString PrinterPort(const QString& name) override;
  QString DefaultPrinter() override;
  void SelectPrinter(const QString& name) override;
  QString SelectedPrinter() const override { return FSelected; }
  TkboPrinterDefaults Defaults() override { return PrinterDefaults; }
  // The sheet as oriented, DPI and Margin on every side; DPI 0 for the
  // printers named in Invalid.
  TkboDeviceCaps DeviceCaps(const TkboPageSetup& page) override;
  void SetJobSettings(const TkboJobSettings& job) override;
  bool PropertiesDlg() override;
  QPainter* BeginDoc(const QString& title) override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  int State() const override { return FState; }

  // The calls, one line each, e.g. "SetJobSettings paper=9 210x297 portrait
  // bin=7 duplex=1 copies=1 file=" or "BeginDoc title".
  QStringList Calls;
  QStringList Names;
  QString DefaultName;
  QStringList Invalid;  // printers that report no resolution
  int DPI = 300;
  double Margin = 4;
  TkboPrinterDefaults PrinterDefaults;
  bool FailBeginDoc = false;  // BeginDoc answers no painter
  bool PropertiesResult = true;
  TkboJobSettings Job;  // the last settings
  // The pages of the documents ended, each document a list of pages.
  std::vector<std::vector<QImage>> Documents;

 private:
  QString FSelected;
  int FState = 0;
  std::vector<QImage> FPages;
  QImage FImage;
  std::unique_ptr<QPainter> FPainter;
};
