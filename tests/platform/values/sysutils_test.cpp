// The runtime routines beyond the oracle tables: dates, Format's argument
// handling, settings, round trips.
#include <gtest/gtest.h>

#include <QLocale>
#include <limits>

#include "platform/values/kboSysUtils.h"
#include "tests/exception_message.h"

// Calls the date, Format and number routines directly and compares them with literal answers,
// including the exact wording of several errors. A date is a double that counts days from
// 1899-12-30 with the time of day as its fraction, so 45298.5625, used in several tests, is
// 2024-01-07 13:30. Refused input is expected to raise EConvertError, and where the wording
// matters the message is compared too. Formatting rules come from a TFormatSettings argument or
// from fixed defaults, which one test proves by switching the default locale for a while.
TEST(SysUtils, EncodeAndDecodeDates) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(2024, 1, 7), 45298);
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
  EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
  EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
  EXPECT_EQ(MessageOf<EConvertError>([] { EncodeDate(2024, 13, 1); }),
            QStringLiteral("2024-13-1 is not a valid date"));
  // 13 hours 30 minutes are 13.5 / 24 = 0.5625 of a day.
  EXPECT_DOUBLE_EQ(EncodeTime(13, 30, 0, 0), 0.5625);
  EXPECT_EQ(MessageOf<EConvertError>([] { EncodeTime(24, 0, 0, 0); }),
            QStringLiteral("24:0:0.0 is not a valid time"));
  int y, m, d, h, n, s, z;
  // Before day 0 the whole part counts back but the fraction still runs forward: -1.25 is day -1,
  // 1899-12-29, at 0.25 or 06:00. Taking the floor would give 18:00 on the 28th.
  DecodeDateTime(-1.25, y, m, d, h, n, s, z);
  EXPECT_EQ(QString::asprintf("%04d-%02d-%02d %02d:%02d", y, m, d, h, n), QStringLiteral("1899-12-29 06:00"));
  // A time just before midnight must not round up into the next day.
  DecodeDate(45298.99, y, m, d);
  EXPECT_EQ(d, 7);
  // This fraction of a day is not exact in binary, so the decoder must round to the millisecond;
  // cutting could give 998.
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, z);
  EXPECT_EQ(z, 999);
  // Sunday is 1 and Saturday 7. Days before day 0 need care, as the remainder of a negative number
  // is negative in C++.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 7)), 1);
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 6)), 7);
  EXPECT_EQ(DayOfWeek(-1), 6);  // 1899-12-29 was a Friday
  // 2000 is a leap year because 400 divides it; 1900 is not, as only 100 does.
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  // A month out of range gives 0 days here, where EncodeDate would throw.
  EXPECT_EQ(DaysInMonth(2023, 13), 0);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
  EXPECT_EQ(Date(), std::trunc(Now()));
}

// Values that no day count holds raise the conversion error, as NaN does,
// rather than print some date (1E20 came out as "2030437201-06-04").
TEST(SysUtils, DatesBeyondAnyDayCountAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // 9223372036854775808 is 2^63, the first double past the int64 range. Its negative would just
  // fit, but is refused as well.
  for (double dt : {nan, inf, -inf, 1e20, -1e20, 9223372036854775808.0, -9223372036854775808.0}) {
    SCOPED_TRACE(dt);
    EXPECT_THROW(FormatDateTime(QStringLiteral("yyyy-mm-dd"), dt), EConvertError);
    EXPECT_THROW(DateTimeToStr(dt), EConvertError);
    EXPECT_THROW(DayOfWeek(dt), EConvertError);
  }
  // 1e15 is below 2^53, so subtracting 7 is exact and must land on the same weekday.
  EXPECT_EQ(DayOfWeek(1e15), DayOfWeek(1e15 - 7));  // far, but still a day count
}

// Formats of many hour letters (a fuzzer's find): the am/pm marker anywhere
// decides for every hour, and it is looked for once.
TEST(SysUtils, LongDateFormatsOfHours) {
  const QString hours = QStringLiteral("h:").repeated(32000);
  EXPECT_EQ(FormatDateTime(hours, 0.5625), QStringLiteral("13:").repeated(32000));
  // 0.5625 is 13:30. The marker stands after all 32000 hours and still turns the first of them
  // from 13 into 1.
  EXPECT_EQ(FormatDateTime(hours + QStringLiteral("am/pm"), 0.5625),
            QStringLiteral("1:").repeated(32000) + "pm");
  // A lone "a" begins no marker and is copied as text, though each one is a place where a marker
  // could start.
  EXPECT_EQ(FormatDateTime(QStringLiteral("a").repeated(32000), 0.5625), QStringLiteral("a").repeated(32000));
}

TEST(SysUtils, DateTextRoundTrips) {
  for (double dt : {0.0, 45298.0, 45298.5625, -693593.0, 2958465.5, 36526.25}) {
    // These times fall on whole seconds, so the text loses nothing and plain equality can be asked
    // for.
    EXPECT_EQ(StrToDateTime(DateTimeToStr(dt)), dt) << dt;
    EXPECT_EQ(StrToDate(DateToStr(dt)), std::trunc(dt)) << dt;
  }
  EXPECT_EQ(DateToStr(45298), QStringLiteral("2024-01-07"));
  EXPECT_EQ(TimeToStr(0.5625), QStringLiteral("13:30:00"));
  EXPECT_EQ(StrToTime(QStringLiteral("1:00 PM")), EncodeTime(13, 0, 0, 0));
  // 12 AM is the hour 0, not 12.
  EXPECT_EQ(StrToTime(QStringLiteral("12:00 AM")), 0);
  // The text is well formed but the day does not exist: February 2024 has 29 days.
  EXPECT_THROW(StrToDate(QStringLiteral("2024-02-30")), EConvertError);
  EXPECT_THROW(StrToTime(QStringLiteral("25:00")), EConvertError);
  EXPECT_THROW(StrToDateTime(QStringLiteral("x")), EConvertError);
  TDateTime v = 0;
  // The lambda is called on the spot to build settings that differ from the defaults only in the
  // date format. The format puts the day first, so 7-1-2024 is the 7th of January; its "/" stands
  // for the date separator, which is "-" by default.
  EXPECT_TRUE(TryStrToDate(QStringLiteral("7-1-2024"), v, [] {
    TFormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("d/m/yyyy");
    return fs;
  }()));
  EXPECT_EQ(v, 45298);
}

// The messages quote the format as the user wrote it, whatever it holds.
TEST(SysUtils, FormatErrorsQuoteTheFormatAsWritten) {
  struct Case {
    const char* fmt;
    std::vector<Variant> args;
    const char* message;
  };
  // In the first row "%1:d" asks for argument 1 when only argument 0 exists. 18446744073709551617
  // is 2^64 + 1, which would wrap to 1, an argument that is there; the index is held at 1000000
  // instead, as the message shows.
  const Case cases[] = {
      {"%1:d %0:s", {1}, "Missing argument 1 for \"%1:d\" in format \"%1:d %0:s\""},
      {"%d %2 %%", {"x"}, "Format \"%d %2 %%\": argument 0 does not suit \"%d\""},
      {"%1 %5", {1}, "Invalid format specifier \"%1 \" in format \"%1 %5\""},
      // An index of any length: never wrapped around to a small one.
      {"%18446744073709551617:d",
       {1, 2},
       "Missing argument 1000000 for \"%18446744073709551617:d\" in format \"%18446744073709551617:d\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fmt);
    try {
      Format(QString::fromUtf8(c.fmt), c.args);
      // Without this line a Format that raised nothing would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
    }
  }
}

TEST(SysUtils, FormatNeverReadsPastTheArguments) {
  EXPECT_EQ(Format(QStringLiteral("%d-%s"), {3, "x"}), QStringLiteral("3-x"));
  EXPECT_THROW(Format(QStringLiteral("%d %d"), {1}), EConvertError);
  // "*" takes its width from the arguments, so 5 is used up as the width and nothing is left for
  // "d". With "%.*f" the same happens to the precision.
  EXPECT_THROW(Format(QStringLiteral("%*d"), {5}), EConvertError);
  EXPECT_THROW(Format(QStringLiteral("%5:d"), {1}), EConvertError);
  EXPECT_THROW(Format(QStringLiteral("%.*f"), {2}), EConvertError);
  const QString message = MessageOf<EConvertError>([] { Format(QStringLiteral("%d"), {"x"}); });
  EXPECT_TRUE(message.contains(QStringLiteral("%d"))) << message.toStdString();
  // Kinds are not converted into each other: an integer does not suit "%f", nor a boolean "%s".
  EXPECT_THROW(Format(QStringLiteral("%f"), {1}), EConvertError);
  EXPECT_THROW(Format(QStringLiteral("%s"), {true}), EConvertError);
  EXPECT_THROW(Format(QStringLiteral("%d"), {VarArrayOf({1})}), EConvertError);
  // Empty and Null count as the integer 0; a currency and a date are numbers.
  EXPECT_EQ(Format(QStringLiteral("%d|%d"), {Variant(), Null()}), QStringLiteral("0|0"));
  EXPECT_EQ(Format(QStringLiteral("%.2f"), {Variant::FromCurrency(1.2345)}), QStringLiteral("1.23"));
  // 1.25 is an exact tie and goes away from zero, to 1.3.
  EXPECT_EQ(Format(QStringLiteral("%.1f"), {Variant::FromDate(1.25)}), QStringLiteral("1.3"));
  // 4000000000 does not fit a signed 32-bit integer, yet must keep its value.
  EXPECT_EQ(Format(QStringLiteral("%x"), {Variant(4000000000u)}), QStringLiteral("EE6B2800"));
  EXPECT_EQ(Format(QStringLiteral("%d"), {Variant::FromInt(200, varByte)}), QStringLiteral("200"));
  EXPECT_EQ(Format(QStringLiteral("%9.2f"), {12.3456}), QStringLiteral("    12.35"));
  EXPECT_EQ(Format(QStringLiteral("%s"), {QStringLiteral("\U0001F600")}), QStringLiteral("\U0001F600"));
  // The character takes two UTF-16 units in a QString but counts as one for the width, so two
  // blanks are added, not one.
  EXPECT_EQ(Format(QStringLiteral("%3s|"), {QStringLiteral("\U0001F600")}), QStringLiteral("  \U0001F600|"));
  EXPECT_EQ(Format(QStringLiteral("no args"), std::vector<Variant>{}), QStringLiteral("no args"));
}

// Every directive may pad to a large width; a format of many of them is
// refused before its result grows without end.
TEST(SysUtils, FormatResultsStayBounded) {
  // The index 0 lets each directive use the same argument. 700 times 100000 characters is 70
  // million and refused, while the 60 million below are accepted, so the limit lies between.
  EXPECT_EQ(MessageOf<EConvertError>([] { Format(QStringLiteral("%0:100000d").repeated(700), {1}); }),
            QStringLiteral("Format: the result is too long"));
  EXPECT_EQ(Format(QStringLiteral("%0:100000d").repeated(600), {1}).size(), 60000000);
}

TEST(SysUtils, SettingsArePassedExplicitly) {
  TFormatSettings de;
  de.DecimalSeparator = u',';
  de.ThousandSeparator = u'.';
  // The comma and point in the picture are placeholders, not literal text: the settings decide
  // what is written for them.
  EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, de), QStringLiteral("1.234,50"));
  EXPECT_EQ(Format(QStringLiteral("%n"), {1234.5}, de), QStringLiteral("1.234,50"));
  EXPECT_EQ(FloatToStr(1.5, de), QStringLiteral("1,5"));
  EXPECT_EQ(StrToFloat(QStringLiteral("1,5"), de), 1.5);
  // The point is the thousands separator in these settings, and StrToFloat does not accept it in a
  // number.
  EXPECT_THROW(StrToFloat(QStringLiteral("1.5"), de), EConvertError);
  // The defaults stay fixed whatever the locale says.
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));
  EXPECT_EQ(FormatDateTime(QStringLiteral("mmmm dddd"), 45298), QStringLiteral("January Sunday"));
  QLocale::setDefault(QLocale::c());
  const TFormatSettings loc = LocaleFormatSettings();
  // Only presence is checked, since the names themselves depend on the locale.
  EXPECT_FALSE(loc.LongMonthNames[0].isEmpty());
  EXPECT_FALSE(loc.LongDayNames[0].isEmpty());
}

TEST(SysUtils, NumberTexts) {
  EXPECT_EQ(IntToStr(12), QStringLiteral("12"));
  // INT64_MIN has no positive counterpart, so negating it before writing the digits would
  // overflow.
  EXPECT_EQ(IntToStr(INT64_MIN), QStringLiteral("-9223372036854775808"));
  EXPECT_EQ(IntToHex(255, 4), QStringLiteral("00FF"));
  // The second argument is a minimum of digits, not a limit: -1 shows all 16 digits of its 64
  // bits.
  EXPECT_EQ(IntToHex(-1, 2), QStringLiteral("FFFFFFFFFFFFFFFF"));
  EXPECT_EQ(BoolToStr(true), QStringLiteral("-1"));
  EXPECT_EQ(BoolToStr(false), QStringLiteral("0"));
  EXPECT_EQ(BoolToStr(true, true), QStringLiteral("True"));
  EXPECT_TRUE(StrToBool(QStringLiteral("TRUE")));
  EXPECT_FALSE(StrToBool(QStringLiteral("0")));
  EXPECT_THROW(StrToBool(QStringLiteral("yes")), EConvertError);
  EXPECT_EQ(StrToInt64(QStringLiteral("-9223372036854775808")), INT64_MIN);
  // One past the largest int64 must be refused, not wrapped to the negative end.
  EXPECT_THROW(StrToInt64(QStringLiteral("9223372036854775808")), EConvertError);
  EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 7), 7);
  EXPECT_EQ(StrToFloatDef(QStringLiteral("x"), 7.5), 7.5);
  EXPECT_EQ(MessageOf<EConvertError>([] { StrToInt(QStringLiteral("12a")); }),
            QStringLiteral("\"12a\" is an invalid integer"));
  // StrToFloat reads what FloatToStr writes.
  for (double d : {0.1, -1e-5, 1.5e20, 37.7953}) EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(d)), d);
  EXPECT_TRUE(std::isnan(StrToFloat(FloatToStr(NAN))));
  // 1234.5 has four digits before the point but only 3 are allowed, so the fixed form gives way to
  // the scientific one.
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffFixed, 3, 2), QStringLiteral("1.23E+003"));
  EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2), QStringLiteral("$1,234.50"));
  EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffCurrency, 15, 2), QStringLiteral("-$1,234.50"));
  EXPECT_EQ(FloatToStrF(0.00012345, TFloatFormat::ffGeneral, 3, 2), QStringLiteral("0.000123"));
  // In the general form the last argument is the least number of exponent digits, hence "E-07".
  EXPECT_EQ(FloatToStrF(1.5e-7, TFloatFormat::ffGeneral, 15, 2), QStringLiteral("1.5E-07"));
}

TEST(SysUtils, DisplayFormatsOfMemos) {
  // The forms memo display formats use: FormatFloat for "#" pictures, Format with an
  // integer for "d", FormatDateTime for dates.
  EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234567.891), QStringLiteral("1,234,567.89"));
  // The sections are for positive, negative and zero values. The negative one gets the number
  // without its sign, so -5 shows as "(5.00)" through the parentheses alone.
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00;(0.00);zero"), -5), QStringLiteral("(5.00)"));
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00;(0.00);zero"), 0), QStringLiteral("zero"));
  // The value rounds to zero, and the minus sign goes with it.
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -0.004), QStringLiteral("0.00"));
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 2.675), QStringLiteral("2.67"));  // the double is below 2.675
  // 0.125 is exact in binary, a true tie, and goes away from zero; Round would go to the even
  // digit.
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), 0.125), QStringLiteral("0.13"));
  EXPECT_EQ(FormatFloat(QStringLiteral("0.00E+00"), 1234.5), QStringLiteral("1.23E+03"));
  EXPECT_EQ(FormatFloat(QString(), 1.5), QStringLiteral("1.5"));
  // For an integer the precision is a minimum of digits: 7 becomes "007", and the width 5 then
  // adds two blanks.
  EXPECT_EQ(Format(QStringLiteral("%5.3d"), {7}), QStringLiteral("  007"));
  // Minutes are "nn", because "mm" is the month.
  EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), 45298.5625),
            QStringLiteral("07.01.2024 13:30"));
  EXPECT_EQ(FormatDateTime(QStringLiteral("h:nn ampm"), 45298.5625), QStringLiteral("1:30 PM"));
}
