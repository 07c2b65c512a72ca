// The Variant beyond the oracle tables: constructors, Empty and Null rows,
// Boolean against numbers, overflow errors, arrays, the Qt boundary.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariant>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariant.h"
#include "tests/exception_message.h"

// The C++ type of the argument picks the type code, not the size of the value: 5 gives four
// different codes here depending on how it is passed.
TEST(Variant, ConstructorsGiveTheRuntimeTypeCodes) {
  EXPECT_EQ(VarType(Variant()), varEmpty);
  EXPECT_EQ(VarType(Null()), varNull);
  EXPECT_EQ(VarType(Variant(true)), varBoolean);
  EXPECT_EQ(VarType(Variant(5)), varInteger);
  EXPECT_EQ(VarType(Variant(5u)), varLongWord);
  EXPECT_EQ(VarType(Variant(int64_t{5})), varInt64);
  // Where int64_t is long, long long is a distinct type of the same width, so both spellings have
  // to lead to varInt64.
  EXPECT_EQ(VarType(Variant(static_cast<long long>(5))), varInt64);
  EXPECT_EQ(VarType(Variant(size_t{5})), varInt64);
  EXPECT_EQ(VarType(Variant(1.5)), varDouble);
  EXPECT_EQ(VarType(Variant(1.5f)), varSingle);
  EXPECT_EQ(VarType(Variant(QStringLiteral("x"))), varString);
  EXPECT_EQ(VarType(Variant("x")), varString);
  EXPECT_EQ(VarType(Variant::FromDate(45000)), varDate);
  EXPECT_EQ(VarType(Variant::FromCurrency(1.5)), varCurrency);
  EXPECT_EQ(VarType(Variant::FromInt(3, varSmallint)), varSmallint);
  EXPECT_EQ(VarType(Variant::FromInt(3, varByte)), varByte);
  // FromInt checks the range of the requested type instead of cutting bits off: 256 would wrap to
  // 0 in a Byte, and -1 to 65535 in a Word.
  EXPECT_THROW(Variant::FromInt(256, varByte), EVariantOverflowError);
  EXPECT_THROW(Variant::FromInt(-1, varWord), EVariantOverflowError);
  // An unsigned 64-bit value above the signed maximum has no integer type to go to and raises,
  // whereas size_t{5} fits.
  EXPECT_THROW((void)Variant(std::numeric_limits<unsigned long long>::max()), EVariantOverflowError);
  // The typed variable selects the const char* constructor; a null pointer there reads back as
  // empty text.
  const char* none = nullptr;
  EXPECT_EQ(VarToStr(Variant(none)), QString());
}

TEST(Variant, Utf8TextIsKeptAsBytes) {
  const Variant v(QStringLiteral("\u00e9\u20ac\U0001F600"));
  // The three characters take 2, 3 and 4 bytes, so each of these UTF-8 lengths is covered once.
  EXPECT_EQ(v.AsUtf8(), QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"));
  EXPECT_EQ(VarToStr(v), QStringLiteral("\u00e9\u20ac\U0001F600"));
  EXPECT_EQ(VarToStr(Variant::FromUtf8("\xc3\xa9")), QStringLiteral("\u00e9"));
}

TEST(Variant, TextForms) {
  EXPECT_EQ(VarToStr(Variant()), QString());
  EXPECT_EQ(VarToStr(Null()), QString());
  EXPECT_EQ(VarToStr(Variant(true)), QStringLiteral("True"));
  EXPECT_EQ(VarToStr(Variant(false)), QStringLiteral("False"));
  EXPECT_EQ(VarToStr(Variant(-12)), QStringLiteral("-12"));
  // A Double is written with 15 significant digits, which hides the binary rounding noise in the
  // last places.
  EXPECT_EQ(VarToStr(Variant(1.0 / 3)), QStringLiteral("0.333333333333333"));
  EXPECT_EQ(VarToStr(Variant(0.1f)), QStringLiteral("0.1"));  // a Single: 7 digits
  EXPECT_EQ(VarToStr(Variant(1e-5)), QStringLiteral("1E-5"));
  // The fraction is the part of the day: 0.5625 * 24 = 13.5 hours. A value without a fraction
  // prints the date alone, and one with day 0 prints the time alone.
  EXPECT_EQ(VarToStr(Variant::FromDate(45298.5625)), QStringLiteral("2024-01-07 13:30:00"));
  EXPECT_EQ(VarToStr(Variant::FromDate(45298)), QStringLiteral("2024-01-07"));
  EXPECT_EQ(VarToStr(Variant::FromDate(0.75)), QStringLiteral("18:00:00"));
  // The default replaces Null only in this form; plain VarToStr turns Null into empty text.
  EXPECT_EQ(VarToStrDef(Null(), QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_THROW(VarToStr(VarArrayOf({1, 2})), EVariantTypeCastError);
}

TEST(Variant, BooleanConversion) {
  EXPECT_TRUE(Variant("TRUE").AsBoolean());
  EXPECT_FALSE(Variant("fAlSe").AsBoolean());
  // Text that is not a Boolean word is tried as a number, and a number other than zero is true.
  // "yes" is neither and raises.
  EXPECT_TRUE(Variant("2").AsBoolean());
  EXPECT_FALSE(Variant("0").AsBoolean());
  EXPECT_TRUE(Variant(0.5).AsBoolean());
  EXPECT_FALSE(Variant().AsBoolean());
  EXPECT_EQ(MessageOf<EVariantTypeCastError>([] { Variant("yes").AsBoolean(); }),
            QStringLiteral("Invalid variant type cast"));
  // Empty reads as False, but Null has no Boolean value and raises.
  EXPECT_THROW(Null().AsBoolean(), EVariantTypeCastError);
}

// Rounding comes first and the range check second. That is why -2147483648.4 is accepted as the
// lowest Integer, while 2147483647.5 goes to the even neighbour 2147483648 and raises. The lowest
// value is written as -2147483647 - 1 because 2147483648 is no int literal.
TEST(Variant, IntegerConversionRoundsHalvesToEvenAndNeverWraps) {
  struct Row {
    double in;
    int32_t out;
  } rows[] = {{2.5, 2},
              {3.5, 4},
              {-2.5, -2},
              {-3.5, -4},
              {0.5, 0},
              {1.5, 2},
              {2147483646.5, 2147483646},
              {-2147483648.4, -2147483647 - 1}};
  for (const Row& r : rows) EXPECT_EQ(Variant(r.in).AsInteger(), r.out) << r.in;
  EXPECT_THROW(Variant(2147483647.5).AsInteger(), EVariantOverflowError);
  EXPECT_THROW(Variant(int64_t{1} << 31).AsInteger(), EVariantOverflowError);
  EXPECT_THROW(Variant("2147483648").AsInteger(), EVariantOverflowError);
  EXPECT_THROW(Variant(1e300).AsInt64(), EVariantOverflowError);
  // NaN compares false with everything, so a range check made only of "too small" and "too large"
  // would let it through.
  EXPECT_THROW(Variant(std::numeric_limits<double>::quiet_NaN()).AsInt64(), EVariantOverflowError);
  // A leading $ marks hexadecimal digits: 1 * 16 + 15 = 31.
  EXPECT_EQ(Variant("$1F").AsInteger(), 31);
  // Blanks are accepted in front of the digits but not after them.
  EXPECT_EQ(Variant(" 12").AsInteger(), 12);
  EXPECT_THROW(Variant("12 ").AsInteger(), EVariantTypeCastError);
  // Text must be a whole number: the Double 2.5 is rounded, the string "2.5" is refused.
  EXPECT_THROW(Variant("2.5").AsInteger(), EVariantTypeCastError);
  // True has all bits set as an integer, which makes it -1 and not 1.
  EXPECT_EQ(Variant(true).AsInteger(), -1);
  EXPECT_EQ(MessageOf<EVariantOverflowError>([] { Variant(3e9).AsInteger(); }),
            QStringLiteral("Overflow while converting variant of type (Double) into type (Integer)"));
}

TEST(Variant, DoubleConversionUsesTheCLocale) {
  // The default locale is shared by the whole process. It is set to one with a decimal comma to
  // show that the conversion ignores it, and put back at the end so that later tests don't inherit
  // it.
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_EQ(Variant("1.5").AsDouble(), 1.5);
  EXPECT_THROW(Variant("1,5").AsDouble(), EVariantTypeCastError);
  EXPECT_EQ(Variant("1e3").AsDouble(), 1000);
  QLocale::setDefault(QLocale::c());
}

TEST(Variant, EmptyAndNullRows) {
  const Variant E, N = Null(), five(5), text("x");
  // Empty right: + - * and the bitwise operators give Empty, / div mod raise.
  EXPECT_TRUE((five + E).IsEmpty());
  EXPECT_TRUE((five - E).IsEmpty());
  EXPECT_TRUE((five * E).IsEmpty());
  EXPECT_TRUE((five & E).IsEmpty());
  // Empty counts as zero when it is the divisor.
  EXPECT_THROW(five / E, EDivByZero);
  EXPECT_THROW(VarIntDiv(five, E), EDivByZero);
  EXPECT_THROW(five % E, EDivByZero);
  // The zero divisor is checked before Null spreads, so even Null over Empty raises instead of
  // giving Null.
  EXPECT_THROW(N / E, EDivByZero);
  // Empty left gives Empty.
  EXPECT_TRUE((E + five).IsEmpty());
  EXPECT_TRUE((E / five).IsEmpty());
  // Empty on the left wins over Null on the right, so the check for Empty has to come before the
  // one for Null.
  EXPECT_TRUE((E + N).IsEmpty());
  // Null with anything but Empty.
  EXPECT_TRUE((N + five).IsNull());
  EXPECT_TRUE((text + N).IsNull());
  EXPECT_TRUE((N / five).IsNull());
  EXPECT_TRUE((N ^ Variant(true)).IsNull());
  EXPECT_TRUE((-N).IsNull());
  EXPECT_TRUE((!N).IsNull());
  // Three-valued and / or.
  EXPECT_TRUE((Variant(false) & N).SameAs(Variant(false)));
  EXPECT_TRUE((N & Variant(false)).SameAs(Variant(false)));
  EXPECT_TRUE((Variant(true) & N).IsNull());
  EXPECT_TRUE((Variant(true) | N).SameAs(Variant(true)));
  EXPECT_TRUE((N | Variant(true)).SameAs(Variant(true)));
  EXPECT_TRUE((Variant(false) | N).IsNull());
  EXPECT_TRUE((N & N).IsNull());
}

TEST(Variant, DivisionByZeroCarriesTheReportsMessage) {
  EXPECT_EQ(MessageOf<EDivByZero>([] { Variant(1) / Variant(0); }), QStringLiteral("Division by zero."));
  EXPECT_THROW(VarIntDiv(7, 0), EDivByZero);
  EXPECT_THROW(Variant(7) % Variant(0), EDivByZero);
  // Floating point would quietly give NaN here; the operator raises for a zero divisor of either
  // number type.
  EXPECT_THROW(Variant(0.0) / Variant(0.0), EDivByZero);
}

TEST(Variant, Arithmetic) {
  EXPECT_TRUE((Variant(2) + Variant(3)).SameAs(Variant(5)));
  // The sum no longer fits 32 bits and moves to Int64 instead of wrapping to a negative number.
  EXPECT_TRUE((Variant(2147483647) + Variant(1)).SameAs(Variant(int64_t{2147483648})));
  EXPECT_TRUE((Variant(int64_t{5}) + Variant(int64_t{5})).SameAs(Variant(10)));  // narrowed
  // Past the Int64 range there is no wider integer, so the sum falls back to Double and gives up
  // exactness rather than raising.
  EXPECT_EQ(VarType(Variant(std::numeric_limits<int64_t>::max()) + Variant(1)), varDouble);
  EXPECT_TRUE((Variant(7) / Variant(2)).SameAs(Variant(3.5)));
  // Integer division cuts towards zero, and the remainder takes the sign of the dividend: -3 * 2 +
  // -1 = -7.
  EXPECT_TRUE(VarIntDiv(-7, 2).SameAs(Variant(-3)));
  EXPECT_TRUE(VarMod(-7, 2).SameAs(Variant(-1)));
  // Only + joins two strings. Minus reads both as numbers, and + with a number on one side adds,
  // so "1" + 1 is 2 and not "11".
  EXPECT_TRUE((Variant("ab") + Variant("cd")).SameAs(Variant("abcd")));
  EXPECT_TRUE((Variant("10") - Variant("2.5")).SameAs(Variant(7.5)));
  EXPECT_TRUE((Variant("1") + Variant(1)).SameAs(Variant(2.0)));
  EXPECT_THROW(Variant("abc") + Variant(1), EVariantTypeCastError);
  EXPECT_TRUE(VarMod(Variant("17"), Variant("5")).SameAs(Variant(2)));
  EXPECT_TRUE((Variant(12) & Variant(10)).SameAs(Variant(8)));
  EXPECT_TRUE((Variant(12) | Variant(10)).SameAs(Variant(14)));
  EXPECT_TRUE((Variant(12) ^ Variant(10)).SameAs(Variant(6)));
  EXPECT_TRUE((Variant(1) << Variant(4)).SameAs(Variant(16)));
  // The shift fills with zeros in 32 bits: the 32 ones of -1 moved by 28 leave four, which is 15.
  // A shift that kept the sign would give -1.
  EXPECT_TRUE((Variant(-1) >> Variant(28)).SameAs(Variant(15)));
  EXPECT_TRUE((Variant(true) & Variant(false)).SameAs(Variant(false)));
  EXPECT_TRUE((Variant(true) ^ Variant(true)).SameAs(Variant(false)));
  EXPECT_TRUE((!Variant(true)).SameAs(Variant(false)));
  // On a number the operator flips the bits, so 0 becomes -1; on a Boolean it is the logical
  // "not".
  EXPECT_TRUE((!Variant(0)).SameAs(Variant(-1)));
  EXPECT_TRUE((-Variant(5)).SameAs(Variant(-5)));
  // The lowest Integer has no positive counterpart in 32 bits, so its negation widens to Int64.
  EXPECT_TRUE((-Variant(-2147483647 - 1)).SameAs(Variant(int64_t{2147483648})));
  // Dates.
  EXPECT_TRUE((Variant::FromDate(45000) + Variant(1)).SameAs(Variant::FromDate(45001)));
  // Date minus date is a plain number of days, while date plus number stays a date.
  EXPECT_TRUE((Variant::FromDate(45000.5) - Variant::FromDate(44999)).SameAs(Variant(1.5)));
  // Currency keeps 4 decimals.
  EXPECT_TRUE(
      (Variant::FromCurrency(0.00005) + Variant::FromCurrency(0.00005)).SameAs(Variant::FromCurrency(0)));
  // The product 1e309 is beyond the largest Double; it raises instead of becoming infinity.
  EXPECT_THROW(Variant(1e308) * Variant(10.0), EVariantOverflowError);
  EXPECT_THROW(VarArrayOf({1}) + Variant(1), EVariantInvalidOpError);
  Variant acc = 1;
  acc += 2;
  acc *= 3;
  EXPECT_TRUE(acc.SameAs(Variant(9)));
}

// Currency is the runtime's scaled 64-bit integer: sums are exact over the
// whole range, and whatever does not fit raises instead of drifting.
TEST(Variant, CurrencyIsAnExactScaledInteger) {
  // FromScaled takes ten-thousandths, so the largest 64-bit integer stands for
  // 922337203685477.5807.
  const Variant highest = Variant::FromCurrency(Currency::FromScaled(INT64_MAX));
  const Variant lowest = Variant::FromCurrency(Currency::FromScaled(INT64_MIN));
  EXPECT_EQ(VarToStr(highest), QStringLiteral("922337203685477.5807"));
  EXPECT_EQ(VarToStr(lowest), QStringLiteral("-922337203685477.5808"));
  EXPECT_EQ(VarToStr(Variant::FromCurrency(-1.5)), QStringLiteral("-1.5"));
  // Neighbouring values at this size are the same number as a Double, so the difference and the
  // comparison below hold only if the scaled integers are used directly.
  EXPECT_EQ((highest - Variant::FromCurrency(Currency::FromScaled(1))).AsCurrency().Scaled, INT64_MAX - 1);
  EXPECT_TRUE(highest > Variant::FromCurrency(Currency::FromScaled(INT64_MAX - 1)));
  // Money adds up: a thousand cents are ten, and big sums keep their cents.
  Variant sum = Variant::FromCurrency(0);
  // Each cent is exactly 100 units, and 1000 * 100 = 100000 units are exactly 10. Adding 0.01 as a
  // Double would collect rounding errors.
  for (int i = 0; i < 1000; ++i) sum += Variant::FromCurrency(0.01);
  EXPECT_TRUE(sum.SameAs(Variant::FromCurrency(10)));
  const Variant big = Variant::FromCurrency(Currency::FromScaled(9000000000000001));  // 900000000000.0001
  // The result has 17 significant digits, more than the 15 that the text of a Double shows.
  EXPECT_EQ(VarToStr(big + big), QStringLiteral("1800000000000.0002"));
  // The largest whole amount that fits: one more would need 9223372036854780000 units, above the
  // limit of 9223372036854775807.
  EXPECT_EQ(VarAsType(Variant(int64_t{922337203685477}), varCurrency).AsCurrency().Scaled,
            9223372036854770000);
  // What does not fit raises, whichever way it comes.
  const struct {
    // Each case is wrapped in a function so that it runs, and raises, inside EXPECT_THROW and not
    // while the table is being built. The name tells the cases apart when one fails.
    const char* what;
    std::function<Variant()> make;
  } overflows[] = {
      {"1E20", [] { return Variant::FromCurrency(1e20); }},
      {"NaN", [] { return Variant::FromCurrency(std::nan("")); }},
      {"as type", [] { return VarAsType(Variant(1e20), varCurrency); }},
      {"integer as type", [] { return VarAsType(Variant(int64_t{INT64_MAX}), varCurrency); }},
      {"sum", [&] { return highest + Variant::FromCurrency(Currency::FromScaled(1)); }},
      {"difference", [&] { return lowest - Variant::FromCurrency(Currency::FromScaled(1)); }},
      {"product", [&] { return highest * Variant(2); }},
      {"negation", [&] { return -lowest; }},
  };
  for (const auto& o : overflows) EXPECT_THROW(o.make(), EVariantOverflowError) << o.what;
  // The fraction .5807 rounds the amount up to the next whole number.
  EXPECT_EQ(highest.AsInt64(), 922337203685478);
  EXPECT_EQ(Variant::FromCurrency(2.5).AsInt64(), 2);  // halves to even
}

TEST(Variant, BooleanAgainstNumber) {
  // Comparisons and and/or/xor: the number becomes a Boolean, from both sides.
  EXPECT_TRUE(Variant(5) == Variant(true));
  EXPECT_TRUE(Variant(true) == Variant(5));
  EXPECT_TRUE(Variant(1) == Variant(true));
  EXPECT_TRUE(Variant(0.0) == Variant(false));
  EXPECT_TRUE((Variant(5) & Variant(true)).SameAs(Variant(true)));
  EXPECT_TRUE((Variant(true) & Variant(0)).SameAs(Variant(false)));
  // Arithmetic: the Boolean counts as -1 or 0.
  EXPECT_TRUE((Variant(5) + Variant(true)).SameAs(Variant(4)));
  EXPECT_TRUE((Variant(true) * Variant(3)).SameAs(Variant(-3)));
  EXPECT_TRUE((-Variant(true)).SameAs(Variant::FromInt(1, varSmallint)));
  // Against a string: the texts.
  EXPECT_TRUE(Variant(true) == Variant("True"));
  // True is turned into the text "True" and compared with regard to case, although AsBoolean
  // accepts any case.
  EXPECT_FALSE(Variant(true) == Variant("true"));
}

TEST(Variant, Comparisons) {
  const Variant E, N = Null();
  EXPECT_TRUE(E == E);
  EXPECT_TRUE(N == N);
  EXPECT_FALSE(E == N);
  EXPECT_FALSE(N == Variant(0));
  EXPECT_FALSE(E == Variant(""));
  // Empty sorts before Null and Null before every value tried here, even negative numbers and the
  // empty string, so comparing with them gives an order instead of raising.
  EXPECT_TRUE(E < N);
  EXPECT_TRUE(N < Variant(-1000));
  EXPECT_TRUE(N < Variant(""));
  EXPECT_TRUE(E < Variant(-1000));
  EXPECT_FALSE(N < N);
  EXPECT_TRUE(Variant("ab") < Variant("abc"));
  EXPECT_TRUE(Variant("ABC") < Variant("abc"));
  EXPECT_TRUE(Variant("z") < Variant("\u00e9"));           // byte-wise: UTF-8 of é is above z
  EXPECT_TRUE(Variant("\uffff") < Variant("\U00010000"));  // code point order, not UTF-16
  // Two strings compare as text even if both look like numbers: "1" comes before "9".
  EXPECT_TRUE(Variant("10") < Variant("9"));
  EXPECT_FALSE(Variant("10") < Variant(9));  // a string with a number: as doubles
  // The left value is 2^53 + 1, which a Double cannot hold. Converting it first would round it to
  // 2^53 and make the two equal, so the comparison has to keep the integer exact.
  EXPECT_TRUE(Variant(int64_t{9007199254740993}) > Variant(9007199254740992.0));
  EXPECT_THROW((void)(Variant("abc") == Variant(1)), EVariantTypeCastError);
  EXPECT_EQ(VarCompare(Variant(1), Variant(2)), -1);
  EXPECT_EQ(VarCompare(Variant(2), Variant(2.0)), 0);
  EXPECT_EQ(VarCompare(Variant("b"), Variant("a")), 1);
  EXPECT_TRUE(Variant("2024-01-07") == Variant::FromDate(45298));
}

TEST(Variant, VarAsType) {
  EXPECT_TRUE(VarAsType(Variant("12"), varInteger).SameAs(Variant(12)));
  EXPECT_TRUE(VarAsType(Variant(12), varString).SameAs(Variant("12")));
  // The wide string code is kept as its own type code and is not folded into varString.
  EXPECT_EQ(VarType(VarAsType(Variant("x"), varOleStr)), varOleStr);
  EXPECT_TRUE(VarAsType(Variant(2.5), varSmallint).SameAs(Variant::FromInt(2, varSmallint)));
  EXPECT_THROW(VarAsType(Variant(300), varByte), EVariantOverflowError);
  // Null cannot be converted to a number here, unlike Empty in the operators, which can stand for
  // zero.
  EXPECT_THROW(VarAsType(Null(), varInteger), EVariantTypeCastError);
  EXPECT_TRUE(VarAsType(Variant(1), varBoolean).SameAs(Variant(true)));
  EXPECT_EQ(VarTypeAsText(varArray | varVariant), QStringLiteral("Array of Variant"));
}

// The Variant carries just the address as a number and doesn't own the object, which must outlive
// every use of the pointer taken back out. Zero and Null both come back as a null pointer.
TEST(Variant, ObjectReferencesArePointerWideIntegers) {
  int object = 0;
  const Variant v = VarFromPointer(&object);
  EXPECT_EQ(VarType(v), varInt64);
  EXPECT_EQ(VarToObject<int>(v), &object);
  EXPECT_EQ(VarToPointer(Variant(0)), nullptr);
  EXPECT_EQ(VarToPointer(Null()), nullptr);
}

// ---- arrays -----------------------------------------------------------------

TEST(VariantArray, OneDimensionWithALowBound) {
  // The bounds come in pairs of low and high, one pair per dimension, and both ends are included:
  // 2 to 4 makes three elements.
  Variant a = VarArrayCreate({2, 4}, varVariant);
  EXPECT_EQ(VarType(a), varArray | varVariant);
  // The code is the array flag 8192 plus 12 for Variant elements.
  EXPECT_EQ(VarType(a), 8204);
  EXPECT_EQ(VarArrayDimCount(a), 1);
  EXPECT_EQ(VarArrayLowBound(a, 1), 2);
  EXPECT_EQ(VarArrayHighBound(a, 1), 4);
  EXPECT_TRUE(a.GetElement({3}).IsEmpty());
  a.PutElement({2}, Variant("x"));
  // The value stands before the indexes here, the reverse of PutElement.
  VarArrayPut(a, 7, {4});
  EXPECT_TRUE(VarArrayGet(a, {2}).SameAs(Variant("x")));
  EXPECT_TRUE(a.GetElement({4}).SameAs(Variant(7)));
  EXPECT_THROW(a.GetElement({1}), EVariantBoundsError);
  EXPECT_THROW(a.GetElement({5}), EVariantBoundsError);
  // The number of indexes must match the number of dimensions; a surplus one raises the same error
  // as an index out of bounds. Dimensions themselves count from 1, so asking for the second one
  // raises too.
  EXPECT_THROW(a.GetElement({2, 2}), EVariantBoundsError);
  EXPECT_THROW(VarArrayLowBound(a, 2), EVariantBoundsError);
}

TEST(VariantArray, SeveralDimensions) {
  Variant a = VarArrayCreate({1, 2, -1, 1, 0, 3}, varInteger);
  EXPECT_EQ(VarArrayDimCount(a), 3);
  EXPECT_EQ(a.ArrayElementCount(), 2 * 3 * 4);
  EXPECT_EQ(VarArrayLowBound(a, 2), -1);
  EXPECT_EQ(VarArrayHighBound(a, 3), 3);
  // The formula gives each of the 24 elements its own number, from 90 for {1, -1, 0} to 213 for
  // {2, 1, 3}, so two index triples sharing one slot would show up when all are read back
  // afterwards.
  for (int i = 1; i <= 2; ++i)
    for (int j = -1; j <= 1; ++j)
      for (int k = 0; k <= 3; ++k) a.PutElement({i, j, k}, i * 100 + j * 10 + k);
  for (int i = 1; i <= 2; ++i)
    for (int j = -1; j <= 1; ++j)
      for (int k = 0; k <= 3; ++k) EXPECT_TRUE(a.GetElement({i, j, k}).SameAs(Variant(i * 100 + j * 10 + k)));
  // Typed elements start at zero and convert what is written.
  Variant b = VarArrayCreate({0, 1}, varInteger);
  EXPECT_TRUE(b.GetElement({0}).SameAs(Variant(0)));
  // The element type belongs to the array, so the text "12" is stored as the Integer 12, and text
  // that is no number is refused on writing.
  b.PutElement({1}, Variant("12"));
  EXPECT_TRUE(b.GetElement({1}).SameAs(Variant(12)));
  EXPECT_THROW(b.PutElement({1}, Variant("x")), EVariantTypeCastError);
  Variant s = VarArrayCreate({0, 0}, varString);
  EXPECT_TRUE(s.GetElement({0}).SameAs(Variant("")));
}

TEST(VariantArray, ValueSemantics) {
  Variant a = VarArrayOf({1, 2, 3});
  Variant b = a;
  // A copy behaves as independent: writing through b must not reach a.
  b.PutElement({0}, 10);
  EXPECT_TRUE(a.GetElement({0}).SameAs(Variant(1)));
  EXPECT_TRUE(b.GetElement({0}).SameAs(Variant(10)));
  Variant c = a;
  c.ElementRef({1}) = Variant("two");  // in place, after unsharing
  EXPECT_TRUE(a.GetElement({1}).SameAs(Variant(2)));
  EXPECT_TRUE(c.GetElement({1}).SameAs(Variant("two")));
  // An array inside an array.
  Variant outer = VarArrayOf({a, Variant(4)});
  // The reference leads to the inner array in its place inside outer. Writing through it has to
  // detach that inner array from a, or a would change as well.
  outer.ElementRef({0}).PutElement({2}, 30);
  EXPECT_TRUE(a.GetElement({2}).SameAs(Variant(3)));
  EXPECT_TRUE(outer.GetElement({0}).GetElement({2}).SameAs(Variant(30)));
}

TEST(VariantArray, RedimChangesTheLastHighBound) {
  Variant a = VarArrayCreate({0, 1, 5, 6}, varVariant);
  a.PutElement({0, 5}, "a");
  a.PutElement({1, 5}, "b");
  a.PutElement({0, 6}, "c");
  a.PutElement({1, 6}, "d");
  Variant copy = a;
  // Only the high bound of the last dimension moves, from 6 to 8. Elements keep their indexes, so
  // the content has to be carried over by index, and the new places start out Empty.
  VarArrayRedim(a, 8);
  EXPECT_EQ(VarArrayHighBound(a, 2), 8);
  // The copy taken before the change keeps its own bounds.
  EXPECT_EQ(VarArrayHighBound(copy, 2), 6);
  EXPECT_TRUE(a.GetElement({1, 6}).SameAs(Variant("d")));
  EXPECT_TRUE(a.GetElement({0, 8}).IsEmpty());
  VarArrayRedim(a, 5);
  EXPECT_TRUE(a.GetElement({1, 5}).SameAs(Variant("b")));
  EXPECT_THROW(a.GetElement({0, 6}), EVariantBoundsError);
  VarArrayRedim(a, 4);  // empty last dimension
  EXPECT_EQ(a.ArrayElementCount(), 0);
  // With the low bound at 5, a high bound of 4 still means an empty dimension; anything lower is
  // an error.
  EXPECT_THROW(VarArrayRedim(a, 2), EVariantArgError);
  Variant one = VarArrayCreate({0, 2}, varVariant);
  VarArrayRedim(one, 0);
  EXPECT_EQ(VarArrayHighBound(one, 1), 0);
  EXPECT_EQ(VarArrayLowBound(one, 1), 0);
}

TEST(VariantArray, BadCreation) {
  // A single bound is half a pair and therefore refused.
  EXPECT_THROW(VarArrayCreate({0}, varVariant), EVariantArgError);
  EXPECT_THROW(VarArrayCreate({3, 1}, varVariant), EVariantArgError);
  EXPECT_THROW(VarArrayCreate({0, 1}, varNull), EVariantArgError);
  // Sizes past the limit, also those whose product would wrap in 64 bits.
  const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  // The first case has 2^32 elements, so its length overflows an int. The last has four dimensions
  // of 65536, whose product 2^64 wraps to 0 in 64 bits and would look tiny if it were checked only
  // after multiplying.
  for (const std::vector<int>& bounds :
       {std::vector<int>{least, most}, {0, 100000000}, {0, 65535, 0, 65535, 0, 65535, 0, 65535}})
    EXPECT_EQ(MessageOf<EVariantArgError>([&] { VarArrayCreate(bounds, varByte); }),
              QStringLiteral("Variant array too large"));
  // With the low bound at the smallest int, "low bound minus one" does not exist in int, so the
  // check for an empty dimension needs wider arithmetic.
  Variant edge = VarArrayCreate({least, least}, varVariant);
  EXPECT_EQ(edge.ArrayElementCount(), 1);
  VarArrayRedim(edge, least);
  EXPECT_EQ(edge.ArrayElementCount(), 1);
  EXPECT_THROW(VarArrayRedim(edge, most), EVariantArgError);
  EXPECT_THROW(Variant(1).GetElement({0}), EVariantInvalidOpError);
  EXPECT_EQ(VarArrayDimCount(Variant(1)), 0);
}

// ---- the Qt boundary ------------------------------------------------------------

TEST(Variant, QVariantRoundTrip) {
  EXPECT_FALSE(VarToQVariant(Variant()).isValid());
  EXPECT_TRUE(VarToQVariant(Null()).isNull());
  EXPECT_TRUE(VarFromQVariant(QVariant()).IsEmpty());
  // An invalid QVariant also reports isNull, so the way back is what proves that Null and Empty
  // remain distinct.
  EXPECT_TRUE(VarFromQVariant(VarToQVariant(Null())).IsNull());
  const Variant values[] = {Variant(true), Variant(-5), Variant(int64_t{1} << 40), Variant(2.5),
                            Variant(QStringLiteral("t\u00e9xt"))};
  for (const Variant& v : values)
    EXPECT_TRUE(VarFromQVariant(VarToQVariant(v)).SameAs(v)) << VarToStr(v).toStdString();
  const QVariant dt = VarToQVariant(Variant::FromDate(45298.5625));
  // The fraction 0.5625 has to come out as 13:30 exactly, and the way back has to give the same
  // Double.
  EXPECT_EQ(dt.toDateTime(), QDateTime(QDate(2024, 1, 7), QTime(13, 30)));
  EXPECT_TRUE(VarFromQVariant(dt).SameAs(Variant::FromDate(45298.5625)));
  // Day 0 is 30 December 1899, so the day before is -1. A time alone becomes a fraction of day 0:
  // 6 of 24 hours is 0.25.
  EXPECT_TRUE(VarFromQVariant(QVariant(QDate(1899, 12, 29))).SameAs(Variant::FromDate(-1)));
  EXPECT_TRUE(VarFromQVariant(QVariant(QTime(6, 0))).SameAs(Variant::FromDate(0.25)));
  // Byte arrays are read as UTF-8 text: two bytes, one character.
  EXPECT_TRUE(VarFromQVariant(QVariant(QByteArray("\xc3\xa9"))).SameAs(Variant(QStringLiteral("\u00e9"))));
  const Variant list = VarFromQVariant(QVariantList{1, QStringLiteral("a")});
  // A list becomes an array starting at 0, so two entries give a high bound of 1.
  EXPECT_EQ(VarArrayHighBound(list, 1), 1);
  EXPECT_TRUE(list.GetElement({1}).SameAs(Variant("a")));
  const QVariant back = VarToQVariant(list);
  EXPECT_EQ(back.toList().size(), 2);
  Variant grid = VarArrayCreate({0, 1, 0, 2}, varInteger);
  grid.PutElement({1, 2}, 7);
  const QVariantList rows = VarToQVariant(grid).toList();
  // Two dimensions become a list of lists with the first index outside. The assertion stops the
  // test here if a row is absent, since the next line reaches into rows[1].
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].toList()[2].toInt(), 7);
}
