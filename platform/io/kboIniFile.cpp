// The sections and lines of a settings file, its text, and saving it.
#include "platform/io/kboIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/io/kboFiles.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboStringList.h"

KBO_CLASS_INFO(TCustomIniFile, c) {}
KBO_CLASS_INFO(TMemIniFile, c) {}
KBO_CLASS_INFO(TIniFile, c) {}

namespace {

bool IsComment(const QString& line) { return line.startsWith(QLatin1Char(';')); }

// The key of a "Key=Value" line; empty for other lines.
QString KeyOf(const QString& line) {
  // The first "=" ends the key, so "a=b=c" has the key "a" and the value "b=c".
  const int eq = line.indexOf(QLatin1Char('='));
  return eq < 0 || IsComment(line) ? QString() : line.left(eq).trimmed();
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Section names and keys are written as they stand, so a line break in one
// would start a line of its own.
QString CheckedName(const QString& name, const char* what) {
  // The test runs before the trimming, so a line break at either end is refused too, although
  // trimming would have removed it.
  if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
    throw EIniFileError(
        QStringLiteral("%1 \"%2\" holds a line break").arg(QLatin1String(what), name.trimmed()));
  return name.trimmed();
}

}  // namespace

void TCustomIniFile::Open(const QString& fileName) {
  QString text;
  try {
    text = QString::fromUtf8(kboOpenRegularFile(fileName, QIODevice::ReadOnly)->readAll());
  } catch (const EFOpenError&) {
    // Missing, unreadable or no regular file: nothing is held yet.
  }
  // This is reached after a failed open as well, then with an empty text: the file name is kept
  // and what was held before is dropped. Loading goes through Parse without Modified, so opening a
  // TIniFile does not write the file back.
  Open(fileName, text);
}

void TCustomIniFile::Open(const QString& fileName, const QString& text) {
  FFileName = fileName;
  Parse(text);
}

void TCustomIniFile::SetText(const QString& text) {
  Parse(text);
  // Unlike Open, replacing the text counts as a change, which a TIniFile saves.
  Modified();
}

// Blank lines are not kept; Text puts its own between the sections. A header that occurs twice
// makes two sections, and lookups by name reach the first one.
void TCustomIniFile::Parse(const QString& text) {
  FPreamble.clear();
  FSections.clear();
  Section* current = nullptr;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      FSections.push_back({trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
      // The next push_back may move the sections and leave this pointer dangling, but current is
      // set anew right after it.
      current = &FSections.back();
    } else if (!trimmed.isEmpty()) {
      (current ? current->Lines : FPreamble).push_back(trimmed);
    }
  }
}

QString TCustomIniFile::Text() const {
  QString text;
  for (const QString& line : FPreamble) text += line + QLatin1Char('\n');
  for (const Section& section : FSections) {
    // One blank line goes before a section unless it opens the text: the preamble "; x" and a
    // section A with K=1 give "; x", a blank line, "[A]" and "K=1".
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += QLatin1Char('[') + section.Name + QStringLiteral("]\n");
    for (const QString& line : section.Lines) text += line + QLatin1Char('\n');
  }
  return text;
}

void TCustomIniFile::Modified() {
  // Inside an update this just notes the change for EndUpdate. Outside one the count is 0, so the
  // flag stays false and Changed runs at once.
  FModified = FUpdateCount > 0;
  if (!FModified) Changed();
}

void TCustomIniFile::EndUpdate() {
  // With two nested updates the first EndUpdate takes the count from 2 to 1 and returns; the
  // second reaches 0 and reports, provided something has changed.
  if (--FUpdateCount > 0 || !FModified) return;
  // Reset before Changed runs, so the flag does not outlast this update even when saving raises.
  FModified = false;
  Changed();
}

void TCustomIniFile::Clear() {
  FPreamble.clear();
  FSections.clear();
  Modified();
}

void TCustomIniFile::GetStrings(TStrings& lines) const { lines.SetText(Text()); }

void TCustomIniFile::SetStrings(const TStrings& lines) { SetText(lines.Text()); }

void TCustomIniFile::UpdateFile() const {
  // The settings folder of a fresh installation does not exist yet.
  QDir().mkpath(QFileInfo(FFileName).absolutePath());
  const QByteArray bytes = Text().toUtf8();
  kboSaveFileSafely(FFileName, [&bytes](TStream& stream) { stream.WriteBuffer(bytes); });
}

const TCustomIniFile::Section* TCustomIniFile::FindSection(const QString& name) const {
  for (const Section& section : FSections)
    if (SameText(section.Name, name.trimmed())) return &section;
  return nullptr;
}

TCustomIniFile::Section* TCustomIniFile::FindSection(const QString& name) {
  // Casting const away is allowed here because this overload runs on an object that is not const.
  return const_cast<Section*>(static_cast<const TCustomIniFile*>(this)->FindSection(name));
}

int TCustomIniFile::FindKey(const Section& section, const QString& ident) {
  // KeyOf gives an empty key for comments and for lines without "=", so these never match an ident
  // that has text. Of two lines with the same key the first counts.
  for (size_t i = 0; i < section.Lines.size(); ++i)
    if (SameText(KeyOf(section.Lines[i]), ident.trimmed())) return int(i);
  return -1;
}

QString TCustomIniFile::StoredValue(const QString& section, const QString& ident, bool& found) const {
  const Section* s = FindSection(section);
  const int i = s ? FindKey(*s, ident) : -1;
  // Found tells a missing key from an empty value: "Key=" returns an empty text with found set to
  // true.
  found = i >= 0;
  if (!found) return QString();
  const QString& line = s->Lines[size_t(i)];
  return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

// The text in stored goes into the line unchanged, so it must already be encoded, as WriteString
// does. Both names are checked before anything is altered; a refused name leaves the sections as
// they were.
void TCustomIniFile::WriteStored(const QString& section, const QString& ident, const QString& stored) {
  const QString sectionName = CheckedName(section, "The section name");
  const QString keyName = CheckedName(ident, "The key");
  Section* s = FindSection(sectionName);
  if (!s) {
    FSections.push_back({sectionName, {}});
    // Taken after the push_back, which may have moved the sections in memory.
    s = &FSections.back();
  }
  const int i = FindKey(*s, keyName);
  // Writing "WIDTH" with the value 5 over the line "Width=3" therefore gives "Width=5".
  const QString key = i < 0 ? keyName : KeyOf(s->Lines[size_t(i)]);
  const QString line = key + QLatin1Char('=') + stored;
  if (i < 0)
    s->Lines.push_back(line);
  else
    s->Lines[size_t(i)] = line;
  Modified();
}

bool TCustomIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool TCustomIniFile::ValueExists(const QString& section, const QString& ident) const {
  const Section* s = FindSection(section);
  return s && FindKey(*s, ident) >= 0;
}

void TCustomIniFile::ReadSection(const QString& section, TStrings& keys) const {
  // Cleared before the lookup, so a missing section yields an empty list and not the caller's old
  // lines.
  keys.Clear();
  if (const Section* s = FindSection(section))
    for (const QString& line : s->Lines)
      if (!KeyOf(line).isEmpty()) keys.Add(KeyOf(line));
}

void TCustomIniFile::ReadSections(TStrings& sections) const {
  sections.Clear();
  for (const Section& s : FSections) sections.Add(s.Name);
}

void TCustomIniFile::ReadSectionValues(const QString& section, TStrings& lines) const {
  lines.Clear();
  if (const Section* s = FindSection(section))
    for (const QString& line : s->Lines)
      if (const QString key = KeyOf(line); !key.isEmpty())
        lines.Add(key + QLatin1Char('=') + kboIniDecodeValue(line.mid(line.indexOf(QLatin1Char('=')) + 1)));
}

void TCustomIniFile::EraseSection(const QString& section) {
  const Section* s = FindSection(section);
  if (!s) return;
  // The sections lie in one block, so the distance of s from its start is the index to erase: the
  // third section gives begin() + 2.
  FSections.erase(FSections.begin() + (s - FSections.data()));
  Modified();
}

void TCustomIniFile::DeleteKey(const QString& section, const QString& ident) {
  Section* s = FindSection(section);
  const int i = s ? FindKey(*s, ident) : -1;
  // A key that isn't there is no change, so nothing is reported and a TIniFile does not save.
  if (i < 0) return;
  s->Lines.erase(s->Lines.begin() + i);
  Modified();
}
