// The QR encoder on any text with any encoding, level, code page and quiet
// zone, as report files and scripts set them.
#include "barcode/twod/kboTesselQRCode.h"
#include "fuzz/kboFuzz.h"

KBO_FUZZ_TARGET(qr, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  static const int CodePages[] = {0, 1251, 1252, 932, 65001, 28591, 1200, 20127, 949, 12345};
  TTesselQRCode qr;
  qr.SetEncoding(static_cast<TQRCodeEncoding>(input.Int(0, 6)));
  qr.SetErrorLevels(static_cast<TQRErrorLevels>(input.Int(0, 3)));
  qr.SetCodepage(CodePages[input.Int(0, 9)]);
  qr.SetQuietZone(input.Int(-2, 102));
  qr.SetText(input.RestText());
  // Every module of the symbol, margin included, can be asked for.
  int dark = 0;
  for (int r = 0; r < qr.SymbolSize(); ++r) {
    for (int c = 0; c < qr.SymbolSize(); ++c) dark += qr.IsDark(r, c);
  }
  if (!qr.ErrorText().isEmpty() && dark != 0) __builtin_trap();
  return 0;
}
