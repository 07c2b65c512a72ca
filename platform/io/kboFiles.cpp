#include "platform/io/kboFiles.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

kbo::Owned<TFileStream> kboCreateTempFileStream(const QString& dir) {
  const QString folder = !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QDir::tempPath();
  auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("kboXXXXXX.tmp")));
  if (!file->open())
    throw EFCreateError(
        QStringLiteral("Cannot create temporary file in \"%1\". %2").arg(folder, file->errorString()));
  return kbo::MakeOwned<TFileStream>(std::move(file));
}

kbo::Owned<TFileStream> kboCreateNewFileStream(const QString& fileName) {
  QFile::remove(fileName);
  auto file = std::make_unique<QFile>(fileName);
  if (!file->open(QIODevice::ReadWrite | QIODevice::NewOnly))
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file->errorString()));
  return kbo::MakeOwned<TFileStream>(std::move(file));
}

void kboReplaceFile(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    throw EWriteError(QStringLiteral("Cannot rename \"%1\" to \"%2\". %3")
                          .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

void kboSaveFileSafely(const QString& fileName, const std::function<void(TStream&)>& write) {
  const QString tmpName = fileName + QStringLiteral(".tmp");
  kbo::Owned<TFileStream> tmp = kboCreateNewFileStream(tmpName);
  try {
    write(*tmp);
    tmp->Commit();
    kboReplaceFile(tmpName, fileName);
  } catch (...) {
    tmp.reset();
    QFile::remove(tmpName);
    throw;
  }
}
