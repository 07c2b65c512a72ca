/*
 * Keeps string settings in one ini file, with each key path serving as a section. The object holds
 * just the file name, and reads and writes each open the ini file anew through Open.
 */
#include "platform/io/kboRegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboException.h"

TkboRegistryStore::TkboRegistryStore(const QString& fileName) : FFileName(fileName) {}

QString TkboRegistryStore::DefaultFileName() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(folder).filePath(QStringLiteral("kobalo/registry.ini"));
}

QString TkboRegistryStore::SectionOf(const QString& key) {
  // Leading backslashes go, inner ones stay: "\A\B" becomes "A\B", and so does "\\A\B".
  QString section = key;
  while (section.startsWith(u'\\')) section.remove(0, 1);
  return section;
}

kbo::Owned<TIniFile> TkboRegistryStore::Open() const { return kbo::MakeOwned<TIniFile>(FFileName); }

QString TkboRegistryStore::ReadString(const QString& key, const QString& name,
                                      const QString& defaultValue) const {
  // A missing file answers the default here, before any ini file is opened.
  if (!QFileInfo(FFileName).isFile()) return defaultValue;
  return Open()->ReadString(SectionOf(key), name, defaultValue);
}

// Saving makes the folder and the file: a fresh system has neither.
bool TkboRegistryStore::WriteString(const QString& key, const QString& name, const QString& value) {
  // Failures derived from Exception become false; others pass through to the caller.
  try {
    Open()->WriteString(SectionOf(key), name, value);
  } catch (const Exception&) {
    return false;
  }
  return true;
}
