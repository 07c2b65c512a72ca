// QR symbols read back by ZXing (in-process) and zbarimg: every version at
// every level, each mode, ECI segments.
#include <gtest/gtest.h>

#include <QStringList>

#include "barcode/twod/kboQREncoder.h"
#include "tests/barcode/barcode_testutil.h"
#include "tests/barcode/twod/qr_testutil.h"

using kbotest::QRImage;
using kbotest::ReadQRZbar;
using kbotest::ReadQRZXing;

namespace {

// The most characters of Mode that fit Version at Level.
int Capacity(kbo::qr::TMode mode, int version, TQRErrorLevels level) {
  const int bits = 8 * kbo::qr::TVersion::Get(version).DataCodewords(kbo::qr::LevelOfOrdinal(level)) - 4 -
                   kbo::qr::CharacterCountBits(mode, version);
  switch (mode) {
    case kbo::qr::TMode::Numeric:
      return bits / 10 * 3 + (bits % 10 >= 7 ? 2 : bits % 10 >= 4 ? 1 : 0);
    case kbo::qr::TMode::Alphanumeric:
      return bits / 11 * 2 + (bits % 11 >= 6 ? 1 : 0);
    default:
      return bits / 8;
  }
}

// A text of Count characters from the set, in a fixed pseudo-random order.
QString Filler(const char* set, int count) {
  const int n = static_cast<int>(strlen(set));
  QString text;
  uint32_t x = 12345;
  for (int i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    text += QChar::fromLatin1(set[(x >> 16) % n]);
  }
  // The reader's output loses spaces at the ends.
  if (text.startsWith(u' ')) text[0] = QChar::fromLatin1(set[0]);
  if (text.endsWith(u' ')) text[text.size() - 1] = QChar::fromLatin1(set[0]);
  return text;
}

struct Filled {
  kbo::qr::TMode Mode;
  const char* Set;
};

const Filled FilledModes[] = {{kbo::qr::TMode::Numeric, "0123456789"},
                              {kbo::qr::TMode::Alphanumeric, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:"},
                              {kbo::qr::TMode::Byte, "abcdefghijklmnopqrstuvwxyz0123456789 !#()=?"}};

class QRDecodeVersion : public ::testing::TestWithParam<int> {};

// Each version filled to the last character at each level, the mode turning
// from version to version: the symbol has that version and reads back.
TEST_P(QRDecodeVersion, FullSymbolsAtEveryLevelReadBack) {
  const int version = GetParam();
  const bool zbar = kbotest::HaveProgram("zbarimg");
  if (!kbotest::HaveZXing() && !zbar) GTEST_SKIP() << "neither ZXing nor zbarimg";
  for (TQRErrorLevels level : {ecL, ecM, ecQ, ecH}) {
    const Filled& f = FilledModes[(version + level) % 3];
    const QString text = Filler(f.Set, Capacity(f.Mode, version, level));
    TTesselQRCode qr;
    qr.SetErrorLevels(level);
    qr.SetText(text);
    ASSERT_TRUE(qr.ErrorText().isEmpty()) << qr.ErrorText().toStdString();
    ASSERT_EQ(qr.SymbolSize(), 17 + 4 * version + 8) << "level " << level;
    const QImage image = QRImage(qr, version > 20 ? 3 : 4);
    if (kbotest::HaveZXing()) {
      EXPECT_EQ(ReadQRZXing(image), text.toStdString()) << "level " << level;
    }
    if (zbar) {
      EXPECT_EQ(ReadQRZbar(image), text.toStdString()) << "level " << level;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, QRDecodeVersion, ::testing::Range(1, 41));

struct DecodeModeCase {
  const char* Name;
  const char* Text;  // UTF-8
  TQRCodeEncoding Encoding;
  int Codepage;
  const char* Read;  // what the readers give; null: Text
  bool Zbar;         // zbar reads it (zbar ignores ECI designators)
};

void PrintTo(const DecodeModeCase& c, std::ostream* os) { *os << c.Name; }

const DecodeModeCase DecodeModeCases[] = {
    {"numeric", "0123456789012", qrNumeric, 0, nullptr, true},
    {"alphanumeric", "HTTP://EXAMPLE.ORG/A-B", qrAlphanumeric, 0, nullptr, true},
    {"latin1",
     "Gr\xC3\xBC\xC3\x9F"
     "e, caf\xC3\xA9",
     qrISO88591, 0, nullptr, true},
    {"utf8", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x82\xAC", qrUTF8NoBOM, 0, nullptr, true},
    {"utf8bom", "\xE2\x82\xAC 5", qrUTF8BOM, 0, nullptr, true},
    {"kanji", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", qrShift_JIS, 0, nullptr, true},
    {"eci22", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", qrAuto, 1251, nullptr, false},
    {"eci markers", "a&ECI22;\xD0\x96&ECI26;\xE2\x82\xAC", qrAuto, 0, "a\xD0\x96\xE2\x82\xAC", false},
    {"eci long", nullptr, qrAuto, 1252, nullptr, false},
};

class QRDecodeMode : public ::testing::TestWithParam<DecodeModeCase> {};

TEST_P(QRDecodeMode, ReadsBackTheSameCharacters) {
  const DecodeModeCase& c = GetParam();
  // ECI segments of version 10 and more, with 16-bit counts.
  const QString text = c.Text ? QString::fromUtf8(c.Text) : QString::fromUtf8("na\xC3\xAFve ").repeated(60);
  const QString read = c.Read ? QString::fromUtf8(c.Read) : text;
  TTesselQRCode qr;
  qr.SetEncoding(c.Encoding);
  qr.SetCodepage(c.Codepage);
  qr.SetText(text);
  ASSERT_TRUE(qr.ErrorText().isEmpty()) << qr.ErrorText().toStdString();
  const QImage image = QRImage(qr, 4);
  if (kbotest::HaveZXing()) {
    // The BOM stays part of the text.
    const QString expected = c.Encoding == qrUTF8BOM ? QString(QChar(0xFEFF)) + read : read;
    EXPECT_EQ(ReadQRZXing(image), expected.toStdString());
  }
  if (c.Zbar && kbotest::HaveProgram("zbarimg")) {
    EXPECT_EQ(ReadQRZbar(image), read.toStdString());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, QRDecodeMode, ::testing::ValuesIn(DecodeModeCases));

}  // namespace
