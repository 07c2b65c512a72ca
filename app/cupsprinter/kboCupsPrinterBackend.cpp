/*
 * Matches a page setup to a CUPS media with margins and a resolution, and lays out a PDF from them
 * that is submitted when the document ends. The selected printer is opened on first need, and the
 * queries share that open destination until another printer is selected. Job settings have to be
 * in place before BeginDoc; those given while a document is active only change the sheet of later
 * pages. EndDoc looks up the media of the stored job page again and passes its name on with the
 * PDF.
 */
#include "app/cupsprinter/kboCupsPrinterBackend.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/cupsprinter/kboCupsPageSetupDialog.h"
#include "app/pdfjob/kboCupsJob.h"
#include "app/pdfjob/kboCupsQueue.h"
#include "pages/printer/kboPrinter.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"

namespace {

// A PDF has no resolution of its own; this is the one its pages are drawn
// at when the printer names none.
constexpr int FallbackDPI = 600;

}  // namespace

int kboCupsResolution(ipp_attribute_t* resolution) {
  ipp_res_t units = IPP_RES_PER_INCH;
  int y = 0;
  const int x = resolution ? ippGetResolution(resolution, 0, &y, &units) : 0;
  if (x <= 0 || y <= 0) return FallbackDPI;
  // The PDF is drawn at one resolution for both directions: the finer.
  const int dpi = std::max(x, y);
  // A resolution of 240 per centimetre is 609.6 per inch and becomes 610; one of 600 x 1200 per
  // inch gives 1200.
  return units == IPP_RES_PER_CM ? int(Round(dpi * 2.54)) : dpi;
}

namespace {

int Hundredths(double mm) { return int(Round(mm * 100)); }

// Half a millimetre, in CUPS's hundredths: more than whole points round off.
constexpr int SameSide = 50;

}  // namespace

TkboDeviceCaps kboCupsMediaCaps(const cups_size_t& size, const TkboPageSetup& page) {
  const auto side = [](int media, double paper) {
    // A4 held as 20990 x 29704 is 10 and 4 hundredths away from paper of 210 x 297 mm, so the
    // sides become exactly 210 and 297. A side 51 or more away keeps CUPS's size.
    return std::abs(media - Hundredths(paper)) <= SameSide ? paper : media / 100.0;
  };
  const double width = side(size.width, page.SheetWidth), length = side(size.length, page.SheetHeight);
  const double left = size.left / 100.0, right = size.right / 100.0;
  const double top = size.top / 100.0, bottom = size.bottom / 100.0;
  // CUPS turns a landscape page 90 degrees counter-clockwise: the page's top
  // lies along the sheet's left edge.
  const bool turned = kboLandscapeLike(page.Orientation);
  TkboDeviceCaps caps;
  caps.PaperWidth = turned ? length : width;
  caps.PaperHeight = turned ? width : length;
  // On a turned sheet, margins of 3 mm at the left and 5 mm at the bottom become 3 mm at the top
  // and 5 mm at the left of the page.
  caps.LeftMargin = turned ? bottom : left;
  caps.TopMargin = turned ? left : top;
  caps.RightMargin = turned ? top : right;
  caps.BottomMargin = turned ? right : bottom;
  // The resolution is not filled in here; FindMedia adds it.
  return caps;
}

TkboCupsPrinterBackend::TkboCupsPrinterBackend() = default;

TkboCupsPrinterBackend::~TkboCupsPrinterBackend() {
  // The document goes first, then the CUPS handles, which are plain pointers that nothing else
  // frees.
  FDocument.Drop();
  CloseDest();
}

QStringList TkboCupsPrinterBackend::PrinterNames() {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  QStringList names;
  for (int i = 0; i < count; ++i) {
    QString name = QString::fromUtf8(dests[i].name);
    if (dests[i].instance) name += QLatin1Char('/') + QString::fromUtf8(dests[i].instance);
    names << name;
  }
  // The names are copied into the list before CUPS's array is freed.
  cupsFreeDests(count, dests);
  return names;
}

QString TkboCupsPrinterBackend::PrinterPort(const QString& name) { return kboCupsQueueWhere(name); }

QString TkboCupsPrinterBackend::DefaultPrinter() {
  // A null name asks CUPS for the default destination.
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return {};
  QString name = QString::fromUtf8(dest->name);
  if (dest->instance) name += QLatin1Char('/') + QString::fromUtf8(dest->instance);
  cupsFreeDests(1, dest);
  return name;
}

void TkboCupsPrinterBackend::SelectPrinter(const QString& name) {
  if (name == FSelected) return;
  // The old handles belong to the previous printer; the next query opens the new one. Selecting
  // the same name again keeps them open.
  CloseDest();
  FSelected = name;
}

bool TkboCupsPrinterBackend::OpenDest() {
  if (FDest && FInfo) return true;
  // A destination whose information could not be had is closed here and asked for afresh, so a
  // printer that was out of reach can be found on a later call.
  CloseDest();
  // "office/draft" gives the queue "office" and the instance "draft"; without a slash the instance
  // is empty and goes to CUPS as null.
  const QByteArray name = FSelected.section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray instance = FSelected.section(QLatin1Char('/'), 1).toUtf8();
  if (name.isEmpty()) return false;
  FDest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                           instance.isEmpty() ? nullptr : instance.constData());
  if (FDest) FInfo = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, FDest);
  return FDest && FInfo;
}

void TkboCupsPrinterBackend::CloseDest() {
  if (FInfo) cupsFreeDestInfo(FInfo);
  if (FDest) cupsFreeDests(1, FDest);
  FInfo = nullptr;
  FDest = nullptr;
}

TkboPrinterDefaults TkboCupsPrinterBackend::Defaults() {
  TkboPrinterDefaults defaults;
  if (!OpenDest()) return defaults;
  // A value other than the two two-sided ones leaves Duplex as TkboPrinterDefaults has it.
  if (ipp_attribute_t* sides = cupsFindDestDefault(CUPS_HTTP_DEFAULT, FDest, FInfo, CUPS_SIDES)) {
    const char* value = ippGetString(sides, 0, nullptr);
    if (value && !strcmp(value, CUPS_SIDES_TWO_SIDED_PORTRAIT)) defaults.Duplex = 2;
    if (value && !strcmp(value, CUPS_SIDES_TWO_SIDED_LANDSCAPE)) defaults.Duplex = 3;
  }
  // Both landscape directions answer poLandscape; other values leave the orientation alone.
  if (ipp_attribute_t* orientation = cupsFindDestDefault(CUPS_HTTP_DEFAULT, FDest, FInfo, CUPS_ORIENTATION))
    if (const int value = ippGetInteger(orientation, 0);
        value == IPP_ORIENT_LANDSCAPE || value == IPP_ORIENT_REVERSE_LANDSCAPE)
      defaults.Orientation = poLandscape;
  return defaults;
}

bool TkboCupsPrinterBackend::FindMedia(const TkboPageSetup& page, Media& media) {
  if (!OpenDest()) return false;
  const int width = Hundredths(page.SheetWidth);
  const int length = Hundredths(page.SheetHeight);
  // The standard name of the size first, then any media of that size.
  cups_size_t size{};
  // The lookup can answer null, so the result is tested before its name is used, here and below.
  const pwg_media_t* pwg = pwgMediaForSize(width, length);
  bool found =
      pwg && pwg->pwg &&
      cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, FDest, FInfo, pwg->pwg, CUPS_MEDIA_FLAGS_DEFAULT, &size);
  if (!found)
    found = cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, FDest, FInfo, width, length, CUPS_MEDIA_FLAGS_DEFAULT,
                                   &size);
  if (!found) {
    // A size the printer doesn't list: asked for by its own name, with the
    // margins of the printer's default sheet.
    size = kboCupsDefaultMedia(FDest, FInfo);
    size.width = width;
    size.length = length;
    if (pwg && pwg->pwg) qstrncpy(size.media, pwg->pwg, sizeof(size.media));
  }
  media.Name = QString::fromUtf8(size.media);
  media.Caps = kboCupsMediaCaps(size, page);
  // Both directions get the same resolution, since the PDF is drawn at a single one.
  media.Caps.DPIX = media.Caps.DPIY =
      kboCupsResolution(cupsFindDestDefault(CUPS_HTTP_DEFAULT, FDest, FInfo, "printer-resolution"));
  return true;
}

TkboDeviceCaps TkboCupsPrinterBackend::DeviceCaps(const TkboPageSetup& page) {
  Media media;
  return FindMedia(page, media) ? media.Caps : TkboDeviceCaps();
}

bool TkboCupsPrinterBackend::PropertiesDlg() {
  if (!OpenDest()) return false;
  TkboCupsPageSetupDialog dialog(FDest, FInfo);
  // The last choice is offered again. It may come from another printer: a media this one lacks
  // falls back to the default in Select.
  dialog.Select(FDialogMedia, FDialogOrientation);
  if (Dialogs().ShowModal(dialog) != mrOk) return false;
  FDialogMedia = dialog.MediaName();
  FDialogOrientation = dialog.Orientation();
  return true;
}

void TkboCupsPrinterBackend::SetJobSettings(const TkboJobSettings& job) {
  // FJob changes only between documents, so the file name, copies and sides of a running job stay
  // those it began with.
  if (!FDocument.Active()) {
    FJob = job;
    return;
  }
  // The job goes on with the pages that follow on the new sheet.
  Media media;
  // When the media can't be found, the pages that follow keep the current layout.
  if (FindMedia(job.Page, media)) FDocument.SetNextLayout(Layout(media.Caps, job.Page.Orientation));
}

QPageLayout TkboCupsPrinterBackend::Layout(const TkboDeviceCaps& caps, TPrinterOrientation orientation) {
  // The painter's origin is the corner of the printable area, as on a printer.
  const bool landscape = kboLandscapeLike(orientation);
  // QPageLayout turns the sheet itself, so it needs the upright size: caps of 297 x 210 in
  // landscape are swapped back to 210 x 297. The exact match keeps Qt from taking a nearby
  // standard size instead. The margins are already those of the turned page.
  const QPageSize size(
      QSizeF(landscape ? caps.PaperHeight : caps.PaperWidth, landscape ? caps.PaperWidth : caps.PaperHeight),
      QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(caps.LeftMargin, caps.TopMargin, caps.RightMargin, caps.BottomMargin),
                     QPageLayout::Millimeter);
}

QPainter* TkboCupsPrinterBackend::BeginDoc(const QString& title) {
  // Dropping an active document sets state 2, so this comes before the error state 3 can be set
  // below.
  FDocument.Drop();
  FTitle = title.isEmpty() ? QStringLiteral("Kobalo Viewer") : title;
  Media media;
  // The sheet comes from the printer even when the job goes to a file, so a file job also needs a
  // printer that can be opened.
  if (!FindMedia(FJob.Page, media)) {
    FDocument.SetState(3);
    return nullptr;
  }
  return FDocument.Begin(FJob.FileName, Layout(media.Caps, FJob.Page.Orientation), media.Caps.DPIY, FTitle);
}

void TkboCupsPrinterBackend::NewPage() { FDocument.NewPage(); }

void TkboCupsPrinterBackend::EndDoc() {
  FDocument.Finish([this](const QString& pdf, const TkboPdfSheets& sheets) {
    // This runs for a printer job only; a job to a file ends without it. If the media can't be
    // found now, its name stays empty and kboCupsPrintFile looks for a standard one. A refused job
    // throws and leaves FLastJobId unchanged.
    Media media;
    FindMedia(FJob.Page, media);
    FLastJobId = kboCupsPrintFile(FSelected, pdf, FTitle, media.Name, FJob, sheets);
  });
}

void TkboCupsPrinterBackend::Abort() { FDocument.Drop(); }
