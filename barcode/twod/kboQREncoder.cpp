/*
 * Turns a text into a finished QR matrix, with BuildSymbol running the steps in order. The mode is
 * chosen and the characters checked, then the data bits are written to a scratch array, because
 * the version depends on their length and the count field depends on the version. Header and data
 * then go into FDataCodewords, are padded, interleaved with error correction and placed under the
 * best mask. Steps report trouble through FFailure or a false result, and the matrix is handed
 * over only at the very end.
 */
#include "barcode/twod/kboQREncoder.h"

#include <QByteArray>
#include <QList>
#include <algorithm>

#include "barcode/twod/kboQRCodePage.h"
#include "barcode/twod/kboQRErrorCorrection.h"

namespace kbo::qr {

namespace {

constexpr int EciUtf8 = 26;
constexpr int EciLatin1 = 3;
const QStringView EciMarkerStart = u"&ECI";
constexpr int EciMarkerLength = 7;

// Whether an ECI marker ("&ECI", two characters, ";") starts at I.
bool IsEciMarkerAt(const QString& text, qsizetype i) {
  // The length test comes first, so that the reads up to i + 6 stay inside the text.
  return i + EciMarkerLength <= text.size() && QStringView(text).mid(i, 4) == EciMarkerStart &&
         text[i + 6] == u';';
}

// A bare "&ECI" without the rest of the marker is passed over and stays ordinary text; the search
// goes on one character later. Gives -1 when no marker is left.
qsizetype FindEciMarker(const QString& text, qsizetype from = 0) {
  for (qsizetype i = text.indexOf(EciMarkerStart, from); i >= 0; i = text.indexOf(EciMarkerStart, i + 1)) {
    if (IsEciMarkerAt(text, i)) return i;
  }
  return -1;
}

// The number of the marker at I: its two characters as decimal digits, or 3
// when they are not two digits.
int EciMarkerNumber(const QString& text, qsizetype i) {
  const QChar a = text[i + 4], b = text[i + 5];
  if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return EciLatin1;
  return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

QString TextTooBig() { return QStringLiteral("The text is too big."); }
// A check of the layout failed; with a sound encoder this never shows.
QString NotBuilt() { return QStringLiteral("The QR code could not be built."); }

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

const char* ModeName(TMode mode, int option) {
  switch (mode) {
    case TMode::Numeric:
      return "numeric mode";
    case TMode::Alphanumeric:
      return "alphanumeric mode";
    case TMode::Kanji:
      return "Kanji mode";
    default:
      return option == optISO88591 ? "ISO 8859-1" : "byte mode";
  }
}

QString CharacterCannotBeEncoded(char32_t c, TMode mode, int option) {
  // The code point is shown in at least four upper-case hex digits: 0xE9 becomes U+00E9.
  return QStringLiteral("The character \"%1\" (U+%2) cannot be encoded in %3.")
      .arg(QString::fromUcs4(&c, 1), QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(),
           QLatin1String(ModeName(mode, option)));
}

}  // namespace

int ModeIndicator(TMode mode) {
  switch (mode) {
    case TMode::Numeric:
      return 0x1;
    case TMode::Alphanumeric:
      return 0x2;
    case TMode::Byte:
      return 0x4;
    case TMode::Kanji:
      return 0x8;
    case TMode::EciSegments:
      return 0x7;
  }
  return 0;
}

int CharacterCountBits(TMode mode, int version) {
  // The widths change at versions 10 and 27: a byte count takes 8 bits in version 9 and 16 in
  // version 10.
  const int band = version <= 9 ? 0 : version <= 26 ? 1 : 2;
  static constexpr int Bits[4][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}};
  switch (mode) {
    case TMode::Numeric:
      return Bits[0][band];
    case TMode::Alphanumeric:
      return Bits[1][band];
    case TMode::Byte:
      return Bits[2][band];
    case TMode::Kanji:
      return Bits[3][band];
    case TMode::EciSegments:
      return 0;
  }
  return 0;
}

int AlphanumericValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 10;
  // These nine follow the digits (0 to 9) and letters (10 to 35) as 36 to 44, so their order
  // matters: the space is 36, the colon 44. Lower-case letters have no value.
  static constexpr char32_t Others[] = U" $%*+-./:";
  for (int i = 0; Others[i]; ++i) {
    if (Others[i] == c) return 36 + i;
  }
  return -1;
}

void TEncoder::Fail(const QString& message) {
  // The first failure is kept, so a later one cannot hide the cause.
  if (FFailure.isEmpty()) FFailure = message;
}

// An explicit option decides alone, and ECI markers in the text are then plain characters. Only
// the automatic choice looks at the text, and it may rewrite FOption.
TMode TEncoder::ChooseMode(const QString& text) {
  switch (FOption) {
    case optNumeric:
      return TMode::Numeric;
    case optAlphanumeric:
      return TMode::Alphanumeric;
    case optShiftJIS:
      return TMode::Kanji;
    case optISO88591:
    case optUTF8NoBOM:
    case optUTF8BOM:
      return TMode::Byte;
    default:
      break;
  }
  // This precedes the compact modes: with a code page set, even a text of digits becomes ECI
  // segments.
  if (FindEciMarker(text) >= 0 || FCodepage != 0) return TMode::EciSegments;
  const QList<uint> chars = text.toUcs4();
  // all_of is true for an empty list, hence the emptiness tests; an empty text ends up in Byte
  // mode as UTF-8.
  if (!chars.isEmpty() && std::all_of(chars.begin(), chars.end(), [](uint c) { return IsDigit(c); }))
    return TMode::Numeric;
  if (!chars.isEmpty() &&
      std::all_of(chars.begin(), chars.end(), [](uint c) { return AlphanumericValue(c) >= 0; }))
    return TMode::Alphanumeric;
  const bool latin1 =
      !chars.isEmpty() && std::all_of(chars.begin(), chars.end(), [](uint c) { return c <= 0xFF; });
  // CheckCharacters and AppendData read FOption to tell Latin-1 from UTF-8, so the choice must be
  // stored before they run.
  FOption = latin1 ? optISO88591 : optUTF8NoBOM;
  return TMode::Byte;
}

bool TEncoder::CheckCharacters(const QString& text, TMode mode) {
  auto carried = [&](char32_t c) {
    switch (mode) {
      case TMode::Numeric:
        return IsDigit(c);
      case TMode::Alphanumeric:
        return AlphanumericValue(c) >= 0;
      case TMode::Byte:
        return FOption != optISO88591 || c <= 0xFF;
      default:
        // Kanji is checked during the conversion in AppendKanji, and ECI segments fall back to
        // UTF-8, so neither is refused here.
        return true;
    }
  };
  // Going by code points keeps a surrogate pair together as one character in the message.
  for (uint c : text.toUcs4()) {
    if (!carried(c)) {
      Fail(CharacterCannotBeEncoded(c, mode, FOption));
      return false;
    }
  }
  return true;
}

void TEncoder::AppendKanji(const QString& text, TBitArray& bits) {
  for (uint c : text.toUcs4()) {
    const char32_t ch = c;
    QByteArray sjis;
    int code = -1;
    // Only two-byte codes fit this mode; an ASCII letter converts to a single byte and is refused.
    if (EncodeInCodePage(QString::fromUcs4(&ch, 1), 932, sjis) && sjis.size() == 2) {
      const int v = (uint8_t(sjis[0]) << 8) | uint8_t(sjis[1]);
      if (v >= 0x8140 && v <= 0x9FFC) {
        code = v - 0x8140;
      } else if (v >= 0xE040 && v <= 0xEBBF) {
        code = v - 0xC140;
      }
    }
    if (code < 0) {
      Fail(CharacterCannotBeEncoded(c, TMode::Kanji, FOption));
      return;
    }
    // Each character packs into 13 bits: 0x935F less 0x8140 is 0x121F, and 0x12 * 0xC0 + 0x1F
    // gives 0xD9F. The highest code, 0xEBBF, gives 8191, just the 13-bit maximum.
    bits.AppendBits(static_cast<uint32_t>((code >> 8) * 0xC0 + (code & 0xFF)), 13);
  }
}

void TEncoder::AppendEciSegments(const QString& text, TBitArray& bits) const {
  // Text before the first marker uses the code page's number, which is 3 when no code page is set.
  int eci = EciOfCodePage(FCodepage);
  qsizetype pos = 0;
  while (pos < text.size()) {
    if (IsEciMarkerAt(text, pos)) {
      // A marker only changes the number for the text after it and writes nothing, so of two in a
      // row the second counts.
      eci = EciMarkerNumber(text, pos);
      pos += EciMarkerLength;
      continue;
    }
    // No marker starts at pos, so the segment holds at least one character and the loop moves on.
    const qsizetype next = FindEciMarker(text, pos);
    const qsizetype end = next < 0 ? text.size() : next;
    const QStringView segment = QStringView(text).mid(pos, end - pos);
    // The bytes are in the code page the segment declares; one that cannot
    // carry the segment declares UTF-8 instead, so that readers get the text.
    int segmentEci = eci;
    QByteArray bytes;
    const int codePage = CodePageOfEci(eci);
    if (codePage == 0 || !EncodeInCodePage(segment, codePage, bytes)) {
      segmentEci = EciUtf8;
      bytes = segment.toUtf8();
    }
    bits.AppendBits(ModeIndicator(TMode::EciSegments), 4);
    // One byte is enough for the designator: a marker's two digits give at most 99, below the 128
    // where longer forms begin.
    bits.AppendBits(static_cast<uint32_t>(segmentEci), 8);
    bits.AppendBits(ModeIndicator(TMode::Byte), 4);
    // FCountVersion is 0 in the first pass, which gives 8-bit counts; BuildSymbol writes the
    // segments again when the version reaches 10.
    bits.AppendBits(static_cast<uint32_t>(bytes.size()), FCountVersion < 10 ? 8 : 16);
    for (char b : bytes) bits.AppendBits(uint8_t(b), 8);
    pos = end;
  }
}

void TEncoder::AppendData(const QString& text, TMode mode, TBitArray& bits) {
  switch (mode) {
    case TMode::Numeric: {
      const QByteArray digits = text.toLatin1();
      for (qsizetype i = 0; i < digits.size(); i += 3) {
        const qsizetype n = std::min<qsizetype>(3, digits.size() - i);
        const int value = digits.mid(i, n).toInt();
        // The width tells how many digits the group has, so leading zeros survive: "12345" is 123
        // in 10 bits and 45 in 7, and "007" is 7 in 10 bits.
        bits.AppendBits(static_cast<uint32_t>(value), n == 3 ? 10 : n == 2 ? 7 : 4);
      }
      break;
    }
    case TMode::Alphanumeric: {
      for (qsizetype i = 0; i < text.size(); i += 2) {
        const int a = AlphanumericValue(text[i].unicode());
        if (i + 1 < text.size()) {
          // "AC" gives 10 * 45 + 12 = 462; the highest pair, 44 * 45 + 44 = 2024, still fits 11
          // bits. CheckCharacters has already ruled out -1.
          bits.AppendBits(static_cast<uint32_t>(a * 45 + AlphanumericValue(text[i + 1].unicode())), 11);
        } else {
          bits.AppendBits(static_cast<uint32_t>(a), 6);
        }
      }
      break;
    }
    case TMode::Byte: {
      QByteArray bytes;
      if (FOption == optISO88591) {
        bytes = text.toLatin1();
      } else {
        if (FOption == optUTF8BOM) bytes = QByteArray("\xEF\xBB\xBF");
        bytes += text.toUtf8();
      }
      for (char b : bytes) bits.AppendBits(uint8_t(b), 8);
      break;
    }
    case TMode::Kanji:
      AppendKanji(text, bits);
      break;
    case TMode::EciSegments:
      AppendEciSegments(text, bits);
      break;
  }
}

int TEncoder::ChooseVersion(int bits, const TErrorCorrectionLevel& level) {
  // A started byte needs a whole codeword: 41 bits take 6.
  const int bytes = (bits + 7) / 8;
  for (int v = TVersion::MinNumber; v <= TVersion::MaxNumber; ++v) {
    if (TVersion::Get(v).DataCodewords(level) >= bytes) return v;
  }
  return 0;
}

// Fills the bits up to the exact capacity: up to four zero bits as terminator, zeros to the byte
// boundary, then 0xEC and 0x11 in turn. With 41 bits and 9 codewords, that is 45, then 48 bits,
// then EC 11 EC. False when the data is already too long.
bool TEncoder::TerminateAndPad(int dataCodewords, TBitArray& bits) {
  const int capacity = 8 * dataCodewords;
  if (bits.Size() > capacity) return false;
  for (int i = 0; i < 4 && bits.Size() < capacity; ++i) bits.AppendBit(false);
  while (bits.Size() % 8 != 0) bits.AppendBit(false);
  for (int k = 0; bits.SizeInBytes() < dataCodewords; ++k) bits.AppendBits(k % 2 ? 0x11 : 0xEC, 8);
  return bits.Size() == capacity;
}

void TEncoder::BuildSymbol(const QString& text, int option, const TErrorCorrectionLevel& level,
                           TQRCode& result) {
  FFailure.clear();
  FDataCodewords.Clear();
  // Must be 0 before AppendData, or the count widths of an earlier run would carry over.
  FCountVersion = 0;
  FOption = option;
  result.Matrix.reset();
  result.Level = level;
  const TMode mode = ChooseMode(text);
  result.Mode = mode;
  if (!CheckCharacters(text, mode)) return;
  TBitArray data;
  AppendData(text, mode, data);
  // AppendData returns nothing; a character AppendKanji refused shows only here.
  if (!FFailure.isEmpty()) return;
  const int header = mode == TMode::EciSegments ? 0 : 4;
  // The count width grows with the version: choose again until the version
  // holds the count field of its own width.
  int version = TVersion::MinNumber;
  for (;;) {
    const int chosen = ChooseVersion(header + CharacterCountBits(mode, version) + data.Size(), level);
    if (chosen == 0) return Fail(TextTooBig());
    // Count fields never get narrower as versions rise, so the need never falls between rounds and
    // the loop ends once the version stops growing.
    if (chosen <= version) break;
    version = chosen;
  }
  if (mode == TMode::EciSegments && version >= 10) {
    // The segments' counts are 16 bits wide from version 10 on.
    data.Clear();
    FCountVersion = version;
    AppendEciSegments(text, data);
    const int chosen = ChooseVersion(data.Size(), level);
    if (chosen == 0) return Fail(TextTooBig());
    // The wider counts add 8 bits a segment and may call for a larger version; the maximum keeps
    // it from dropping below the one the counts were written for.
    version = std::max(version, chosen);
  }
  TBitArray& bits = FDataCodewords;
  if (mode != TMode::EciSegments) {
    bits.AppendBits(static_cast<uint32_t>(ModeIndicator(mode)), 4);
    // Byte mode counts bytes, not characters: "é" in UTF-8 counts 2, and a BOM adds 3. Kanji
    // counts groups of 13 bits.
    const int count = mode == TMode::Byte    ? data.Size() / 8
                      : mode == TMode::Kanji ? data.Size() / 13
                                             : static_cast<int>(text.toUcs4().size());
    const int width = CharacterCountBits(mode, version);
    if (count > (1 << width) - 1) return Fail(TextTooBig());
    bits.AppendBits(static_cast<uint32_t>(count), width);
  }
  bits.AppendBitArray(data);
  const TVersion& v = TVersion::Get(version);
  const TECBlocks& blocks = v.ECBlocksFor(level);
  TBitArray final;
  // The order matters: interleaving accepts only bits that padding has brought to the exact
  // capacity.
  if (!TerminateAndPad(v.DataCodewords(level), bits) ||
      !InterleaveWithECBytes(bits, v.TotalCodewords(), v.DataCodewords(level), blocks.NumBlocks(), final))
    return Fail(NotBuilt());
  result.Version = version;
  TByteMatrix matrix(v.Dimension(), v.Dimension());
  result.MaskPattern = ChooseMask(final, level, version, matrix);
  // ChooseMask leaves the matrix under the last mask it tried, so the symbol is built again under
  // the best one. This call also reports whether patterns and data fitted.
  if (!BuildMatrix(final, level, version, result.MaskPattern, matrix)) return Fail(NotBuilt());
  result.Matrix = std::move(matrix);
}

}  // namespace kbo::qr
