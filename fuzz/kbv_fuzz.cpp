// A prepared report from outside bytes: read into a fresh report's store
// (whole, or partially when the input's length is odd; unpacked first when
// it is compressed), then its first pages measured, built, drawn as the
// viewer shows them (small as a thumbnail, and at 100% into a window,
// scrolled into the page), hovered over, and the store written back.
// Message boxes are answered without a user.
#include <QImage>
#include <algorithm>

#include "fuzz/kboFuzz.h"
#include "model/io/kboGZipCompressor.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kbofuzz::Start();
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
    TMemoryStream out;
    pages->SaveToStream(out);
  } catch (const Exception&) {
  }
  return 0;
}
