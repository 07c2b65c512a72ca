// The QR data encoding: mode choice, counts, ECI segments and markers,
// version choice, termination and padding, and the texts it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "barcode/twod/kboQREncoder.h"

using namespace kbo::qr;

namespace {

// One run of the encoder.
struct Encoded {
  // The encoder is kept beside the result because the failure text, the option in force and the
  // data codewords are read from it after the build.
  TEncoder Encoder;
  TQRCode Result;
  // The whole build runs here, with the code page set before BuildSymbol. The tests below use
  // level 0 for L, 1 for M and 3 for H; code page 0 declares none.
  Encoded(const QString& text, int option, int level = 0, int codepage = 0) {
    Encoder.SetCodepage(codepage);
    Encoder.BuildSymbol(text, option, LevelOfOrdinal(level), Result);
  }
  // Bits From .. From + Count - 1 of the data codewords as a number.
  uint32_t Bits(int from, int count) const {
    // The first bit read ends up highest, so the bits 0, 0, 0, 1 give 1. A count above 32 would
    // push the first bits out of the result.
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 1) | (Encoder.DataCodewords().Get(from + i) ? 1 : 0);
    return v;
  }
  // Entries start at multiples of eight bits, not at characters. Behind a 4-bit indicator and an
  // 8-bit count, each data byte is split over two entries.
  std::vector<int> Bytes(int fromByte, int count) const {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<int>(Bits(8 * (fromByte + i), 8)));
    return out;
  }
};

// Numeric data in version 1 is a 4-bit indicator and a 10-bit count, then groups of three digits
// in 10 bits each. The two digits left over, 78, take 7 bits, which makes 41 bits in all.
TEST(QREncoder, EightDigitsAreNumericInVersion1) {
  const Encoded r(QStringLiteral("12345678"), optAuto);
  ASSERT_TRUE(r.Encoder.Failure().isEmpty());
  EXPECT_EQ(r.Result.Mode, TMode::Numeric);
  EXPECT_EQ(r.Result.Version, 1);
  ASSERT_TRUE(r.Result.Matrix.has_value());
  EXPECT_EQ(r.Result.Matrix->Width(), 21);
  EXPECT_EQ(r.Bits(0, 4), 0x1u);
  EXPECT_EQ(r.Bits(4, 10), 8u);
  EXPECT_EQ(r.Bits(14, 10), 123u);
  EXPECT_EQ(r.Bits(24, 10), 456u);
  EXPECT_EQ(r.Bits(34, 7), 78u);
  // Size counts bits and includes terminator and pads: the 41 bits of data are brought up to the
  // 19 codewords of version 1-L.
  EXPECT_EQ(r.Encoder.DataCodewords().Size(), 8 * 19);
}

// The digits split into 012, 345 and 67, that is 12, 345 and 67 in 10, 10 and 7 bits. With
// indicator and count they end one bit into the sixth byte, so 0x80 is that last 1, four
// terminator bits and three zeros of fill. Ten pads complete the 16 codewords of level 1.
TEST(QREncoder, StandardsExampleCodewords) {
  const Encoded r(QStringLiteral("01234567"), optNumeric, 1);
  EXPECT_EQ(r.Bytes(0, 16), (std::vector<int>{0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11, 0xEC, 0x11,
                                              0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11}));
}

struct ModeCase {
  const char* Text;  // UTF-8
  int Option;
  TMode Mode;
  // What Option() returns after the build: optAuto stays for Alphanumeric, but a text that goes to
  // Byte replaces it with the character set that was picked.
  int OptionAfter;
  int Count;  // the character-count field
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << "\"" << c.Text << "\" option " << c.Option; }

class QREncoderMode : public ::testing::TestWithParam<ModeCase> {};

// The width of the count field is taken for version 1, so a new case must stay within versions 1
// to 9, which share that width.
TEST_P(QREncoderMode, ChoosesTheModeAndCounts) {
  const ModeCase& c = GetParam();
  const Encoded r(QString::fromUtf8(c.Text), c.Option);
  ASSERT_TRUE(r.Encoder.Failure().isEmpty()) << r.Encoder.Failure().toStdString();
  EXPECT_EQ(r.Result.Mode, c.Mode);
  EXPECT_EQ(r.Encoder.Option(), c.OptionAfter);
  EXPECT_EQ(r.Bits(0, 4), static_cast<uint32_t>(ModeIndicator(c.Mode)));
  EXPECT_EQ(r.Bits(4, CharacterCountBits(c.Mode, 1)), static_cast<uint32_t>(c.Count));
}

// A byte order mark is included in the count: an empty text gives 3, and U+00E9 gives 3 + 2 = 5.
// In ISO 8859-1 the same character is a single byte, hence 4 for the third case.
INSTANTIATE_TEST_SUITE_P(
    Cases, QREncoderMode,
    ::testing::Values(ModeCase{"HELLO WORLD", optAuto, TMode::Alphanumeric, optAuto, 11},
                      ModeCase{"hello world", optAuto, TMode::Byte, optISO88591, 11},
                      ModeCase{"caf\xC3\xA9", optAuto, TMode::Byte, optISO88591, 4},
                      // Above U+00FF: UTF-8, the count counts bytes.
                      ModeCase{"\xD0\x96x", optAuto, TMode::Byte, optUTF8NoBOM, 3},
                      ModeCase{"", optAuto, TMode::Byte, optUTF8NoBOM, 0},
                      ModeCase{"", optUTF8BOM, TMode::Byte, optUTF8BOM, 3},
                      ModeCase{"\xC3\xA9", optUTF8BOM, TMode::Byte, optUTF8BOM, 5},
                      ModeCase{"123", optAlphanumeric, TMode::Alphanumeric, optAlphanumeric, 3},
                      ModeCase{"ABC", optISO88591, TMode::Byte, optISO88591, 3},
                      // Kanji counts characters.
                      ModeCase{"\xE6\x97\xA5\xE6\x9C\xAC", optShiftJIS, TMode::Kanji, optShiftJIS, 2}));

// Data begins at bit 12 in version 1, behind 4 bits of indicator and 8 of count.
TEST(QREncoder, ByteOrderMarkComesFirst) {
  const Encoded r(QString(), optUTF8BOM);
  EXPECT_EQ(r.Bits(12, 24), 0xEFBBBFu);
}

TEST(QREncoder, KanjiValues) {
  // U+65E5 is 93FA in Shift_JIS: (0x12 * 0xC0 + 0xBA) in 13 bits.
  const Encoded r(QString::fromUtf8("\xE6\x97\xA5"), optShiftJIS);
  // Taking 0x8140 from 0x93FA leaves 0x12BA; its high byte times 0xC0 plus its low byte is 3642.
  // The Kanji count has 8 bits in version 1, so the value starts at bit 12.
  EXPECT_EQ(r.Bits(12, 13), static_cast<uint32_t>(0x12 * 0xC0 + 0xBA));
}

// ECI segment I: designator, Byte indicator, count and bytes, read from bit Pos on.
struct Segment {
  int Eci;
  std::vector<int> Bytes;
};

// Stops at the first four bits that are not the ECI indicator, such as the terminator. The caller
// must pass the count width of the symbol's version, 8 up to version 9 and 16 from version 10; a
// wrong one puts every later read out of step.
std::vector<Segment> Segments(const Encoded& r, int countBits) {
  std::vector<Segment> out;
  int pos = 0;
  while (r.Bits(pos, 4) == 0x7) {
    Segment s;
    // Eight bits hold a designator up to 127, which is enough for the numbers used here.
    s.Eci = static_cast<int>(r.Bits(pos + 4, 8));
    EXPECT_EQ(r.Bits(pos + 12, 4), 0x4u);
    const int count = static_cast<int>(r.Bits(pos + 16, countBits));
    pos += 16 + countBits;
    for (int i = 0; i < count; ++i, pos += 8) s.Bytes.push_back(static_cast<int>(r.Bits(pos, 8)));
    out.push_back(s);
  }
  return out;
}

// Without the cast, a byte such as 0xD0 would become negative where char is signed, and would not
// equal the 208 that Bits returns.
std::vector<int> BytesOf(const char* s) {
  std::vector<int> out;
  for (; *s; ++s) out.push_back(static_cast<uint8_t>(*s));
  return out;
}

// ECI 22 stands for Windows-1251 and ECI 26 for UTF-8.
TEST(QREncoder, CodePageMakesOneEciSegmentInThatCodePage) {
  // Digits too: the text is not checked for Numeric.
  const Encoded digits(QStringLiteral("123"), optAuto, 0, 1251);
  EXPECT_EQ(digits.Result.Mode, TMode::EciSegments);
  auto s = Segments(digits, 8);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Eci, 22);
  EXPECT_EQ(s[0].Bytes, BytesOf("123"));
  // Cyrillic goes in Windows-1251 bytes, not in UTF-8.
  const Encoded cyrillic(QString::fromUtf8("\xD0\x9F\xD1\x80\xD0\xB8"), optAuto, 0, 1251);
  s = Segments(cyrillic, 8);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Eci, 22);
  EXPECT_EQ(s[0].Bytes, (std::vector<int>{0xCF, 0xF0, 0xE8}));
}

// U+65E5 has no byte in Windows-1251, so designator and bytes change together; a reader would
// otherwise decode the bytes with the wrong table.
TEST(QREncoder, SegmentTheDeclaredCodePageCannotCarryDeclaresUtf8) {
  const Encoded r(QString::fromUtf8("\xE6\x97\xA5"), optAuto, 0, 1251);
  const auto s = Segments(r, 8);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Eci, 26);
  EXPECT_EQ(s[0].Bytes, BytesOf("\xE6\x97\xA5"));
}

// Text ahead of the first marker forms a segment of its own with ECI 3. Markers with nothing
// between them leave no segment, yet the mode is still EciSegments.
TEST(QREncoder, EciMarkers) {
  struct Case {
    const char* Text;
    std::vector<Segment> Expected;
  } cases[] = {
      {"&ECI26;caf\xC3\xA9", {{26, BytesOf("caf\xC3\xA9")}}},
      // Not a number: ECI 3, the marker itself is no data.
      {"&ECIab;x", {{3, BytesOf("x")}}},
      // A sign is no digit: a negative designator would corrupt the symbol.
      {"&ECI-5;x", {{3, BytesOf("x")}}},
      {"a&ECI22;\xD0\x96&ECI26;b", {{3, BytesOf("a")}, {22, {0xC6}}, {26, BytesOf("b")}}},
      {"&ECI26;&ECI22;", {}},
  };
  for (const Case& c : cases) {
    const Encoded r(QString::fromUtf8(c.Text), optAuto);
    ASSERT_TRUE(r.Encoder.Failure().isEmpty()) << c.Text;
    EXPECT_EQ(r.Result.Mode, TMode::EciSegments) << c.Text;
    const auto s = Segments(r, 8);
    // The loop below indexes both lists, so a difference in length has to end the test here.
    ASSERT_EQ(s.size(), c.Expected.size()) << c.Text;
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].Eci, c.Expected[i].Eci) << c.Text;
      EXPECT_EQ(s[i].Bytes, c.Expected[i].Bytes) << c.Text;
    }
  }
}

// The markers here have six and eight characters, so all 6 + 1 + 8 = 15 characters stay data of a
// plain Byte symbol.
TEST(QREncoder, OnlySevenCharactersEndingInASemicolonMakeAMarker) {
  const Encoded r(QStringLiteral("&ECI5;x&ECI123;"), optAuto);
  EXPECT_EQ(r.Result.Mode, TMode::Byte);
  EXPECT_EQ(r.Bits(4, 8), 15u);
}

// With no segment written, the first byte is the terminator and zero fill, and 18 alternating pads
// bring it to 19 codewords.
TEST(QREncoder, OnlyMarkersGiveTerminatorAndPadsInVersion1) {
  const Encoded r(QStringLiteral("&ECI26;"), optAuto);
  EXPECT_EQ(r.Result.Version, 1);
  std::vector<int> expected{0x00};
  for (int i = 0; i < 18; ++i) expected.push_back(i % 2 ? 0x11 : 0xEC);
  EXPECT_EQ(r.Bytes(0, 19), expected);
}

TEST(QREncoder, EciSegmentsFromVersion10HaveSixteenBitCounts) {
  const QString text = QStringLiteral("&ECI26;") + QString(300, u'a');
  const Encoded r(text, optAuto);
  ASSERT_TRUE(r.Encoder.Failure().isEmpty());
  EXPECT_GE(r.Result.Version, 10);
  const auto s = Segments(r, 16);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Bytes.size(), 300u);
  // ECI indicator, designator, Byte indicator, 16-bit count and data add up to 2432 bits, or 304
  // codewords.
  EXPECT_GE(TVersion::Get(r.Result.Version).DataCodewords(LevelOfOrdinal(0)) * 8, 4 + 8 + 4 + 16 + 8 * 300);
}

TEST(QREncoder, PadsWithEC11) {
  // Numeric "1": 4 + 10 + 4 bits and a 4-bit terminator make 3 bytes.
  const Encoded r(QStringLiteral("1"), optNumeric);
  std::vector<int> pads;
  for (int i = 0; i < 16; ++i) pads.push_back(i % 2 ? 0x11 : 0xEC);
  EXPECT_EQ(r.Bytes(3, 16), pads);
  // The data ends with bit 17, so the terminator follows directly.
  EXPECT_EQ(r.Bits(18, 4), 0u);
}

TEST(QREncoder, DataFillingTheVersionGetsNoTerminatorOrPads) {
  // Version 1-L holds 19 data codewords: indicator, 8-bit count and 17 bytes
  // fill 148 of 152 bits; four terminator bits, no pad.
  const Encoded r(QString(17, u'a'), optAuto);
  EXPECT_EQ(r.Result.Version, 1);
  EXPECT_EQ(r.Encoder.DataCodewords().Size(), 152);
  EXPECT_EQ(r.Bytes(18, 1), (std::vector<int>{0x10}));  // the end of the last 'a' and the terminator
  // 41 digits fill version 1-L to the bit: 4 + 10 + 13 * 10 + 7 = 151 bits.
  const Encoded digits(QString(41, u'7'), optAuto);
  // The 151 bits leave one of 152, too few for a four-bit terminator; the size must still not pass
  // the version's capacity.
  EXPECT_EQ(digits.Result.Version, 1);
  EXPECT_EQ(digits.Encoder.DataCodewords().Size(), 152);
}

// Seventeen bytes take 12 + 136 = 148 bits, over the 128 of 1-M, while fourteen take 124. The 7089
// digits take 4 + 14 + 23630 = 23648 bits, exactly the 2956 codewords of 40-L.
TEST(QREncoder, ChoosesTheSmallestVersionAtEachLevel) {
  // 17 bytes fit 1-L but not 1-M (16 codewords); 14 bytes fit 1-M.
  EXPECT_EQ(Encoded(QString(17, u'a'), optAuto, 0).Result.Version, 1);
  EXPECT_EQ(Encoded(QString(17, u'a'), optAuto, 1).Result.Version, 2);
  EXPECT_EQ(Encoded(QString(14, u'a'), optAuto, 1).Result.Version, 1);
  EXPECT_EQ(Encoded(QString(7089, u'1'), optAuto, 0).Result.Version, 40);
}

struct RefusedCase {
  const char* Text;
  int Option;
  int Level;
  const char* Failure;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << "\"" << c.Text << "\" option " << c.Option; }

class QREncoderRefuses : public ::testing::TestWithParam<RefusedCase> {};

// A refusal must show in both places: the complete message in the encoder, and no matrix in the
// result. The message names the first character that does not fit, so "12AB34" reports A and not
// B.
TEST_P(QREncoderRefuses, WithAMessageAndNoSymbol) {
  const RefusedCase& c = GetParam();
  const Encoded r(QString::fromUtf8(c.Text), c.Option, c.Level);
  EXPECT_EQ(r.Encoder.Failure().toStdString(), c.Failure);
  EXPECT_FALSE(r.Result.Matrix.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QREncoderRefuses,
    ::testing::Values(RefusedCase{"12AB34", optNumeric, 0,
                                  "The character \"A\" (U+0041) cannot be encoded in numeric mode."},
                      RefusedCase{"AbC", optAlphanumeric, 0,
                                  "The character \"b\" (U+0062) cannot be encoded in alphanumeric mode."},
                      RefusedCase{"ab\xD0\x96", optISO88591, 0,
                                  "The character \"\xD0\x96\" (U+0416) cannot be encoded in ISO 8859-1."},
                      // Single-byte characters have no Kanji value.
                      RefusedCase{"\xE6\x97\xA5"
                                  "A",
                                  optShiftJIS, 0,
                                  "The character \"A\" (U+0041) cannot be encoded in Kanji mode."}));

TEST(QREncoder, TextTooBigForVersion40) {
  // Each text is just over version 40: 7090 digits need 23652 of 23648 bits, and 1274 bytes at
  // level H need 10212 of 10208. The ECI text needs 32 + 8 * 2954 = 23664 bits, its header being
  // longer than that of plain Byte data.
  for (const auto& [text, level] : {std::pair{QString(7090, u'1'), 0}, std::pair{QString(1274, u'a'), 3},
                                    std::pair{QStringLiteral("&ECI26;") + QString(2954, u'a'), 0}}) {
    const Encoded r(text, optAuto, level);
    EXPECT_EQ(r.Encoder.Failure(), QStringLiteral("The text is too big.")) << text.size();
    EXPECT_FALSE(r.Result.Matrix.has_value());
  }
  EXPECT_EQ(Encoded(QString(1273, u'a'), optAuto, 3).Result.Version, 40);
}

}  // namespace
