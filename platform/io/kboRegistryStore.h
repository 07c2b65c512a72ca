// The registry store: the few settings of the user that belong to no report
// (the interface language, the recent fonts), under key paths such as
// "\Software\Tervane\Resources". They live in one small ini file in the
// user's configuration folder; a key path is a section of it.
#pragma once

#include <QString>

#include "platform/kernel/kboClasses.h"

class TIniFile;

class TkboRegistryStore {
 public:
  // The store in FileName; the user's by default.
  explicit TkboRegistryStore(const QString& fileName = DefaultFileName());
  // "kobalo/registry.ini" in the user's configuration folder.
  static QString DefaultFileName();
  const QString& FileName() const { return FFileName; }

  // Default when the key or the value does not exist.
  QString ReadString(const QString& key, const QString& name, const QString& defaultValue) const;
  // Creates the key, with the store's folder and file, when it is missing;
  // false when the store cannot be written.
  bool WriteString(const QString& key, const QString& name, const QString& value);

  // The store as an ini file whose changes are saved at once (folder and
  // file made as needed); its sections are the keys without their leading "\".
  kbo::Owned<TIniFile> Open() const;
  static QString SectionOf(const QString& key);

 private:
  QString FFileName;
};
