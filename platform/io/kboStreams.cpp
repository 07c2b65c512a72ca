/*
 * Implements byte streams over memory and over files. The base class builds size, full-length
 * transfers and copying on the virtual Read, Write and Seek. Read and Write may answer less than
 * was asked, and the Buffer variants turn a short count into an exception. The memory stream keeps
 * its own bytes and position, while the file stream leaves both to its QFile.
 */
#include "platform/io/kboStreams.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/io/kboFiles.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TStream, c) {}
KBO_CLASS_INFO(TMemoryStream, c) {}
KBO_CLASS_INFO(TStringStream, c) {}
KBO_CLASS_INFO(TFileStream, c) {}

namespace {

// A position worked out from a base and an offset; past the 64-bit range it
// is no position at all.
int64_t MovedPosition(int64_t base, int64_t offset) {
  int64_t position;
  if (__builtin_add_overflow(base, offset, &position))
    throw EStreamError(QStringLiteral("Stream position out of range"));
  return position;
}

}  // namespace

// Finds the size by seeking to the end, then goes back, so the caller's position is kept.
int64_t TStream::GetSize() {
  const int64_t pos = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError(QStringLiteral("Stream cannot change its size")); }

// Makes a single Read call and doesn't retry. Bytes that a short read did deliver are already
// consumed when the exception is raised.
void TStream::ReadBuffer(void* buffer, int64_t count) {
  if (count > 0 && Read(buffer, count) != count) throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError(QStringLiteral("Stream write error"));
}

// A positive count copies from the source's current position; only 0 rewinds it. The data goes in
// chunks of 65536 bytes: 150000 bytes move as 65536, 65536 and 18928. A source that ends early
// raises after the earlier chunks have been written.
int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  if (count <= 0) return 0;
  constexpr int64_t kChunk = 65536;
  QByteArray buf(int(std::min(count, kChunk)), Qt::Uninitialized);
  int64_t done = 0;
  while (done < count) {
    const int64_t n = std::min(count - done, kChunk);
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.constData(), n);
    done += n;
  }
  return done;
}

QByteArray TStream::ReadAll() {
  // A position past the end would give a negative count, so it counts as nothing left.
  const int64_t n = std::max<int64_t>(0, Size() - Position());
  QByteArray bytes(qsizetype(n), Qt::Uninitialized);
  bytes.resize(qsizetype(Read(bytes.data(), n)));
  return bytes;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  // With 10 bytes and position 12, -2 is clamped to 0. The inner max keeps the upper bound from
  // falling below the lower one, which std::clamp requires.
  const int64_t n = std::clamp<int64_t>(FData.size() - FPosition, 0, std::max<int64_t>(count, 0));
  if (n > 0) std::memcpy(buffer, FData.constData() + FPosition, size_t(n));
  FPosition += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end;
  if (__builtin_add_overflow(FPosition, count, &end)) throw EWriteError(QStringLiteral("Stream write error"));
  // A gap left by a position past the end reads as zeros.
  if (end > FData.size()) FData.resize(qsizetype(end), '\0');
  // The call to data() detaches from copies that share these bytes, so a QByteArray taken earlier
  // keeps its content.
  std::memcpy(FData.data() + FPosition, buffer, size_t(count));
  FPosition = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case soBeginning:
      FPosition = offset;
      break;
    case soCurrent:
      FPosition = MovedPosition(FPosition, offset);
      break;
    case soEnd:
      FPosition = MovedPosition(FData.size(), offset);
      break;
  }
  // Positions before the start become 0; those past the end are kept, and a later Write fills the
  // gap.
  FPosition = std::max<int64_t>(FPosition, 0);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize) {
  FData.resize(qsizetype(std::max<int64_t>(newSize, 0)), '\0');
  // Shrinking pulls the position back to the new end; growing leaves it in place.
  FPosition = std::min<int64_t>(FPosition, FData.size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  FData = stream.ReadAll();
  FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& stream) {
  // A shared copy: saving into this stream itself grows FData under the write.
  const QByteArray data = FData;
  stream.WriteBuffer(data);
}

void TMemoryStream::LoadFromFile(const QString& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const QString& fileName) {
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream); });
}

TFileStream::TFileStream(std::unique_ptr<QFile> openFile) : FFile(std::move(openFile)) {}

// An unopened QFile stands in, so FFile isn't null and the other methods can ask it without a
// check.
TFileStream::TFileStream() : FFile(std::make_unique<QFile>()) {}

void TFileStream::BeforeDestruction() {
  FFile->close();
  TStream::BeforeDestruction();
}

TFileStream::TFileStream(const QString& fileName, uint16_t mode) : TFileStream() { Open(fileName, mode); }

void TFileStream::Open(const QString& fileName, uint16_t mode) {
  FFile->close();
  // The share modes live in the low byte beside the access, so fmCreate is
  // the high byte alone.
  QIODevice::OpenMode qmode = QIODevice::ReadOnly;
  if ((mode & fmCreate) == fmCreate)
    qmode = QIODevice::ReadWrite | QIODevice::Truncate;
  else if ((mode & 3) == fmOpenWrite)
    qmode = QIODevice::WriteOnly | QIODevice::ExistingOnly;
  else if ((mode & 3) == fmOpenReadWrite)
    qmode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
  // The name is stored after the open succeeds. If the open throws, the earlier file is already
  // closed and FFileName still holds the earlier name.
  FFile = kboOpenRegularFile(fileName, qmode);
  FFileName = fileName;
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || !FFile->isReadable()) return 0;
  const int64_t n = FFile->read(static_cast<char*>(buffer), count);
  // QFile answers -1 on an error; as 0 it looks like a short read, which ReadBuffer raises for.
  return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || !FFile->isWritable()) return 0;
  const int64_t n = FFile->write(static_cast<const char*>(buffer), count);
  return n < 0 ? 0 : n;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t target = offset;
  if (origin == soCurrent) target = MovedPosition(FFile->pos(), offset);
  if (origin == soEnd) target = MovedPosition(FFile->size(), offset);
  if (FFile->isOpen()) FFile->seek(std::max<int64_t>(target, 0));
  // Asks the file for its position, so a seek that failed answers where the file really stands.
  return FFile->pos();
}

void TFileStream::Commit() {
  // Flush hands Qt's buffer to the system first, then fsync forces it to the disk; the other way
  // round would miss the buffered bytes.
  const bool ok = FFile->flush() && ::fsync(FFile->handle()) == 0;
  // Taken before close, which clears the error text.
  const QString error = FFile->errorString();
  FFile->close();
  if (!ok) throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName(), error));
}

void TFileStream::SetSize(int64_t newSize) {
  if (!FFile->resize(newSize)) throw EWriteError(QStringLiteral("Stream write error"));
}
