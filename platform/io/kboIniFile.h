// A settings file of sections and keys, as the original runtime reads and
// writes them:
//   [Section]
//   Key=Value
// Sections and keys are found without regard to letter case, blanks around
// keys and values are dropped, comment lines (";") and lines without "="
// stay where they are. Every write saves the whole file at once through a
// temporary file, so a failed save leaves the old file as it was.
#pragma once

#include <QString>
#include <vector>

class TStrings;

class TIniFile {
 public:
  // Reads fileName when it exists; nothing is written until a writer runs.
  explicit TIniFile(const QString& fileName);

  const QString& FileName() const { return FFileName; }
  QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
  // Decimal or "$" hexadecimal; Default for anything else.
  int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
  // An integer: zero is false, any other true.
  bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
  // Writers add a missing section at the end and a missing key at the end of
  // its section, then save; they raise when the file can't be written.
  void WriteString(const QString& section, const QString& ident, const QString& value);
  void WriteInteger(const QString& section, const QString& ident, int value);
  // Writes "1" or "0".
  void WriteBool(const QString& section, const QString& ident, bool value);
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;
  // The keys of a section, in file order.
  void ReadSection(const QString& section, TStrings& keys) const;
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& ident);

 private:
  struct Section {
    QString Name;
    std::vector<QString> Lines;  // as read, or "Key=Value" as written
  };
  const Section* FindSection(const QString& name) const;
  Section* FindSection(const QString& name);
  // The index of the key's line in the section; -1 when absent.
  static int FindKey(const Section& section, const QString& ident);
  void Load();
  void Save() const;

  QString FFileName;
  std::vector<QString> FPreamble;  // lines before the first section
  std::vector<Section> FSections;
};
