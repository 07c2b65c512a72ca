#include "platform/io/kboFiles.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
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

void kboReplaceFile(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    throw EWriteError(QStringLiteral("Cannot rename \"%1\" to \"%2\". %3")
                          .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

namespace {
// A new file "<fileName>.<random>.tmp" that nobody else uses: two saves of one
// file at the same time each write their own and never remove the other's.
// Unlike a temporary file it gets the permissions of any new file.
kbo::Owned<TFileStream> CreateSaveFile(const QString& fileName, QString& tmpName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmpName = QStringLiteral("%1.%2.tmp")
                  .arg(fileName, QString::number(QRandomGenerator::global()->generate(), 36));
    auto file = std::make_unique<QFile>(tmpName);
    if (file->open(QIODevice::ReadWrite | QIODevice::NewOnly))
      return kbo::MakeOwned<TFileStream>(std::move(file));
    if (!QFileInfo::exists(tmpName) && !QFileInfo(tmpName).isSymLink())
      throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file->errorString()));
  }
  throw EFCreateError(QStringLiteral("Cannot create a temporary file for \"%1\".").arg(fileName));
}
}  // namespace

void kboSaveFileSafely(const QString& fileName, const std::function<void(TStream&)>& write) {
  QString tmpName;
  kbo::Owned<TFileStream> tmp = CreateSaveFile(fileName, tmpName);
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
