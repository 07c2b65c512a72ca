// A prepared report from outside bytes: read into a fresh report's store
// (whole, or partially when the input's length is odd; unpacked first when
// it is compressed), then its first pages measured, built, drawn as the
// viewer shows them (small as a thumbnail, and at 100% into a window,
// scrolled into the page), hovered over, printed, and the store written
// back. Message boxes are answered without a user.
#include <QImage>
#include <algorithm>
#include <memory>

#include "fuzz/kboFuzz.h"
#include "model/io/kboGZipCompressor.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/io/kboStreams.h"
#include "platform/ui/kboDialogs.h"

namespace {

// Enough pages to reach the second source page and a whole page, few
// enough to keep an input fast.
constexpr int kPagesDrawn = 3;

void ShowPages(TkboPreviewPages& pages) {
  QImage image(160, 240, QImage::Format_ARGB32_Premultiplied);
  TCanvas canvas(&image);
  QImage window(800, 600, QImage::Format_ARGB32_Premultiplied);
  TCanvas windowCanvas(&window);
  const int count = std::min(pages.Count(), kPagesDrawn);
  for (int i = 0; i < count; ++i) {
    pages.GetPageSize(i);
    pages.DrawPage(i, &canvas, 0.2, 0.2, 0, 0);
    pages.DrawPage(i, &windowCanvas, 1, 1, -100, -200);
    TCursor cursor = crDefault;
    pages.ObjectOver(i, 40, 60, Qt::NoButton, Qt::NoModifier, 0.2, 0, 0, cursor, meMouseMove);
  }
}

// The recording printer, installed once: it draws every sheet into a small
// image of its own, whatever paper a page declares, so that what a page
// costs to print is what its drawing costs on the device, not a sheet's
// worth of pixels. 300 dpi, a common printer's resolution, more than
// three times the screen's.
TkboRecordingPrinterBackend& Printer() {
  static TkboRecordingPrinterBackend* printer = [] {
    auto backend = std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office");
    backend->DPI = 300;
    TkboRecordingPrinterBackend* kept = backend.get();
    kboSetPrinterBackend(std::move(backend));
    return kept;
  }();
  return *printer;
}

// The same first pages printed as the preview's Print does, without its
// dialog.
void PrintPages(TkboPreviewPages& pages, TkboReport& report) {
  TkboRecordingPrinterBackend& printer = Printer();
  TkboPrintOptions& options = *report.PrintOptions();
  options.ShowDialog = false;
  options.PageNumbers = QStringLiteral("1-%1").arg(kPagesDrawn);
  pages.Print();
  // What the printer kept goes with the input.
  printer.Documents.clear();
  printer.Calls.clear();
}

}  // namespace

KBO_FUZZ_TARGET(kbv, data, size) {
  kbofuzz::Start();
  Printer();
  static TestDialogService dialogs;
  dialogs.Messages.clear();
  const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  auto* pages = kbo::As<TkboPreviewPages>(report->PreviewPages());
  TMemoryStream stream(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  // A compressed file is unpacked as a host with the compressor does.
  kbo::Owned<TkboGZipCompressor> compressor;
  if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B)
    compressor = kbo::MakeOwned<TkboGZipCompressor>(nullptr);
  try {
    pages->LoadFromStream(stream, size % 2 == 1);
  } catch (const Exception&) {
    return 0;
  }
  try {
    ShowPages(*pages);
  } catch (const Exception&) {
  }
  try {
    PrintPages(*pages, *report);
  } catch (const Exception&) {
  }
  try {
    TMemoryStream out;
    pages->SaveToStream(out);
  } catch (const Exception&) {
  }
  return 0;
}
