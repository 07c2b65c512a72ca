// Escaping of attribute values, and values as attribute text.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/xml/kboXML.h"
#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariant.h"

namespace {

// The seven bytes that never appear unescaped inside an attribute value.
struct EscapeTable {
  bool escaped[256] = {};
  constexpr EscapeTable() {
    for (unsigned char c : {0, 10, 13, 34, 38, 60, 62}) escaped[c] = true;
  }
};
constexpr EscapeTable kEscape;

void AppendReference(QByteArray& out, unsigned char c) {
  char buf[8] = {'&', '#'};
  int n = 2;
  if (c >= 10) buf[n++] = char('0' + c / 10);
  buf[n++] = char('0' + c % 10);
  buf[n++] = ';';
  out.append(buf, n);
}

// The code point as UTF-8; values that are no Unicode scalar become U+FFFD.
void AppendUtf8(QByteArray& out, int64_t cp) {
  if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x800) {
    out.append(char(0xC0 | cp >> 6));
  } else {
    if (cp < 0x10000) {
      out.append(char(0xE0 | cp >> 12));
    } else {
      out.append(char(0xF0 | cp >> 18));
      out.append(char(0x80 | (cp >> 12 & 0x3F)));
    }
    out.append(char(0x80 | (cp >> 6 & 0x3F)));
  }
  out.append(char(0x80 | (cp & 0x3F)));
}

// The ordinary signed integer conversion of the digits of a reference.
int64_t ReferenceValue(QByteArrayView digits) {
  qsizetype i = 0;
  const bool negative = !digits.isEmpty() && digits[0] == '-';
  if (!digits.isEmpty() && (digits[0] == '-' || digits[0] == '+')) ++i;
  int64_t value = 0;
  bool ok = i < digits.size();
  for (; ok && i < digits.size(); ++i) {
    const char c = digits[i];
    ok = c >= '0' && c <= '9' && value <= (int64_t(1) << 31);
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (!ok || value > INT32_MAX || value < INT32_MIN)
    throw EConvertError(QStringLiteral("\"%1\" is an invalid integer").arg(QString::fromUtf8(digits)));
  return value;
}

struct NamedReference {
  const char* text;
  qsizetype size;
  char value;
};
constexpr NamedReference kNamed[] = {
    {"&quot;", 6, '"'}, {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}};

}  // namespace

TkboInvalidXMLException::TkboInvalidXMLException() : Exception(QStringLiteral("Invalid file format")) {}

TkboXMLChildLimitException::TkboXMLChildLimitException(const QByteArray& name, int64_t limit)
    : Exception(QStringLiteral("The element \"%1\" holds more than %2 elements")
                    .arg(QString::fromUtf8(name))
                    .arg(limit)),
      FName(name),
      FLimit(limit) {}

bool TkboXMLChildLimit::Applies(QByteArrayView name) const {
  return Limit >= 0 && std::any_of(Names.begin(), Names.end(), [name](const QByteArray& limited) {
           return name.compare(limited, Qt::CaseInsensitive) == 0;
         });
}

QByteArray kboStrToXML(const QByteArray& text) {
  const char* s = text.constData();
  const qsizetype size = text.size();
  qsizetype i = 0;
  while (i < size && !kEscape.escaped[uchar(s[i])]) ++i;
  if (i == size) return text;
  QByteArray out;
  out.reserve(size + size / 8 + 16);
  out.append(s, i);
  for (; i < size; ++i) {
    const uchar c = uchar(s[i]);
    if (!kEscape.escaped[c]) {
      out.append(char(c));
    } else if (c == '&' && size - i >= 6 && std::memcmp(s + i + 1, "quot;", 5) == 0) {
      out.append("&#34;", 5);
      i += 5;
    } else {
      AppendReference(out, c);
    }
  }
  return out;
}

QByteArray kboXMLToStr(const QByteArray& text) {
  const char* s = text.constData();
  const qsizetype size = text.size();
  const char* amp = size > 1 ? static_cast<const char*>(std::memchr(s, '&', size_t(size - 1))) : nullptr;
  if (!amp) return text;
  QByteArray out;
  out.reserve(size);
  qsizetype done = 0;  // bytes of the input already in the output
  // The first ';' at or after the last place searched (-1: none up to the
  // end). A later search starts later, so it can reuse it while the ';' lies
  // ahead: many "&#" without ";" cost one scan, not one each.
  qsizetype semi = -2;
  // A reference needs at least three more bytes, so the last byte never starts one.
  for (qsizetype i = amp - s; i < size - 1; ++i) {
    if (s[i] != '&') continue;
    qsizetype end = -1;  // index of the reference's last byte
    if (size - i > 3 && s[i + 1] == '#') {
      if (semi == -2 || (semi >= 0 && semi < i + 3)) {
        const void* found = std::memchr(s + i + 3, ';', size_t(size - i - 3));
        semi = found ? static_cast<const char*>(found) - s : -1;
      }
      if (semi < 0) continue;  // no ';' up to the end of the text: stays literal
      end = semi;
      const int64_t code = ReferenceValue(QByteArrayView(s + i + 2, end - i - 2));
      out.append(s + done, i - done);
      if (code >= 0 && code < 256)
        out.append(char(code));
      else
        AppendUtf8(out, code);
    } else {
      for (const NamedReference& r : kNamed) {
        if (size - i >= r.size && std::memcmp(s + i, r.text, size_t(r.size)) == 0) {
          end = i + r.size - 1;
          out.append(s + done, i - done).append(r.value);
          break;
        }
      }
      if (end < 0) continue;
    }
    done = end + 1;
    i = end;
  }
  out.append(s + done, size - done);
  return out;
}

QByteArray kboValueToXML() { return {}; }
QByteArray kboValueToXML(bool value) { return value ? QByteArrayLiteral("1") : QByteArrayLiteral("0"); }
QByteArray kboValueToXML(int value) { return QByteArray::number(value); }
QByteArray kboValueToXML(double value) { return FloatToUtf8(value, 15); }

QByteArray kboValueToXML(const Variant& value) {
  switch (VarType(value)) {
    case varSmallint:
    case varInteger:
    case varByte:
      return QByteArray::number(qlonglong(value.AsInt64()));
    case varSingle:
    case varDouble:
      return kboValueToXML(value.AsDouble());
    case varCurrency:
      return value.AsCurrency().ToUtf8();  // every digit: its text is exact
    case varDate:
      return DateToStr(value.AsDouble()).toUtf8();
    case varString:
    case varOleStr:
      return kboStrToXML(value.AsUtf8());
    case varBoolean:
      return kboValueToXML(value.AsBoolean());
    default:
      return {};
  }
}

QByteArray kboValueToXML(const QByteArray& text) { return kboStrToXML(text); }
QByteArray kboValueToXML(const QString& text) { return kboStrToXML(text.toUtf8()); }
QByteArray kboValueToXML(const char* text) { return kboStrToXML(QByteArray(text)); }
