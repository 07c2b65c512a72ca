/*
 * Paints a facade's modules into an 8-bit gray image and passes such images to the shared readers,
 * restricted to QR Code.
 */
#include "tests/barcode/twod/qr_testutil.h"

#include "tests/barcode/barcode_testutil.h"

namespace kbotest {

QImage QRImage(const TTesselQRCode& qr, int px) {
  const int n = qr.SymbolSize();
  QImage image(n * px, n * px, QImage::Format_Grayscale8);
  image.fill(255);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      // Light modules, the quiet zone among them, keep the white fill.
      if (!qr.IsDark(r, c)) continue;
      for (int y = 0; y < px; ++y) {
        uchar* line = image.scanLine(r * px + y);
        for (int x = 0; x < px; ++x) line[c * px + x] = 0;
      }
    }
  }
  return image;
}

std::string ReadQRZXing(const QImage& image) { return ReadZXing(image, "QRCode"); }

std::string ReadQRZbar(const QImage& image) { return ReadZbar(image, {QStringLiteral("qrcode")}); }

}  // namespace kbotest
