// The QR encoder: a text becomes the module matrix of the smallest version
// that holds it at the requested level. One mode carries the whole text,
// except that a text with ECI markers (or a code page) is written as ECI
// segments, each with its own designator, Byte-mode indicator and count.
#pragma once

#include <QString>
#include <optional>

#include "barcode/twod/kboQRBitArray.h"
#include "barcode/twod/kboQRMatrix.h"
#include "barcode/twod/kboQRVersion.h"

namespace kbo::qr {

enum class TMode { Numeric, Alphanumeric, Byte, Kanji, EciSegments };

// The four-bit indicator of a mode (0111, the ECI designator's, for ECI segments).
int ModeIndicator(TMode mode);
// The width of the character-count field of Mode at Version (0 for ECI
// segments, whose counts are inside the segments).
int CharacterCountBits(TMode mode, int version);
// The value of a character in the alphanumeric set; -1 for any other.
int AlphanumericValue(char32_t c);

// The encoding options, the ordinals of the facade's encodings.
enum TEncodingOption {
  optAuto = 0,
  optNumeric = 1,
  optAlphanumeric = 2,
  optISO88591 = 3,
  optUTF8NoBOM = 4,
  optUTF8BOM = 5,
  optShiftJIS = 6
};

// The finished symbol.
struct TQRCode {
  TMode Mode = TMode::Byte;
  TErrorCorrectionLevel Level;
  int Version = 0;
  int MaskPattern = -1;
  std::optional<TByteMatrix> Matrix;
};

class TEncoder {
 public:
  // The Windows code page of ECI segments; 0 for none.
  void SetCodepage(int value) { FCodepage = value; }

  // Encodes Text with Option at Level into Result, which receives a matrix
  // only when the text could be encoded whole.
  void BuildSymbol(const QString& text, int option, const TErrorCorrectionLevel& level, TQRCode& result);

  // The reason the last run built no symbol; empty after a success.
  const QString& Failure() const { return FFailure; }
  // The option after the mode choice (qrAuto becomes a Byte option).
  int Option() const { return FOption; }
  // The data codewords of the last run: mode indicators, counts and data,
  // terminated and padded.
  const TBitArray& DataCodewords() const { return FDataCodewords; }

 private:
  TMode ChooseMode(const QString& text);
  // The first character Mode cannot carry, named in Failure; true when there is none.
  bool CheckCharacters(const QString& text, TMode mode);
  void AppendData(const QString& text, TMode mode, TBitArray& bits);
  void AppendKanji(const QString& text, TBitArray& bits);
  void AppendEciSegments(const QString& text, TBitArray& bits) const;
  // The smallest version holding Bits at Level; 0 when none does.
  static int ChooseVersion(int bits, const TErrorCorrectionLevel& level);
  bool TerminateAndPad(int dataCodewords, TBitArray& bits);
  void Fail(const QString& message);

  int FCodepage = 0;
  int FOption = optAuto;
  // The version whose count widths ECI segments use (8 bits below 10, 16 from 10 on).
  int FCountVersion = 0;
  QString FFailure;
  TBitArray FDataCodewords;
};

}  // namespace kbo::qr
