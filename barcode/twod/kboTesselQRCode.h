// Unit kboTesselQRCode: the QR encoder behind one facade, TTesselQRCode. The
// facade holds the text and the encoding settings, encodes again whenever one
// of them changes, and answers which module of the finished symbol, with its
// light margin of QuietZone modules, is dark.
#pragma once

#include <QString>
#include <vector>

#include "platform/kernel/kboReflection.h"

KBO_ENUM(TQRCodeEncoding, qrAuto, qrNumeric, qrAlphanumeric, qrISO88591, qrUTF8NoBOM, qrUTF8BOM, qrShift_JIS)
KBO_ENUM(TQRErrorLevels, ecL, ecM, ecQ, ecH)

class TTesselQRCode {
 public:
  static constexpr int MaxQuietZone = 100;

  const QString& Text() const { return FText; }
  void SetText(const QString& value);
  TQRCodeEncoding Encoding() const { return FEncoding; }
  void SetEncoding(TQRCodeEncoding value);
  // Encodes again on every call.
  TQRErrorLevels ErrorLevels() const { return FErrorLevels; }
  void SetErrorLevels(TQRErrorLevels value);
  // A Windows code page (0 for none); with qrAuto the text is written as ECI
  // segments that declare it.
  int Codepage() const { return FCodepage; }
  void SetCodepage(int value);
  // The light margin in modules; values outside 0..100 are ignored.
  int QuietZone() const { return FQuietZone; }
  void SetQuietZone(int value);

  // Rows (and columns) of the symbol with its margin; 0 before the first encoding.
  int SymbolSize() const { return FSymbolSize; }
  // Whether the module at Row, Column (from the margin's top-left corner) is dark.
  bool IsDark(int row, int column) const;
  // Why the last encoding built no symbol ("The text is too big." ...); empty
  // when it built one.
  const QString& ErrorText() const { return FErrorText; }
  // How many encodings ran, for those who check that a refresh did not encode.
  int Builds() const { return FBuilds; }
  // Encodes the current settings.
  void Rebuild();

 private:
  // Stores a changed value and encodes again.
  template <class T>
  void Change(T& field, const T& value);

  QString FText;
  TQRCodeEncoding FEncoding = qrAuto;
  TQRErrorLevels FErrorLevels = ecL;
  int FCodepage = 0;
  int FQuietZone = 4;
  // The dark modules without the margin, Side x Side, row by row.
  std::vector<bool> FElements;
  int FSide = 0;
  int FSymbolSize = 0;
  QString FErrorText;
  int FBuilds = 0;
};
