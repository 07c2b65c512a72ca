#include "model/io/kboGZip.h"

#include <QStringDecoder>

namespace {

constexpr uint8_t kID1 = 0x1F;
constexpr uint8_t kID2 = 0x8B;
constexpr uint8_t kMethodDeflate = 8;
enum : uint8_t { kFHCRC = 0x02, kFEXTRA = 0x04, kFNAME = 0x08, kFCOMMENT = 0x10, kFReserved = 0xE0 };
constexpr int kHeaderSize = 10;
constexpr int kTrailerSize = 8;

[[noreturn]] void Fail(const char* text) { throw EZDecompressionError(QString::fromLatin1(text)); }

void AppendLE32(QByteArray& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.append(char(value >> shift));
}

void AppendBE32(QByteArray& bytes, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.append(char(value >> shift));
}

uint32_t GetLE32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Reads the header fields exactly and keeps their bytes for the header CRC.
class THeaderReader {
 public:
  explicit THeaderReader(TStream& stream) : FStream(stream) {}

  void Read(void* buffer, int64_t count) {
    if (FStream.Read(buffer, count) != count) Fail("unexpected end of file");
    FBytes.append(static_cast<const char*>(buffer), qsizetype(count));
  }
  QByteArray ReadZeroTerminated() {
    QByteArray text;
    char c = 0;
    for (Read(&c, 1); c != 0; Read(&c, 1)) text.append(c);
    return text;
  }
  uint32_t CRC16() const {
    return crc32(0, reinterpret_cast<const Bytef*>(FBytes.constData()), uInt(FBytes.size())) & 0xFFFF;
  }

 private:
  TStream& FStream;
  QByteArray FBytes;
};

// Names are stored as UTF-8; gzip itself writes Latin-1, so fall back to it.
QString DecodeName(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString name = utf8(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : name;
}

QByteArray EncodeName(const QString& fileName) {
  QByteArray name = fileName.toUtf8();
  // A zero byte would end the field early and corrupt the member.
  if (const qsizetype zero = name.indexOf('\0'); zero >= 0) name.truncate(zero);
  return name.isEmpty() ? QByteArrayLiteral("1") : name;
}

}  // namespace

void kboGZipCompress(TStream& source, TStream& dest, TZCompressionLevel level, const QString& fileName) {
  uLong crc = crc32(0, nullptr, 0);
  uLong adler = adler32(0, nullptr, 0);
  uint32_t size = 0;  // ISIZE is the size modulo 2^32
  std::vector<Bytef> buffer(0x10000);
  source.SetPosition(0);
  for (int64_t n; (n = source.Read(buffer.data(), int64_t(buffer.size()))) > 0;) {
    crc = crc32(crc, buffer.data(), uInt(n));
    adler = adler32(adler, buffer.data(), uInt(n));
    size += uint32_t(n);
  }

  QByteArray header;
  header.append(char(kID1)).append(char(kID2)).append(char(kMethodDeflate)).append(char(kFNAME));
  AppendBE32(header, uint32_t(adler));     // MTIME: see the header comment
  header.append(char(0)).append(char(0));  // XFL, OS
  header.append(EncodeName(fileName)).append('\0');
  dest.WriteBuffer(header);

  TZCompressionStream deflater(dest, level, zfRaw);
  deflater.CopyFrom(source, 0);
  deflater.Finish();

  QByteArray trailer;
  AppendLE32(trailer, uint32_t(crc));
  AppendLE32(trailer, size);
  dest.WriteBuffer(trailer);
}

namespace {

// One member at the source's position into Dest; its stored name, if any.
// Room counts down the bytes Dest may still take.
void ReadMember(TStream& source, TStream& dest, QString& fileName, int64_t& room) {
  THeaderReader header(source);
  uint8_t fixed[kHeaderSize];
  header.Read(fixed, kHeaderSize);
  if (fixed[0] != kID1 || fixed[1] != kID2) Fail("incorrect header check");
  if (fixed[2] != kMethodDeflate) Fail("unknown compression method");
  const uint8_t flags = fixed[3];
  if (flags & kFReserved) Fail("unknown header flags set");
  if (flags & kFEXTRA) {
    uint8_t length[2];
    header.Read(length, 2);
    QByteArray extra(length[0] | length[1] << 8, Qt::Uninitialized);
    header.Read(extra.data(), extra.size());
  }
  if (flags & kFNAME) fileName = DecodeName(header.ReadZeroTerminated());
  if (flags & kFCOMMENT) header.ReadZeroTerminated();
  if (flags & kFHCRC) {
    const uint32_t expected = header.CRC16();
    uint8_t stored[2];
    header.Read(stored, 2);
    if (uint32_t(stored[0] | stored[1] << 8) != expected) Fail("header crc mismatch");
  }

  uLong crc = crc32(0, nullptr, 0);
  uint32_t size = 0;
  {
    TZDecompressionStream inflater(source, zfRaw);
    std::vector<Bytef> buffer(0x10000);
    for (int64_t n; (n = inflater.Read(buffer.data(), int64_t(buffer.size()))) > 0;) {
      if (n > room) Fail("data too large");
      room -= n;
      crc = crc32(crc, buffer.data(), uInt(n));
      size += uint32_t(n);
      dest.WriteBuffer(buffer.data(), n);
    }
  }
  uint8_t trailer[kTrailerSize];
  if (source.Read(trailer, kTrailerSize) != kTrailerSize) Fail("unexpected end of file");
  if (GetLE32(trailer) != uint32_t(crc)) Fail("incorrect data check");
  if (GetLE32(trailer + 4) != size) Fail("incorrect length check");
}

// True when the next bytes start another member; the position stays.
bool AnotherMember(TStream& source) {
  uint8_t magic[2];
  const int64_t n = source.Read(magic, 2);
  source.Seek(-n, soCurrent);
  return n == 2 && magic[0] == kID1 && magic[1] == kID2;
}

}  // namespace

void kboGZipDecompress(TStream& source, TStream& dest, QString& fileName, int64_t maxSize) {
  // Every member, as gzip reads them: concatenated files and the output of
  // block-compressing tools hold several. The name is the first member's.
  fileName.clear();
  int64_t room = maxSize;
  ReadMember(source, dest, fileName, room);
  QString laterName;
  while (AnotherMember(source)) ReadMember(source, dest, laterName, room);
}

void kboZCompressStream(TStream& source, TStream& dest, TZCompressionLevel level) {
  TZCompressionStream deflater(dest, level);
  deflater.CopyFrom(source, 0);
  deflater.Finish();
}

void kboZDecompressStream(TStream& source, TStream& dest) {
  source.SetPosition(0);
  dest.WriteBuffer(ZDecompress(source.ReadAll()));
}
