// The printer layer: one printer object per system printer (or the virtual
// printer when the system has none), the paper and bin lists of each, the
// canvas that pages are printed on, and the document operations. What
// differs between the programs goes through the installed backend
// (pages/printer/kboPrinterBackend.h).
#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "model/bases/kboPrinterPaper.h"
#include "pages/printer/kboPrinterBackend.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboPrinterTables.h"
#include "platform/graphics/kboPrinterTypes.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboStringList.h"

// Failures of the printer layer: a printer that reports no resolution, a page
// begun without a canvas, a job the system refused.
KBO_EXCEPTION(EPrinter, Exception);

class TkboCustomPrinter;

// The canvas pages are printed on; drawing code asks IsPrinterCanvas().
// Its font is bound to the printer's vertical resolution (whenever that is
// read, and again before every change of its tools): fonts assigned to it
// keep their point sizes on paper, heights set on it are device pixels.
class TkboPrinterCanvas : public TCanvas {
  KBO_CLASS(TkboPrinterCanvas, TCanvas)
 public:
  explicit TkboPrinterCanvas(TkboCustomPrinter* printer);
  TkboCustomPrinter* Printer;
  void UpdateFont();

 protected:
  void Changing() override;
};

// The device-mode words the layer keeps for the current job. Paper length and
// width (tenths of a millimetre) are set for custom paper only.
struct TkboDevMode {
  int Orientation = 1;  // 1 portrait, 2 landscape
  int PaperSize = 9;
  int PaperLength = 0;
  int PaperWidth = 0;
  int Copies = 1;
  int DefaultSource = 7;
  int Duplex = 1;  // 1 simplex, 2 long-edge binding, 3 short-edge binding
};

class TkboCustomPrinter {
 public:
  TkboCustomPrinter(const QString& name, const QString& port);
  virtual ~TkboCustomPrinter();
  TkboCustomPrinter(const TkboCustomPrinter&) = delete;
  TkboCustomPrinter& operator=(const TkboCustomPrinter&) = delete;

  virtual void Init() = 0;
  virtual void Abort() = 0;
  virtual void BeginDoc() = 0;
  virtual void BeginPage() = 0;
  virtual void BeginRawDoc() {}
  virtual void EndDoc() = 0;
  virtual void EndPage() {}
  virtual void EndRawDoc() {}
  virtual void WriteRawDoc(const QString& text) {}
  // Width and Height in millimetres as the page is shown (landscape: wide).
  virtual void SetViewParams(int paper, double width, double height, TPrinterOrientation orientation) = 0;
  // Duplex is a TkboDuplexMode ordinal.
  virtual void SetPrintParams(int paper, double width, double height, TPrinterOrientation orientation,
                              int bin, int duplex, int copies) = 0;
  virtual bool PropertiesDlg() = 0;

  // Position of the first entry with that id; -1 when none.
  int BinIndex(int id) const;
  int PaperIndex(int id) const;
  // The id of the entry with that name (case ignored); a name not in the
  // list gives the first entry's id.
  int BinNameToNumber(const QString& name) const;
  int PaperNameToNumber(const QString& name) const;

  int Bin = -1;      // bin override of the current job; -1 none
  int Duplex = -1;   // duplex override of the current job (device coding); -1 none
  TStringList Bins;  // names, each with its bin id as object
  kbo::Owned<TkboPrinterCanvas> Canvas;
  TPrinterOrientation DefOrientation = poPortrait;
  int DefPaper = 9;
  double DefPaperHeight = 0;
  double DefPaperWidth = 0;
  int DefDuplex = 1;
  int DefBin = 7;
  TPoint DPI;
  QString FileName;  // not empty: the job goes to this PDF file
  QString Title;     // the job's name on the system
  TkboPrinterBackend* Handle = nullptr;
  bool Initialized = false;
  QString Name;
  int Paper = 9;
  TStringList Papers;  // names, each with its paper id as object
  double PaperHeight = 0;
  double PaperWidth = 0;
  double LeftMargin = 0;
  double TopMargin = 0;
  double RightMargin = 0;
  double BottomMargin = 0;
  TPrinterOrientation Orientation = poPortrait;
  QString Port;

 protected:
  static void AddId(TStrings& list, const QString& name, int id);
  static int IdAt(const TStrings& list, int index);
};

// The printer of a system without printers: A4 at 600 dpi, prints nothing.
class TkboVirtualPrinter : public TkboCustomPrinter {
 public:
  using TkboCustomPrinter::TkboCustomPrinter;
  void Init() override;
  void Abort() override {}
  void BeginDoc() override {}
  void BeginPage() override {}
  void EndDoc() override {}
  void SetViewParams(int paper, double width, double height, TPrinterOrientation orientation) override;
  void SetPrintParams(int paper, double width, double height, TPrinterOrientation orientation, int bin,
                      int duplex, int copies) override;
  bool PropertiesDlg() override { return false; }
};

// One system printer, reached through the backend.
class TkboPrinter : public TkboCustomPrinter {
 public:
  TkboPrinter(const QString& name, const QString& port, TkboPrinterBackend& backend);
  ~TkboPrinter() override;

  // Raises EPrinter "Printer selected is not valid" for a printer that
  // reports no resolution; it stays uninitialised and the next Init tries again.
  void Init() override;
  void Abort() override;
  void BeginDoc() override;
  // Raises EPrinter when the document has no canvas to draw on.
  void BeginPage() override;
  void EndDoc() override;
  void SetViewParams(int paper, double width, double height, TPrinterOrientation orientation) override;
  // During a job the document goes on: the pages that follow take the new
  // paper and orientation.
  void SetPrintParams(int paper, double width, double height, TPrinterOrientation orientation, int bin,
                      int duplex, int copies) override;
  bool PropertiesDlg() override;
  // Reads resolution, sheet and margins for the device-mode's paper;
  // raises EPrinter when the printer reports no resolution.
  void UpdateDeviceCaps();

  bool Printing = false;
  bool HasDevMode() const { return DevMode != nullptr; }
  int PageNumber = 0;
  std::unique_ptr<TkboDevMode> DevMode;

 private:
  // The backend with this printer selected.
  TkboPrinterBackend& Backend();
  // The sheet of the device-mode's paper.
  TkboPageSetup DevModePage() const;
  TkboPrinterBackend& FBackend;
};

// The printer list.
class TkboPrinters {
 public:
  explicit TkboPrinters(TkboPrinterBackend& backend);
  ~TkboPrinters();
  TkboPrinters(const TkboPrinters&) = delete;
  TkboPrinters& operator=(const TkboPrinters&) = delete;

  void Clear();
  void Fill();
  void AddPrinter(const QString& name, const QString& port);
  // Null for a negative index; raises EListError past the end.
  TkboCustomPrinter* Items(int index) const;
  int Count() const { return int(FList.size()); }
  // The first printer of that name, case ignored; -1 when none.
  int IndexOf(const QString& name) const;
  TkboCustomPrinter* Printer() const { return Items(PrinterIndex()); }
  int PrinterIndex() const { return FPrinterIndex; }
  // Selects and initialises a printer; -1 selects the default printer.
  void SetPrinterIndex(int index);
  QString GetDefaultPrinter();

  bool HasPhysicalPrinters = false;
  TStringList Printers;  // names of the system printers

 private:
  TkboPrinterBackend& FBackend;
  std::vector<std::unique_ptr<TkboCustomPrinter>> FList;
  int FPrinterIndex = -1;
};

// The one printer list, built on the installed backend on first use.
TkboPrinters& kboPrinters();
// Frees the printer list (the next kboPrinters() builds it again).
void kboFreePrinters();
// The current printer's paper for new report pages: its default paper while
// it has set up none, A4 portrait without a printer.
TkboPrinterPaper kboPrinterPaper();
// Makes the printer of that name (case ignored) current when the list has
// it; answers whether it did.
bool kboSelectPrinterByName(const QString& name);
// The width and height Paper takes on Printer in Orientation, as
// SetViewParams would set them (the custom paper keeps Width x Height),
// leaving the printer set as it was: a dialog that is cancelled has changed
// nothing the preview or the print use.
std::pair<double, double> kboPaperViewSize(TkboCustomPrinter& printer, int paper, double width, double height,
                                           TPrinterOrientation orientation);
