/*
 * Keeps an encoded symbol in step with its settings: an accepted change ends in Rebuild, which
 * replaces the module grid, the size and the error text that the readers answer from.
 */
#include "barcode/twod/kboTesselQRCode.h"

#include "barcode/twod/kboQREncoder.h"

template <class T>
void TTesselQRCode::Change(T& field, const T& value) {
  if (field == value) return;
  field = value;
  Rebuild();
}

void TTesselQRCode::SetText(const QString& value) { Change(FText, value); }

void TTesselQRCode::SetEncoding(TQRCodeEncoding value) { Change(FEncoding, value); }

void TTesselQRCode::SetErrorLevels(TQRErrorLevels value) {
  FErrorLevels = value;
  Rebuild();
}

void TTesselQRCode::SetCodepage(int value) { Change(FCodepage, value); }

void TTesselQRCode::SetQuietZone(int value) {
  if (value >= 0 && value <= MaxQuietZone) Change(FQuietZone, value);
}

bool TTesselQRCode::IsDark(int row, int column) const {
  // With a margin of 4, row 4, column 4 is the symbol's first module; margin cells and positions
  // outside the symbol read as light.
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
  // Emptied before the result is checked, so a failed encoding leaves no old modules behind.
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
  // A side of 21 with margin 4 gives 29; after a failure only the margins remain, 8.
  FSymbolSize = FSide + 2 * FQuietZone;
}
