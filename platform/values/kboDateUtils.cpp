// Dates: encoding and decoding of day counts, FormatDateTime and the
// date-time text conversions.
#include <QDateTime>
#include <cmath>
#include <optional>

#include "platform/values/kboSysUtils.h"

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian), after
// H. Hinnant's algorithms.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Counts years from March, so January and February belong to the year before and the leap day
  // falls at the year's end, where it shifts no later month.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are moved down by 399 first to get the
  // floor: year -1 lands in era -1, which keeps yoe within 0 to 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: 0 for
  // March, 31 for April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves the origin from 0000-03-01 to
  // 1970-01-01. For 1899-12-30 this is 4 * 146097 + 109511 - 719468 = -25569, the value of
  // kDateDelta.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, using the same eras and the same years starting in March.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365, as the last day of a leap year would otherwise
  // count as the next year. The last day of an era, 146096, becomes 145999 and gives year 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the civil year that follows their March-based one.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1899-12-30 counted from 1970-01-01.
constexpr int64_t kDateDelta = -25569;

// The whole days of a date-time. Values that no day count holds (NaN,
// infinities, and 2^62 days or more, whose calendar arithmetic would leave
// 64 bits) are refused rather than cast.
int64_t WholeDays(TDateTime dt) {
  constexpr double kMaxDays = 4611686018427387904.0;  // 2^62
  const double t = std::trunc(dt);
  // Written as a negated "less than" so that NaN, which fails every such comparison, is refused as
  // well.
  if (!(std::fabs(t) < kMaxDays)) throw EConvertError(QStringLiteral("Invalid date/time value"));
  return static_cast<int64_t>(t);
}

// The whole days and the milliseconds of the day of a date-time.
void SplitDateTime(TDateTime dt, int64_t& days, int64_t& msec) {
  days = WholeDays(dt);
  const double t = std::trunc(dt);
  // The fraction counts forward from midnight even for negative values: -1.25 is day -1 at 06:00,
  // not a quarter of a day before it.
  msec = static_cast<int64_t>(std::llround(std::fabs(dt - t) * MSecsPerDay));
  // A fraction within half a millisecond of midnight rounds up to a full day. It is held at the
  // last millisecond, so the time fields stay in range and the day does not change.
  if (msec >= 86400000) msec = 86399999;
}

// Fills up with zeros but cuts nothing: 5 at width 2 is "05", while a longer number keeps its
// digits.
QString Pad(int v, int width) { return QString::number(v).rightJustified(width, u'0'); }

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int table[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return table[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
  // The month is tested before DaysInMonth is asked for the day limit. On failure the output keeps
  // its old value.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  // Moves the origin so that 1899-12-30 is day 0 and 1900-01-01 is day 2.
  date = static_cast<double>(DaysFromCivil(year, month, day) - kDateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime d = 0;
  if (!TryEncodeDate(year, month, day, d))
    throw EConvertError(QStringLiteral("%1-%2-%3 is not a valid date").arg(year).arg(month).arg(day));
  return d;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    return false;
  // The 60.0 makes the arithmetic floating point, and the result is a fraction of a day: 06:00 is
  // 21600000 ms, or 0.25.
  time = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime t = 0;
  if (!TryEncodeTime(hour, min, sec, msec, t))
    throw EConvertError(
        QStringLiteral("%1:%2:%3.%4 is not a valid time").arg(hour).arg(min).arg(sec).arg(msec));
  return t;
}

// Splits the value into days and milliseconds, then decodes each on its own: 1.5 is day 1 with
// 43200000 ms, so 1899-12-31 12:00. Throws EConvertError through WholeDays for values that hold no
// day count.
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) {
  int64_t days = 0, ms = 0;
  SplitDateTime(dt, days, ms);
  CivilFromDays(days + kDateDelta, year, month, day);
  hour = static_cast<int>(ms / 3600000);
  min = static_cast<int>(ms / 60000 % 60);
  sec = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  int h, n, s, z;
  DecodeDateTime(date, year, month, day, h, n, s, z);
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec) {
  int y, m, d;
  DecodeDateTime(time, y, m, d, hour, min, sec, msec);
}

int DayOfWeek(TDateTime date) {
  const int64_t days = WholeDays(date);
  int64_t r = 1 + ((days - 1) % 7);  // the remainder takes the sign of the dividend
  // Day 0 was a Saturday, and the result runs from 1 for Sunday to 7 for Saturday. For day 0 the
  // remainder is -1, r becomes 0, and adding 7 gives 7.
  if (r <= 0) r += 7;
  return static_cast<int>(r);
}

TDateTime Now() {
  // The clock is read once, so the date and the time cannot come from different sides of midnight.
  const QDateTime now = QDateTime::currentDateTime();
  const QDate d = now.date();
  return EncodeDate(d.year(), d.month(), d.day()) + now.time().msecsSinceStartOfDay() / MSecsPerDay;
}

TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
  // Both terms use the same reading; a second call to Now could already be on the next day.
  const double n = Now();
  return n - std::trunc(n);
}

// ---- FormatDateTime ----------------------------------------------------------

namespace {

// Formats one date-time. The constructor decodes all fields once, and Run then walks the format,
// calling itself for codes that stand for a format from the settings. The settings are held by
// reference and must outlive the object.
class DateFormatter {
 public:
  DateFormatter(TDateTime dt, const TFormatSettings& fs) : FFs(fs), FDt(dt) {
    DecodeDateTime(dt, FY, FM, FD, FH, FN, FS, FZ);
    int64_t days = 0, ms = 0;
    SplitDateTime(dt, days, ms);
    FDayOfWeek = DayOfWeek(dt);
    // Judged on rounded milliseconds, so a fraction too small to show counts as midnight and "c"
    // leaves the time out.
    FHasTime = ms != 0;
  }

  QString Run(const QString& fmt, int depth = 0) {
    QString out;
    // This stands before the depth check but still ends: the call for "c" goes one level deeper
    // and meets the limit there.
    if (fmt.isEmpty()) return Run(QStringLiteral("c"), depth + 1);
    if (depth > 4) return out;  // a settings format that names itself
    const qsizetype n = fmt.size();
    qsizetype i = 0;
    // Decides what "m" means: after an hour it is minutes, elsewhere the month.
    bool lastWasHour = false;
    // Whether the hours are 12-hour ones: a property of the whole format,
    // looked for once, at its first hour.
    std::optional<bool> amPm;
    while (i < n) {
      const QChar c = fmt.at(i);
      const QChar u = c.toUpper();
      // Length of the run of one letter from the current position, in either case, so "Yyyy"
      // counts as 4.
      auto count = [&](QChar ch) {
        qsizetype j = i;
        while (j < n && fmt.at(j).toUpper() == ch) ++j;
        return static_cast<int>(j - i);
      };
      if (c == u'"' || c == u'\'') {
        qsizetype j = fmt.indexOf(c, i + 1);
        // An unclosed quote takes the rest of the format as literal text. The index then passes
        // the end by one, which the loop condition allows for.
        if (j < 0) j = n;
        out += fmt.mid(i + 1, j - i - 1);
        i = j + 1;
        continue;
      }
      switch (u.unicode()) {
        case u'Y': {
          const int k = count(u);
          out += k <= 2 ? Pad(FY % 100, 2) : Pad(FY, 4);
          i += k;
          break;
        }
        case u'M': {
          const int k = count(u);
          // Only one or two letters can mean minutes; "mmm" and longer are month names even after
          // an hour.
          if (k <= 2 && lastWasHour)
            out += k == 1 ? QString::number(FN) : Pad(FN, 2);
          else if (k == 1)
            out += QString::number(FM);
          else if (k == 2)
            out += Pad(FM, 2);
          else if (k == 3)
            out += FFs.ShortMonthNames[FM - 1];
          else
            out += FFs.LongMonthNames[FM - 1];
          i += k;
          // One hour claims one "m" code: in "hh:mm mm" the first is minutes and the second the
          // month.
          lastWasHour = false;
          continue;
        }
        case u'D': {
          const int k = count(u);
          if (k == 1)
            out += QString::number(FD);
          else if (k == 2)
            out += Pad(FD, 2);
          else if (k == 3)
            out += FFs.ShortDayNames[FDayOfWeek - 1];
          else if (k == 4)
            out += FFs.LongDayNames[FDayOfWeek - 1];
          else if (k == 5)
            out += Run(FFs.ShortDateFormat, depth + 1);
          else
            out += Run(FFs.LongDateFormat, depth + 1);
          i += k;
          break;
        }
        case u'H': {
          const int k = count(u);
          int h = FH;
          // Looks only at the format being run, so a time format reached through "t" decides by
          // its own text, not by the one that named it.
          if (!amPm) amPm = HasAmPm(fmt);
          if (*amPm) {
            // Midnight and noon both leave 0, which is shown as 12; 15 becomes 3.
            h %= 12;
            if (h == 0) h = 12;
          }
          out += k == 1 ? QString::number(h) : Pad(h, 2);
          i += k;
          lastWasHour = true;
          continue;
        }
        case u'N': {
          const int k = count(u);
          out += k == 1 ? QString::number(FN) : Pad(FN, 2);
          i += k;
          break;
        }
        case u'S': {
          const int k = count(u);
          out += k == 1 ? QString::number(FS) : Pad(FS, 2);
          i += k;
          break;
        }
        case u'Z': {
          const int k = count(u);
          // One or two letters give the plain number and three or more pad it: 5 ms is "5" or
          // "005".
          out += k <= 2 ? QString::number(FZ) : Pad(FZ, 3);
          i += k;
          break;
        }
        case u'T': {
          const int k = count(u);
          out += Run(k == 1 ? FFs.ShortTimeFormat : FFs.LongTimeFormat, depth + 1);
          i += k;
          break;
        }
        case u'C': {
          out += Run(FFs.ShortDateFormat, depth + 1);
          if (FHasTime) out += u' ' + Run(FFs.LongTimeFormat, depth + 1);
          i += count(u);
          break;
        }
        case u'A': {
          const QStringView rest = QStringView(fmt).mid(i);
          if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive)) {
            // The case of the letters as written.
            const QStringView word = FH < 12 ? rest.left(2) : rest.mid(3, 2);
            out += word;
            i += 5;
          } else if (rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive)) {
            out += FH < 12 ? rest.at(0) : rest.at(2);
            i += 3;
          } else if (rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive)) {
            // Unlike the two slash forms, this one takes its words from the settings and not from
            // the format.
            out += FH < 12 ? FFs.TimeAMString : FFs.TimePMString;
            i += 4;
          } else {
            // An "a" that starts no marker is ordinary text, and only this one letter is consumed.
            out += c;
            ++i;
          }
          break;
        }
        case u'/':
          out += FFs.DateSeparator;
          ++i;
          break;
        case u':':
          out += FFs.TimeSeparator;
          ++i;
          break;
        default:
          out += c;
          ++i;
          break;
      }
      // Separators and literals keep an hour in view for a following m.
      if (u.isLetter() && u != u'H') lastWasHour = false;
    }
    return out;
  }

 private:
  // An am/pm marker anywhere in the format makes the hours 12-hour ones.
  static bool HasAmPm(const QString& fmt) {
    bool inQuote = false;
    QChar q;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
      const QChar c = fmt.at(i);
      // Quoted text is skipped, so a literal 'am/pm' does not switch the hours to 12-hour ones.
      if (inQuote) {
        if (c == q) inQuote = false;
        continue;
      }
      if (c == u'"' || c == u'\'') {
        inQuote = true;
        q = c;
        continue;
      }
      // Five characters are enough for the longest marker, "am/pm".
      const QStringView rest = QStringView(fmt).mid(i, 5);
      if (rest.startsWith(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
          rest.startsWith(QLatin1String("a/p"), Qt::CaseInsensitive) ||
          rest.startsWith(QLatin1String("ampm"), Qt::CaseInsensitive))
        return true;
    }
    return false;
  }

  const TFormatSettings& FFs;
  TDateTime FDt;
  int FY = 0, FM = 0, FD = 0, FH = 0, FN = 0, FS = 0, FZ = 0;
  int FDayOfWeek = 1;
  bool FHasTime = false;
};

}  // namespace

QString FormatDateTime(const QString& format, TDateTime dt, const TFormatSettings& fs) {
  return DateFormatter(dt, fs).Run(format);
}

QString FormatDateTime(const QString& format, TDateTime dt) {
  return FormatDateTime(format, dt, DefaultFormatSettings());
}

QString DateToStr(TDateTime date) { return FormatDateTime(DefaultFormatSettings().ShortDateFormat, date); }

QString TimeToStr(TDateTime time) { return FormatDateTime(DefaultFormatSettings().LongTimeFormat, time); }

QString DateTimeToStr(TDateTime dt, const TFormatSettings& fs) {
  return FormatDateTime(QStringLiteral("c"), dt, fs);
}

QString DateTimeToStr(TDateTime dt) { return DateTimeToStr(dt, DefaultFormatSettings()); }

// ---- text to dates -----------------------------------------------------------------

namespace {

// The order of year, month and day in a date format: "YMD", "DMY", "MDY".
QString DateOrder(const QString& fmt) {
  QString order;
  bool inQuote = false;
  QChar q;
  for (const QChar c : fmt) {
    if (inQuote) {
      if (c == q) inQuote = false;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      inQuote = true;
      q = c;
      continue;
    }
    const QChar u = c.toUpper();
    // Only the first occurrence of each letter counts, so "dd.mm.yyyy" gives "DMY".
    if ((u == u'Y' || u == u'M' || u == u'D') && !order.contains(u)) order += u;
  }
  // The callers index three letters, so a format that lacks one falls back to a complete order.
  if (order.size() != 3) return QStringLiteral("YMD");
  return order;
}

bool AllDigits(const QString& s) {
  // Nine digits at most keep the later toInt calls within an int.
  if (s.isEmpty() || s.size() > 9) return false;
  for (const QChar c : s)
    if (!c.isDigit() || c.unicode() > 0x7F) return false;
  return true;
}

// Reads a numeric date by the separator and field order of the settings. The fields are only
// sorted out here; TryEncodeDate checks their ranges at the end.
bool ParseDate(const QString& text, TDateTime& value, const TFormatSettings& fs) {
  const QString s = text.trimmed();
  if (s.isEmpty()) return false;
  const QStringList parts = s.split(fs.DateSeparator);
  if (parts.size() < 2 || parts.size() > 3) return false;
  for (const QString& p : parts)
    if (!AllDigits(p)) return false;
  const QString order = DateOrder(fs.ShortDateFormat);
  int y = 0, m = 0, d = 0;
  bool yearGiven = parts.size() == 3;
  int yearDigits = 4;
  if (yearGiven) {
    for (int k = 0; k < 3; ++k) {
      const int v = parts.at(k).toInt();
      switch (order.at(k).unicode()) {
        case u'Y':
          y = v;
          yearDigits = static_cast<int>(parts.at(k).size());
          break;
        case u'M':
          m = v;
          break;
        default:
          d = v;
          break;
      }
    }
  } else {
    // Month and day in the order of the format, in the current year.
    const QString md = QString(order).remove(u'Y');
    for (int k = 0; k < 2; ++k) {
      const int v = parts.at(k).toInt();
      if (md.at(k) == u'M')
        m = v;
      else
        d = v;
    }
    // The result depends on the clock: 29 February without a year is accepted only in a leap year.
    y = QDate::currentDate().year();
  }
  // Decided by the digits typed, not by the value: "05" gets a century, while "0005" stays year 5.
  if (yearGiven && yearDigits <= 2) {
    const int current = QDate::currentDate().year();
    if (fs.TwoDigitYearCenturyWindow > 0) {
      // The window starts this many years before the current one. With 2024 and 50 the base is
      // 1974: 80 becomes 1980, while 30 first becomes 1930, lies before the base and moves to
      // 2030.
      const int base = current - fs.TwoDigitYearCenturyWindow;
      y += base / 100 * 100;
      if (y < base) y += 100;
    } else {
      y += current / 100 * 100;
    }
  }
  return TryEncodeDate(y, m, d, value);
}

// Peels the text from its end: first the AM/PM word, then the fraction, and what is left is split
// into hours, minutes and seconds.
bool ParseTime(const QString& text, TDateTime& value, const TFormatSettings& fs) {
  QString s = text.trimmed();
  if (s.isEmpty()) return false;
  int ampm = 0;  // 1 AM, 2 PM
  auto stripSuffix = [&](const QString& word, int which) {
    // An empty word must be skipped, because every text ends with the empty string and would be
    // marked AM or PM.
    if (!word.isEmpty() && s.endsWith(word, Qt::CaseInsensitive)) {
      s = s.left(s.size() - word.size()).trimmed();
      ampm = which;
      return true;
    }
    return false;
  };
  // The settings' words are tried before the plain AM and PM, and the chain stops at the first
  // match, so at most one suffix is removed.
  if (!stripSuffix(fs.TimeAMString, 1) && !stripSuffix(fs.TimePMString, 2) &&
      !stripSuffix(QStringLiteral("AM"), 1))
    stripSuffix(QStringLiteral("PM"), 2);
  if (s.isEmpty()) return false;
  QString msPart;
  const qsizetype dot = s.indexOf(fs.DecimalSeparator);
  if (dot >= 0) {
    msPart = s.mid(dot + 1);
    s = s.left(dot);
    if (!AllDigits(msPart)) return false;
  }
  const QStringList parts = s.split(fs.TimeSeparator);
  if (parts.size() > 3) return false;
  // Fields not given stay 0, so "10" is read as 10:00:00.
  int f[3] = {0, 0, 0};
  for (int k = 0; k < parts.size(); ++k) {
    if (!AllDigits(parts.at(k))) return false;
    f[k] = parts.at(k).toInt();
  }
  // A fraction belongs to seconds, so "10:30.5" is refused.
  if (!msPart.isEmpty() && parts.size() != 3) return false;
  // The fraction of the seconds as a decimal fraction: ".5" is 500 ms.
  int ms = 0;
  if (!msPart.isEmpty())
    ms = static_cast<int>(std::lround(QStringLiteral("0.%1").arg(msPart).toDouble() * 1000));
  // A fraction such as .9996 rounds to 1000, which TryEncodeTime would reject.
  if (ms > 999) ms = 999;
  int h = f[0];
  if (ampm != 0) {
    if (h < 1 || h > 12) return false;
    // 12 AM is hour 0 and 12 PM stays 12; the other PM hours gain 12, so 1 PM is 13.
    if (ampm == 1 && h == 12) h = 0;
    if (ampm == 2 && h != 12) h += 12;
  }
  return TryEncodeTime(h, f[1], f[2], ms, value);
}

}  // namespace

bool TryStrToDate(const QString& s, TDateTime& value, const TFormatSettings& fs) {
  return ParseDate(s, value, fs);
}

bool TryStrToDate(const QString& s, TDateTime& value) { return ParseDate(s, value, DefaultFormatSettings()); }

bool TryStrToTime(const QString& s, TDateTime& value, const TFormatSettings& fs) {
  return ParseTime(s, value, fs);
}

bool TryStrToTime(const QString& s, TDateTime& value) { return ParseTime(s, value, DefaultFormatSettings()); }

bool TryStrToDateTime(const QString& s, TDateTime& value, const TFormatSettings& fs) {
  const QString t = s.trimmed();
  const qsizetype blank = t.indexOf(u' ');
  // Without a blank the text is one part only, tried as a date first and then as a time.
  if (blank < 0) {
    if (ParseDate(t, value, fs)) return true;
    return ParseTime(t, value, fs);
  }
  TDateTime d = 0, tm = 0;
  if (!ParseDate(t.left(blank), d, fs)) {
    // A time with an AM/PM word after a blank.
    return ParseTime(t, value, fs);
  }
  if (!ParseTime(t.mid(blank + 1), tm, fs)) return false;
  // Before day 0 the time is subtracted, to match SplitDateTime: day -1 at 06:00 is -1.25. Adding
  // it would give -0.75, which decodes as day 0 at 18:00.
  value = d >= 0 ? d + tm : d - tm;
  return true;
}

bool TryStrToDateTime(const QString& s, TDateTime& value) {
  return TryStrToDateTime(s, value, DefaultFormatSettings());
}

TDateTime StrToDate(const QString& s) {
  TDateTime v = 0;
  if (!TryStrToDate(s, v)) throw EConvertError(QStringLiteral("\"%1\" is not a valid date").arg(s));
  return v;
}

TDateTime StrToTime(const QString& s) {
  TDateTime v = 0;
  if (!TryStrToTime(s, v)) throw EConvertError(QStringLiteral("\"%1\" is not a valid time").arg(s));
  return v;
}

TDateTime StrToDateTime(const QString& s) {
  TDateTime v = 0;
  if (!TryStrToDateTime(s, v))
    throw EConvertError(QStringLiteral("\"%1\" is not a valid date and time").arg(s));
  return v;
}
