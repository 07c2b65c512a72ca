/*
 * Generates QR Code symbols by letting the FQRCode facade encode and copying its modules into the
 * base's image. A changed setting is stored in the facade, then RefreshImage runs Reencode of the
 * base and swallows the exception that Encode throws for a text that fails.
 */
#include "barcode/twod/kboBarcodeQR.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBarcodeQR, c) {
  using G = TkboBarcodeQR;
  c.prop("Encoding", &G::Encoding, &G::SetEncoding);
  c.prop("QuietZone", &G::QuietZone, &G::SetQuietZone);
  c.prop("ErrorLevels", &G::ErrorLevels, &G::SetErrorLevels);
  c.prop("PixelSize", &G::PixelSize, &G::SetPixelSize);
  c.prop("Codepage", &G::Codepage, &G::SetCodepage);
}

TkboBarcodeQR::TkboBarcodeQR() {
  SetPixelWidth(4);
  SetPixelHeight(4);
  // The facade is set directly, because SetQuietZone of this class would already encode;
  // AfterConstruction does that first.
  FQRCode.SetQuietZone(0);
}

void TkboBarcodeQR::AfterConstruction() {
  TkboBarcode2DBase::AfterConstruction();
  RefreshImage();
}

void TkboBarcodeQR::SetText(const QString& value) {
  SetTextField(value);
  RefreshImage();
}

void TkboBarcodeQR::SetEncoding(TQRCodeEncoding value) {
  FQRCode.SetEncoding(value);
  RefreshImage();
}

void TkboBarcodeQR::SetQuietZone(int value) {
  FQRCode.SetQuietZone(value);
  RefreshImage();
}

void TkboBarcodeQR::SetErrorLevels(TQRErrorLevels value) {
  FQRCode.SetErrorLevels(value);
  RefreshImage();
}

void TkboBarcodeQR::SetCodepage(int value) {
  FQRCode.SetCodepage(value);
  RefreshImage();
}

void TkboBarcodeQR::SetPixelSize(int value) {
  SetPixelWidth(value);
  SetPixelHeight(value);
}

void TkboBarcodeQR::Assign(TPersistent* source) {
  // The settings go straight to the facade, so that the one RefreshImage at the end serves them
  // all, also for a source of another class.
  TkboBarcode2DBase::Assign(source);
  if (auto* s = kbo::As<TkboBarcodeQR>(source)) {
    FQRCode.SetEncoding(s->Encoding());
    FQRCode.SetQuietZone(s->QuietZone());
    FQRCode.SetErrorLevels(s->ErrorLevels());
    FQRCode.SetCodepage(s->Codepage());
  }
  // The base copied Text without encoding it.
  RefreshImage();
}

void TkboBarcodeQR::Encode() {
  FQRCode.SetText(Text());
  if (!FQRCode.ErrorText().isEmpty()) throw Exception(FQRCode.ErrorText());
  const int n = FQRCode.SymbolSize();
  // Only dark modules are written below, so the light ones rest on this call.
  ClearImage(n, n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (FQRCode.IsDark(y, x)) SetDark(y, x);
    }
  }
}

void TkboBarcodeQR::RefreshImage() {
  try {
    Reencode();
  } catch (const Exception&) {
    // Reencode left the reason in ErrorText, which the view shows.
  }
}
