/*
 * Text routines that take and return positions in code points while QString stores UTF-16 units.
 * StartPlace and EndPlace turn a 1-based start and a count into unit indexes by walking the text
 * with StepCodePoints, and copy, search, delete and insert then use plain QString calls on those
 * indexes. A surrogate without its partner counts as one character, in stepping and in Utf8Length
 * alike, so the two agree on malformed text too. Each call walks from the start of the text, so
 * its cost grows with the position.
 */
#include "platform/values/kboUtf8.h"

namespace {

// Steps over `n` code points from UTF-16 index `i`; returns the new index,
// stopping at the end.
qsizetype StepCodePoints(const QString& s, qsizetype i, qsizetype n, qsizetype* stepped = nullptr) {
  const qsizetype size = s.size();
  if (stepped) *stepped = 0;
  while (n > 0 && i < size) {
    // The returned index alone cannot tell a walk that ended exactly at the end from one that ran
    // out early; callers compare this count with what they asked for.
    if (stepped) ++*stepped;
    if (s.at(i).isHighSurrogate() && i + 1 < size && s.at(i + 1).isLowSurrogate())
      i += 2;
    else
      i += 1;
    --n;
  }
  return i;
}

// The place of a 1-based start position, or -1 when there is none.
qsizetype StartPlace(const QString& s, int from) {
  if (from < 1) return -1;
  qsizetype stepped = 0;
  const qsizetype i = StepCodePoints(s, 0, from - 1, &stepped);
  // Reached the end before stepping over all: the start lies beyond length + 1.
  if (stepped < from - 1) return -1;
  // For "abc", 4 gives index 3, the place for appending, while 5 gives -1.
  return i;
}

// The end place for `count` characters from place `i`.
qsizetype EndPlace(const QString& s, qsizetype i, int count) {
  // A negative count means everything up to the end.
  if (count < 0) return s.size();
  return StepCodePoints(s, i, count);
}

}  // namespace

int Utf8Length(const QString& s) {
  int n = 0;
  const qsizetype size = s.size();
  for (qsizetype i = 0; i < size; ++i) {
    if (!(s.at(i).isLowSurrogate() && i > 0 && s.at(i - 1).isHighSurrogate())) ++n;
  }
  return n;
}

qsizetype Utf8CodePointToIndex(const QString& s, int cp) {
  if (cp < 0) return -1;
  qsizetype stepped = 0;
  const qsizetype i = StepCodePoints(s, 0, cp, &stepped);
  // Here cp is 0-based: a cp equal to the length gives s.size(), a larger one -1.
  if (stepped < cp) return -1;
  return i;
}

QString Utf8Copy(const QString& s, int from, int count) {
  const qsizetype i = StartPlace(s, from);
  if (i < 0) return QString();
  const qsizetype j = EndPlace(s, i, count);
  return s.mid(i, j - i);
}

int Utf8PosEx(const QString& sub, const QString& s, int from) {
  // indexOf would report an empty text as found at the start; here it counts as not found.
  if (sub.isEmpty()) return 0;
  const qsizetype start = StartPlace(s, from);
  if (start < 0) return 0;
  const qsizetype i = s.indexOf(sub, start);
  if (i < 0) return 0;
  // The match index is in units, so the characters before it are counted: "b" after U+1F600 and
  // "a" is at unit 3, with 2 characters before it, giving 3.
  return Utf8Length(s.left(i)) + 1;
}

int Utf8Pos(const QString& sub, const QString& s) { return Utf8PosEx(sub, s, 1); }

void Utf8Delete(QString& s, int from, int count) {
  const qsizetype i = StartPlace(s, from);
  if (i < 0) return;
  const qsizetype j = EndPlace(s, i, count);
  s.remove(i, j - i);
}

void Utf8Insert(const QString& sub, QString& s, int pos) {
  const qsizetype i = StartPlace(s, pos);
  if (i < 0) return;
  s.insert(i, sub);
}

QString Utf8UpperCase(const QString& s) { return s.toUpper(); }

QString Utf8LowerCase(const QString& s) { return s.toLower(); }

QString Utf8NameCase(const QString& s) {
  const QString lower = s.toLower();
  QString out;
  out.reserve(lower.size());
  bool capital = true;
  qsizetype i = 0;
  while (i < lower.size()) {
    qsizetype len = 1;
    kboCodePointAt(lower, i, &len);
    const QString ch = lower.mid(i, len);
    out += capital ? ch.toUpper() : ch;
    // Only a blank starts a new word: "anna SMITH-jones" becomes "Anna Smith-jones".
    capital = ch == QLatin1String(" ");
    i += len;
  }
  return out;
}

bool Utf8IsTrimChar(char32_t c) {
  // Tabs and line breaks fall in the first range.
  return c <= 31 || c == 127 || (c >= 0x80 && c <= 0x9F) || c == 0x20 || c == 0x200E || c == 0x200F ||
         c == 0xA0 || c == 0x2007 || c == 0xFEFF || c == 0x2026;
}

QString Utf8TrimLeft(const QString& s) {
  qsizetype i = 0;
  while (i < s.size()) {
    qsizetype len = 1;
    if (!Utf8IsTrimChar(kboCodePointAt(s, i, &len))) break;
    i += len;
  }
  return s.mid(i);
}

QString Utf8TrimRight(const QString& s) {
  qsizetype j = s.size();
  while (j > 0) {
    qsizetype k = j - 1;
    // Steps back to the first half of a pair, so that the test sees the whole character.
    if (s.at(k).isLowSurrogate() && k > 0 && s.at(k - 1).isHighSurrogate()) --k;
    qsizetype len = 1;
    if (!Utf8IsTrimChar(kboCodePointAt(s, k, &len))) break;
    j = k;
  }
  return s.left(j);
}

QString Utf8Trim(const QString& s) { return Utf8TrimRight(Utf8TrimLeft(s)); }

int Utf8CompareStr(const QString& a, const QString& b) {
  // Code point order equals the order of the UTF-8 bytes; UTF-16 order differs
  // only where a surrogate meets a unit of U+E000..U+FFFF.
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
    if (x == y) continue;
    const bool xs = x >= 0xD800 && x <= 0xDFFF, ys = y >= 0xD800 && y <= 0xDFFF;
    // A paired surrogate stands for U+10000 or more and must sort last: U+1F600 begins with
    // 0xD83D, which as a plain unit would come before U+FF5E.
    if (xs != ys && (x >= 0xE000 || y >= 0xE000)) return xs ? 1 : -1;
    return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int Utf8CompareText(const QString& a, const QString& b) { return Utf8CompareStr(a.toLower(), b.toLower()); }

bool Utf8SameText(const QString& a, const QString& b) { return Utf8CompareText(a, b) == 0; }

bool kboSameName(QStringView a, QStringView b) {
  // Folding keeps one unit per unit, so texts of other lengths never match.
  return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

std::u32string kboToCodePoints(QStringView text) {
  std::u32string result;
  result.reserve(size_t(text.size()));
  for (qsizetype i = 0, units = 1; i < text.size(); i += units)
    result.push_back(kboCodePointAt(text, i, &units));
  return result;
}

QString kboFromCodePoints(std::u32string_view codePoints) {
  QString result;
  result.reserve(qsizetype(codePoints.size()));
  for (char32_t c : codePoints) {
    // Lone surrogate values take the other branch and are stored unchanged, so text from
    // kboToCodePoints comes back as it was.
    if (QChar::requiresSurrogates(c)) {
      result.append(QChar(QChar::highSurrogate(c)));
      result.append(QChar(QChar::lowSurrogate(c)));
    } else {
      result.append(QChar(char16_t(c)));
    }
  }
  return result;
}

// The index must lie inside the text and units must not be null. An index on the second half of a
// pair yields that half alone.
char32_t kboCodePointAt(QStringView text, qsizetype i, qsizetype* units) {
  const QChar c = text[i];
  if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
    *units = 2;
    return QChar::surrogateToUcs4(c, text[i + 1]);
  }
  *units = 1;
  return c.unicode();
}

qsizetype kboUtf16Length(std::u32string_view codePoints) {
  qsizetype units = qsizetype(codePoints.size());
  // "a" and U+1F600 are 2 code points but 3 units.
  for (char32_t c : codePoints) units += QChar::requiresSurrogates(c) ? 1 : 0;
  return units;
}
