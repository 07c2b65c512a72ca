// Every symbology a reader knows, drawn at 2 to 4 pixels a module and at the
// four right angles, read back by ZXing and by zbarimg.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "tests/barcode/barcode_testutil.h"

using kbotest::Barcode;

namespace {

// One symbol and what each reader must return for it. The two readers have separate expected texts
// because they report the same bars differently: for Codabar "123-$:/.+" ZXing gives the data
// alone, zbar adds the start and stop letters, "A123-$:/.+B".
struct DecodeCase {
  TkboBarcodeType Typ;
  const char* Text;
  // When set, the expected texts carry the check character the generator adds: Code 39 "ABC123"
  // sums to 10+11+12+1+2+3 = 39, which is "$", so "ABC123$" is read.
  bool Checksum;
  const char* ZXingFormat;  // null: ZXing does not know the symbology
  const char* ZXingText;
  const char* ZbarNames;  // comma-separated zbar symbologies; null: zbar does not know it
  const char* ZbarText;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase; without it a failing parameter is printed as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << kboBarcodeTypeInfo(c.Typ).Name << " \"" << c.Text << "\"";
}

// UPC-E texts come back as number system, six digits and check digit: "654321" reads as 06543217
// under E0 and as 16543214 under E1, because the number system counts in the check sum. Full-ASCII
// Code 39 reaches zbar as its raw pairs, "u" as "+U" and "!" as "/A".
const DecodeCase DecodeCases[] = {
    {bcCode_2_5_interleaved, "12345670", false, "ITF", "12345670", "i25", "12345670"},
    {bcCode_2_5_interleaved, "1234567", true, "ITF", "12345670", "i25", "12345670"},
    {bcCode39, "CODE-39 $/+%.", false, "Code39", "CODE-39 $/+%.", "code39", "CODE-39 $/+%."},
    {bcCode39, "ABC123", true, "Code39", "ABC123$", "code39", "ABC123$"},
    {bcCode39Extended, "Full ascii: a-z!", false, "Code39", "Full ascii: a-z!", "code39",
     "F+U+L+L +A+S+C+I+I/Z +A/M+Z/A"},
    {bcCode128, "ABC1234567DEF", false, "Code128", "ABC1234567DEF", "code128", "ABC1234567DEF"},
    {bcCode128, "Mixed case 123456 text", false, "Code128", "Mixed case 123456 text", "code128",
     "Mixed case 123456 text"},
    {bcCode128A, "CODE SET A", false, "Code128", "CODE SET A", "code128", "CODE SET A"},
    {bcCode128B, "set b ~", false, "Code128", "set b ~", "code128", "set b ~"},
    {bcCode128C, "12345678", false, "Code128", "12345678", "code128", "12345678"},
    {bcCode93, "CODE 93-$", false, "Code93", "CODE 93-$", "code93", "CODE 93-$"},
    {bcCode93Extended, "Code 93 ext!", false, "Code93", "Code 93 ext!", "code93", "Code 93 ext!"},
    {bcCodeCodabar, "123-$:/.+", false, "Codabar", "123-$:/.+", "codabar", "A123-$:/.+B"},
    {bcCodeEAN8, "5512345", true, "EAN8", "55123457", "ean8", "55123457"},
    {bcCodeEAN13, "590123412345", true, "EAN13", "5901234123457", "ean13", "5901234123457"},
    {bcCodeUPC_A, "03600029145", true, "UPCA", "036000291452", "ean13,upca", "036000291452"},
    {bcCodeUPC_E0, "654321", true, "UPCE", "06543217", "upce", "06543217"},
    {bcCodeUPC_E0, "425261", true, "UPCE", "04252614", "upce", "04252614"},
    {bcCodeUPC_E1, "654321", true, "UPCE", "16543214", nullptr, nullptr},
    {bcCodeUPC_Supp2, "53", false, nullptr, nullptr, "ean2", "53"},
    {bcCodeUPC_Supp5, "52495", false, nullptr, nullptr, "ean5", "52495"},
    {bcCodeEAN128, "0101234567890128", false, "Code128", "0101234567890128", "code128", "0101234567890128"},
    {bcCodeEAN128A, "10ABC", false, "Code128", "10ABC", "code128", "10ABC"},
    {bcCodeEAN128B, "10abc", false, "Code128", "10abc", "code128", "10abc"},
    {bcCodeEAN128C, "0112345678901231", false, "Code128", "0112345678901231", "code128", "0112345678901231"},
};

// The cases a reader knows.
std::vector<DecodeCase> ZXingCases() {
  std::vector<DecodeCase> out;
  // Cases with a null format must not get through: the test compares the result with ZXingText,
  // which is null as well in those rows.
  std::copy_if(std::begin(DecodeCases), std::end(DecodeCases), std::back_inserter(out),
               [](const DecodeCase& c) { return c.ZXingFormat != nullptr; });
  return out;
}

std::vector<DecodeCase> ZbarCases() {
  std::vector<DecodeCase> out;
  std::copy_if(std::begin(DecodeCases), std::end(DecodeCases), std::back_inserter(out),
               [](const DecodeCase& c) { return c.ZbarNames != nullptr; });
  return out;
}

// Two fixtures, so that each reader gets its own list of cases and is skipped on its own.
class BarcodeZXing : public ::testing::TestWithParam<DecodeCase> {};
class BarcodeZbar : public ::testing::TestWithParam<DecodeCase> {};

// The zbar names of the symbologies of a case.
QStringList ZbarNames(const DecodeCase& c) { return QString::fromLatin1(c.ZbarNames).split(u','); }

// Draws the case at 2 to 4 pixels a module at the four right angles, and
// flat with its text, and hands each image to Check with its description.
template <class Check>
void ForEachDrawing(const DecodeCase& c, Check check) {
  struct Way {
    int Px;
    int Angle;
    bool ShowText;
  };
  std::vector<Way> ways;
  // Three scales by four angles, with the drawing with text added below: 13 images a case.
  for (int px = 2; px <= 4; ++px)
    for (int angle : {0, 90, 180, 270}) ways.push_back(Way{px, angle, false});
  ways.push_back(Way{3, 0, true});
  for (const Way& way : ways) {
    // A fresh generator for each drawing, since encoding can rewrite Text: interleaved "1234567"
    // with its check digit is stored as "12345670", and a second drawing would start from that.
    Barcode b(c.Typ, QString::fromUtf8(c.Text));
    b->SetChecksum(c.Checksum);
    const QImage image = kbotest::RenderSymbol(b.B, way.Px, way.Angle, way.ShowText);
    check(image, ::testing::Message() << way.Px << " pixels a module, " << way.Angle << " degrees"
                                      << (way.ShowText ? ", with text" : ""));
  }
}

TEST_P(BarcodeZXing, ReadsEveryScaleAndAngle) {
  const DecodeCase& c = GetParam();
  // The skip returns from the function it stands in, so it belongs here and not in the lambda,
  // where the remaining drawings would still run.
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "libzxing-dev is not installed: the ZXing reads are skipped";
  ForEachDrawing(c, [&](const QImage& image, const ::testing::Message& way) {
    // Only the extended type asks for full-ASCII decoding; the plain Code 39 case contains "$/+%",
    // which are also the shift characters of that scheme. EXPECT rather than ASSERT lets the other
    // scales and angles still be tried after a mismatch.
    EXPECT_EQ(kbotest::ReadZXing(image, c.ZXingFormat, nullptr, c.Typ == bcCode39Extended), c.ZXingText)
        << way;
  });
}

TEST_P(BarcodeZbar, ReadsEveryScaleAndAngle) {
  const DecodeCase& c = GetParam();
  if (!kbotest::HaveProgram("zbarimg")) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
  ForEachDrawing(c, [&](const QImage& image, const ::testing::Message& way) {
    // An unread symbol comes back as an empty string, so it fails here like a misread one, with
    // the drawing named in the message.
    EXPECT_EQ(kbotest::ReadZbar(image, ZbarNames(c)), c.ZbarText) << way;
  });
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeZXing, ::testing::ValuesIn(ZXingCases()));
INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeZbar, ::testing::ValuesIn(ZbarCases()));

}  // namespace
