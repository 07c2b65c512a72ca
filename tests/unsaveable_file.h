// Files that a safe save cannot replace, and what saves leave behind.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace kbotest {

// A file holding bytes whose name leaves no room for the temporary file a
// save writes first ("<name>.<random>.tmp"; names are at most 255 bytes), so
// that every save of it fails. Empty when it cannot be made.
inline QString UnsaveableFile(const QString& dir, const QByteArray& bytes) {
  const QString path = QDir(dir).filePath(QString(250, QLatin1Char('u')));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// The temporary files of saves left in dir.
inline QStringList SaveLeftovers(const QString& dir) {
  return QDir(dir).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::System | QDir::Hidden);
}

}  // namespace kbotest
