/*
 * Opens, creates and replaces files, turning failures into exceptions that carry the system's
 * reason. A named file is opened first and checked afterwards through its descriptor, so a swap of
 * the name in between changes nothing. A save creates a new file beside its target, writes and
 * commits it, and only then renames it over the target.
 */
#include "platform/io/kboFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

std::unique_ptr<QFile> kboOpenRegularFile(const QString& fileName, QIODevice::OpenMode mode) {
  // ReadWrite contains the WriteOnly bit, so it counts as writing too.
  const bool writes = mode.testFlag(QIODevice::WriteOnly);
  const bool creates = writes && !mode.testFlag(QIODevice::ExistingOnly);
  // Never returns; the return type only lets callers write "return fail(...)".
  const auto fail = [&](const QString& reason) -> std::unique_ptr<QFile> {
    if (creates) throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
  };
  const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
  static const QString kNotRegular = QStringLiteral("It is no regular file");
  int flags = O_CLOEXEC | O_NONBLOCK |
              (!writes                              ? O_RDONLY
               : mode.testFlag(QIODevice::ReadOnly) ? O_RDWR
                                                    : O_WRONLY);
  // O_TRUNC is left out on purpose: emptying waits until the file is known to be regular.
  if (creates) flags |= O_CREAT;
  const int fd = fileName.isEmpty() ? -1 : ::open(QFile::encodeName(fileName).constData(), flags, 0666);
  if (fd < 0) {
    if (fileName.isEmpty()) return fail(QStringLiteral("No file name"));
    // A folder opened for writing; a pipe or device without its other end.
    return fail(errno == EISDIR || errno == ENXIO ? kNotRegular : systemError());
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Reads and writes wait as usual once the file is known to be one that
  // never keeps them waiting for long.
  const int status = regular ? ::fcntl(fd, F_GETFL) : -1;
  // The order matters: ftruncate runs only after the other checks have passed, so a refused file
  // keeps its contents.
  if (!regular || status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0 ||
      (mode.testFlag(QIODevice::Truncate) && ::ftruncate(fd, 0) < 0)) {
    // Taken before close, which may change errno.
    const QString reason = regular ? systemError() : kNotRegular;
    ::close(fd);
    return fail(reason);
  }
  auto file = std::make_unique<QFile>();
  // Only the read and write bits are passed on, as creating and truncating are done. Once this
  // succeeds the QFile owns the descriptor; its fileName() stays empty.
  if (!file->open(fd, mode & QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return fail(file->errorString());
  }
  return file;
}

kbo::Owned<TFileStream> kboCreateTempFileStream(const QString& dir) {
  const QString folder = !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : QDir::tempPath();
  auto file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("kboXXXXXX.tmp")));
  if (!file->open())
    throw EFCreateError(
        QStringLiteral("Cannot create temporary file in \"%1\". %2").arg(folder, file->errorString()));
  return kbo::MakeOwned<TFileStream>(std::move(file));
}

// An existing target is replaced, but rename can't cross file systems, so both names must lie on
// the same one.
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
    // Both values go into one arg call, so a "%2" within the file name isn't taken for a
    // placeholder.
    tmpName = QStringLiteral("%1.%2.tmp")
                  .arg(fileName, QString::number(QRandomGenerator::global()->generate(), 36));
    auto file = std::make_unique<QFile>(tmpName);
    // NewOnly fails if the name exists, so no other file is opened or emptied.
    if (file->open(QIODevice::ReadWrite | QIODevice::NewOnly))
      return kbo::MakeOwned<TFileStream>(std::move(file));
    // Only a taken name is worth another try; a missing folder or a denied permission would fail
    // each time. exists() follows links and is false for a dangling one, hence the second test.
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
    // Comes before the rename, so an exception from it leaves the target as it was.
    tmp->Commit();
    kboReplaceFile(tmpName, fileName);
  } catch (...) {
    // The stream is freed before its file is removed; the caller then gets the original exception.
    tmp.reset();
    QFile::remove(tmpName);
    throw;
  }
}
