#include "barcode/twod/kboBarcodeDataMatrix.h"

#include <algorithm>

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboBarcodeDataMatrix, c) {
  using G = TkboBarcodeDataMatrix;
  c.prop("SymbolSize", &G::SymbolSize, &G::SetSymbolSize);
  c.prop("Encoding", &G::Encoding, &G::SetEncoding);
  c.prop("CodePage", &G::CodePage, &G::SetCodePage);
  c.prop("PixelSize", &G::PixelSize, &G::SetPixelSize);
}

namespace {

constexpr int Fnc1 = 232;
constexpr int GroupSeparator = 29;
constexpr int LargestSize = 30;

// The encoder's bytes: "&1;" at the start is FNC1, elsewhere the group
// separator. The stored text keeps what the user wrote.
QByteArray InputBytes(const QString& text, bool& fnc1) {
  QString t = text;
  const QString marker = QStringLiteral("&1;");
  fnc1 = t.startsWith(marker);
  if (fnc1) t.remove(0, marker.size());
  t.replace(marker, QString(QChar(GroupSeparator)));
  // Every code page gives the UTF-8 bytes the text holds.
  return t.toUtf8();
}

// The codewords in the encodation (all of them for Auto, keeping the
// fewest, the earlier on a tie), after an FNC1; false when none fits
// Capacity.
bool EncodeBest(DatamatrixEncoding encoding, const QByteArray& bytes, bool fnc1, int capacity,
                std::vector<int>& out) {
  const std::vector<int> start = fnc1 ? std::vector<int>{Fnc1} : std::vector<int>{};
  // A value outside the encodations (from a file) chooses as Auto does.
  const bool any = encoding < Ascii || encoding > Edifact;
  bool found = false;
  for (DatamatrixEncoding e : {Ascii, Txt, C40, Base256, X12, Edifact}) {
    if (!any && encoding != e) continue;
    std::vector<int> candidate = start;
    if (!kbo::datamatrix::EncodeAs(e, bytes, capacity, candidate)) continue;
    if (!found || candidate.size() < out.size()) out = std::move(candidate);
    found = true;
  }
  return found;
}

}  // namespace

TkboBarcodeDataMatrix::TkboBarcodeDataMatrix() {
  SetPixelWidth(4);
  SetPixelHeight(4);
}

void TkboBarcodeDataMatrix::AfterConstruction() {
  TkboBarcode2DBase::AfterConstruction();
  EncodeQuietly();
}

void TkboBarcodeDataMatrix::SetText(const QString& value) {
  if (value == Text()) return;
  SetTextField(value);
  EncodeQuietly();
}

void TkboBarcodeDataMatrix::SetSymbolSize(DatamatrixSymbolSize value) {
  FSymbolSize = value;
  EncodeQuietly();
}

void TkboBarcodeDataMatrix::SetEncoding(DatamatrixEncoding value) {
  FEncoding = value;
  EncodeQuietly();
}

void TkboBarcodeDataMatrix::SetCodePage(int value) {
  FCodePage = value;
  EncodeQuietly();
}

void TkboBarcodeDataMatrix::SetPixelSize(int value) {
  SetPixelWidth(value);
  SetPixelHeight(value);
}

void TkboBarcodeDataMatrix::Assign(TPersistent* source) {
  TkboBarcode2DBase::Assign(source);
  if (auto* s = kbo::As<TkboBarcodeDataMatrix>(source)) {
    FSymbolSize = s->FSymbolSize;
    FEncoding = s->FEncoding;
    FCodePage = s->FCodePage;
  }
  // The text and settings came over without their symbol.
  if (kbo::As<TkboBarcode2DBase>(source)) EncodeQuietly();
}

void TkboBarcodeDataMatrix::EncodeQuietly() {
  try {
    Reencode();
  } catch (const Exception&) {
    // Reencode left the message in ErrorText and no symbol.
  }
}

void TkboBarcodeDataMatrix::Encode() {
  namespace dm = kbo::datamatrix;
  bool fnc1 = false;
  const QByteArray bytes = InputBytes(Text(), fnc1);
  const int m = fnc1 ? 1 : 0;
  std::vector<int> data;
  if (!EncodeBest(FEncoding, bytes, fnc1, dm::Symbol(LargestSize).DataCodewords - m, data))
    throw Exception(QStringLiteral("The text is too big."));
  // The codewords for the capacity of one size (an EDIFACT stretch ends
  // differently in a full symbol).
  auto encodeFor = [&](int sizeIndex) {
    data.clear();
    return EncodeBest(FEncoding, bytes, fnc1, dm::Symbol(sizeIndex).DataCodewords - m, data);
  };
  int index = FSymbolSize;
  if (FSymbolSize > AutoSize && FSymbolSize <= Size144x144) {
    if (!encodeFor(index)) throw Exception(QStringLiteral(" The text is too big."));
  } else {
    index = 1;
    while (dm::Symbol(index).DataCodewords < int(data.size())) ++index;
    // Ending in a full symbol saves at most one codeword: the size below
    // (the first of its capacity) may fit.
    int below = index - 1;
    while (below > 1 && dm::Symbol(below - 1).DataCodewords == dm::Symbol(below).DataCodewords) --below;
    if (below >= 1 && encodeFor(below))
      index = below;
    else
      encodeFor(index);
  }
  const dm::SymbolInfo& size = dm::Symbol(index);
  // Padding: 129, then the 253-state randomised pad by place, from 1.
  const int used = int(data.size());
  for (int p = used + 1; p <= size.DataCodewords; ++p) {
    int pad = p == used + 1 ? 129 : 129 + 149 * p % 253 + 1;
    if (pad > 254) pad -= 254;
    data.push_back(pad);
  }
  FData = data;
  FSizeIndex = index;
  const std::vector<int> codewords = dm::WithErrorCorrection(data, size);

  const int regionRows = size.RegionRows - 2, regionColumns = size.RegionColumns - 2;
  const int areaRows = size.Rows - 2 * (size.Rows / size.RegionRows);
  const int areaColumns = size.Columns - 2 * (size.Columns / size.RegionColumns);
  const std::vector<int> placement = dm::Placement(areaRows, areaColumns);
  ClearImage(size.Rows, size.Columns);
  for (int top = 0; top < size.Rows; top += size.RegionRows)
    for (int left = 0; left < size.Columns; left += size.RegionColumns)
      for (int r = 0; r < size.RegionRows; ++r)
        for (int c = 0; c < size.RegionColumns; ++c) {
          const bool finder = c == 0 || r == size.RegionRows - 1;
          const bool timing = (r == 0 && c % 2 == 0) || (c == size.RegionColumns - 1 && r % 2 == 1);
          if (finder || timing) SetDark(top + r, left + c);
        }
  for (int r = 0; r < areaRows; ++r)
    for (int c = 0; c < areaColumns; ++c) {
      const int cell = placement[size_t(r * areaColumns + c)];
      const bool dark =
          cell == 1 || (cell >= 10 && (codewords[size_t(cell / 10 - 1)] & (0x80 >> (cell % 10 - 1))));
      if (dark) SetDark(r + 1 + 2 * (r / regionRows), c + 1 + 2 * (c / regionColumns));
    }
}
