#include "barcode/twod/kboTesselQRCode.h"

#include "barcode/twod/kboQREncoder.h"

void TTesselQRCode::SetText(const QString& value) {
  if (value == FText) return;
  FText = value;
  Rebuild();
}

void TTesselQRCode::SetEncoding(TQRCodeEncoding value) {
  if (value == FEncoding) return;
  FEncoding = value;
  Rebuild();
}

void TTesselQRCode::SetErrorLevels(TQRErrorLevels value) {
  FErrorLevels = value;
  Rebuild();
}

void TTesselQRCode::SetCodepage(int value) {
  if (value == FCodepage) return;
  FCodepage = value;
  Rebuild();
}

void TTesselQRCode::SetQuietZone(int value) {
  if (value == FQuietZone || value < 0 || value > MaxQuietZone) return;
  FQuietZone = value;
  Rebuild();
}

bool TTesselQRCode::IsDark(int row, int column) const {
  row -= FQuietZone;
  column -= FQuietZone;
  if (row < 0 || column < 0 || row >= FSide || column >= FSide) return false;
  return FElements[size_t(row) * FSide + column];
}

void TTesselQRCode::Rebuild() {
  ++FBuilds;
  kbo::qr::TEncoder encoder;
  encoder.SetCodepage(FCodepage);
  kbo::qr::TQRCode result;
  encoder.BuildSymbol(FText, FEncoding, kbo::qr::LevelOfOrdinal(FErrorLevels), result);
  FErrorText = encoder.Failure();
  FElements.clear();
  FSide = 0;
  if (result.Matrix && FErrorText.isEmpty()) {
    const kbo::qr::TByteMatrix& m = *result.Matrix;
    FSide = m.Width();
    FElements.resize(size_t(FSide) * FSide);
    for (int y = 0; y < FSide; ++y) {
      for (int x = 0; x < FSide; ++x) FElements[size_t(y) * FSide + x] = m.Get(x, y) == 1;
    }
  }
  FSymbolSize = FSide + 2 * FQuietZone;
}
