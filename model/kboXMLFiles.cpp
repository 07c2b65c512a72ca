/*
 * Wraps Qt files as streams and replaces files without exposing a half-written one under the
 * target's name. kboSaveFileSafely writes a new file beside the target, commits it to disk and
 * only then renames it over the target, which stays untouched if an earlier step throws.
 */
#include "model/kboXMLFiles.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

int64_t TkboQFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t n = FFile->read(static_cast<char*>(buffer), count);
  // A read error answers 0, just as the end of the file does.
  return n < 0 ? 0 : n;
}

int64_t TkboQFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t n = FFile->write(static_cast<const char*>(buffer), count);
  return n < 0 ? 0 : n;
}

int64_t TkboQFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t target = offset;
  if (origin == soCurrent) target += FFile->pos();
  if (origin == soEnd) target += FFile->size();
  // From soEnd, offset -4 in a file of 10 bytes targets 6; -12 would give -2 and is raised to 0.
  FFile->seek(std::max<int64_t>(target, 0));
  return FFile->pos();
}

void TkboQFileStream::Commit() {
  // flush hands Qt's buffer to the system, and fsync waits until the system has passed it to the
  // disk.
  const bool ok = FFile->flush() && ::fsync(FFile->handle()) == 0;
  // Taken before close, which may reset the error.
  const QString error = FFile->errorString();
  FFile->close();
  if (!ok) throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FFile->fileName(), error));
}

std::unique_ptr<TkboQFileStream> kboCreateTempFileStream(const QString& dir) {
  // An empty dir, or one that is no existing directory, falls back to the system's temporary
  // folder.
  const QString folder = !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QDir::tempPath();
  auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("kboXXXXXX.tmp")));
  if (!file->open())
    throw EFCreateError(
        QStringLiteral("Cannot create temporary file in \"%1\". %2").arg(folder, file->errorString()));
  return std::make_unique<TkboQFileStream>(std::move(file));
}

std::unique_ptr<TkboQFileStream> kboCreateNewFileStream(const QString& fileName) {
  // NewOnly refuses an existing file, so a leftover of that name has to go first.
  QFile::remove(fileName);
  auto file = std::make_unique<QFile>(fileName);
  if (!file->open(QIODevice::ReadWrite | QIODevice::NewOnly))
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file->errorString()));
  return std::make_unique<TkboQFileStream>(std::move(file));
}

void kboReplaceFile(const QString& from, const QString& to) {
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
    throw EWriteError(QStringLiteral("Cannot rename \"%1\" to \"%2\". %3")
                          .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

void kboSaveFileSafely(const QString& fileName, const std::function<void(TStream&)>& write) {
  const QString tmpName = fileName + QStringLiteral(".tmp");
  std::unique_ptr<TkboQFileStream> tmp = kboCreateNewFileStream(tmpName);
  try {
    write(*tmp);
    tmp->Commit();
    kboReplaceFile(tmpName, fileName);
  } catch (...) {
    // Closes the file before it is removed; the caller then gets the original exception.
    tmp.reset();
    QFile::remove(tmpName);
    throw;
  }
}
