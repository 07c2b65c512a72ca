// Settings files of sections and keys:
//   [Section]
//   Key=Value
// Sections and keys are found without regard to letter case and keep their
// order; blanks around keys and values are dropped, comment lines (";") and
// lines without "=" stay where they are. A value that would not read back as
// written - one holding a line break, blanks at its ends, or starting with a
// double quote - is written in double quotes with "\n", "\r", "\"" and "\\"
// escaped, so that no value can start a line of its own; a value in double
// quotes reads back without them. Booleans are written 1 and 0, numbers and
// dates with the fixed format settings.
//
// TMemIniFile keeps its changes in memory; TIniFile saves the whole file at
// once after every change, through a temporary file, so a failed save leaves
// the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/kernel/kboClasses.h"
#include "platform/values/kboSysUtils.h"

class TStrings;
class TStream;

// A section name or key that would break the file's lines.
KBO_EXCEPTION(EIniFileError, Exception);

// A value as it is stored after "=", and back.
QString kboIniEncodeValue(const QString& value);
QString kboIniDecodeValue(const QString& stored);

class TCustomIniFile : public TObject {
  KBO_CLASS(TCustomIniFile, TObject)
 public:
  // Reads FileName when it exists and is a regular file, replacing what was
  // held; opening it never waits (kboOpenRegularFile).
  void Open(const QString& fileName);
  // Holds Text, which the caller read from FileName, as the file's.
  void Open(const QString& fileName, const QString& text);
  const QString& FileName() const { return FFileName; }

  // ---- values (kboIniValues.cpp) ----
  QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
  // Writers add a missing section at the end and a missing key at the end of
  // its section; a key that exists keeps its spelling.
  void WriteString(const QString& section, const QString& ident, const QString& value);
  // Decimal or "$" hexadecimal; Default for anything else.
  int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
  void WriteInteger(const QString& section, const QString& ident, int value);
  // An integer: zero is false, any other true.
  bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
  void WriteBool(const QString& section, const QString& ident, bool value);
  // Default for a value that is not of the kind read.
  double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
  void WriteFloat(const QString& section, const QString& ident, double value);
  TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const;
  void WriteDate(const QString& section, const QString& ident, TDateTime value);
  TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
  void WriteDateTime(const QString& section, const QString& ident, TDateTime value);
  TDateTime ReadTime(const QString& section, const QString& ident, TDateTime defaultValue) const;
  void WriteTime(const QString& section, const QString& ident, TDateTime value);
  // Bytes as two hexadecimal digits each. A value that is no such text (or
  // none) reads as no bytes.
  QByteArray ReadBinary(const QString& section, const QString& ident) const;
  void WriteBinary(const QString& section, const QString& ident, const QByteArray& bytes);

  // ---- sections ----
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  // The keys of a section, in file order.
  void ReadSection(const QString& section, TStrings& keys) const;
  void ReadSections(TStrings& sections) const;
  // The "Key=Value" lines of a section, values as they read.
  void ReadSectionValues(const QString& section, TStrings& lines) const;
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& ident);

  // ---- the whole text ----
  // The file's text as it would be saved.
  QString Text() const;
  // Replaces everything held with the sections of Text.
  void SetText(const QString& text);
  void Clear();
  void GetStrings(TStrings& lines) const;
  void SetStrings(const TStrings& lines);
  // Saves to FileName; raises when the file can't be written.
  void UpdateFile() const;
  // The changes between them count as one, at the last EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();

 protected:
  // After a change, or after the changes of an update.
  virtual void Changed() {}

 private:
  struct Section {
    QString Name;
    std::vector<QString> Lines;  // as read, or "Key=Value" as written
  };
  void Parse(const QString& text);
  const Section* FindSection(const QString& name) const;
  Section* FindSection(const QString& name);
  // The index of the key's line in the section; -1 when absent.
  static int FindKey(const Section& section, const QString& ident);
  // The stored text of a value; Found false when absent.
  QString StoredValue(const QString& section, const QString& ident, bool& found) const;
  void WriteStored(const QString& section, const QString& ident, const QString& stored);

  // Changed now, or at the end of the update.
  void Modified();

  QString FFileName;
  int FUpdateCount = 0;
  bool FModified = false;
  std::vector<QString> FPreamble;  // lines before the first section
  std::vector<Section> FSections;
};

// Changes stay in memory until UpdateFile.
class TMemIniFile : public TCustomIniFile {
  KBO_CLASS(TMemIniFile, TCustomIniFile)
 public:
  TMemIniFile() = default;
  explicit TMemIniFile(const QString& fileName) { Open(fileName); }
};

// Every change is saved at once.
class TIniFile : public TCustomIniFile {
  KBO_CLASS(TIniFile, TCustomIniFile)
 public:
  TIniFile() = default;
  explicit TIniFile(const QString& fileName) { Open(fileName); }

 protected:
  void Changed() override { UpdateFile(); }
};
