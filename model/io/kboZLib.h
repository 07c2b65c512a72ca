// zlib compression: whole memory blocks (ZCompress, ZDecompress) and a pair
// of streams that compress what is written to them and decompress what is
// read from them.
#pragma once

#include <zlib.h>

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/io/kboStreams.h"

enum TZCompressionLevel { zcNone, zcFastest, zcDefault, zcMax };

// The framing around the deflate data: zlib's two-byte header and Adler-32
// trailer, or none (the body of a gzip member).
enum TZStreamFormat { zfZLib, zfRaw };

KBO_EXCEPTION(EZLibError, Exception);
KBO_EXCEPTION(EZCompressionError, EZLibError);
KBO_EXCEPTION(EZDecompressionError, EZLibError);

// Compresses InSize bytes into a new block in zlib format.
QByteArray ZCompress(const void* inBuffer, int64_t inSize, TZCompressionLevel level = zcDefault);
QByteArray ZCompress(const QByteArray& in, TZCompressionLevel level = zcDefault);
// Inflates a zlib-format block; OutEstimate is the expected size (0: unknown).
// Corrupt or truncated input raises EZDecompressionError.
QByteArray ZDecompress(const void* inBuffer, int64_t inSize, int64_t outEstimate = 0);
QByteArray ZDecompress(const QByteArray& in, int64_t outEstimate = 0);

// The common part of both streams: the stream below, the position last used
// on it (another user may move it in between), zlib's state and a 64 KB buffer.
class TCustomZStream : public TStream {
 public:
  using TProgressEvent = std::function<void(TCustomZStream* sender)>;

  TCustomZStream(const TCustomZStream&) = delete;
  TCustomZStream& operator=(const TCustomZStream&) = delete;

  // Called after each buffer that goes to or comes from the stream below.
  TProgressEvent OnProgress;

 protected:
  static constexpr int64_t kBufferSize = 0x10000;

  explicit TCustomZStream(TStream& stream);
  virtual void Progress(TCustomZStream* sender);
  // Moves the stream below back to where this stream left it.
  void RestoreStreamPosition();

  TStream& FStrm;
  int64_t FStrmPos;
  z_stream FZRec{};
  std::vector<Bytef> FBuffer;
};

// Compresses everything written to it into Dest. Call Finish to end the
// compressed data and learn of write errors; the destructor finishes a
// stream left open but has to swallow its errors.
class TZCompressionStream : public TCustomZStream {
 public:
  TZCompressionStream(TStream& dest, TZCompressionLevel level = zcDefault, TZStreamFormat format = zfZLib);
  ~TZCompressionStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // Only Seek(0, soCurrent) is allowed: it answers the bytes written so far.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

  // 100 x (1 - compressed / uncompressed), 0 before anything was written.
  float CompressionRate() const;
  void Finish();

 private:
  void WriteOut(int64_t count);

  bool FFinished = false;
};

// Decompresses from Source, which must be positioned at the compressed data.
// After the end of the compressed data Source stands right behind it.
class TZDecompressionStream : public TCustomZStream {
 public:
  explicit TZDecompressionStream(TStream& source, TZStreamFormat format = zfZLib);
  ~TZDecompressionStream() override;

  // Raises EZDecompressionError on corrupt data and when Source ends before
  // the compressed data does; answers 0 once the compressed data has ended.
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  // To the start, forward (by reading) or to the end with offset 0; answers
  // the position in the uncompressed data.
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

 private:
  void Skip(int64_t count);

  int64_t FStartPos;
  int FLastResult = Z_OK;
};
