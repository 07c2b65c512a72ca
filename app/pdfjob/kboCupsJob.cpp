/*
 * Builds the CUPS options of a job, submits the PDF and answers the job id, or throws with CUPS's
 * message. Media and orientation are sent only when the pages agree on them, while sides, copies,
 * collation and format go with each job.
 */
#include "app/pdfjob/kboCupsJob.h"

#include <cups/cups.h>

#include <QFile>
#include <algorithm>

#include "pages/printer/kboPrinter.h"
#include "platform/values/kboMath.h"

int kboCupsPrintFile(const QString& printer, const QString& file, const QString& title, const QString& media,
                     const TkboJobSettings& job, const TkboPdfSheets& sheets) {
  QByteArray mediaName = sheets.OnePaper ? media.toUtf8() : QByteArray();
  // The Qt backend passes no media name. Paper of 210 x 297 mm is looked up as 21000 x 29700
  // hundredths; a size without a standard name leaves the media option out.
  if (mediaName.isEmpty() && sheets.OnePaper) {
    const int width = int(Round(job.Page.SheetWidth * 100)), length = int(Round(job.Page.SheetHeight * 100));
    if (const pwg_media_t* pwg = pwgMediaForSize(width, length); pwg && pwg->pwg) mediaName = pwg->pwg;
  }
  // A count of zero or less is sent as one copy.
  const QByteArray copies = QByteArray::number(std::max(job.Copies, 1));
  const char* sides = job.Duplex == 2   ? CUPS_SIDES_TWO_SIDED_PORTRAIT
                      : job.Duplex == 3 ? CUPS_SIDES_TWO_SIDED_LANDSCAPE
                                        : CUPS_SIDES_ONE_SIDED;
  cups_option_t* options = nullptr;
  int count = 0;
  // Adding an option can move the array and answers the new count, so both are carried from call
  // to call.
  if (!mediaName.isEmpty()) count = cupsAddOption(CUPS_MEDIA, mediaName.constData(), count, &options);
  count = cupsAddOption(CUPS_SIDES, sides, count, &options);
  count = cupsAddOption(CUPS_COPIES, copies.constData(), count, &options);
  // Copies of a job are copies of each page; the printing code collates itself.
  count = cupsAddOption("collate", "false", count, &options);
  // CUPS counts 3 for portrait, 4 for landscape. A job of pages in both
  // asks for neither: each page is turned to the paper as it lies.
  if (sheets.OneOrientation)
    count =
        cupsAddOption(CUPS_ORIENTATION, kboLandscapeLike(job.Page.Orientation) ? "4" : "3", count, &options);
  count = cupsAddOption("document-format", CUPS_FORMAT_PDF, count, &options);
  // The job is submitted to the queue, so an instance after the slash is cut off.
  const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
  const QByteArray path = QFile::encodeName(file);
  const QByteArray name = title.toUtf8();
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), path.constData(), name.constData(),
                                count, options);
  // The options are freed before the result is checked, so the throw below doesn't leak them.
  cupsFreeOptions(count, options);
  if (id <= 0)
    throw EPrinter(QStringLiteral("The printer did not accept the document: %1")
                       .arg(QString::fromUtf8(cupsLastErrorString())));
  return id;
}
