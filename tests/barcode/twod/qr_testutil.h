// Helpers of the QR tests: a facade's symbol as an image, and the readers.
#pragma once

#include <QImage>
#include <QString>
#include <string>

#include "barcode/twod/kboTesselQRCode.h"

namespace kbotest {

// The symbol of QR (with its own quiet zone) at Px pixels a module.
QImage QRImage(const TTesselQRCode& qr, int px);

// What ZXing and zbarimg read in Image as QR Code; empty when nothing is read.
std::string ReadQRZXing(const QImage& image);
std::string ReadQRZbar(const QImage& image);

}  // namespace kbotest
