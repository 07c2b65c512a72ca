// A system printer: the device-mode bookkeeping, the job settings and the
// document operations, with the system reached through the backend.
#include "pages/printer/kboPrinter.h"

#include "model/kernel/kboPrintTypes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

namespace {

constexpr int DuplexSimplex = 1;

// The record and the backends know two orientations: the reverse ones print
// on the sheet of their kind.
int OrientationWord(TPrinterOrientation orientation) { return kboLandscapeLike(orientation) ? 2 : 1; }

// The device duplex coding of a page's duplex choice; dmNone keeps the
// printer's default.
int DeviceDuplex(int mode, int defDuplex) {
  switch (mode) {
    case dmVertical:
      return 2;
    case dmHorizontal:
      return 3;
    case dmSimplex:
      return DuplexSimplex;
    default:
      return defDuplex;
  }
}

}  // namespace

TkboPrinter::TkboPrinter(const QString& name, const QString& port, TkboPrinterBackend& backend)
    : TkboCustomPrinter(name, port), FBackend(backend) {}

TkboPrinter::~TkboPrinter() {
  // A document still open is dropped rather than sent half-done.
  if (Printing) {
    Canvas->SetPainter(nullptr);
    FBackend.Abort();
  }
}

TkboPrinterBackend& TkboPrinter::Backend() {
  if (FBackend.SelectedPrinter() != Name) FBackend.SelectPrinter(Name);
  return FBackend;
}

TkboPageSetup TkboPrinter::DevModePage() const {
  TkboPageSetup page;
  page.Paper = DevMode->PaperSize;
  page.Orientation = DevMode->Orientation == 1 ? poPortrait : poLandscape;
  if (page.Paper == kboCustomPaper && DevMode->PaperWidth > 0 && DevMode->PaperLength > 0) {
    page.SheetWidth = DevMode->PaperWidth / 10.0;
    page.SheetHeight = DevMode->PaperLength / 10.0;
  } else if (!kboGetPaperDimensions(page.Paper, page.SheetWidth, page.SheetHeight)) {
    // A paper without a size of its own is printed on A4.
    page.Paper = kboDefaultPaper;
    kboGetPaperDimensions(page.Paper, page.SheetWidth, page.SheetHeight);
  }
  return page;
}

void TkboPrinter::Init() {
  if (Initialized) return;
  TkboPrinterBackend& backend = Backend();
  const TkboPrinterDefaults defaults = backend.Defaults();
  DevMode = std::make_unique<TkboDevMode>();
  DevMode->Orientation = OrientationWord(defaults.Orientation);
  DevMode->Duplex = defaults.Duplex;
  Handle = &backend;
  try {
    UpdateDeviceCaps();
  } catch (...) {
    DevMode.reset();
    throw;
  }
  DefPaper = kboDefaultPaper;
  DefBin = DevMode->DefaultSource;
  DefDuplex = DevMode->Duplex;
  Paper = DefPaper;
  DefPaperWidth = PaperWidth;
  DefPaperHeight = PaperHeight;
  DefOrientation = kboLandscapeLike(defaults.Orientation) ? poLandscape : poPortrait;
  Orientation = DefOrientation;
  const auto names = kboPaperNames();
  // The system's placeholder names (ids without a size) are no paper to offer.
  double width = 0, height = 0;
  for (int i = 0; i < int(names.size()); ++i)
    if (kboGetPaperDimensions(i + 1, width, height)) AddId(Papers, QString::fromLatin1(names[i]), i + 1);
  for (const TkboBinInfo& bin : kboBins()) AddId(Bins, QString::fromLatin1(bin.Name), bin.Id);
  Bin = -1;
  Duplex = -1;
  Initialized = true;
}

void TkboPrinter::UpdateDeviceCaps() {
  const TkboDeviceCaps caps = Backend().DeviceCaps(DevModePage());
  DPI = TPoint(caps.DPIX, caps.DPIY);
  if (caps.DPIX == 0 || caps.DPIY == 0) throw EPrinter(QStringLiteral("Printer selected is not valid"));
  Canvas->UpdateFont();
  PaperWidth = caps.PaperWidth;
  PaperHeight = caps.PaperHeight;
  LeftMargin = caps.LeftMargin;
  TopMargin = caps.TopMargin;
  RightMargin = caps.RightMargin;
  BottomMargin = caps.BottomMargin;
}

void TkboPrinter::SetViewParams(int paper, double width, double height, TPrinterOrientation orientation) {
  if (!DevMode) Init();
  if (paper != kboCustomPaper) {
    DevMode->PaperSize = paper;
    DevMode->PaperLength = DevMode->PaperWidth = 0;
    DevMode->Orientation = OrientationWord(orientation);
    UpdateDeviceCaps();
    Paper = paper;
    Orientation = orientation;
    return;
  }
  // A custom size keeps the margins of A4 in that orientation; the size,
  // paper and orientation are taken over even when the printer failed.
  const auto takeOver = [&] {
    PaperWidth = width;
    PaperHeight = height;
    Paper = kboCustomPaper;
    Orientation = orientation;
  };
  try {
    SetViewParams(kboDefaultPaper, 0, 0, orientation);
  } catch (const EPrinter&) {
    takeOver();
    throw;
  }
  takeOver();
}

void TkboPrinter::SetPrintParams(int paper, double width, double height, TPrinterOrientation orientation,
                                 int bin, int duplex, int copies) {
  if (!DevMode) Init();
  // The overrides of the job that is running still count for these settings.
  if (Bin != -1) bin = Bin;
  if (bin == kboAutoBin) bin = DefBin;
  int deviceDuplex = DeviceDuplex(duplex, DefDuplex);
  if (Duplex != -1) deviceDuplex = Duplex;
  // A print is one job: during it, the pages that follow take the new
  // sheet, and the job keeps the copies and sides it began with.

  // The record holds the sheet upright: a landscape-like page swaps its size.
  const bool landscape = kboLandscapeLike(orientation);
  if (paper == kboCustomPaper) {
    DevMode->PaperLength = int(Round((landscape ? width : height) * 10));
    DevMode->PaperWidth = int(Round((landscape ? height : width) * 10));
  } else {
    DevMode->PaperLength = DevMode->PaperWidth = 0;
  }
  DevMode->PaperSize = paper;
  DevMode->Orientation = OrientationWord(orientation);
  DevMode->Copies = copies;
  DevMode->DefaultSource = bin;
  DevMode->Duplex = deviceDuplex;

  TkboJobSettings job;
  job.Page = DevModePage();
  job.Bin = DevMode->DefaultSource;
  job.Duplex = DevMode->Duplex;
  job.Copies = copies;
  job.FileName = FileName;
  Backend().SetJobSettings(job);
  Canvas->Refresh();
  UpdateDeviceCaps();
  Paper = paper;
  Orientation = orientation;
}

bool TkboPrinter::PropertiesDlg() { return Backend().PropertiesDlg(); }

void TkboPrinter::BeginDoc() {
  Printing = true;
  PageNumber = -1;
  Canvas->SetPainter(Backend().BeginDoc(Title));
  Canvas->Refresh();
  Canvas->UpdateFont();
}

void TkboPrinter::BeginPage() {
  if (PageNumber == -1) {
    // The document BeginDoc opened already stands on its first sheet.
    PageNumber = 1;
  } else {
    ++PageNumber;
    if (Printing) {
      Backend().NewPage();
    } else {
      BeginDoc();
      PageNumber = 1;
    }
  }
  if (!Canvas->HandleAllocated())
    throw EPrinter(
        QStringLiteral("Printer canvas handle not allocated.Printer state %1 ").arg(FBackend.State()));
}

void TkboPrinter::EndDoc() {
  PageNumber = 0;
  Canvas->SetPainter(nullptr);
  const bool wasPrinting = Printing;
  Printing = false;
  Bin = -1;
  Duplex = -1;
  if (DevMode) {
    DevMode->DefaultSource = DefBin;
    DevMode->Duplex = DefDuplex;
  }
  // Last, so that a refused job still leaves the printer idle.
  if (wasPrinting) Backend().EndDoc();
}

void TkboPrinter::Abort() {
  Canvas->SetPainter(nullptr);
  Backend().Abort();
  EndDoc();
}

std::pair<double, double> kboPaperViewSize(TkboCustomPrinter& printer, int paper, double width, double height,
                                           TPrinterOrientation orientation) {
  const int oldPaper = printer.Paper;
  const double oldWidth = printer.PaperWidth, oldHeight = printer.PaperHeight;
  const TPrinterOrientation oldOrientation = printer.Orientation;
  const kbo::ScopeGuard restore([&] {
    try {
      printer.SetViewParams(oldPaper, oldWidth, oldHeight, oldOrientation);
    } catch (const EPrinter&) {
      // It failed when first set too; the values above are what it holds.
    }
  });
  printer.SetViewParams(paper, width, height, orientation);
  return {printer.PaperWidth, printer.PaperHeight};
}
