// Byte streams in the shape of the original runtime's: a position, a size,
// reads that may come short and "Buffer" variants that raise when they do.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboException.h"

KBO_EXCEPTION(EStreamError, Exception);
KBO_EXCEPTION(EReadError, EStreamError);
KBO_EXCEPTION(EWriteError, EStreamError);
KBO_EXCEPTION(EFOpenError, EStreamError);
KBO_EXCEPTION(EFCreateError, EStreamError);

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
  KBO_CLASS(TStream, TObject)
 public:
  // Reads up to Count bytes, answers how many were read.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes up to Count bytes, answers how many were written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position and answers the new one.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t GetSize();
  virtual void SetSize(int64_t newSize);

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
  int64_t Size() { return GetSize(); }

  void ReadBuffer(void* buffer, int64_t count);         // raises EReadError when short
  void WriteBuffer(const void* buffer, int64_t count);  // raises EWriteError when short
  void WriteBuffer(const QByteArray& bytes) { WriteBuffer(bytes.constData(), bytes.size()); }
  // Copies Count bytes from Source; a Count of 0 copies the whole of Source
  // from its start. Answers the number of bytes copied.
  int64_t CopyFrom(TStream& source, int64_t count);
  // The bytes from the position to the end.
  QByteArray ReadAll();
};

// A stream over bytes in memory.
class TMemoryStream : public TStream {
  KBO_CLASS(TMemoryStream, TStream)
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(QByteArray bytes) : FData(std::move(bytes)) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override { return FData.size(); }
  void SetSize(int64_t newSize) override;

  void Clear();
  const QByteArray& Data() const { return FData; }
  const char* Memory() const { return FData.constData(); }
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream);
  void LoadFromFile(const QString& fileName);
  void SaveToFile(const QString& fileName);

 protected:
  QByteArray FData;
  int64_t FPosition = 0;
};

// A memory stream whose bytes are read and written as one string; the text
// form is UTF-8.
class TStringStream : public TMemoryStream {
  KBO_CLASS(TStringStream, TMemoryStream)
 public:
  TStringStream() = default;
  explicit TStringStream(const QByteArray& bytes) : TMemoryStream(bytes) {}
  explicit TStringStream(const QString& text) : TMemoryStream(text.toUtf8()) {}
  const QByteArray& DataString() const { return FData; }
  QString Text() const { return QString::fromUtf8(FData); }
};

enum : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

// A stream on a regular file; fmCreate (with or without a share mode)
// creates or truncates it. Opening never waits: a named pipe, a device or a
// folder is refused (kboOpenRegularFile).
class TFileStream : public TStream {
  KBO_CLASS(TFileStream, TStream)
 public:
  TFileStream(const QString& fileName, uint16_t mode);
  // A stream with no file yet, which reads and writes nothing until Open.
  TFileStream();
  // Opens the file of a stream made without one; raises EFOpenError or
  // EFCreateError when it can't.
  void Open(const QString& fileName, uint16_t mode);
  // A stream on a file its creator opened (a temporary file, one created
  // exclusively); the stream owns it.
  explicit TFileStream(std::unique_ptr<QFile> openFile);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t GetSize() override { return FFile->size(); }
  void SetSize(int64_t newSize) override;
  // Writes buffered data through to the operating system.
  bool Flush() { return FFile->flush(); }
  // Writes everything through to the disk and closes the file; raises
  // EWriteError when that fails.
  void Commit();
  // The name it was opened by; that of a file its creator opened is asked
  // of the file only now (a temporary file may have none until then).
  QString FileName() const { return FFileName.isEmpty() ? FFile->fileName() : FFileName; }
  // A freed stream closes its file at once, whenever its memory goes.
  void BeforeDestruction() override;

 private:
  std::unique_ptr<QFile> FFile;
  QString FFileName;  // empty for a file its creator opened
};
