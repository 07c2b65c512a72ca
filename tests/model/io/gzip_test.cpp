/*
 * Checks the gzip reader and writer byte by byte, against hand-built containers and against the
 * system's gzip program. Small helpers turn the stream routines into functions from bytes to
 * bytes, so a test can cut, join or damage a container and feed it back. The plain tests pin down
 * the header layout, the stream positions, the error messages and the output limit. The tests on
 * the GZipTool fixture exchange files with the real program in both directions and are skipped
 * where it is not installed.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/io/kboGZip.h"
#include "model/util/kboUtils.h"
#include "tests/model/testbytes.h"

namespace {

QByteArray GZip(const QByteArray& data, const QString& name, TZCompressionLevel level = zcDefault) {
  TMemoryStream source(data), dest;
  kboGZipCompress(source, dest, level, name);
  return dest.Data();
}

QByteArray GUnzip(const QByteArray& container, QString* name = nullptr) {
  TMemoryStream source(container), dest;
  QString stored;
  kboGZipDecompress(source, dest, stored);
  if (name) *name = stored;
  return dest.Data();
}

// Low byte first, as gzip stores its numbers: 0x01020304 becomes 04 03 02 01. The cast to char
// keeps just the lowest eight bits of each shifted value.
QByteArray LE32(uint32_t value) {
  QByteArray bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.append(char(value >> shift));
  return bytes;
}

uint32_t CRC32(const QByteArray& bytes) {
  return crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
}

// A member with an extra field, a name, a comment and a header CRC (spoilt by
// xor-ing Spoil into it), as other gzip writers may make.
QByteArray WithAllHeaderFields(const QByteArray& data, uint32_t spoil) {
  const QByteArray zlib = ZCompress(data);
  // The flags byte 0x1E announces all four optional parts: header CRC (0x02), extra field (0x04),
  // name (0x08) and comment (0x10). The length is given because the bytes contain zeros.
  QByteArray member("\x1F\x8B\x08\x1E\x00\x00\x00\x00\x00\x03", 10);
  // 25 bytes: a two-byte length of 4, the four extra bytes "ab\0c", the name with its zero (9) and
  // the comment with its zero (10). The literals are split because "ab" would otherwise be read as
  // part of the hex escape before it.
  member += QByteArray(
      "\x04\x00"
      "ab\0c"
      "name.txt\0"
      "a comment\0",
      25);
  // The header CRC is the low half of a CRC-32 over everything written so far, so it must be added
  // before the compressed data. A spoil of 1 flips a bit within the two bytes that are kept.
  member += LE32(CRC32(member) ^ spoil).left(2);
  // Dropping the 2-byte zlib header and the 4-byte Adler trailer, 6 bytes in all, leaves the bare
  // deflate data that gzip wraps. The CRC and length of the unpacked data close the member.
  return member + zlib.mid(2, zlib.size() - 6) + LE32(CRC32(data)) + LE32(uint32_t(data.size()));
}

// Runs the system's gzip; answers its exit code and standard output.
std::pair<int, QByteArray> RunGzip(const QStringList& arguments) {
  QProcess gzip;
  gzip.start(QStandardPaths::findExecutable(QStringLiteral("gzip")), arguments);
  gzip.waitForFinished(-1);
  // A crashed gzip answers -1, so its exit code cannot pass for the 0 of success.
  const int code = gzip.exitStatus() == QProcess::NormalExit ? gzip.exitCode() : -1;
  return {code, gzip.readAllStandardOutput()};
}

class GZipTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable(QStringLiteral("gzip")).isEmpty()) GTEST_SKIP() << "no gzip program";
    ASSERT_TRUE(FDir.isValid());
  }
  QString Put(const QString& name, const QByteArray& bytes) {
    const QString path = FDir.filePath(name);
    TMemoryStream(bytes).SaveToFile(path);
    return path;
  }
  // Removed with the fixture, along with the files put into it.
  QTemporaryDir FDir;
};

}  // namespace

TEST(GZip, EmptySourceMakesTheSmallestContainer) {
  // 22 bytes: a 10-byte header, the name "1" with its zero, the two-byte empty deflate block, then
  // a CRC and a length of zero. An empty name is stored as "1", and the 01 in the time field comes
  // from the Adler-32 of no data, which is 1.
  const QByteArray expected(
      "\x1F\x8B\x08\x08\x00\x00\x00\x01\x00\x00"
      "1\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00",
      22);
  EXPECT_EQ(GZip({}, {}), expected);
}

// Older readers rebuild a zlib stream from the deflate data and MTIME.
TEST(GZip, KeepsTheAdlerTrailerInMtimeForOlderReaders) {
  const QByteArray data = TestBytes(100000);
  for (TZCompressionLevel level : {zcNone, zcFastest, zcDefault, zcMax}) {
    const QByteArray gz = GZip(data, QStringLiteral("1.kbv"), level);
    EXPECT_EQ(gz.mid(4, 4), ZCompress(data, level).right(4));
    // The deflate data starts at 16, after the 10-byte header and "1.kbv" with its zero. Taking
    // off 24 also leaves out the 8-byte trailer. A zlib header in front and the time field behind
    // make a complete zlib stream again.
    EXPECT_EQ(ZDecompress("\x78\xDA" + gz.mid(16, gz.size() - 24) + gz.mid(4, 4)), data);
    TMemoryStream source(data);
    EXPECT_EQ(gz.right(8), LE32(kboStreamCRC32(source)) + LE32(uint32_t(data.size())));
  }
}

TEST(GZip, RoundTripsAtAnyPositionOfTheStreams) {
  for (const qsizetype size : {0, 1, 65535, 65536, 65537, 3 * 1024 * 1024}) {
    for (const QString& name :
         {QString(), QStringLiteral("1.kbt"), QStringLiteral("Bericht \u00e4\u20ac.kbv")}) {
      SCOPED_TRACE(size);
      const QByteArray data = TestBytes(size);
      TMemoryStream source(data);
      source.SetPosition(size / 2);  // the whole source is written whatever its position
      TMemoryStream dest(QByteArray("prefix"));
      // Writing starts at the current position, so without this the member would not follow the
      // prefix.
      dest.Seek(0, soEnd);
      kboGZipCompress(source, dest, zcDefault, name);
      const QByteArray member = GZip(data, name);
      EXPECT_EQ(dest.Data(), "prefix" + member);

      dest.WriteBuffer(QByteArray("tail"));
      // 6 is the length of "prefix", which is where the member starts.
      dest.SetPosition(6);
      TMemoryStream out(QByteArray("old"));
      out.Seek(0, soEnd);
      QString stored;
      kboGZipDecompress(dest, out, stored);
      EXPECT_EQ(out.Data(), "old" + data);
      EXPECT_EQ(stored, name.isEmpty() ? QStringLiteral("1") : name);
      // "tail" does not begin like a gzip member, so it is left unread for the caller and is not
      // taken as a damaged one.
      EXPECT_EQ(dest.ReadAll(), "tail") << "the source stands right behind the member";
    }
  }
}

TEST(GZip, HonoursTheOptionalHeaderFields) {
  const QByteArray data = TestBytes(5000);
  QString name;
  EXPECT_EQ(GUnzip(WithAllHeaderFields(data, 0), &name), data);
  EXPECT_EQ(name, "name.txt");
  try {
    GUnzip(WithAllHeaderFields(data, 1));
    FAIL();
  } catch (const EZDecompressionError& e) {
    EXPECT_EQ(e.Message(), "header crc mismatch");
  }
}

TEST(GZip, RejectsBadCorruptAndTruncatedInput) {
  const QByteArray data = TestBytes(3000);
  const QByteArray good = GZip(data, QStringLiteral("x"));
  // Works on a copy, so each case damages one byte of an otherwise good container.
  const auto with = [&](qsizetype at, char value) { return QByteArray(good).replace(at, 1, &value, 1); };
  const auto flipped = [&](qsizetype at) { return with(at, char(~good[at])); };
  const struct {
    QByteArray input;
    const char* message;
  } cases[] = {
      {QByteArray("PK\x03\x04 not gzip at all"), "incorrect header check"},
      {with(2, 7), "unknown compression method"},
      {with(3, char(0x28)), "unknown header flags set"},
      {flipped(good.size() - 8), "incorrect data check"},
      {flipped(good.size() - 2), "incorrect length check"},
      {good.left(5), "unexpected end of file"},
      {good.left(good.size() - 3), "unexpected end of file"},
  };
  for (const auto& c : cases) {
    try {
      GUnzip(c.input);
      ADD_FAILURE() << c.message;
    } catch (const EZDecompressionError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Every shorter piece has to fail, the empty one included.
  for (qsizetype length = 0; length < good.size(); ++length)
    EXPECT_THROW(GUnzip(good.left(length)), EZDecompressionError) << length;
  // 12 is the first deflate byte, after the 10-byte header and "x" with its zero. This container
  // has no header CRC to cover the bytes before it.
  for (qsizetype at = 12; at < good.size(); ++at)
    EXPECT_THROW(GUnzip(flipped(at)), EZDecompressionError) << at;
}

// Several members, as "cat a.gz b.gz" makes: all are read, as gzip does; a
// damaged later member is an error, not the end of the data.
TEST(GZip, ReadsEveryMember) {
  const QByteArray a = TestBytes(70000), b = QByteArray("second member");
  const QByteArray both = GZip(a, QStringLiteral("a.kbv")) + GZip(b, QStringLiteral("b.kbv"));
  QString name;
  EXPECT_EQ(GUnzip(both, &name), a + b);
  // With several members the first one's name is reported.
  EXPECT_EQ(name, "a.kbv");
  EXPECT_EQ(GUnzip(both + GZip({}, {}) + GZip(a, {})), a + b + a);
  // The largest cut leaves just the two signature bytes of the second member, which already count
  // as a member begun and not as trailing data.
  for (qsizetype cut : {qsizetype(1), qsizetype(9), GZip(b, QStringLiteral("b.kbv")).size() - 2})
    EXPECT_THROW(GUnzip(both.left(both.size() - cut)), EZDecompressionError) << cut;
}

// A small container must not unpack into unbounded memory: the caller's
// limit counts every member's data.
TEST(GZip, DataOverTheLimitIsRefused) {
  const QByteArray zeros(1 << 20, '\0');
  const QByteArray twice = GZip(zeros, {}) + GZip(zeros, {});
  // Each member unpacks to 1048576 bytes. The third limit lets the first member through and must
  // stop the second; the last is one byte short of the total.
  for (const int64_t limit :
       {int64_t(0), int64_t(1000), int64_t(zeros.size()), int64_t(2 * zeros.size() - 1)}) {
    TMemoryStream source(twice), dest;
    QString name;
    EXPECT_THROW(kboGZipDecompress(source, dest, name, limit), EZDecompressionError) << limit;
    // Data written before the refusal may stay in dest, but never more than the limit.
    EXPECT_LE(dest.Size(), limit);
  }
  TMemoryStream source(twice), dest;
  QString name;
  // A limit equal to the total is enough; just going over it is refused.
  kboGZipDecompress(source, dest, name, 2 * zeros.size());
  EXPECT_EQ(dest.Size(), 2 * zeros.size());
}

TEST(GZip, PlainZlibStreamRoutines) {
  const QByteArray data = TestBytes(200000);
  TMemoryStream source(data), packed, unpacked;
  kboZCompressStream(source, packed, zcMax);
  EXPECT_EQ(packed.Data(), ZCompress(data, zcMax));
  // packed is handed on without being rewound, so the two routines have to work back to back.
  kboZDecompressStream(packed, unpacked);
  EXPECT_EQ(unpacked.Data(), data);
}

TEST_F(GZipTool, AcceptsOurContainers) {
  for (const qsizetype size : {0, 1, 65536, 2 * 1024 * 1024 + 3}) {
    const QByteArray data = TestBytes(size);
    const QString path = Put(QStringLiteral("ours.gz"), GZip(data, QStringLiteral("1.kbv"), zcMax));
    // -t only verifies the container, while -dc unpacks to standard output, so the bytes
    // themselves can be compared too.
    EXPECT_EQ(RunGzip({QStringLiteral("-t"), path}).first, 0) << size;
    EXPECT_EQ(RunGzip({QStringLiteral("-dc"), path}), std::make_pair(0, data)) << size;
  }
}

TEST_F(GZipTool, AgreesOnTheOptionalHeaderFields) {
  const QByteArray data = TestBytes(5000);
  // Shows that the hand-built member is real gzip and not merely something our own reader accepts.
  EXPECT_EQ(RunGzip({QStringLiteral("-dc"), Put(QStringLiteral("all.gz"), WithAllHeaderFields(data, 0))}),
            std::make_pair(0, data));
}

TEST_F(GZipTool, AgreesOnConcatenatedMembers) {
  const QByteArray a = TestBytes(5000), b = TestBytes(300);
  const QByteArray both = GZip(a, QStringLiteral("a")) + GZip(b, QStringLiteral("b"));
  EXPECT_EQ(RunGzip({QStringLiteral("-dc"), Put(QStringLiteral("both.gz"), both)}), std::make_pair(0, a + b));
  EXPECT_EQ(GUnzip(both), a + b);
}

TEST_F(GZipTool, OurReaderReadsItsFiles) {
  const QByteArray data = TestBytes(1024 * 1024 + 5);
  const QString path = Put(QStringLiteral("data.bin"), data);
  const struct {
    QStringList options;
    // With -n gzip stores no name and the reader answers an empty one, unlike our own writer,
    // which stores "1" for an empty name.
    QString name;
  } cases[] = {{{QStringLiteral("-n")}, QString()},
               {{QStringLiteral("-9")}, QStringLiteral("data.bin")},
               {{QStringLiteral("-1")}, QStringLiteral("data.bin")}};
  for (const auto& c : cases) {
    // -c sends the result to standard output and leaves data.bin in place for the next case.
    const auto [code, gz] = RunGzip(c.options + QStringList{QStringLiteral("-c"), path});
    ASSERT_EQ(code, 0);
    QString name;
    EXPECT_EQ(GUnzip(gz, &name), data);
    EXPECT_EQ(name, c.name);
  }
}
