#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/io/kboStreams.h"

TEST(Streams, MemoryStreamReadsShortAndSeeksWithinBounds) {
  TMemoryStream m;
  m.WriteBuffer(QByteArray("hello"));
  EXPECT_EQ(m.Size(), 5);
  m.SetPosition(3);
  char buf[8] = {};
  EXPECT_EQ(m.Read(buf, 8), 2);
  EXPECT_EQ(QByteArray(buf, 2), "lo");
  EXPECT_THROW(m.ReadBuffer(buf, 1), EReadError);
  EXPECT_EQ(m.Seek(-10, soCurrent), 0);
  m.SetPosition(7);  // writing past the end fills the gap
  m.WriteBuffer(QByteArray("!"));
  EXPECT_EQ(m.Size(), 8);
}

TEST(Streams, CopyFromZeroCopiesWholeSourceFromStart) {
  TStringStream src(QStringLiteral("abc\u00e9"));
  src.SetPosition(2);
  TMemoryStream dst;
  EXPECT_EQ(dst.CopyFrom(src, 0), 5);
  EXPECT_EQ(dst.Data(), QByteArray("abc\xc3\xa9"));
}

TEST(Streams, FileStreamRoundTripAndMissingFileError) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.bin"));
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer(QByteArray("0123456789"));
  }
  TFileStream f(path, fmOpenRead);
  EXPECT_EQ(f.Size(), 10);
  f.Seek(-3, soEnd);
  EXPECT_EQ(f.ReadAll(), "789");
  EXPECT_THROW(TFileStream(dir.filePath(QStringLiteral("missing")), fmOpenRead), EFOpenError);
}
