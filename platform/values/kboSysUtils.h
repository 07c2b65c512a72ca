// The runtime's conversion and formatting routines under their runtime names:
// Format, FormatFloat, FormatDateTime, FloatToStr, DateTimeToStr, StrToFloat,
// StrToInt, StrToDate and their relatives, and the date arithmetic they need.
//
// All of them use fixed format settings (DefaultFormatSettings(): decimal
// separator ".", thousands ",", ISO dates, the English month and day names),
// independent of the locale. A caller that must follow the user's locale
// passes LocaleFormatSettings() (or settings of its own) explicitly.
//
// Dates are doubles: days since 1899-12-30, the fraction being the time of
// day (a negative date keeps its time as the absolute fraction).
#pragma once

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/kernel/kboException.h"
#include "platform/values/kboMath.h"
#include "platform/values/kboVariant.h"

using TDateTime = double;

struct TFormatSettings {
  QChar DecimalSeparator = u'.';
  QChar ThousandSeparator = u',';
  QChar DateSeparator = u'-';
  QChar TimeSeparator = u':';
  QChar ListSeparator = u',';
  // "/" and ":" in these formats stand for DateSeparator and TimeSeparator.
  QString ShortDateFormat = QStringLiteral("yyyy/mm/dd");
  QString LongDateFormat = QStringLiteral("d mmmm yyyy");
  QString ShortTimeFormat = QStringLiteral("hh:nn");
  QString LongTimeFormat = QStringLiteral("hh:nn:ss");
  QString TimeAMString = QStringLiteral("AM");
  QString TimePMString = QStringLiteral("PM");
  QString CurrencyString = QStringLiteral("$");
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
  int CurrencyFormat = 0;
  // The 16 negative forms of the runtime; 1 is "-$1".
  int NegCurrFormat = 1;
  int CurrencyDecimals = 2;
  QString ShortMonthNames[12] = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                 QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                 QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                 QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
  QString LongMonthNames[12] = {
      QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
      QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
      QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
      QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
  QString ShortDayNames[7] = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                              QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                              QStringLiteral("Sat")};
  QString LongDayNames[7] = {QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                             QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                             QStringLiteral("Thursday"), QStringLiteral("Friday"),
                             QStringLiteral("Saturday")};
  // Two-digit years read by StrToDate fall within this many years around the
  // current year (0: always 19xx/20xx by the plain 1900 + yy rule).
  int TwoDigitYearCenturyWindow = 50;
};

// The fixed settings that every routine uses by default.
const TFormatSettings& DefaultFormatSettings();
// Settings taken from the system locale (separators, month and day names).
TFormatSettings LocaleFormatSettings();

// ---- Format -------------------------------------------------------------
// Percent directives: "%" [index ":"] ["-"] [width] ["." precision] type,
// with index, width and precision as numbers or "*" (taken from the next
// argument, an integer); "%%" is a percent sign. Types (either case):
//   d  decimal integer (precision: minimum digits)
//   u  unsigned decimal (a negative integer as its 32- or 64-bit pattern)
//   e  scientific "-d.ddd...E+ddd" (precision: significant digits, 15)
//   f  fixed (precision: decimals, 2)
//   g  general, the shortest of fixed and scientific (precision: digits, 15)
//   n  fixed with thousands separators (precision: decimals, 2)
//   m  money with CurrencyString (precision: decimals, CurrencyDecimals)
//   p  pointer: the integer as 16 hexadecimal digits
//   s  text (precision: maximum characters)
//   x  hexadecimal, upper case (precision: minimum digits)
// Width pads with blanks on the left ("-": on the right); widths and
// precisions count characters (code points).
// Arguments: Variants whose kind must suit the directive, as in the runtime:
// d u x p take integers (Smallint to Int64; an Integer is 32 bits wide for
// u and x, an Int64 or LongWord 64), e f g n m take floating-point values
// (Single, Double, Currency, Date; not integers), s takes texts. A Boolean
// suits no directive. Empty and Null count as the integer 0 (the script
// engine's argument conversion); an array is refused. A wrong kind, a
// missing argument or a bad or unfinished directive raises EConvertError
// with the format text in the message; no directive ever reads past the
// argument list. Numbers are rounded from the double's exact value with
// halves away from zero.
QString Format(const QString& fmt, const std::vector<Variant>& args);
QString Format(const QString& fmt, std::initializer_list<Variant> args);
// A result longer than MaxLength characters (64 Mi by default) raises
// EConvertError as soon as a directive passes it.
QString Format(const QString& fmt, const std::vector<Variant>& args, const TFormatSettings& fs,
               qsizetype maxLength = qsizetype(1) << 26);

// ---- Numbers to text -----------------------------------------------------
// FloatToStr is declared in kboMath.h (15 significant digits, "1E-5").
QString FloatToStr(double value, const TFormatSettings& fs);
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
// FloatToStrF: precision = significant digits (at most 15 are meaningful),
// digits = decimals (ffFixed, ffNumber, ffCurrency) or minimum exponent
// digits (ffExponent, ffGeneral in scientific form).
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs);
// FormatFloat: the numeric picture of the runtime: up to three sections
// separated by ";" (positive; negative; zero), "0" digit or zero, "#" digit
// or nothing, "." decimal separator (the first one), "," thousands separator
// (anywhere among the integer digits), "E+", "E-", "e+", "e-" followed by
// "0"s for an exponent, texts in double or single quotes and every other
// character as they stand. The section is chosen by the sign of the value;
// an empty section takes the first one (with a minus sign); a value that
// rounds to zero shows as zero without a sign. The digits are the double's
// exact value rounded with halves away from zero (so 2.675, which the
// double holds as 2.67499..., shows as 2.67). An empty picture, and a value
// of 1E18 or more in fixed form, give FloatToStr's general form.
QString FormatFloat(const QString& format, double value);
QString FormatFloat(const QString& format, double value, const TFormatSettings& fs);
QString IntToStr(int64_t value);
QString IntToHex(int64_t value, int digits);
QString BoolToStr(bool value, bool useBoolStrs = false);  // "-1"/"0" or "True"/"False"

// ---- Text to numbers -----------------------------------------------------
// StrToInt: decimal with an optional sign, or hexadecimal after "$", "0x" or
// "0X"; blanks around are allowed; outside 32 bits is an error.
// EConvertError "\"x\" is an invalid integer".
int32_t StrToInt(const QString& s);
int64_t StrToInt64(const QString& s);
bool TryStrToInt(const QString& s, int32_t& value);
bool TryStrToInt64(const QString& s, int64_t& value);
int32_t StrToIntDef(const QString& s, int32_t def);
// StrToFloat: the decimal separator of the settings ("." by default), an
// optional exponent, blanks around allowed; no thousands separators.
// EConvertError "\"x\" is an invalid float".
double StrToFloat(const QString& s);
double StrToFloat(const QString& s, const TFormatSettings& fs);
bool TryStrToFloat(const QString& s, double& value);
bool TryStrToFloat(const QString& s, double& value, const TFormatSettings& fs);
double StrToFloatDef(const QString& s, double def);
// StrToBool: "true"/"false" in any case, or a number (non-zero is true).
bool StrToBool(const QString& s);
bool TryStrToBool(const QString& s, bool& value);

// ---- Dates ---------------------------------------------------------------
constexpr double MSecsPerDay = 86400000.0;
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
// EConvertError "y-m-d is not a valid date".
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
// EConvertError "h:n:s.z is not a valid time".
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);
// 1 for Sunday .. 7 for Saturday.
int DayOfWeek(TDateTime date);
TDateTime Now();
TDateTime Date();
TDateTime Time();

// FormatDateTime: c (short date, and the long time unless midnight), d dd
// ddd dddd ddddd (short date) dddddd (long date), m mm mmm mmmm (minutes
// right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t (short time)
// tt (long time), am/pm a/p ampm (12-hour clock for the hours), / and : for
// the separators, texts in quotes; other characters as they stand.
QString FormatDateTime(const QString& format, TDateTime dt);
QString FormatDateTime(const QString& format, TDateTime dt, const TFormatSettings& fs);
QString DateToStr(TDateTime date);    // short date
QString TimeToStr(TDateTime time);    // long time
QString DateTimeToStr(TDateTime dt);  // short date, long time unless midnight
QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs);
// StrToDate reads the fields in the order of ShortDateFormat (year, month,
// day here), separated by the date separator or by "/", "." or "-"; a
// missing year is the current one, a two-digit year falls into the century
// window. StrToTime reads h[:n[:s[.z]]] with an optional AM/PM. StrToDateTime
// reads a date, a time, or a date and a time separated by blanks.
// EConvertError "\"x\" is not a valid date" / "... time" / "... date and time".
TDateTime StrToDate(const QString& s);
TDateTime StrToTime(const QString& s);
TDateTime StrToDateTime(const QString& s);
bool TryStrToDate(const QString& s, TDateTime& value);
bool TryStrToDate(const QString& s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToTime(const QString& s, TDateTime& value);
bool TryStrToTime(const QString& s, TDateTime& value, const TFormatSettings& fs);
bool TryStrToDateTime(const QString& s, TDateTime& value);
bool TryStrToDateTime(const QString& s, TDateTime& value, const TFormatSettings& fs);
