// The symbologies no reader knows, compared element by element with the
// symbols zint draws: the sequence of narrow and wide bars and spaces (of
// full and half bars for PostNet), adjacent elements of one colour merged.
#include <gtest/gtest.h>

#include "tests/barcode/barcode_testutil.h"

using kbotest::Barcode;

namespace {

// zint's numbers of the symbologies.
constexpr int ZintMatrix2of5 = 2;
constexpr int ZintIndustrial2of5 = 7;
constexpr int ZintPostNet = 40;
constexpr int ZintMsi = 47;

struct ZintCase {
  TkboBarcodeType Typ;
  const char* Text;  // our text
  int ZintType;
  const char* ZintData;    // zint's data
  const char* ZintOption;  // an option of zint, or null
};

void PrintTo(const ZintCase& c, std::ostream* os) {
  *os << kboBarcodeTypeInfo(c.Typ).Name << " \"" << c.Text << "\"";
}

const ZintCase ZintCases[] = {
    {bcCode_2_5_industrial, "1234567890", ZintIndustrial2of5, "1234567890", nullptr},
    {bcCode_2_5_industrial, "7", ZintIndustrial2of5, "7", nullptr},
    {bcCode_2_5_matrix, "1234567890", ZintMatrix2of5, "1234567890", nullptr},
    {bcCode_2_5_matrix, "05", ZintMatrix2of5, "05", nullptr},
    // MSI with zint's modulo-10 check digit, odd and even lengths.
    {bcCodeMSI, "1234567", ZintMsi, "1234567", "--vers=1"},
    {bcCodeMSI, "123", ZintMsi, "123", "--vers=1"},
    {bcCodeMSI, "1", ZintMsi, "1", "--vers=1"},
    {bcCodeMSI, "80523", ZintMsi, "80523", "--vers=1"},
    {bcCodeMSI, "24680135", ZintMsi, "24680135", "--vers=1"},
    // PostNet: our text carries zint's correction digit.
    {bcCodePostNet, "123455", ZintPostNet, "12345", nullptr},
    {bcCodePostNet, "9876543215", ZintPostNet, "987654321", nullptr},
};

class BarcodeZint : public ::testing::TestWithParam<ZintCase> {};

TEST_P(BarcodeZint, ElementsMatchZint) {
  if (!kbotest::HaveProgram("zint"))
    GTEST_SKIP() << "zint is not installed: the comparisons with it are skipped";
  const ZintCase& c = GetParam();
  Barcode b(c.Typ, QString::fromLatin1(c.Text));
  QString ours = kbotest::RunsOfPattern(b.B);
  QString theirs =
      kbotest::RunsOfZint(c.ZintType, QString::fromLatin1(c.ZintData),
                          c.ZintOption ? QStringList{QString::fromLatin1(c.ZintOption)} : QStringList{});
  ASSERT_FALSE(theirs.isEmpty()) << "zint drew nothing";
  if (c.Typ == bcCodePostNet) {
    // Only the heights of the bars count; the spacing differs.
    ours.remove(u's').remove(u'S');
    theirs.remove(u's').remove(u'S');
  }
  EXPECT_EQ(ours, theirs);
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeZint, ::testing::ValuesIn(ZintCases));

}  // namespace
