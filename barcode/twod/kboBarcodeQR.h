// Unit kboBarcodeQR: the QR Code generator of the two-dimensional barcode
// object. The encoding itself is the facade's (kboTesselQRCode); this class
// keeps the facade's settings as its published properties and copies the
// finished symbol, with the facade's quiet zone in modules, into the module
// image of the base. A text the facade cannot encode shows its reason as
// ErrorText; nothing is raised.
#pragma once

#include "barcode/twod/kboBarcode2DBase.h"
#include "barcode/twod/kboTesselQRCode.h"

class TkboBarcodeQR : public TkboBarcode2DBase {
  KBO_CLASS(TkboBarcodeQR, TkboBarcode2DBase)
 public:
  TkboBarcodeQR();
  // Encodes the default text.
  void AfterConstruction() override;

  // Hands the text to the facade, which encodes only a changed text; the
  // image is refreshed on every call.
  void SetText(const QString& value) override;
  // The shared settings, then Encoding, QuietZone, ErrorLevels and Codepage
  // of a QR source; the copy is encoded anew.
  void Assign(TPersistent* source) override;

  TQRCodeEncoding Encoding() const { return FQRCode.Encoding(); }
  void SetEncoding(TQRCodeEncoding value);
  // The facade's light margin in modules, part of the image; 0..100.
  int QuietZone() const { return FQRCode.QuietZone(); }
  void SetQuietZone(int value);
  TQRErrorLevels ErrorLevels() const { return FQRCode.ErrorLevels(); }
  void SetErrorLevels(TQRErrorLevels value);
  // Pixels of one module, across and down alike.
  int PixelSize() const { return PixelWidth(); }
  void SetPixelSize(int value);
  int Codepage() const { return FQRCode.Codepage(); }
  void SetCodepage(int value);

  const TTesselQRCode& QRCode() const { return FQRCode; }

 protected:
  void Encode() override;

 private:
  // Re-encodes through the base, which shows a failure as ErrorText; the
  // failure stays there instead of reaching the caller.
  void RefreshImage();

  TTesselQRCode FQRCode;
};
