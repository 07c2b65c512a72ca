#include "platform/io/kboIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/io/kboFiles.h"
#include "platform/kernel/kboStringList.h"

namespace {

bool IsComment(const QString& line) { return line.startsWith(QLatin1Char(';')); }

// The key of a "Key=Value" line; empty for other lines.
QString KeyOf(const QString& line) {
  const int eq = line.indexOf(QLatin1Char('='));
  return eq < 0 || IsComment(line) ? QString() : line.left(eq).trimmed();
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) { Load(); }

void TIniFile::Load() {
  QFile file(FFileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  Section* current = nullptr;
  for (QString line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      FSections.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
      current = &FSections.back();
    } else if (!trimmed.isEmpty()) {
      (current ? current->Lines : FPreamble).push_back(trimmed);
    }
  }
}

void TIniFile::Save() const {
  QString text;
  for (const QString& line : FPreamble) text += line + QLatin1Char('\n');
  for (const Section& section : FSections) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += QLatin1Char('[') + section.Name + QStringLiteral("]\n");
    for (const QString& line : section.Lines) text += line + QLatin1Char('\n');
  }
  // The settings folder of a fresh installation does not exist yet.
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  const QByteArray bytes = text.toUtf8();
  kboSaveFileSafely(FFileName, [&bytes](TStream& stream) { stream.WriteBuffer(bytes); });
}

const TIniFile::Section* TIniFile::FindSection(const QString& name) const {
  for (const Section& section : FSections)
    if (SameText(section.Name, name.trimmed())) return &section;
  return nullptr;
}

TIniFile::Section* TIniFile::FindSection(const QString& name) {
  return const_cast<Section*>(static_cast<const TIniFile*>(this)->FindSection(name));
}

int TIniFile::FindKey(const Section& section, const QString& ident) {
  for (size_t i = 0; i < section.Lines.size(); ++i)
    if (SameText(KeyOf(section.Lines[i]), ident.trimmed())) return int(i);
  return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& ident,
                             const QString& defaultValue) const {
  const Section* s = FindSection(section);
  const int i = s ? FindKey(*s, ident) : -1;
  if (i < 0) return defaultValue;
  const QString& line = s->Lines[size_t(i)];
  return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
  const QString text = ReadString(section, ident, QString());
  bool ok = false;
  const int value = text.startsWith(QLatin1Char('$')) ? text.mid(1).toInt(&ok, 16) : text.toInt(&ok, 10);
  return ok ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  Section* s = FindSection(section);
  if (!s) {
    FSections.push_back({section.trimmed(), {}});
    s = &FSections.back();
  }
  // A key that exists keeps its spelling.
  const int i = FindKey(*s, ident);
  const QString key = i < 0 ? ident.trimmed() : KeyOf(s->Lines[size_t(i)]);
  const QString line = key + QLatin1Char('=') + value.trimmed();
  if (i < 0)
    s->Lines.push_back(line);
  else
    s->Lines[size_t(i)] = line;
  Save();
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
  const Section* s = FindSection(section);
  return s && FindKey(*s, ident) >= 0;
}

void TIniFile::ReadSection(const QString& section, TStrings& keys) const {
  keys.Clear();
  if (const Section* s = FindSection(section))
    for (const QString& line : s->Lines)
      if (!KeyOf(line).isEmpty()) keys.Add(KeyOf(line));
}

void TIniFile::EraseSection(const QString& section) {
  const Section* s = FindSection(section);
  if (!s) return;
  FSections.erase(FSections.begin() + (s - FSections.data()));
  Save();
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
  Section* s = FindSection(section);
  const int i = s ? FindKey(*s, ident) : -1;
  if (i < 0) return;
  s->Lines.erase(s->Lines.begin() + i);
  Save();
}
