/*
 * Keeps a QPrinter set up with the sheet, margins and resolution of a job, while the pages
 * themselves are drawn into a PDF document. SetJobSettings prepares the Qt printer, BeginDoc reads
 * the layout from it, and EndDoc submits the PDF or puts the file in place. The selected name is
 * held apart from the Qt printer, because a job to a file switches that printer to PDF output.
 * When such a document ends or is aborted, the Qt printer is given back to the selected name.
 */
#include "app/qtprinter/kboQtPrinterBackend.h"

#include <QPageSetupDialog>
#include <QPrinterInfo>

#include "app/pdfjob/kboCupsJob.h"
#include "app/pdfjob/kboCupsQueue.h"
#include "pages/printer/kboPrinter.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"

TkboQtPrinterBackend::TkboQtPrinterBackend() = default;

TkboQtPrinterBackend::~TkboQtPrinterBackend() = default;

QStringList TkboQtPrinterBackend::PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QString TkboQtPrinterBackend::PrinterPort(const QString& name) { return kboCupsQueueWhere(name); }

QString TkboQtPrinterBackend::DefaultPrinter() {
  const QString name = QPrinterInfo::defaultPrinterName();
  return name.isEmpty() ? QStringLiteral("unknown") : name;
}

void TkboQtPrinterBackend::SelectPrinter(const QString& name) {
  FSelected = name;
  // A printer selected during PDF output is only noted in FSelected; UseThePrinter hands it to the
  // Qt printer later.
  if (FPrinter.outputFormat() == QPrinter::NativeFormat) FPrinter.setPrinterName(name);
}

TkboPrinterDefaults TkboQtPrinterBackend::Defaults() {
  TkboPrinterDefaults defaults;
  switch (QPrinterInfo::printerInfo(FSelected).defaultDuplexMode()) {
    case QPrinter::DuplexLongSide:
      defaults.Duplex = 2;
      break;
    case QPrinter::DuplexShortSide:
      defaults.Duplex = 3;
      break;
    default:
      // Other modes, an automatic one included, count as one-sided.
      defaults.Duplex = 1;
  }
  return defaults;
}

// The reverse of the mapping in Defaults; codes other than 2 and 3 print on one side.
QPrinter::DuplexMode TkboQtPrinterBackend::QtDuplex(int duplex) {
  switch (duplex) {
    case 2:
      return QPrinter::DuplexLongSide;
    case 3:
      return QPrinter::DuplexShortSide;
    default:
      return QPrinter::DuplexNone;
  }
}

void TkboQtPrinterBackend::ApplyPage(const TkboPageSetup& page) {
  // A standard paper is the platform's own size (printers know it by name).
  QPageSize size;
  if (page.Paper != kboCustomPaper) size = QPageSize(QPageSize::id(page.Paper));
  // A paper number Qt has no standard size for ends up here too, and is described by its
  // millimetres like a custom paper.
  if (!size.isValid() || size.id() == QPageSize::Custom)
    size = QPageSize(QSizeF(page.SheetWidth, page.SheetHeight), QPageSize::Millimeter);
  FPrinter.setPageOrientation(kboLandscapeLike(page.Orientation) ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
  FPrinter.setPageSize(size);
  // The printable area is all the printer allows: its own margins.
  const QPageLayout layout = FPrinter.pageLayout();
  // The layout is read after the orientation and size are set, because the minimum margins depend
  // on the sheet. They are given back in the layout's own units.
  FPrinter.setPageMargins(layout.minimumMargins(), layout.units());
}

TkboDeviceCaps TkboQtPrinterBackend::DeviceCaps(const TkboPageSetup& page) {
  TkboDeviceCaps caps;
  // Without a valid printer the caps stay as TkboDeviceCaps sets them.
  if (!FPrinter.isValid()) return caps;
  // Asking about a sheet leaves the job's own sheet as it was.
  const QPageLayout saved = FPrinter.pageLayout();
  // This changes the shared Qt printer, so the figures are read before the saved layout is put
  // back.
  ApplyPage(page);
  const QPageLayout layout = FPrinter.pageLayout();
  caps.DPIX = FPrinter.logicalDpiX();
  caps.DPIY = FPrinter.logicalDpiY();
  const QRectF sheet = layout.fullRect(QPageLayout::Millimeter);
  const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
  caps.PaperWidth = sheet.width();
  caps.PaperHeight = sheet.height();
  caps.LeftMargin = margins.left();
  caps.TopMargin = margins.top();
  caps.RightMargin = margins.right();
  caps.BottomMargin = margins.bottom();
  FPrinter.setPageLayout(saved);
  return caps;
}

void TkboQtPrinterBackend::SetJobSettings(const TkboJobSettings& job) {
  if (FDocument.Active()) {
    // The job goes on with the pages that follow on the new sheet.
    ApplyPage(job.Page);
    // FJob is left alone, so the running job is still submitted with the settings it began with.
    FDocument.SetNextLayout(FPrinter.pageLayout());
    return;
  }
  FJob = job;
  // The output format is chosen before the page is applied, since ApplyPage takes its margins from
  // the printer as it is then set.
  if (!job.FileName.isEmpty()) {
    FPrinter.setOutputFormat(QPrinter::PdfFormat);
    FPrinter.setColorMode(QPrinter::Color);
  } else {
    UseThePrinter();
  }
  ApplyPage(job.Page);
  FPrinter.setDuplex(QtDuplex(job.Duplex));
  FPrinter.setCopyCount(job.Copies);
  // Copies of a job are copies of each page; the printing code collates itself.
  FPrinter.setCollateCopies(false);
}

bool TkboQtPrinterBackend::PropertiesDlg() {
  // With no printers there is nothing to set up, and no dialog is shown.
  if (PrinterNames().isEmpty()) return false;
  // The dialog works on the Qt printer itself, so accepted changes are there at once and nothing
  // is copied back.
  QPageSetupDialog dialog(&FPrinter, nullptr);
  return Dialogs().ShowModal(dialog) == mrOk;
}

QPainter* TkboQtPrinterBackend::BeginDoc(const QString& title) {
  // The title is kept because EndDoc needs it for the CUPS job.
  FTitle = title.isEmpty() ? QStringLiteral("Kobalo Viewer") : title;
  FPrinter.setDocName(FTitle);
  // The PDF has the Qt printer's sheet, margins and resolution: the painter's
  // origin is the corner of the printable area, as on the printer.
  return FDocument.Begin(FJob.FileName, FPrinter.pageLayout(), FPrinter.resolution(), FTitle);
}

void TkboQtPrinterBackend::NewPage() { FDocument.NewPage(); }

void TkboQtPrinterBackend::EndDoc() {
  // Without a document the Qt printer is left as it is, so a PDF format already set for a coming
  // job stays.
  if (!FDocument.Active()) return;
  // Finish throws when writing or submitting fails; the guard restores the printer in that case
  // too.
  const kbo::ScopeGuard backToThePrinter([this] { UseThePrinter(); });
  FDocument.Finish([this](const QString& pdf, const TkboPdfSheets& sheets) {
    // Only a printer job gets here. The empty media name makes kboCupsPrintFile take the standard
    // name of the sheet's size.
    kboCupsPrintFile(FSelected, pdf, FTitle, QString(), FJob, sheets);
  });
}

void TkboQtPrinterBackend::Abort() {
  // An abort with no document changes neither the state nor the output format.
  if (!FDocument.Active()) return;
  FDocument.Drop();
  UseThePrinter();
}

void TkboQtPrinterBackend::UseThePrinter() {
  FPrinter.setOutputFileName(QString());
  FPrinter.setOutputFormat(QPrinter::NativeFormat);
  // Catches up with a printer selected while the output was PDF, and skips the call when the name
  // is already right.
  if (FPrinter.printerName() != FSelected) FPrinter.setPrinterName(FSelected);
}

int TkboQtPrinterBackend::State() const { return FDocument.State(); }
