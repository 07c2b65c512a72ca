// Settings files of a test's own. A report's settings file lies in the
// program's configuration folder (each test program runs with one of its
// own), so a test names it relative to that folder.
#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace kbotest {

// A settings-file name no other test uses: File below a folder named after
// the test's temporary folder Owner.
inline QString OwnSettingsName(const QTemporaryDir& owner,
                               const QString& file = QStringLiteral("settings.ini")) {
  return QDir(owner.path()).dirName() + u'/' + file;
}

// Where a report's settings file of that name lies.
inline QString SettingsPath(const QString& name) {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(name);
}

}  // namespace kbotest
