// The settings of a QR barcode object, published by the object as
// BarProperties; they read the QR generator's settings and write them
// through its setters, which re-encode.
#pragma once

#include "barcode/twod/kboBarcodeProperties.h"
#include "barcode/twod/kboBarcodeQR.h"

class TkboQRProperties : public TkboBarcode2DProperties {
  KBO_CLASS(TkboQRProperties, TkboBarcode2DProperties)
 public:
  TkboQRProperties() = default;
  // Copies Encoding, QuietZone, ErrorLevels and CodePage of another QR
  // property object, through the setters; any other source is ignored.
  void Assign(TPersistent* source) override;

  TQRCodeEncoding Encoding() const { return QR()->Encoding(); }
  void SetEncoding(TQRCodeEncoding value);
  // The symbol's light margin in modules.
  int QuietZone() const { return QR()->QuietZone(); }
  void SetQuietZone(int value);
  TQRErrorLevels ErrorLevels() const { return QR()->ErrorLevels(); }
  void SetErrorLevels(TQRErrorLevels value);
  // Pixels of one module; values below 2 store 2.
  int PixelSize() const { return QR()->PixelSize(); }
  void SetPixelSize(int value);
  int CodePage() const { return QR()->Codepage(); }
  void SetCodePage(int value);

 private:
  TkboBarcodeQR* QR() const { return static_cast<TkboBarcodeQR*>(BoundGenerator()); }
};

namespace kbo {
// Lets two-dimensional barcode objects choose QR.
void RegisterBarcodeQR();
}  // namespace kbo
