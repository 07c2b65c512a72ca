/*
 * Stands in for a real printer by writing calls as lines into Calls and painting pages on one
 * 64x64 image. BeginDoc opens a painter on that image, NewPage stores a copy of the finished page,
 * and EndDoc adds the last page and moves the whole set into Documents. FState ties these
 * together: NewPage, EndDoc and Abort touch pages only while it is 1. Questions about names, ports
 * and defaults leave no line in Calls.
 */
#include "pages/printer/kboRecordingPrinterBackend.h"

#include <QPainter>

#include "platform/values/kboMath.h"

namespace {

// Coded as the real backends code them: the sheet stands or lies.
QString OrientationName(TPrinterOrientation orientation) {
  return kboLandscapeLike(orientation) ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

}  // namespace

TkboRecordingPrinterBackend::TkboRecordingPrinterBackend(QStringList names, QString defaultName)
    : Names(std::move(names)), DefaultName(std::move(defaultName)) {}

TkboRecordingPrinterBackend::~TkboRecordingPrinterBackend() = default;

QStringList TkboRecordingPrinterBackend::PrinterNames() { return Names; }

QString TkboRecordingPrinterBackend::PrinterPort(const QString& name) {
  return QStringLiteral("Port of %1").arg(name);
}

QString TkboRecordingPrinterBackend::DefaultPrinter() { return DefaultName; }

void TkboRecordingPrinterBackend::SelectPrinter(const QString& name) {
  Calls << QStringLiteral("SelectPrinter %1").arg(name);
  FSelected = name;
}

TkboDeviceCaps TkboRecordingPrinterBackend::DeviceCaps(const TkboPageSetup& page) {
  Calls << QStringLiteral("DeviceCaps paper=%1 %2x%3 %4")
               .arg(page.Paper)
               .arg(FloatToStr(page.SheetWidth), FloatToStr(page.SheetHeight),
                    OrientationName(page.Orientation));
  TkboDeviceCaps caps;
  // The call is already recorded here; the untouched caps carry a resolution of 0, which marks the
  // printer as unusable.
  if (Invalid.contains(FSelected)) return caps;
  const bool portrait = !kboLandscapeLike(page.Orientation);
  caps.DPIX = caps.DPIY = DPI;
  // A 210x297 sheet is reported as 297x210 when it lies.
  caps.PaperWidth = portrait ? page.SheetWidth : page.SheetHeight;
  caps.PaperHeight = portrait ? page.SheetHeight : page.SheetWidth;
  caps.LeftMargin = caps.TopMargin = caps.RightMargin = caps.BottomMargin = Margin;
  return caps;
}

void TkboRecordingPrinterBackend::SetJobSettings(const TkboJobSettings& job) {
  // Replaced on every call, also while a document is open, so Job holds just the latest settings.
  Job = job;
  Calls << QStringLiteral("SetJobSettings paper=%1 %2x%3 %4 bin=%5 duplex=%6 copies=%7 file=%8")
               .arg(job.Page.Paper)
               .arg(FloatToStr(job.Page.SheetWidth), FloatToStr(job.Page.SheetHeight),
                    OrientationName(job.Page.Orientation))
               .arg(job.Bin)
               .arg(job.Duplex)
               .arg(job.Copies)
               .arg(job.FileName);
}

bool TkboRecordingPrinterBackend::PropertiesDlg() {
  Calls << QStringLiteral("PropertiesDlg");
  return PropertiesResult;
}

QPainter* TkboRecordingPrinterBackend::BeginDoc(const QString& title) {
  Calls << QStringLiteral("BeginDoc %1").arg(title);
  // A failed start leaves State() at 3 and Documents as it was.
  if (FailBeginDoc) {
    FState = 3;
    return nullptr;
  }
  FState = 1;
  FPages.clear();
  // One small image is drawn on for every page (the painter stays, as a
  // printer's does); a new page keeps a copy of it and starts it white.
  FImage = QImage(64, 64, QImage::Format_RGB32);
  FImage.fill(Qt::white);
  FPainter = std::make_unique<QPainter>(&FImage);
  return FPainter.get();
}

void TkboRecordingPrinterBackend::NewPage() {
  Calls << QStringLiteral("NewPage");
  if (FState != 1) return;
  // A deep copy, since the painter goes on drawing on FImage.
  FPages.push_back(FImage.copy());
  // The caller's transform and clipping are put aside so that the white fill reaches the whole
  // image, then restored for the next page.
  FPainter->save();
  FPainter->resetTransform();
  FPainter->setClipping(false);
  FPainter->fillRect(FImage.rect(), Qt::white);
  FPainter->restore();
}

void TkboRecordingPrinterBackend::EndDoc() {
  // Leaves no line when no document is open, unlike NewPage and Abort, which record first.
  if (FState != 1) return;
  Calls << QStringLiteral("EndDoc");
  // The painter ends before its image is stored; the pointer BeginDoc gave out is dead from here.
  FPainter.reset();
  // The last page has no NewPage after it, so it is added here: one NewPage call makes a document
  // of two pages.
  FPages.push_back(FImage);
  Documents.push_back(std::move(FPages));
  FPages.clear();
  FState = 0;
}

void TkboRecordingPrinterBackend::Abort() {
  Calls << QStringLiteral("Abort");
  if (FState != 1) return;
  FPainter.reset();
  FPages.clear();
  FState = 2;
}
