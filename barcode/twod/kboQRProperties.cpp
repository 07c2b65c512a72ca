/*
 * Passes the settings of a QR barcode object on to its bound generator and registers the QR kind.
 * The property object keeps no copy of a setting: the reflected properties and Assign go through
 * the same setters, which write to the generator.
 */
#include "barcode/twod/kboQRProperties.h"

#include <algorithm>

#include "barcode/twod/kboBarcode2D.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboQRProperties, c) {
  using P = TkboQRProperties;
  c.prop("Encoding", &P::Encoding, &P::SetEncoding);
  c.prop("QuietZone", &P::QuietZone, &P::SetQuietZone);
  c.prop("ErrorLevels", &P::ErrorLevels, &P::SetErrorLevels);
  c.prop("PixelSize", &P::PixelSize, &P::SetPixelSize);
  c.prop("CodePage", &P::CodePage, &P::SetCodePage);
}

void TkboQRProperties::SetEncoding(TQRCodeEncoding value) {
  Apply([&] { QR()->SetEncoding(value); });
}
void TkboQRProperties::SetQuietZone(int value) {
  Apply([&] { QR()->SetQuietZone(value); });
}
void TkboQRProperties::SetErrorLevels(TQRErrorLevels value) {
  Apply([&] { QR()->SetErrorLevels(value); });
}
void TkboQRProperties::SetPixelSize(int value) { QR()->SetPixelSize(std::max(value, 2)); }
void TkboQRProperties::SetCodePage(int value) {
  Apply([&] { QR()->SetCodepage(value); });
}

// Reads from the source's generator and writes to this object's, one setter at a time; PixelSize
// keeps its present value here.
void TkboQRProperties::Assign(TPersistent* source) {
  auto* s = kbo::As<TkboQRProperties>(source);
  if (!s) return;
  SetEncoding(s->Encoding());
  SetQuietZone(s->QuietZone());
  SetErrorLevels(s->ErrorLevels());
  SetCodePage(s->CodePage());
}

namespace kbo {

void RegisterBarcodeQR() {
  // QR() casts the bound generator without a check, so these two factories must stay a matching
  // pair.
  RegisterBarcode2DKind(bcCodeQR, {[]() -> TkboBarcode2DBase* { return Create<TkboBarcodeQR>(); },
                                   []() -> TkboBarcode2DProperties* { return Create<TkboQRProperties>(); }});
}

}  // namespace kbo
