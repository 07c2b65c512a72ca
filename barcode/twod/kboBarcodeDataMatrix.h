// Unit kboBarcodeDataMatrix: the Data Matrix ECC 200 generator. The text is
// encoded with the shortest of six encodations (or a fixed one), put into
// the smallest symbol that holds it (or a fixed size), padded, given its
// Reed-Solomon codewords in interleaved blocks and placed in the symbol's
// data regions between their finder and timing patterns. A failure never
// raises: it is the ErrorText, and the symbol is empty.
#pragma once

#include <QByteArray>
#include <vector>

#include "barcode/twod/kboBarcode2DBase.h"

KBO_ENUM(DatamatrixSymbolSize, AutoSize, Size10x10, Size12x12, Size8x18, Size14x14, Size8x32, Size16x16,
         Size12x26, Size18x18, Size20x20, Size12x36, Size22x22, Size16x36, Size24x24, Size26x26, Size16x48,
         Size32x32, Size36x36, Size40x40, Size44x44, Size48x48, Size52x52, Size64x64, Size72x72, Size80x80,
         Size88x88, Size96x96, Size104x104, Size120x120, Size132x132, Size144x144)
KBO_ENUM(DatamatrixEncoding, Auto, Ascii, C40, Txt, Base256, X12, Edifact)

class TkboBarcodeDataMatrix : public TkboBarcode2DBase {
  KBO_CLASS(TkboBarcodeDataMatrix, TkboBarcode2DBase)
 public:
  TkboBarcodeDataMatrix();
  // Encodes the default text.
  void AfterConstruction() override;

  void SetText(const QString& value) override;
  // The shared settings, then those of a Data Matrix source; the copy is
  // encoded anew.
  void Assign(TPersistent* source) override;

  // The three setters encode also when the value stays.
  DatamatrixSymbolSize SymbolSize() const { return FSymbolSize; }
  void SetSymbolSize(DatamatrixSymbolSize value);
  DatamatrixEncoding Encoding() const { return FEncoding; }
  void SetEncoding(DatamatrixEncoding value);
  int CodePage() const { return FCodePage; }
  void SetCodePage(int value);
  // Both module sides; no encoding.
  int PixelSize() const { return PixelWidth(); }
  void SetPixelSize(int value);

  // The data codewords of the last encoding, padding included, and the size
  // it took (1 .. 30).
  const std::vector<int>& DataCodewords() const { return FData; }
  int SizeIndex() const { return FSizeIndex; }

 protected:
  void Encode() override;

 private:
  // Encodes and keeps a failure as ErrorText.
  void EncodeQuietly();

  DatamatrixSymbolSize FSymbolSize = AutoSize;
  DatamatrixEncoding FEncoding = Auto;
  int FCodePage = 437;
  std::vector<int> FData;
  int FSizeIndex = 0;
};

namespace kbo::datamatrix {

// One of the 30 sizes: rows and columns of the symbol, of a data region
// (with its finder and timing modules), data codewords, data codewords of a
// block and error codewords of a block.
struct SymbolInfo {
  int Rows, Columns, RegionRows, RegionColumns, DataCodewords, BlockData, BlockError;
};
const SymbolInfo& Symbol(int index);

// The codewords of Bytes in the encodation, appended to Out (which may hold
// an FNC1 already); false when more than Capacity codewords are needed.
bool EncodeAs(DatamatrixEncoding encoding, const QByteArray& bytes, int capacity, std::vector<int>& out);

// The error codewords of the data of Size, interleaved after it.
std::vector<int> WithErrorCorrection(const std::vector<int>& data, const SymbolInfo& size);

// The mapping matrix of a data area of Rows x Columns: 10 * codeword + bit
// (codewords from 1, bits 1 .. 8 from the highest), or 1 for a fixed dark
// module and 0 for a fixed light one.
std::vector<int> Placement(int rows, int columns);

}  // namespace kbo::datamatrix
