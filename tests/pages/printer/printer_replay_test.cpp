// Vector pictures printed: text recorded on the screen comes out on the
// printer canvas at its true size for the printer's resolution.
#include <gtest/gtest.h>

#include <functional>

#include "pages/printer/kboPrinter.h"
#include "pages/vector/lmf4.h"
#include "platform/values/kboMath.h"
#include "tests/platform/canvas_testutil.h"

namespace {

// The ink height of what Draw puts on the white Image.
int InkHeight(QImage& image, TCanvas& canvas, const std::function<void()>& draw) {
  image.fill(Qt::white);
  draw();
  canvas.ReleaseHandle();
  int top = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  return top < 0 ? 0 : bottom - top + 1;
}

}  // namespace

TEST(PrinterReplay, RecordedTextKeepsItsPointSizeOnPaper) {
  TlmfImage picture;
  picture.SetWidth(100);
  picture.SetHeight(40);
  {
    TlmfCanvas recorder(&picture);
    recorder.Font()->SetSize(10);
    recorder.TextOut(10, 5, QStringLiteral("H"));
  }
  for (int dpi : {300, 600, 1200}) {
    const int scale = dpi / 96;
    QImage page(100 * dpi / 96 + 1, 40 * dpi / 96 + 1, QImage::Format_RGB32);
    TkboVirtualPrinter printer(QStringLiteral("Virtual"), QString());
    printer.DPI = TPoint(dpi, dpi);
    TkboPrinterCanvas canvas(&printer);
    canvas.SetDevice(&page);
    canvas.SetPixelsPerInch(dpi, dpi);
    const int printed = InkHeight(
        page, canvas, [&] { canvas.StretchDraw(TRect(0, 0, 100 * dpi / 96, 40 * dpi / 96), &picture); });

    TCanvas reference(&page);
    reference.SetPixelsPerInch(dpi, dpi);
    const int expected = InkHeight(page, reference, [&] {
      // 10 points are 13 screen pixels, scaled to the printer.
      reference.Font()->SetPixelsPerInch(dpi);
      reference.Font()->SetHeight(-int(Round(13 * dpi / 96.0)));
      reference.TextOut(10 * scale, 5 * scale, QStringLiteral("H"));
    });
    EXPECT_GT(expected, 0) << dpi;
    EXPECT_NEAR(printed, expected, 2) << dpi;
  }
}
