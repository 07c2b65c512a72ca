/*
 * Wraps zlib in two ways: routines that convert a whole memory block, and stream classes that
 * compress or decompress piece by piece through a fixed buffer. The block routines share one loop
 * that grows the output as needed. The stream classes remember where they left the underlying
 * stream and return there before using it again. A compression stream accepts writes until Finish,
 * which must run to complete the data; a decompression stream reads forward, can restart from its
 * beginning, and hands back input it read too far. Failing zlib codes become exceptions
 * throughout.
 */
#include "model/io/kboZLib.h"

#include <algorithm>

#include "platform/kernel/kboScopeGuard.h"

namespace {

// zlib counts in 32-bit units; larger blocks go through in pieces.
constexpr int64_t kMaxChunk = int64_t(1) << 30;
// Negative window bits make zlib work on bare deflate data without its own header and checksum, as
// a container with its own framing needs.
constexpr int kRawWindowBits = -MAX_WBITS;
constexpr int kDefaultMemLevel = 8;  // what deflateInit uses

const QString kInvalidOp = QStringLiteral("Invalid ZStream operation!");

QString ZText(int code) { return QString::fromLatin1(zError(code)); }

// Positive codes such as Z_STREAM_END are no errors and go back to the caller, whose loops depend
// on them.
int CCheck(int code) {
  if (code < 0) throw EZCompressionError(ZText(code));
  return code;
}

// A stream that asks for a preset dictionary can never complete here; without
// this check the callers' loops would wait for progress forever.
int DCheck(int code) {
  if (code < 0 || code == Z_NEED_DICT) throw EZDecompressionError(ZText(code));
  return code;
}

int ZLevel(TZCompressionLevel level) {
  switch (level) {
    case zcNone:
      return Z_NO_COMPRESSION;
    case zcFastest:
      return Z_BEST_SPEED;
    case zcMax:
      return Z_BEST_COMPRESSION;
    case zcDefault:
      break;
  }
  return Z_DEFAULT_COMPRESSION;
}

// For example, 1 and 256 both give 256, and 257 gives 512.
int64_t RoundUp256(int64_t n) { return (n + 255) / 256 * 256; }

uInt Chunk(int64_t n) { return uInt(std::clamp<int64_t>(n, 0, kMaxChunk)); }

// The loop shared by both block routines: feeds the input, grows the output
// whenever it is full (at least by Step, at most doubling) until the stream ends.
template <typename Op>
QByteArray RunBlock(z_stream& z, const void* inBuffer, int64_t inSize, int64_t outSize, int64_t step, Op op) {
  QByteArray out(qsizetype(outSize), Qt::Uninitialized);
  const auto* in = static_cast<const Bytef*>(inBuffer);
  int result = Z_OK;
  while (result != Z_STREAM_END) {
    // The larger of the step and the present size is added: a full 512-byte buffer with a step of
    // 256 grows to 1024.
    if (int64_t(z.total_out) == out.size()) out.resize(out.size() + std::max<qsizetype>(step, out.size()));
    const int64_t inLeft = inSize - int64_t(z.total_in);
    // All pointers are worked out anew from the totals in each pass, because resizing the output
    // may have moved it.
    z.next_in = const_cast<Bytef*>(in + z.total_in);
    z.avail_in = Chunk(inLeft);
    z.next_out = reinterpret_cast<Bytef*>(out.data()) + z.total_out;
    z.avail_out = Chunk(out.size() - int64_t(z.total_out));
    // Tells the operation whether this piece reaches the end of the input. Compression may pass
    // Z_FINISH only then; sooner, it would close the stream with input still to come.
    result = op(inLeft <= kMaxChunk);
  }
  out.resize(qsizetype(z.total_out));
  return out;
}

}  // namespace

QByteArray ZCompress(const void* inBuffer, int64_t inSize, TZCompressionLevel level) {
  z_stream z{};
  CCheck(deflateInit(&z, ZLevel(level)));
  // Set up after the initialisation succeeded, so the zlib state is released even when the loop
  // throws.
  const kbo::ScopeGuard end([&z] { deflateEnd(&z); });
  // The first size leaves room for data that doesn't shrink: 1000 bytes give 1000 + 100 + 12 =
  // 1112, rounded up to 1280.
  return RunBlock(z, inBuffer, inSize, RoundUp256(inSize + inSize / 10 + 12), 256,
                  [&](bool lastInput) { return CCheck(deflate(&z, lastInput ? Z_FINISH : Z_NO_FLUSH)); });
}

QByteArray ZCompress(const QByteArray& in, TZCompressionLevel level) {
  return ZCompress(in.constData(), in.size(), level);
}

QByteArray ZDecompress(const void* inBuffer, int64_t inSize, int64_t outEstimate) {
  z_stream z{};
  DCheck(inflateInit(&z));
  const kbo::ScopeGuard end([&z] { inflateEnd(&z); });
  // Input exhausted before the end of the data: inflate reports Z_BUF_ERROR.
  const int64_t step = std::max<int64_t>(RoundUp256(inSize), 256);
  return RunBlock(z, inBuffer, inSize, outEstimate > 0 ? outEstimate : step, step,
                  [&](bool) { return DCheck(inflate(&z, Z_NO_FLUSH)); });
}

QByteArray ZDecompress(const QByteArray& in, int64_t outEstimate) {
  return ZDecompress(in.constData(), in.size(), outEstimate);
}

TCustomZStream::TCustomZStream(TStream& stream)
    : FStrm(stream), FStrmPos(stream.Position()), FBuffer(size_t(kBufferSize)) {}

void TCustomZStream::Progress(TCustomZStream* sender) {
  if (OnProgress) OnProgress(sender);
}

// Others may move the underlying stream between two calls; without this, data would be read or
// written at the wrong place.
void TCustomZStream::RestoreStreamPosition() {
  if (FStrm.Position() != FStrmPos) FStrm.SetPosition(FStrmPos);
}

TZCompressionStream::TZCompressionStream(TStream& dest, TZCompressionLevel level, TZStreamFormat format)
    : TCustomZStream(dest) {
  FZRec.next_out = FBuffer.data();
  FZRec.avail_out = uInt(kBufferSize);
  if (format == zfRaw)
    CCheck(deflateInit2(&FZRec, ZLevel(level), Z_DEFLATED, kRawWindowBits, kDefaultMemLevel,
                        Z_DEFAULT_STRATEGY));
  else
    CCheck(deflateInit(&FZRec, ZLevel(level)));
}

TZCompressionStream::~TZCompressionStream() {
  try {
    Finish();
  } catch (const std::exception&) {
    // A destructor must not throw; callers that care call Finish themselves.
  }
  deflateEnd(&FZRec);
}

int64_t TZCompressionStream::Read(void*, int64_t) { throw EZCompressionError(kInvalidOp); }

// Empties the buffer into the destination and makes it wholly available to deflate again. The new
// position is remembered before Progress runs, so a handler may move the stream.
void TZCompressionStream::WriteOut(int64_t count) {
  FStrm.WriteBuffer(FBuffer.data(), count);
  FZRec.next_out = FBuffer.data();
  FZRec.avail_out = uInt(kBufferSize);
  FStrmPos = FStrm.Position();
  Progress(this);
}

int64_t TZCompressionStream::Write(const void* buffer, int64_t count) {
  if (FFinished) throw EZCompressionError(kInvalidOp);
  if (count <= 0) return 0;
  RestoreStreamPosition();
  const auto* in = static_cast<const Bytef*>(buffer);
  for (int64_t done = 0; done < count;) {
    const uInt n = Chunk(count - done);
    FZRec.next_in = const_cast<Bytef*>(in + done);
    FZRec.avail_in = n;
    // One deflate call can stop with input left when the buffer is full, hence the inner loop.
    // Output that doesn't fill the buffer waits there for a later Write or for Finish.
    while (FZRec.avail_in > 0) {
      CCheck(deflate(&FZRec, Z_NO_FLUSH));
      if (FZRec.avail_out == 0) WriteOut(kBufferSize);
    }
    done += n;
  }
  return count;
}

void TZCompressionStream::Finish() {
  if (FFinished) return;
  FFinished = true;  // after a failure, the destructor must not try again
  RestoreStreamPosition();
  FZRec.next_in = nullptr;
  FZRec.avail_in = 0;
  int result;
  do {
    result = CCheck(deflate(&FZRec, Z_FINISH));
    if (FZRec.avail_out == 0) WriteOut(kBufferSize);
  } while (result != Z_STREAM_END);
  // Writes the partly filled rest. If the last pass has just emptied a full buffer, avail_out
  // equals kBufferSize and nothing is written twice.
  if (FZRec.avail_out < kBufferSize) WriteOut(kBufferSize - FZRec.avail_out);
}

int64_t TZCompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  // Asking for the position is the one seek allowed; the answer counts uncompressed bytes taken
  // in.
  if (offset == 0 && origin == soCurrent) return int64_t(FZRec.total_in);
  throw EZCompressionError(kInvalidOp);
}

// The percentage saved: 1000 bytes in and 250 out give 75. Data that grew gives a negative rate,
// and no input gives 0.
float TZCompressionStream::CompressionRate() const {
  if (FZRec.total_in == 0) return 0;
  return float(100.0 * (1.0 - double(FZRec.total_out) / double(FZRec.total_in)));
}

TZDecompressionStream::TZDecompressionStream(TStream& source, TZStreamFormat format)
    : TCustomZStream(source), FStartPos(FStrmPos) {
  FZRec.next_in = FBuffer.data();
  FZRec.avail_in = 0;
  DCheck(format == zfRaw ? inflateInit2(&FZRec, kRawWindowBits) : inflateInit(&FZRec));
}

TZDecompressionStream::~TZDecompressionStream() { inflateEnd(&FZRec); }

int64_t TZDecompressionStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  RestoreStreamPosition();
  auto* out = static_cast<Bytef*>(buffer);
  int64_t done = 0;
  // Fewer bytes than asked for are returned only when the compressed data has ended; further calls
  // then return 0.
  while (done < count && FLastResult != Z_STREAM_END) {
    if (FZRec.avail_in == 0) {
      const int64_t n = FStrm.Read(FBuffer.data(), kBufferSize);
      // The source ended inside the compressed data: it is truncated.
      if (n <= 0) throw EZDecompressionError(ZText(Z_BUF_ERROR));
      FZRec.next_in = FBuffer.data();
      FZRec.avail_in = uInt(n);
      FStrmPos = FStrm.Position();
      Progress(this);
    }
    const uInt room = Chunk(count - done);
    FZRec.next_out = out + done;
    FZRec.avail_out = room;
    FLastResult = DCheck(inflate(&FZRec, Z_NO_FLUSH));
    done += room - FZRec.avail_out;
  }
  // Bytes read past the end of the compressed data belong to what follows it.
  if (FLastResult == Z_STREAM_END && FZRec.avail_in > 0) {
    // With 8 unused bytes in the buffer, the source moves back by 8, so that a reader of a trailer
    // or a following member finds them.
    FStrmPos -= FZRec.avail_in;
    FStrm.SetPosition(FStrmPos);
    FZRec.avail_in = 0;
  }
  return done;
}

int64_t TZDecompressionStream::Write(const void*, int64_t) { throw EZDecompressionError(kInvalidOp); }

// Moves forward by decompressing and discarding: 20000 bytes go as 8192, 8192 and 3616.
void TZDecompressionStream::Skip(int64_t count) {
  char buf[8192];
  while (count > 0) {
    const int64_t n = std::min<int64_t>(count, sizeof buf);
    ReadBuffer(buf, n);
    count -= n;
  }
}

int64_t TZDecompressionStream::Seek(int64_t offset, TSeekOrigin origin) {
  // Positions count uncompressed bytes. With 200 delivered, seeking to 500 from the beginning
  // skips 300; going back is possible only to 0, by starting over.
  const auto delivered = int64_t(FZRec.total_out);
  if (offset == 0 && origin == soBeginning) {
    DCheck(inflateReset(&FZRec));
    // Input still in the buffer belongs to the old position and must be dropped, or inflate would
    // continue with it after the reset.
    FZRec.next_in = FBuffer.data();
    FZRec.avail_in = 0;
    FLastResult = Z_OK;
    // The compressed data starts where the source stood at construction.
    FStrm.SetPosition(FStartPos);
    FStrmPos = FStartPos;
  } else if (origin == soCurrent && offset >= 0) {
    Skip(offset);
  } else if (origin == soBeginning && offset >= delivered) {
    Skip(offset - delivered);
  } else if (origin == soEnd && offset == 0) {
    char buf[8192];
    // The uncompressed size isn't known beforehand, so the end is found by reading up to it;
    // total_out then holds that size.
    while (Read(buf, sizeof buf) > 0) {
    }
  } else {
    throw EZDecompressionError(kInvalidOp);
  }
  return int64_t(FZRec.total_out);
}
