/*
 * Free helpers without state of their own for streams, strings, numbers, colours, page ranges,
 * temporary files and the program's path. The page-range functions build on each other:
 * kboRangeNamesAPage uses kboParsePageNumbers, which scans the text twice, first to count and then
 * to list. Hexadecimal text and page ranges that can't be read raise an exception. The bracket
 * search and kboPosFrom count characters from 1, not from 0 as QString does.
 */
#include "model/util/kboUtils.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/util/kboRes.h"
#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboUtf8.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits with an optional "+"; no other forms are page numbers.
bool PageNumber(QStringView digits, int& number) {
  // One sign is dropped: "+5" reads as 5, while "++5" and a lone "+" are refused.
  if (digits.startsWith(u'+')) digits = digits.mid(1);
  int64_t value = 0;
  bool ok = !digits.isEmpty();
  for (qsizetype i = 0; ok && i < digits.size(); ++i) {
    const char16_t c = digits[i].unicode();
    value = value * 10 + (c - u'0');
    // Checked after every digit, so the loop stops as soon as the value passes INT_MAX and the
    // 64-bit sum can't overflow: 2147483647 is taken, 2147483648 is not. After a failure Number
    // holds no usable value.
    ok = c >= u'0' && c <= u'9' && value <= INT_MAX;
  }
  number = int(value);
  return ok;
}

// Walks a page-range text (blanks removed, a "," appended) item by item:
// Take(From, To) for the pages each names, a single page as From = To.
// False at the first item that is no number.
template <class Take>
bool ScanPageRanges(QStringView s, int totalPages, const Take& take) {
  // An item is handed over only at a separator, which is why the text needs its final comma.
  // "2-4,7," keeps 2 as rangeStart at the dash, takes (2, 4) at the first comma and (7, 7) at the
  // second. Only the end of a range is cut to the last page: with 10 pages "12-15" gives (12, 10),
  // which names nothing, but a single "12" is still passed on.
  qsizetype numberStart = 0;
  int number = 0, rangeStart = 0;
  bool inRange = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u',' && s[i] != u'-') continue;
    if (!PageNumber(s.mid(numberStart, i - numberStart), number)) return false;
    numberStart = i + 1;
    if (s[i] == u'-') {
      inRange = true;
      rangeStart = number;
    } else {
      // Ranges stop at the last page: "1-2000000000" names the report's pages.
      take(int64_t(inRange ? rangeStart : number), int64_t(inRange ? std::min(number, totalPages) : number));
      inRange = false;
    }
  }
  return true;
}

}  // namespace

// Covers the whole stream whatever its position, and puts the position back afterwards. Reading in
// blocks of 64 KiB keeps memory use fixed and each length within zlib's uInt; an empty stream
// gives 0.
uint32_t kboStreamCRC32(TStream& stream) {
  const int64_t position = stream.Position();
  stream.SetPosition(0);
  uLong crc = crc32(0, nullptr, 0);
  std::vector<Bytef> buffer(0x10000);
  for (int64_t n; (n = stream.Read(buffer.data(), int64_t(buffer.size()))) > 0;)
    crc = crc32(crc, buffer.data(), uInt(n));
  stream.SetPosition(position);
  return uint32_t(crc);
}

QString kboStreamToString(TStream& stream) {
  stream.SetPosition(0);
  return QString::fromLatin1(stream.ReadAll().toHex().toUpper());
}

void kboStringToStream(const QString& text, TStream& stream) {
  // An odd last digit is dropped, so "0AF" writes the single byte 0A.
  const QByteArray hex = text.left(text.size() / 2 * 2).toLatin1();
  const auto valid = [](char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
  // QByteArray::fromHex skips characters it doesn't know, which would shift the digits after them.
  // The check also comes before the write, so a refused text leaves the stream untouched.
  if (!std::all_of(hex.begin(), hex.end(), valid))
    throw EConvertError(QStringLiteral("\"%1\" is no hexadecimal text").arg(text));
  stream.SetPosition(0);
  stream.WriteBuffer(QByteArray::fromHex(hex));
}

// Empty parts are dropped: "a,,b" gives a and b. The last part is added only when an earlier one
// was found, so a text without a separator gives an empty list and not the text itself.
QStringList kboSplitString(const QString& text, QChar separator) {
  QStringList list;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == separator) {
      if (i > start) list.append(text.mid(start, i - start));
      start = i + 1;
    } else if (i == text.size() - 1 && !list.isEmpty()) {
      list.append(text.mid(start));
    }
  }
  return list;
}

// Unlike kboSplitString this keeps empty parts between separators and accepts a text without any:
// "a,,b" gives three items and "a" gives one. A separator at the very end adds no empty item.
QStringList kboSetCommaText(const QString& text, QChar separator) {
  QStringList list;
  for (qsizetype p = 0; p < text.size();) {
    qsizetype end = text.indexOf(separator, p);
    if (end < 0) end = text.size();
    list.append(text.mid(p, end - p));
    p = end + 1;
  }
  return list;
}

// "[,]" gives "[" and "]". Without a comma the position is -1, so the whole text becomes the
// closing part and the opening one stays empty, with which kboFindBracketedExpression finds
// nothing.
void kboSplitDelimiters(const QString& delimiters, QString& open, QString& close) {
  const qsizetype comma = delimiters.indexOf(u',');
  open = comma < 0 ? QString() : delimiters.left(comma);
  close = delimiters.mid(comma + 1, 255);
}

// Start has to be the place of an opening bracket, otherwise the answer is empty and finish equals
// start. In "a[b[c]]d" with start 2 the depth goes 1, 2, 1, 0, the answer is "b[c]" and finish is
// 7, the last character of the closing bracket.
QString kboFindBracketedExpression(const QString& text, const QString& openBracket,
                                   const QString& closeBracket, int& start, int& finish, bool* closed) {
  finish = start;
  if (closed) *closed = false;
  const QStringView view(text);
  // The first character decides nearly every position without a call.
  const auto at = [&](int pos, const QString& bracket) {
    return view[pos - 1] == bracket.front() && view.mid(pos - 1).startsWith(bracket);
  };
  if (openBracket.isEmpty() || closeBracket.isEmpty() || start < 1 || start > text.size() ||
      !at(start, openBracket))
    return {};
  // A QString holds whole characters, so unlike byte text no lead byte needs skipping.
  bool inSingle = false, inDouble = false;
  int depth = 0;
  for (;;) {
    const QChar c = text[finish - 1];
    if (!inSingle && !inDouble) {
      if (at(finish, openBracket))
        ++depth;
      else if (at(finish, closeBracket))
        --depth;
    }
    // Brackets between quotes don't count. A quote of one kind is plain text inside the other, so
    // the apostrophe in "it's" opens nothing.
    if (!inSingle && c == u'"') inDouble = !inDouble;
    if (!inDouble && c == u'\'') inSingle = !inSingle;
    // The end of the text stops the search too; the depth is then still above 0 and closed reports
    // false.
    if (depth == 0 || finish >= text.size()) break;
    ++finish;
  }
  if (closed) *closed = depth == 0;
  const int from = start + int(openBracket.size());
  // When the text ends inside a long opening bracket the length would be negative, which
  // QString::mid reads as "up to the end"; hence the floor of 0.
  const QString result = text.mid(from - 1, std::max(0, finish - from));
  finish += int(closeBracket.size()) - 1;
  return result;
}

QString kboRemoveQuotes(const QString& text) {
  // Two quotes with nothing between them are left as they stand.
  if (text.size() > 2 && text.front() == u'"' && text.back() == u'"') return text.mid(1, text.size() - 2);
  return text;
}

QString kboReverseString(const QString& text) {
  // Reversed by code points, because turning round the two UTF-16 halves of a character beyond the
  // basic plane would break it.
  QList<uint> codePoints = text.toUcs4();
  std::reverse(codePoints.begin(), codePoints.end());
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), codePoints.size());
}

QString kboReplaceChar(const QString& text, QChar oldChar, QChar newChar) {
  return QString(text).replace(oldChar, newChar);
}

int kboPosFrom(const QString& subText, const QString& text, int offset) {
  if (subText.isEmpty()) return 0;
  // QString::indexOf answers -1 for no match, which the + 1 turns into 0. Looking for "b" in
  // "abab" from 3 answers 4.
  return int(text.indexOf(subText, std::max(offset, 1) - 1)) + 1;
}

double kboStrToFloat(const QString& text) { return StrToFloatLenient(text); }

double kboUtf8ToFloat(QByteArrayView text) {
  // What the strict form reads, the lenient one reads alike: it only drops
  // blanks and takes commas for points first.
  double value = 0;
  if (!TryStrToFloatC(text.data(), text.data() + text.size(), value))
    value = kboStrToFloat(QString::fromUtf8(text));
  return std::clamp(value, -kboMaxAttrNumber, kboMaxAttrNumber);
}

bool kboIsValidFloat(const QString& text) {
  double value = 0;
  return TryStrToFloatLenient(text, value);
}

QString kboFloatToStr(double value) {
  const TFormatSettings fs = LocaleFormatSettings();
  if (Frac(value) != 0) return Format(QStringLiteral("%2.2f"), {value}, fs);
  return FloatToStr(value, fs);
}

QString kboFloatToStrDot(int digits, double value) {
  // The range is tested first because converting a double outside it to int is undefined. Whole
  // values lose their decimals whatever Digits says: with 2 digits 5.0 gives "5" and 2.5 gives
  // "2.50".
  if (value >= INT_MIN && value <= INT_MAX && Trunc(value) == value) return QString::number(int(value));
  return Format(QStringLiteral("%.") + QString::number(digits) + u'f', {value});
}

QString kboColorToHTML(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QStringLiteral("#%1%2%3")
      .arg(GetRValue(rgb), 2, 16, QLatin1Char('0'))
      .arg(GetGValue(rgb), 2, 16, QLatin1Char('0'))
      .arg(GetBValue(rgb), 2, 16, QLatin1Char('0'))
      .toUpper();
}

// A report with no pages counts as one, so the limit doesn't fall to 0. Widening before the
// product keeps it from overflowing an int.
int64_t kboMaxPageListLength(int totalPages) { return int64_t(kboPageListFactor) * std::max(totalPages, 1); }

QString kboTextExcerpt(const QString& text, int maxChars) {
  if (Utf8Length(text) <= maxChars) return text;
  // The ellipsis comes on top of the characters counted by maxChars.
  return Utf8Copy(text, 1, maxChars) + QChar(0x2026);
}

void kboParsePageNumbers(const QString& text, std::vector<int>& list, int totalPages) {
  list.clear();
  QString s = text;
  s.remove(u' ');
  if (s.isEmpty()) return;
  // An open range runs to the last page: "5-" with 8 pages becomes "5-8".
  if (s.endsWith(u'-')) s += QString::number(totalPages);
  s += u',';
  // Counted first, so that a text naming too many pages is refused before
  // any is listed: the work stays within the text's length and the limit.
  const int64_t limit = kboMaxPageListLength(totalPages);
  int64_t count = 0;
  // The scan's answer is ignored here, as the second scan meets the same bad item and reports it.
  // A backward range such as "8-3" must be left out, or it would lower the count by 4. The cap at
  // limit + 1 is enough to tell that the limit was passed.
  ScanPageRanges(s, totalPages, [&](int64_t from, int64_t to) {
    if (from <= to) count = std::min(count + to - from + 1, limit + 1);
  });
  const QString quoted = kboTextExcerpt(text, kboExcerptLength);
  if (count > limit)
    throw ETooManyPages(Format(kboResources().Get(QStringLiteral("clTooManyPages")),
                               {Variant(quoted), Variant(limit), Variant(kboPageListFactor)}));
  list.reserve(size_t(count));
  // When a bad item makes this raise, the list still holds the pages named before it.
  if (!ScanPageRanges(s, totalPages, [&](int64_t from, int64_t to) {
        for (int64_t page = from; page <= to; ++page) list.push_back(int(page));
      }))
    throw EConvertError(Format(kboResources().Get(QStringLiteral("clNotAPageRange")), {Variant(quoted)}));
}

bool kboRangeNamesAPage(const QString& text, int totalPages) {
  std::vector<int> pages;
  kboParsePageNumbers(text, pages, totalPages);
  // No pages can mean a blank text, which is accepted, or one like "12-15" for a report of 10
  // pages, which is not.
  if (pages.empty()) return QString(text).remove(u' ').isEmpty();
  return std::any_of(pages.begin(), pages.end(),
                     [totalPages](int page) { return page >= 1 && page <= totalPages; });
}

QString kboCreateTempFile(const QString& folder) {
  QString dir = folder.isEmpty() ? kboGetTempDir() : folder;
  if (!dir.endsWith(u'/')) dir += u'/';
  // O_EXCL creates the name only when nothing (not even a link) is there, so
  // no other process can slip a file or symlink in between test and create.
  for (int counter = 0; counter <= 99999; ++counter) {
    const QString name = dir + QStringLiteral("kb%1.tmp").arg(counter, 5, 10, QLatin1Char('0'));
    const int fd = ::open(QFile::encodeName(name).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      // The empty file stays behind to keep the name taken, so removing it is left to the caller.
      return name;
    }
    // Only a name already in use is worth another try; an error such as a missing folder would
    // meet the next name as well.
    if (errno != EEXIST)
      throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                              .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
  }
  throw EFCreateError(QStringLiteral("Cannot create a temporary file in \"%1\"").arg(dir));
}

QString kboGetTempDir() {
  QString dir;
  // The first variable that is set and not empty wins, in this order.
  for (const char* name : {"TEMP", "TMP", "TMPDIR"}) {
    dir = qEnvironmentVariable(name);
    if (!dir.isEmpty()) break;
  }
  if (dir.isEmpty()) dir = QStringLiteral("/tmp");
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

QString kboAppExeName() {
  // Qt knows the program's path only once the application object exists; before that the link
  // /proc/self/exe is resolved instead.
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString kboAppPath() {
  QString path = QFileInfo(kboAppExeName()).absolutePath();
  // A program in the root folder already gives "/", so the slash is added only where it is
  // missing.
  if (!path.endsWith(u'/')) path += u'/';
  return path;
}
