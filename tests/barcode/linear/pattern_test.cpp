// Module patterns, stored rewrites, check digits, module widths and failure
// messages of the symbologies.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "barcode/kboBarcodeInit.h"
#include "tests/barcode/barcode_testutil.h"

using kbotest::Barcode;
using kbotest::PatternOf;

namespace {

// --- Stored rewrites of Text ---

struct RewriteCase {
  TkboBarcodeType Typ;
  const char* Text;
  bool Checksum;
  TkboCheckSumMethod Method;
  const char* Stored;
};

void PrintTo(const RewriteCase& c, std::ostream* os) {
  *os << kboBarcodeTypeInfo(c.Typ).Name << " \"" << c.Text << "\"" << (c.Checksum ? " with check" : "");
}

const RewriteCase RewriteCases[] = {
    {bcCodeEAN13, "590123412345", true, csmModulo10, "5901234123457"},
    {bcCodeEAN13, "590123412345", false, csmModulo10, "0590123412345"},
    {bcCodeEAN13, "5901234123450", true, csmModulo10, "5901234123457"},  // the check digit is recomputed
    {bcCodeEAN8, "123456789", true, csmModulo10, "123456789"},           // EAN-8 never rewrites Text
    {bcCodeEAN8, "1234567", false, csmModulo10, "1234567"},
    {bcCodeMSI, " 123 ", false, csmModulo10, "123"},                // numeric types trim
    {bcCode_2_5_interleaved, " 123 ", false, csmModulo10, "0123"},  // trimmed, then padded
    {bcCode_2_5_interleaved, "123", true, csmModulo10, "1236"},
    {bcCode_2_5_interleaved, "1234", true, csmModulo10, "1234"},  // even lengths get no check digit
    {bcCodeUPC_A, "3600029145", false, csmModulo10, "003600029145"},
    // With the check digit the text is the data: 11 digits keep every digit.
    {bcCodeUPC_A, "03600029145", true, csmModulo10, "036000291452"},
    {bcCodeUPC_A, "036000291450", true, csmModulo10, "036000291452"},
    {bcCodeUPC_A, "12345", true, csmModulo10, "000000123457"},
    // UPC-E: the check digit of the UPC-A number the six digits stand for.
    {bcCodeUPC_E0, "654321", true, csmModulo10, "6543217"},
    {bcCodeUPC_E1, "654321", true, csmModulo10, "6543214"},
    {bcCodeUPC_E0, "425261", true, csmModulo10, "4252614"},
    {bcCodeUPC_E0, "6543210", true, csmModulo10, "6543217"},
    {bcCodeUPC_E0, "654321", true, csmNone, "654321"},
    {bcCodeUPC_E0, "654321", false, csmModulo10, "0654321"},
    {bcCodeUPC_Supp5, "1234", false, csmModulo10, "01234"},
    {bcCodeUPC_Supp5, "1234", true, csmModulo10, "012344"},
    {bcCodeUPC_Supp2, "5", false, csmModulo10, "05"},
    {bcCodeUPC_Supp2, "53", true, csmModulo10, "532"},
    {bcCode39Extended, "ab", false, csmModulo10, "ab"},  // the full-ASCII form is not stored
    {bcCode93Extended, "a!", false, csmModulo10, "a!"},
    {bcCodeEAN128, "0112345678902", true, csmModulo10, "0112345678902"},
};

class BarcodeRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(BarcodeRewrite, StoresTheTextItEncodes) {
  const RewriteCase& c = GetParam();
  Barcode b(c.Typ, QString::fromLatin1(c.Text));
  b->SetChecksum(c.Checksum);
  b->SetCheckSumMethod(c.Method);
  PatternOf(b.B);
  EXPECT_EQ(b->Text(), QString::fromLatin1(c.Stored));
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeRewrite, ::testing::ValuesIn(RewriteCases));

// --- Failures ---

struct FailureCase {
  TkboBarcodeType Typ;
  const char* Text;
  bool Checksum;
  TkboCheckSumMethod Method;
  const char* Message;
  const char* Stored;  // Text after the failure; null: unchanged
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << kboBarcodeTypeInfo(c.Typ).Name << " \"" << c.Text << "\"";
}

const FailureCase FailureCases[] = {
    {bcCodeEAN13, "12a", false, csmModulo10, "Barcode must be numeric", nullptr},
    {bcCodeEAN13, " 12a ", false, csmModulo10, "Barcode must be numeric", "12a"},  // the trim stays
    {bcCodeEAN8, "1234567", true, csmNone, "Invalid Text len (EAN8)", nullptr},
    {bcCodeEAN8, "123456789", false, csmModulo10, "Invalid Text len (EAN8)", nullptr},
    {bcCodeEAN13, "590123412345", true, csmNone, "Invalid Text len (EAN13)", nullptr},
    {bcCodeEAN13, "12345678901234", false, csmModulo10, "Invalid Text len (EAN13)", nullptr},
    {bcCodeUPC_A, "03600029145", true, csmNone, "Invalid Text len (UPC_A)", nullptr},
    {bcCode93, "ab", false, csmModulo10, "TkboBarcode:Code93 bad Data <ab>", nullptr},
    {bcCodeCodabar, "12X4", false, csmModulo10, "TkboBarcode:Codabar bad Data <12X4>", nullptr},
    {bcCode128C, "12345", false, csmModulo10, "Invalid Barcode", nullptr},
    {bcCode128C, "12a", false, csmModulo10, "Barcode must be numeric", nullptr},
    {bcCode128, "", false, csmModulo10, "Invalid Barcode", nullptr},
    {bcCodeEAN128, "", false, csmModulo10, "Invalid Barcode", nullptr},
    {bcCode128B, "caf\u00e9", false, csmModulo10, "Invalid Barcode", nullptr},
    {bcCode128A, "lower", false, csmModulo10, "Invalid Barcode", nullptr},
    // In set C the values of SHIFT and FNC2 to FNC4 are digit pairs or CODE B.
    {bcCode128C, "12&S;34", false, csmModulo10, "Invalid Barcode", nullptr},
    {bcCode128C, "12&2;34", false, csmModulo10, "Invalid Barcode", nullptr},
    {bcCode128C, "12&3;34", false, csmModulo10, "Invalid Barcode", nullptr},
    {bcCode128C, "12&4;34", false, csmModulo10, "Invalid Barcode", nullptr},
    {bcCode128B, "a&S;&1;", false, csmModulo10, "Invalid Barcode", nullptr},  // a shift takes a character
    {bcCodeEAN128A, "AB", true, csmModulo10, "Barcode must be numeric",
     nullptr},  // no check digit of letters
};

class BarcodeFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BarcodeFailure, RaisesItsMessage) {
  const FailureCase& c = GetParam();
  Barcode b(c.Typ, QString::fromUtf8(c.Text));
  b->SetChecksum(c.Checksum);
  b->SetCheckSumMethod(c.Method);
  try {
    b->GetWidth();
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
  }
  EXPECT_EQ(b->Text(), QString::fromUtf8(c.Stored ? c.Stored : c.Text));
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeFailure, ::testing::ValuesIn(FailureCases));

TEST(BarcodePattern, ModulBelowOneAndAnUnknownTypeAreRejected) {
  Barcode b(bcCode39, QStringLiteral("A"));
  b->SetModul(0);
  EXPECT_THROW(b->GetWidth(), Exception);
  b->SetModul(1);
  b->SetTyp(bcCode128);
  b->SetRatio(1e300);
  EXPECT_THROW(b->GetWidth(), Exception);
  b->SetRatio(2);
  b->SetTyp(TkboBarcodeType(25));
  try {
    b->GetWidth();
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TkboBarcode: wrong BarcodeType"));
  }
  int width = 0;
  TkboBarLineType kind = white;
  try {
    b->GetModuleProps(u'4', width, kind);
    ADD_FAILURE() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TkboBarcode: internal Error"));
  }
}

// --- Module widths ---

struct WidthCase {
  TkboBarcodeType Typ;
  int Modul;
  double Ratio;
  double Stored;
  std::array<int, 4> Widths;
};

class BarcodeWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BarcodeWidths, ClampRatioAndRoundHalfToEven) {
  const WidthCase& c = GetParam();
  Barcode b(c.Typ, QStringLiteral("12"));
  b->SetModul(c.Modul);
  b->SetRatio(c.Ratio);
  PatternOf(b.B);
  EXPECT_EQ(b->Ratio(), c.Stored);
  EXPECT_EQ(b->ModuleWidths(), c.Widths);
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeWidths,
                         ::testing::Values(WidthCase{bcCode39, 1, 3.5, 3.0, {1, 3, 4, 6}},
                                           WidthCase{bcCode128, 1, 3.5, 3.5, {1, 4, 6, 8}},
                                           WidthCase{bcCode39, 1, 2.5, 2.5, {1, 2, 3, 4}},
                                           WidthCase{bcCode_2_5_matrix, 1, 2.0, 2.25, {1, 2, 3, 4}},
                                           WidthCase{bcCodeEAN13, 1, 1.0, 2.0, {1, 2, 3, 4}},
                                           WidthCase{bcCode93, 1, 1.0, 1.0, {1, 1, 1, 2}},
                                           WidthCase{bcCodeCodabar, 2, 2.0, 2.0, {2, 4, 6, 8}},
                                           WidthCase{bcCode_2_5_interleaved, 3, 2.5, 2.5, {3, 8, 12, 16}}));

TEST(BarcodePattern, WidthIsTheSumOfTheElements) {
  Barcode b(bcCodeEAN13, QStringLiteral("5901234123457"));
  EXPECT_EQ(b->GetWidth(), 95);
  b->SetModul(2);
  EXPECT_EQ(b->GetWidth(), 190);
  Barcode c(bcCode128B);
  // start, check character and stop
  EXPECT_EQ(c->GetWidth(), 11 + 11 + 13);
  EXPECT_EQ(kbo::WidthDigitsToPattern(QStringLiteral("2331112")), QStringLiteral("6270506"));
}

// --- Particular symbologies ---

TEST(BarcodePattern, Code39SkipsCharactersOutsideItsTable) {
  Barcode lower(bcCode39, QStringLiteral("ab"));
  Barcode empty(bcCode39, QString());
  EXPECT_EQ(PatternOf(lower.B), PatternOf(empty.B));
  EXPECT_EQ(PatternOf(empty.B).size(), 9 + 1 + 9);
}

TEST(BarcodePattern, MsiCheckDigitDoublesFromTheRightmostDigit) {
  // The last four bits before the stop are the check digit: "60" for a one,
  // "51" for a zero.
  auto checkDigit = [](const char* text) {
    Barcode b(bcCodeMSI, QString::fromLatin1(text));
    const QString bits = PatternOf(b.B).chopped(3).right(8);
    int digit = 0;
    for (int i = 0; i < 8; i += 2) digit = digit * 2 + (bits.mid(i, 2) == QStringLiteral("60"));
    return digit;
  };
  EXPECT_EQ(checkDigit("1234567"), 4);
  EXPECT_EQ(checkDigit("123"), 0);
  EXPECT_EQ(checkDigit("1"), 8);
  EXPECT_EQ(checkDigit("1234"), 4);
}

TEST(BarcodePattern, PostNetDrawsZerosAsHalfBars) {
  Barcode b(bcCodePostNet, QStringLiteral("1"));
  EXPECT_EQ(PatternOf(b.B), QStringLiteral("51A1A1A15151"
                                           "5"));
}

// Code 128 texts and the texts with explicit codes that encode the same.
struct Code128Case {
  TkboBarcodeType Typ;
  const char* Text;
  TkboBarcodeType SameTyp;
  const char* SameText;
};

class BarcodeCode128 : public ::testing::TestWithParam<Code128Case> {};

TEST_P(BarcodeCode128, EncodesAsTheExplicitCodes) {
  const Code128Case& c = GetParam();
  Barcode b(c.Typ, QString::fromLatin1(c.Text));
  Barcode same(c.SameTyp, QString::fromLatin1(c.SameText));
  EXPECT_EQ(PatternOf(b.B), PatternOf(same.B));
}

INSTANTIATE_TEST_SUITE_P(SetChoice, BarcodeCode128,
                         ::testing::Values(
                             // Digit runs of four or more in set C when five characters are left.
                             Code128Case{bcCode128, "ABC1234567DEF", bcCode128B, "ABC&C;123456&B;7DEF"},
                             Code128Case{bcCode128, "AB1234", bcCode128B, "AB1234"},
                             Code128Case{bcCode128, "AB12345", bcCode128B, "AB&C;1234&B;5"},
                             Code128Case{bcCode128, "123456", bcCode128C, "123456"},
                             // Set codes in the text are the automatic choice's own business.
                             Code128Case{bcCode128, "&A;AB&S;C", bcCode128B, "ABC"},
                             // Codes in either case; "&FNC1;" is "&1;".
                             Code128Case{bcCode128B, "x&a;X", bcCode128B, "x&A;X"},
                             Code128Case{bcCode128C, "&FNC1;12", bcCode128C, "&1;12"},
                             // A code naming the set in force is dropped.
                             Code128Case{bcCode128B, "ab&B;cd", bcCode128B, "abcd"},
                             Code128Case{bcCode128A, "AB&A;CD", bcCode128A, "ABCD"},
                             Code128Case{bcCode128C, "12&C;34", bcCode128C, "1234"},
                             // EAN-128 starts with FNC1; its check digit joins the data before the
                             // set choice, and csmNone adds nothing.
                             Code128Case{bcCodeEAN128, "0112345678901", bcCodeEAN128C, "011234567890&B;1"},
                             Code128Case{bcCodeEAN128A, "10AB", bcCode128A, "&1;10AB"}));

TEST(BarcodePattern, Ean128CheckDigitJoinsTheDataBeforeTheSetChoice) {
  // Data ending in a run of set C left the check digit alone in set C.
  Barcode b(bcCodeEAN128, QStringLiteral("011234567890"));
  b->SetChecksum(true);
  Barcode same(bcCodeEAN128, QStringLiteral("0112345678902"));
  EXPECT_EQ(PatternOf(b.B), PatternOf(same.B));
  b->SetCheckSumMethod(csmNone);
  Barcode plain(bcCodeEAN128, QStringLiteral("011234567890"));
  EXPECT_EQ(PatternOf(b.B), PatternOf(plain.B));
}

TEST(BarcodePattern, Code128ShiftCoversOneCharacter) {
  if (!kbotest::HaveZXing()) GTEST_SKIP() << "libzxing-dev is not installed: the ZXing reads are skipped";
  Barcode b(bcCode128A, QStringLiteral("A&S;bC"));
  EXPECT_EQ(kbotest::ReadZXing(kbotest::RenderSymbol(b.B, 2, 0), "Code128"), "AbC");
  Barcode gs1(bcCodeEAN128, QStringLiteral("011234567890"));
  gs1->SetChecksum(true);
  std::string symbology;
  EXPECT_EQ(kbotest::ReadZXing(kbotest::RenderSymbol(gs1.B, 2, 0), "Code128", &symbology), "0112345678902");
  EXPECT_EQ(symbology, "]C1");
}

// --- Check characters of long texts ---

// A text of one character repeated: the symbol values are a start value, an
// optional FNC1 and the character's value Count times. The oracle sums them
// exactly; the old arithmetic summed in 32 bits and overflowed at some length.
struct LongCheckCase {
  TkboBarcodeType Typ;
  char Character;  // repeated; Code 128 set C takes it in pairs
  int Start;       // the start value (Code 128), 0 for Code 93
  bool Fnc1;       // EAN-128's FNC1 before the data
  int Value;       // the value of the character (or pair)
};

void PrintTo(const LongCheckCase& c, std::ostream* os) {
  *os << kboBarcodeTypeInfo(c.Typ).Name << " of '" << c.Character << "'";
}

bool IsCode93(TkboBarcodeType typ) { return typ == bcCode93; }

// The exact sums of the check characters: Code 128 values by their positions
// from 1 (weight 0 for the start); Code 93 C with weights 1..20, and K with
// weights 1..15 counting C as the first, from the last character.
struct ExactSums {
  uint64_t First = 0, Second = 0;
  // Adds the character of value V that stands J-th: from the start for
  // Code 128, from the end for Code 93.
  void Add(TkboBarcodeType typ, uint64_t j, int v) {
    if (IsCode93(typ)) {
      First += v * (j % 20 + 1);
      Second += v * ((j + 1) % 15 + 1);
    } else {
      First += v * (j + 1);
    }
  }
  uint64_t Check(TkboBarcodeType typ) const { return IsCode93(typ) ? First % 47 : First % 103; }
  uint64_t SecondCheck() const { return (Second + First % 47) % 47; }
  bool PassesInt() const { return std::max(First, Second + First) > uint64_t(INT_MAX); }
};

ExactSums StartSums(const LongCheckCase& c) {
  ExactSums sums;
  sums.First = c.Start;
  if (c.Fnc1) sums.Add(c.Typ, 0, 102);
  return sums;
}

// The check characters and the stop at the end of a pattern.
QString CheckAndStop(TkboBarcodeType typ, const QString& pattern) {
  return pattern.right(IsCode93(typ) ? 6 + 6 + 7 : 6 + 7);
}

// A short text of the same symbology family whose check characters are those
// of Sums, so that its pattern shows the check characters expected.
QString ShortTextWithChecks(TkboBarcodeType typ, const ExactSums& sums) {
  if (!IsCode93(typ)) {
    // Code 128C "aabb": 105 + a + 2 b.
    for (int a = 0; a < 100; ++a)
      for (int b = 0; b < 100; ++b) {
        ExactSums two{105};
        two.Add(typ, 0, a);
        two.Add(typ, 1, b);
        if (two.Check(typ) == sums.Check(typ)) return QString::asprintf("%02d%02d", a, b);
      }
  } else {
    static const char Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%[]{}";
    for (int x = 0; x < 47; ++x)
      for (int y = 0; y < 47; ++y) {
        ExactSums two;
        two.Add(typ, 0, y);
        two.Add(typ, 1, x);
        if (two.Check(typ) == sums.Check(typ) && two.SecondCheck() == sums.SecondCheck())
          return QString::fromLatin1(QByteArray() + Chars[x] + Chars[y]);
      }
  }
  ADD_FAILURE() << "no short text";
  return QString();
}

class BarcodeLongCheck : public ::testing::TestWithParam<LongCheckCase> {};

TEST_P(BarcodeLongCheck, IsRightBelowAndAboveWhereAnIntSumOverflowed) {
  const LongCheckCase& c = GetParam();
  const uint64_t offset = c.Fnc1 ? 1 : 0;
  ExactSums sums = StartSums(c);
  uint64_t count = 0;  // characters, or pairs of digits in set C
  while (!sums.PassesInt()) sums.Add(c.Typ, offset + count++, c.Value);
  const bool pairs = c.Character == '7' || c.Character == '9';
  for (const uint64_t n : {count - 1, count, count + 1}) {
    ExactSums exact = StartSums(c);
    for (uint64_t j = 0; j < n; ++j) exact.Add(c.Typ, offset + j, c.Value);
    Barcode b(c.Typ, QString(qsizetype(n * (pairs ? 2 : 1)), QLatin1Char(c.Character)));
    Barcode expected(IsCode93(c.Typ) ? bcCode93 : bcCode128C, ShortTextWithChecks(c.Typ, exact));
    EXPECT_EQ(CheckAndStop(c.Typ, PatternOf(b.B)), CheckAndStop(c.Typ, PatternOf(expected.B))) << n;
  }
}

// No data after the start (and FNC1): the check character is the start's
// sum reduced, never the start value itself. The automatic set choice has
// no set to start an empty text in.
TEST_P(BarcodeLongCheck, IsRightForAnEmptyText) {
  const LongCheckCase& c = GetParam();
  Barcode b(c.Typ, QString());
  if (c.Typ == bcCode128 || c.Typ == bcCodeEAN128) {
    EXPECT_THROW(PatternOf(b.B), Exception);
    return;
  }
  Barcode expected(IsCode93(c.Typ) ? bcCode93 : bcCode128C, ShortTextWithChecks(c.Typ, StartSums(c)));
  EXPECT_EQ(CheckAndStop(c.Typ, PatternOf(b.B)), CheckAndStop(c.Typ, PatternOf(expected.B)));
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeLongCheck,
                         ::testing::Values(LongCheckCase{bcCode128, '7', 105, false, 77},
                                           LongCheckCase{bcCode128A, 'A', 103, false, 33},
                                           LongCheckCase{bcCode128B, 'z', 104, false, 90},
                                           LongCheckCase{bcCode128C, '9', 105, false, 99},
                                           LongCheckCase{bcCodeEAN128, '7', 105, true, 77},
                                           LongCheckCase{bcCodeEAN128A, 'A', 103, true, 33},
                                           LongCheckCase{bcCodeEAN128B, 'A', 104, true, 33},
                                           LongCheckCase{bcCodeEAN128C, '7', 105, true, 77},
                                           LongCheckCase{bcCode93, '}', 0, false, 46}));

// --- The generator as a component ---

TEST(BarcodeGenerator, StartsWithItsInitialValuesAndPublishesThemInOrder) {
  Barcode b(bcCodeEAN13);
  TkboBarcode fresh(nullptr);
  EXPECT_EQ(fresh.Text(), QString());
  EXPECT_EQ(fresh.Modul(), 1);
  EXPECT_EQ(fresh.Ratio(), 2.0);
  EXPECT_EQ(fresh.Typ(), bcCodeEAN13);
  EXPECT_FALSE(fresh.Checksum());
  EXPECT_EQ(fresh.CheckSumMethod(), csmModulo10);
  EXPECT_EQ(fresh.Angle(), 0);
  EXPECT_EQ(fresh.Height(), 0);
  EXPECT_EQ(fresh.Color(), clWhite);
  EXPECT_EQ(fresh.ColorBar(), clBlack);
  EXPECT_EQ(fresh.Font()->Name(), QStringLiteral("Arial"));
  EXPECT_EQ(fresh.Font()->Size(), 9);
  QStringList names;
  for (const auto& prop : TkboBarcode::StaticClassInfo().Properties()) names << prop->Name;
  EXPECT_EQ(names.join(u','),
            QStringLiteral("Name,Tag,Text,Modul,Ratio,Typ,Checksum,CheckSumMethod,Angle,Width,Height,"
                           "Color,ColorBar,Font"));
}

TEST(BarcodeGenerator, AssignCopiesTheSettingsButNotTheFont) {
  Barcode source(bcCode39, QStringLiteral("ABC"));
  source->SetModul(2);
  source->SetRatio(2.5);
  source->SetChecksum(true);
  source->SetCheckSumMethod(csmNone);
  source->SetAngle(90);
  source->SetHeight(40);
  source->SetColor(clYellow);
  source->SetColorBar(clNavy);
  source->Font()->SetSize(20);
  Barcode dest(bcCodeEAN13);
  dest->Assign(source.B);
  EXPECT_EQ(dest->Text(), QStringLiteral("ABC"));
  EXPECT_EQ(dest->Typ(), bcCode39);
  EXPECT_EQ(dest->Modul(), 2);
  EXPECT_EQ(dest->Ratio(), 2.5);
  EXPECT_TRUE(dest->Checksum());
  EXPECT_EQ(dest->CheckSumMethod(), csmNone);
  EXPECT_EQ(dest->Angle(), 90);
  EXPECT_EQ(dest->Height(), 40);
  EXPECT_EQ(dest->Color(), clYellow);
  EXPECT_EQ(dest->ColorBar(), clNavy);
  EXPECT_EQ(dest->Font()->Size(), 9);
  TFont other;
  dest->Assign(&other);  // ignored
  EXPECT_EQ(dest->Text(), QStringLiteral("ABC"));
}

TEST(BarcodeGenerator, TypeTableKeepsTheGeneratorsNamesAndTheFilesEnumerationNames) {
  EXPECT_STREQ(kboBarcodeTypeInfo(bcCodeCodabar).Name, "Codebar");
  EXPECT_STREQ(kboBarcodeTypeInfo(bcCode93Extended).Name, "Code93 Extended");
  EXPECT_STREQ(kboBarcodeTypeInfo(bcCodeUPC_Supp2).Name, "UPC Supp2");
  EXPECT_TRUE(kboBarcodeTypeInfo(bcCode128C).Numeric);
  EXPECT_FALSE(kboBarcodeTypeInfo(bcCodeEAN128).Numeric);
  EXPECT_TRUE(kboBarcodeTypeInfo(bcCodeMSI).Numeric);
  EXPECT_EQ(kbo::EnumOf<TkboBarcodeType>().NameOf(bcCodeCodabar), QStringLiteral("bcCodeCodabar"));
  EXPECT_EQ(kbo::EnumOf<TkboBarcodeType>().NameOf(24), QStringLiteral("bcCodeEAN128C"));
}

TEST(BarcodeGenerator, StartUpInstallsTheFactoryOfTheDocumentModel) {
  ASSERT_NE(kboBarcodeClass, nullptr);
  TkboCustomBarcode* barcode = kboCreateBarcode(nullptr);
  EXPECT_NE(kbo::As<TkboBarcode>(barcode), nullptr);
  TObject::Free(barcode);
  // Counted: a second start and its shut-down leave the layer running.
  kbo::InitBarcode();
  kbo::DoneBarcode();
  EXPECT_NE(kboBarcodeClass, nullptr);
  EXPECT_EQ(&kbo::FindClass(QStringLiteral("TkboBarcode")), &TkboBarcode::StaticClassInfo());
}

}  // namespace
