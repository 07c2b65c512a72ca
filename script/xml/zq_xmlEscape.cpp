// Escaping and decoding of attribute values.
#include <QChar>
#include <QStringView>
#include <algorithm>
#include <cstring>

#include "platform/values/kboSysUtils.h"
#include "script/xml/zq_xml.h"

namespace {

bool IsEscaped(char c) { return c == '\n' || c == '\r' || c == '"' || c == '&' || c == '<' || c == '>'; }

// A decoded reference: codes 0..255 are that byte, so that stored programs
// keep the bytes they were written with; above, the code point as UTF-8, so
// that no character turns into another.
void AppendCode(QByteArray& out, int code) {
  if (code >= 0 && code < 256) {
    out.append(char(code));
    return;
  }
  const char32_t cp =
      code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? char32_t(code) : 0xFFFD;
  out.append(QStringView(QChar::fromUcs4(cp)).toUtf8());
}

}  // namespace

QByteArray zqEscapeValue(const QByteArray& value) {
  // Most values need nothing: they are shared, not copied.
  if (std::none_of(value.begin(), value.end(), IsEscaped)) return value;
  QByteArray out;
  out.reserve(value.size());
  for (const char c : value) {
    if (IsEscaped(c))
      out.append("&#").append(QByteArray::number(int(uchar(c)))).append(';');
    else
      out.append(c);
  }
  return out;
}

QByteArray zqUnescapeValue(const QByteArray& value) {
  // Most values hold no reference: they are shared, not copied.
  if (!value.contains('&')) return value;
  const char* s = value.constData();
  const qsizetype size = value.size();
  QByteArray out;
  out.reserve(size);
  qsizetype i = 0;
  while (i < size) {
    const char c = s[i];
    if (c != '&' || i + 1 == size) {
      out.append(c);
      ++i;
    } else if (size - i > 3 && s[i + 1] == '#') {
      // The ";" is sought within the value only; without one the text stays.
      const void* semi = std::memchr(s + i + 2, ';', size_t(size - i - 2));
      if (!semi) {
        out.append(s + i, size - i);
        break;
      }
      const qsizetype end = static_cast<const char*>(semi) - s;
      AppendCode(out, StrToInt(QString::fromLatin1(s + i + 2, end - i - 2)));
      i = end + 1;
    } else if (size - i >= 6 && std::memcmp(s + i + 1, "quot;", 5) == 0) {
      out.append('"');
      i += 6;
    } else {
      out.append(c);
      ++i;
    }
  }
  return out;
}
