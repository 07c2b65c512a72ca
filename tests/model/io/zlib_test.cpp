/*
 * Drives the zlib wrapper both ways, through its streams and through ZCompress and ZDecompress on
 * whole blocks, and holds the results against each other. Two helpers feed or drain the streams in
 * pieces of a chosen size. Compressed data is complete once Finish or the destructor of the
 * compression stream has run. The other tests settle where a stream begins and ends inside a
 * larger one, which seeks it accepts and what bad data raises.
 */
#include <gtest/gtest.h>

#include "model/io/kboZLib.h"
#include "tests/model/testbytes.h"

namespace {

// Finish has to come before dest.Data(), as z is still alive when the result is taken. A piece of
// zero would loop forever on data that isn't empty.
QByteArray CompressThroughStream(const QByteArray& data, TZCompressionLevel level, qsizetype piece) {
  TMemoryStream dest;
  TZCompressionStream z(dest, level);
  // The last piece is cut to the rest: 65535 bytes in pieces of 4096 make fifteen full writes and
  // one of 4095. Empty data makes no write, so Finish alone has to give a valid result.
  for (qsizetype at = 0; at < data.size(); at += piece)
    z.WriteBuffer(data.constData() + at, std::min(piece, data.size() - at));
  z.Finish();
  return dest.Data();
}

QByteArray DecompressThroughStream(const QByteArray& compressed, qsizetype piece) {
  TMemoryStream source(compressed);
  TZDecompressionStream z(source);
  QByteArray out, buffer(piece, Qt::Uninitialized);
  // A read may bring less than a full piece, so just n bytes are kept.
  for (int64_t n; (n = z.Read(buffer.data(), piece)) > 0;) out.append(buffer.constData(), n);
  return out;
}

// A valid zlib header that asks for a preset dictionary.
QByteArray NeedDictHeader() {
  // 0x20 is the dictionary flag. The two header bytes, read as one number, must divide by 31;
  // 30720 + 32 = 30752 = 31 * 992 already does.
  int flg = 0x20;
  while ((0x78 * 256 + flg) % 31 != 0) ++flg;
  // Four bytes for the dictionary's checksum follow the header, then the compressed data without
  // its own two header bytes.
  return QByteArray("\x78") + char(flg) + QByteArray("\x01\x02\x03\x04") + ZCompress(QByteArray("x")).mid(2);
}

}  // namespace

TEST(ZLib, RoundTripsThroughStreamsAndBlocks) {
  struct Case {
    qsizetype size;
    TZCompressionLevel level;
    qsizetype writePiece, readPiece;
  };
  const Case cases[] = {{0, zcDefault, 1, 1},
                        {1, zcNone, 1, 7},
                        {65535, zcFastest, 4096, 65536},
                        {65536, zcMax, 65536, 1000},
                        {65537, zcDefault, 65537, 333},
                        {5 * 1024 * 1024 + 17, zcDefault, 1 << 20, 70000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const QByteArray data = TestBytes(c.size);
    const QByteArray streamed = CompressThroughStream(data, c.level, c.writePiece);
    EXPECT_EQ(streamed, ZCompress(data, c.level)) << "the stream and the block routine make the same bytes";
    EXPECT_EQ(DecompressThroughStream(streamed, c.readPiece), data);
    EXPECT_EQ(ZDecompress(streamed), data);
    EXPECT_EQ(ZDecompress(streamed, 10), data) << "a far too small estimate grows";
  }
}

TEST(ZLib, CompressionStreamRejectsReadingAndSeeking) {
  TMemoryStream dest;
  TZCompressionStream z(dest);
  const QByteArray data = TestBytes(1000);
  z.WriteBuffer(data);
  // Asking for the position is allowed and counts the bytes before compression.
  EXPECT_EQ(z.Seek(0, soCurrent), 1000);
  EXPECT_GT(z.CompressionRate(), 0);
  char c;
  try {
    z.Read(&c, 1);
    FAIL();
  } catch (const EZCompressionError& e) {
    EXPECT_EQ(e.Message(), "Invalid ZStream operation!");
  }
  EXPECT_THROW(z.Seek(0, soBeginning), EZCompressionError);
  EXPECT_THROW(z.Size(), EZCompressionError);
  z.Finish();
  EXPECT_THROW(z.WriteBuffer(data), EZCompressionError);
}

TEST(ZLib, CompressionStreamWritesAfterExistingDataAndKeepsItsPlace) {
  const QByteArray data = TestBytes(200000);
  TMemoryStream dest(QByteArray("prefix"));
  // Without this the writes would start at 0 and cover the prefix.
  dest.Seek(0, soEnd);
  int progress = 0;
  {
    TZCompressionStream z(dest, zcFastest);
    z.OnProgress = [&](TCustomZStream*) { ++progress; };
    z.WriteBuffer(data.constData(), 100000);
    // The next write has to return to its own place, or it would overwrite the prefix.
    dest.SetPosition(0);  // someone else moves the stream in between
    z.WriteBuffer(data.constData() + 100000, 100000);
  }  // the destructor finishes the data
  EXPECT_GT(progress, 0);
  EXPECT_TRUE(dest.Data().startsWith("prefix"));
  EXPECT_EQ(ZDecompress(dest.Data().mid(6)), data);
}

TEST(ZLib, DecompressionStreamStopsAtTheEndOfTheCompressedData) {
  const QByteArray data = TestBytes(100000);
  TMemoryStream source(QByteArray("head") + ZCompress(data) + QByteArray("tail"));
  source.SetPosition(4);
  TZDecompressionStream z(source);
  // Ten bytes of spare room would show a read that runs on into the tail.
  QByteArray out(data.size() + 10, Qt::Uninitialized);
  EXPECT_EQ(z.Read(out.data(), out.size()), data.size());
  EXPECT_EQ(out.left(data.size()), data);
  EXPECT_EQ(z.Read(out.data(), 10), 0);
  // Whatever was read ahead must be given back, so that the source stands right behind the
  // compressed data.
  EXPECT_EQ(source.ReadAll(), "tail");
  EXPECT_THROW(z.Write("x", 1), EZDecompressionError);
}

TEST(ZLib, DecompressionStreamSeeks) {
  const QByteArray data = TestBytes(70000);
  TMemoryStream source(QByteArray("head") + ZCompress(data));
  source.SetPosition(4);
  TZDecompressionStream z(source);
  EXPECT_EQ(z.Seek(30000, soCurrent), 30000);
  EXPECT_EQ(z.Seek(40000, soBeginning), 40000);
  char buf[4];
  z.ReadBuffer(buf, 4);
  EXPECT_EQ(QByteArray(buf, 4), data.mid(40000, 4));
  // The position is 40004 here. Going back is refused, except to the very start.
  EXPECT_THROW(z.Seek(100, soBeginning), EZDecompressionError);
  EXPECT_THROW(z.Seek(-1, soCurrent), EZDecompressionError);
  EXPECT_EQ(z.Seek(0, soEnd), data.size());
  // Back to the start means the start of the compressed data, not of the source.
  EXPECT_EQ(z.Seek(0, soBeginning), 0);
  z.ReadBuffer(buf, 4);
  EXPECT_EQ(QByteArray(buf, 4), data.left(4));
  // From 4, a step of 70000 would end four bytes past the data.
  EXPECT_THROW(z.Seek(data.size(), soCurrent), EReadError);
}

TEST(ZLib, CorruptOrTruncatedDataRaisesTheDecompressionError) {
  const QByteArray data = TestBytes(3000);
  const QByteArray good = ZCompress(data);
  // Length 0 counts as truncated too: empty input is an error, not empty output.
  for (qsizetype length = 0; length < good.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_THROW(ZDecompress(good.left(length)), EZDecompressionError);
    EXPECT_THROW(DecompressThroughStream(good.left(length), 4096), EZDecompressionError);
  }
  // Flipped bits either fail or (in the padding of the last byte) change nothing.
  for (qsizetype i = 0; i < good.size(); ++i) {
    QByteArray bad = good;
    bad[i] = char(bad[i] ^ (1 << (i % 8)));
    try {
      // Other bytes or an exception of another type fail the test.
      EXPECT_EQ(ZDecompress(bad), data);
    } catch (const EZDecompressionError&) {
    }
  }
  try {
    ZDecompress(QByteArray("\x78\xDA garbage"));
    FAIL();
  } catch (const EZDecompressionError& e) {
    EXPECT_EQ(e.Message(), "data error");
  }
  EXPECT_THROW(ZDecompress(NeedDictHeader()), EZDecompressionError);
  EXPECT_THROW(DecompressThroughStream(NeedDictHeader(), 100), EZDecompressionError);
}
