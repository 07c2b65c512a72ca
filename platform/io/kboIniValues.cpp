// The values of a settings file: how a text is stored after "=", and the
// typed reads and writes on top of it.
#include <QRegularExpression>

#include "platform/io/kboIniFile.h"
#include "platform/values/kboMath.h"

namespace {

// Trimmed when read, so blanks at the ends would be lost; a line break would
// start a line of its own; a leading quote would be taken for the quotes.
bool NeedsQuotes(const QString& value) {
  // So " a" and "a " need quotes while "a b" does not. A backslash alone is no reason for them
  // either.
  return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')) || value != value.trimmed() ||
         value.startsWith(QLatin1Char('"'));
}

}  // namespace

// Escaping happens inside quotes only. The path C:\new is stored as it stands and reads back
// unchanged, because decoding leaves a text without enclosing quotes alone. A value that does need
// quotes has its backslashes doubled, or decoding would take \n in it for a line break.
QString kboIniEncodeValue(const QString& value) {
  if (!NeedsQuotes(value)) return value;
  QString stored = QStringLiteral("\"");
  for (const QChar c : value) {
    if (c == u'\n')
      stored += QStringLiteral("\\n");
    else if (c == u'\r')
      stored += QStringLiteral("\\r");
    else if (c == u'\\' || c == u'"')
      stored += QLatin1Char('\\') + c;
    else
      stored += c;
  }
  return stored + QLatin1Char('"');
}

QString kboIniDecodeValue(const QString& stored) {
  const QString text = stored.trimmed();
  // The length test keeps a lone double quote from counting as both the opening and the closing
  // one. A text with a quote at one end only is returned with that quote in place.
  if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"'))) return text;
  QString value;
  const QStringView inside = QStringView(text).mid(1, text.size() - 2);
  for (qsizetype i = 0; i < inside.size(); ++i) {
    const QChar c = inside[i];
    // At the last character next is a null QChar, which matches no escape, so a backslash there is
    // kept as it is.
    const QChar next = i + 1 < inside.size() ? inside[i + 1] : QChar();
    // Another backslash stands for itself.
    if (c != u'\\' || (next != u'n' && next != u'r' && next != u'\\' && next != u'"')) {
      value += c;
      continue;
    }
    value += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : next;
    // Steps over the second character of the pair. Without this the stored text \\n would read as
    // a backslash and then a line break, instead of a backslash and the letter n.
    ++i;
  }
  return value;
}

QString TCustomIniFile::ReadString(const QString& section, const QString& ident,
                                   const QString& defaultValue) const {
  bool found = false;
  const QString stored = StoredValue(section, ident, found);
  // The default stands in for a missing key, not for an empty value: "Key=" reads as an empty
  // text.
  return found ? kboIniDecodeValue(stored) : defaultValue;
}

void TCustomIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  WriteStored(section, ident, kboIniEncodeValue(value));
}

int TCustomIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
  const QString text = ReadString(section, ident, QString());
  bool ok = false;
  // "$1F" gives 31. A lone "$", an empty text and a number outside the range of int all leave ok
  // false, so the default is returned; a missing key takes the same way, as it reads as an empty
  // text.
  const int value = text.startsWith(QLatin1Char('$')) ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok, 10);
  return ok ? value : defaultValue;
}

void TCustomIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  WriteString(section, ident, QString::number(value));
}

bool TCustomIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
  // The default travels through ReadInteger as 1 or 0 and comes back the same. A word such as
  // "true" is no integer and therefore reads as the default, whatever the word says.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {

// The value read with Parse when it is there and Parse takes it; else Default.
template <class T, class F>
T ReadParsed(const TCustomIniFile& ini, const QString& section, const QString& ident, T defaultValue,
             F parse) {
  const QString text = ini.ReadString(section, ident, QString());
  T value{};
  // Here an empty value counts as missing, unlike in ReadString. The result of parse is used when
  // it reports success, so anything a failed parse may have left in value does not reach the
  // caller.
  return !text.isEmpty() && parse(text, value) ? value : defaultValue;
}

}  // namespace

double TCustomIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const {
  return ReadParsed(*this, section, ident, defaultValue,
                    [](const QString& text, double& value) { return TryStrToFloat(text, value); });
}

void TCustomIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
  WriteString(section, ident, FloatToStr(value));
}

TDateTime TCustomIniFile::ReadDate(const QString& section, const QString& ident,
                                   TDateTime defaultValue) const {
  return ReadParsed(*this, section, ident, defaultValue,
                    [](const QString& text, TDateTime& value) { return TryStrToDate(text, value); });
}

void TCustomIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
  WriteString(section, ident, DateToStr(value));
}

TDateTime TCustomIniFile::ReadDateTime(const QString& section, const QString& ident,
                                       TDateTime defaultValue) const {
  return ReadParsed(*this, section, ident, defaultValue,
                    [](const QString& text, TDateTime& value) { return TryStrToDateTime(text, value); });
}

void TCustomIniFile::WriteDateTime(const QString& section, const QString& ident, TDateTime value) {
  WriteString(section, ident, DateTimeToStr(value));
}

TDateTime TCustomIniFile::ReadTime(const QString& section, const QString& ident,
                                   TDateTime defaultValue) const {
  return ReadParsed(*this, section, ident, defaultValue,
                    [](const QString& text, TDateTime& value) { return TryStrToTime(text, value); });
}

void TCustomIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value) {
  WriteString(section, ident, TimeToStr(value));
}

QByteArray TCustomIniFile::ReadBinary(const QString& section, const QString& ident) const {
  // The pattern has to cover the whole text in pairs of digits, so "0AF" yields no bytes. The
  // check is needed because QByteArray::fromHex skips characters that are not hexadecimal and
  // would make bytes out of damaged text. The empty text of a missing key matches with no pairs
  // and gives an empty array.
  static const QRegularExpression hex(QStringLiteral("^(?:[0-9A-Fa-f]{2})*$"));
  const QString text = ReadString(section, ident, QString());
  return hex.match(text).hasMatch() ? QByteArray::fromHex(text.toLatin1()) : QByteArray();
}

void TCustomIniFile::WriteBinary(const QString& section, const QString& ident, const QByteArray& bytes) {
  // The bytes 10 and 255 are stored as "0AFF"; hexadecimal digits never need quotes.
  WriteString(section, ident, QString::fromLatin1(bytes.toHex().toUpper()));
}
