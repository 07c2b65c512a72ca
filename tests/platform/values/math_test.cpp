// The number helpers: Round, Trunc, MulDiv, the general float text of files
// and the lenient parser.
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/values/kboFloatDecimal.h"
#include "platform/values/kboMath.h"
#include "tests/exception_message.h"

// Checks the number helpers against tables of inputs and expected results, and against a slower
// second computation where a table would cover too little. Rounding is compared with a
// hand-written half-to-even rule, and the float text with text laid out from FloatToDecimal's
// digits. The parser tests then feed general text back in, so writer and reader are held to each
// other. One test changes the process-wide default QLocale and sets it to C again before it ends.
TEST(Math, RoundHalvesToEven) {
  struct Row {
    double in;
    int64_t out;
  } rows[] = {{2.5, 2},
              {3.5, 4},
              {-2.5, -2},
              {-3.5, -4},
              {0.5, 0},
              {-0.5, 0},
              {1.5, 2},
              {2.4999, 2},
              {2.5001, 3},
              {-2.7, -3},
              {0.0, 0},
              {1e15 + 0.5, 1000000000000000},
              {4503599627370497.0, 4503599627370497},
              {-1e18, -1000000000000000000}};
  // 4503599627370497 is 2^52 + 1: adding 0.5 and flooring would give 4503599627370498, because
  // that sum is itself a tie between doubles. 1e15 + 0.5 still has its half and goes to the even
  // neighbour below.
  for (const Row& r : rows) EXPECT_EQ(Round(r.in), r.out) << r.in;
  // NaN, infinity and anything past the int64 range (about 9.22e18) have no integer result, so
  // they throw instead of giving some number.
  EXPECT_THROW(Round(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
  EXPECT_THROW(Round(1e19), EInvalidOp);
  EXPECT_THROW(Round(-INFINITY), EInvalidOp);
}

// Small values are rounded inline and others out of line: both give the
// same at the seams, 2^52 (where a double's fraction ends) and the held
// pixel range.
TEST(Math, RoundingAgreesAcrossItsFastPath) {
  for (const double seam : {4503599627370496.0, double(kboMaxHeldPx)})
    for (const double sign : {1.0, -1.0})
      for (const double step : {-2.5, -1.5, -1.0, -0.5, 0.0, 0.5, 1.0, 1.5, 2.5}) {
        // Just below 2^52 doubles are 0.5 apart, from there on 1 apart. The step -0.5 gives a real
        // tie, 4503599627370495.5, while +0.5 is already rounded to 2^52 by this addition.
        const double v = sign * (seam + step);
        // Half to even by hand: one is added to the floor when the fraction is above a half, or is
        // a half over an odd floor. For -2.5 the floor is -3 and fmod gives -1, hence the test
        // against 0 and not 1; the result is -2.
        const double expected =
            std::floor(v) +
            ((v - std::floor(v) > 0.5 || (v - std::floor(v) == 0.5 && std::fmod(std::floor(v), 2) != 0)) ? 1
                                                                                                         : 0);
        EXPECT_EQ(RoundFloat(v), expected) << v;
        EXPECT_EQ(double(Round(v)), expected) << v;
        // The clamp comes before the conversion to int, since 2^52 does not fit an int and
        // converting it would be undefined.
        EXPECT_EQ(HeldPx(v), int(std::clamp(expected, -double(kboMaxHeldPx), double(kboMaxHeldPx)))) << v;
      }
}

// Sizes of any magnitude: RoundFloat rounds as Round and keeps what no
// integer holds; HeldPx rounds and holds to +-kboMaxHeldPx, and only NaN
// fails.
TEST(Math, RoundFloatAndHeldPixels) {
  const struct {
    double In, Rounded;
    int Held;
  } rows[] = {{2.5, 2, 2},
              {-3.5, -4, -4},
              {536870911.5, 536870912, kboMaxHeldPx},
              {3e9, 3e9, kboMaxHeldPx},
              {-1e300, -1e300, -kboMaxHeldPx},
              {INFINITY, INFINITY, kboMaxHeldPx},
              {-INFINITY, -INFINITY, -kboMaxHeldPx}};
  for (const auto& r : rows) {
    EXPECT_EQ(RoundFloat(r.In), r.Rounded) << r.In;
    EXPECT_EQ(HeldPx(r.In), r.Held) << r.In;
  }
  // NaN equals nothing, itself included, so it is tested with isnan. RoundFloat can hand it on as
  // a double; HeldPx has no int for it and throws.
  EXPECT_TRUE(std::isnan(RoundFloat(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_THROW(HeldPx(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
  // A sum of three held values stays an int.
  EXPECT_LE(3 * int64_t(kboMaxHeldPx), int64_t(std::numeric_limits<int>::max()));
}

// Cutting goes toward zero: -2.7 gives -2, where a floor would give -3. Frac keeps the sign of its
// input, so Int and Frac add up to the value again.
TEST(Math, TruncIntFrac) {
  EXPECT_EQ(Trunc(-2.7), -2);
  EXPECT_EQ(Trunc(2.7), 2);
  EXPECT_EQ(Trunc(-0.2), 0);
  EXPECT_THROW(Trunc(1e20), EInvalidOp);
  EXPECT_EQ(Int(2.7), 2.0);
  EXPECT_EQ(Int(-2.7), -2.0);
  // -2.5 and 2.25 are exact in binary, which is why plain equality holds here.
  EXPECT_EQ(Frac(-2.5), -0.5);
  EXPECT_EQ(Frac(2.25), 0.25);
}

TEST(Math, MulDivRoundsHalvesAwayFromZero) {
  struct Row {
    int32_t a, b, c, out;
  } rows[] = {{10, 3, 4, 8},
              {1, 1, 2, 1},
              {-1, 1, 2, -1},
              {3, 1, 2, 2},
              {-3, 1, 2, -2},
              {5, 7, 3, 12},
              {-5, 7, 3, -12},
              {5, -7, -3, 12},
              {1, 1, 3, 0},
              {2, 1, 3, 1},
              {100000, 100000, 100000, 100000},
              {2147483647, 2, 2, 2147483647},
              {10, 5, 0, -1},
              {2147483647, 2, 1, -1},
              {-2147483647 - 1, 1, 1, -2147483647 - 1},
              {0, 5, 7, 0}};
  // 10 * 3 / 4 is 7.5 and gives 8; -1 * 1 / 2 is -0.5 and gives -1. The product may exceed 32 bits
  // as long as the quotient fits, as 100000 * 100000 / 100000 does. A zero divisor or a quotient
  // that does not fit gives -1, which is also an ordinary result, so -1 alone does not tell a
  // caller of failure.
  for (const Row& r : rows) EXPECT_EQ(MulDiv(r.a, r.b, r.c), r.out) << r.a << "*" << r.b << "/" << r.c;
}

namespace {

// The general text built from the exact decimal digits, the slow way.
QByteArray ExactGeneralText(double value, int precision) {
  const kbo::detail::FloatRec rec = kbo::detail::FloatToDecimal(value, precision, 9999);
  // Zero has no digits. Returning before the sign is looked at makes -0.0 come out as "0".
  if (rec.Digits.empty()) return "0";
  const QByteArray digits = QByteArray::fromStdString(rec.Digits);
  // Exponent counts the digits before the decimal point, so exp10 is the power of ten of the first
  // digit: digits "1" with Exponent 3 have exp10 2 and read as 100.
  const int exp10 = rec.Exponent - 1;
  QByteArray out = rec.Negative ? "-" : "";
  // With 15 digits, 1e14 is still written out and 1e15 becomes "1E15"; 0.0001 is written out and
  // 1e-5 becomes "1E-5".
  if (exp10 < -4 || exp10 >= precision)
    return out + digits.left(1) + (digits.size() > 1 ? "." + digits.mid(1) : "") + "E" +
           QByteArray::number(exp10);
  // For 0.00012 exp10 is -4, so three zeros stand between the point and "12".
  if (exp10 < 0) return out + "0." + QByteArray(-exp10 - 1, '0') + digits;
  const int whole = exp10 + 1;
  if (digits.size() <= whole) return out + digits + QByteArray(whole - digits.size(), '0');
  return out + digits.left(whole) + "." + digits.mid(whole);
}

}  // namespace

// The text is made from the shortest round-trip digits or from 17 digits
// where they decide; it must be the text of the exact value in every case,
// ties at the last digit (which go away from zero) and subnormals included.
TEST(Math, GeneralFloatTextIsTheExactValueRounded) {
  // 5e-324 is the smallest subnormal and 1.7976931348623157e308 the largest double.
  // 99999999999999.95 is held as 99999999999999.953125, so at 15 digits it carries through all the
  // nines to 100000000000000.
  std::vector<double> values = {0.5,
                                1.0 / 3,
                                2.0 / 3,
                                0.1,
                                0.3,
                                1e23,
                                9.999999999999999e22,
                                5e-324,
                                2.2250738585072014e-308,
                                2.2250738585072009e-308,
                                1.7976931348623157e308,
                                0.000123456789012345,
                                99999999999999.95,
                                999999999999999.4};
  for (int k = 0; k < 200; ++k) {
    values.push_back(std::ldexp(1.0, 46) + k + 0.5);  // 16 digits ending in 5: ties at 15
    // 1234568.5 must give 1234569 at 7 digits; rounding to even would give 1234568.
    values.push_back(1234567.5 + k);                  // ties at 7
    values.push_back((k + 1) * 0.1);
    values.push_back((k + 1) * 3.7795275590551);  // millimetres in report pixels
  }
  // The fixed seed gives the same sequence on each run, so a failing value comes up again.
  std::mt19937_64 random(7);
  for (int k = 0; k < 20000; ++k) {
    uint64_t bits = random();
    double v = 0;
    // Random bits taken as a double reach all exponents, which random decimals would not. The
    // patterns for NaN and infinity are dropped below, as they have no digits to compare.
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    values.push_back(double(random() % 100000000) / 10000);  // four decimals
  }
  for (double v : values)
    for (double signed_v : {v, -v})
      for (int precision : {15, 7, 12}) {
        char text[FloatTextSize];
        // The text is taken by the returned length, so no terminating zero is relied on.
        ASSERT_EQ(QByteArray(text, FloatToText(text, signed_v, precision)),
                  ExactGeneralText(signed_v, precision))
            << signed_v << " with " << precision << " digits";
      }
}

TEST(Math, GeneralFloatTextOfFiles) {
  struct Row {
    double in;
    const char* out;
  } rows[] = {{37.7953, "37.7953"},
              {100, "100"},
              {1e-5, "1E-5"},
              {-0.5, "-0.5"},
              {0.0001, "0.0001"},
              {0, "0"},
              {-0.0, "0"},
              {1e15, "1E15"},
              {1e14, "100000000000000"},
              {1.5e20, "1.5E20"},
              {0.1 + 0.2, "0.3"},
              {1.0 / 3, "0.333333333333333"},
              {2.0 / 3, "0.666666666666667"},
              {123456789012345678.0, "1.23456789012346E17"},
              {-1.5e-7, "-1.5E-7"},
              {210, "210"},
              {5e-324, "4.94065645841247E-324"}};
  // 0.1 + 0.2 is 0.30000000000000004, which 15 digits bring back to "0.3".
  for (const Row& r : rows) EXPECT_EQ(FloatToStr(r.in), QString::fromLatin1(r.out)) << r.in;
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("Nan"));
  EXPECT_EQ(FloatToStr(INFINITY), QStringLiteral("+Inf"));  // as the runtime writes it
  EXPECT_EQ(FloatToStr(-INFINITY), QStringLiteral("-Inf"));
  EXPECT_EQ(FloatToUtf8(37.7953), QByteArray("37.7953"));
  EXPECT_EQ(FloatToStrPrec(1.0 / 3, 5), QStringLiteral("0.33333"));
  // Independent of the locale.
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1.5"));
  // The default locale belongs to the whole process. The check above is an EXPECT, so a mismatch
  // there still reaches this line.
  QLocale::setDefault(QLocale::c());
}

TEST(Math, LenientParser) {
  struct Row {
    const char* in;
    double out;
  } rows[] = {{"1.5", 1.5},
              {"1,5", 1.5},
              {" 1 234,5 ", 1234.5},
              {"-0.25", -0.25},
              {"3", 3},
              {"1e3", 1000},
              {"1E-5", 1e-5},
              {".5", 0.5},
              {"5.", 5},
              {"\t7\t", 7},
              {"+2", 2},
              {"37.7953", 37.7953},
              {"1\u00a0000", 1000},
              // Huge exponents: 0 when negative, whatever their length.
              {"0.001e-9223372036854775808", 0},
              {"1e-99999999999999999999", 0},
              {"0e99999999999999999999", 0}};
  // A comma or a point may be the decimal separator, and blanks between digits are skipped, the
  // no-break space included. In "0.001e-9223372036854775808" the mantissa shifts an exponent
  // already at the int64 minimum by 3 more, so adding the two in int64 would overflow.
  for (const Row& r : rows) {
    double v = 0;
    EXPECT_TRUE(TryStrToFloatLenient(QString::fromUtf8(r.in), v)) << r.in;
    EXPECT_EQ(v, r.out) << r.in;
  }
  for (const char* bad :
       {"", " ", "abc", "1.234,5", "1..2", "1e", "$10", "--1", "1.5x", "nan", "inf",
        // Too large, whatever the exponent's length.
        "1e400", "1e99999999999999999999", "-1e9223372036854775807", "0.1e9223372036854775808"}) {
    // 42 is a marker: a refused text must leave the caller's variable as it was.
    double v = 42;
    EXPECT_FALSE(TryStrToFloatLenient(QString::fromUtf8(bad), v)) << bad;
    EXPECT_EQ(v, 42) << bad;
  }
  EXPECT_THROW(StrToFloatLenient(QStringLiteral("x")), EConvertError);
  EXPECT_EQ(MessageOf<EConvertError>([] { StrToFloatLenient(QStringLiteral("1a")); }),
            QStringLiteral("\"1a\" is an invalid float"));
  // Round trip with the general text.
  for (double d : {37.7953, 0.1, 1e-5, 123456.789, -2.5e-300, 1e300}) {
    // 15 digits need not bring back each double bit for bit, so the comparison allows a few units
    // in the last place.
    EXPECT_DOUBLE_EQ(StrToFloatLenient(FloatToStr(d)), d);
  }
  double big = 0;
  // Too large is an error, while too small is accepted and becomes 0.
  EXPECT_FALSE(TryStrToFloatC(QStringLiteral("1e400"), big));
  EXPECT_TRUE(TryStrToFloatC(QStringLiteral("1e-400"), big));
  EXPECT_EQ(big, 0);
}
