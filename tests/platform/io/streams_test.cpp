#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <limits>

#include "platform/io/kboStreams.h"
#include "tests/named_pipe.h"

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

// A share mode beside fmCreate still creates (and truncates) the file.
TEST(Streams, CreateWithAShareModeCreates) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("b.bin"));
  for (uint16_t mode :
       {uint16_t(fmCreate), uint16_t(fmCreate | fmShareExclusive), uint16_t(fmCreate | fmShareDenyWrite)}) {
    TFileStream f(path, mode);
    EXPECT_EQ(f.Size(), 0) << mode;
    f.WriteBuffer(QByteArray("xy"));
    EXPECT_EQ(f.Size(), 2) << mode;
  }
}

// A file stream opens regular files only: a named pipe, a device or a
// folder is refused in every mode, at once; opening a pipe never waits for
// its other end, and creating one never empties what is there.
TEST(Streams, FileStreamsRefuseAnythingButARegularFile) {
  QTemporaryDir dir;
  TNamedPipe pipe(dir.filePath(QStringLiteral("pipe")));
  ASSERT_TRUE(pipe.Made());
  const QString folder = dir.path();
  for (const QString& path : {dir.filePath(QStringLiteral("pipe")), folder, QStringLiteral("/dev/zero")})
    for (uint16_t mode :
         {uint16_t(fmOpenRead), uint16_t(fmOpenWrite), uint16_t(fmOpenReadWrite), uint16_t(fmCreate)}) {
      SCOPED_TRACE(path.toStdString() + " " + std::to_string(mode));
      QString message;
      EXPECT_FALSE(pipe.Waits([&] {
        try {
          TFileStream stream(path, mode);
        } catch (const EFOpenError& e) {
          message = e.Message();
        } catch (const EFCreateError& e) {
          message = e.Message();
        }
      }));
      EXPECT_TRUE(message.endsWith(QStringLiteral("\"%1\". It is no regular file").arg(path)))
          << message.toStdString();
    }
  // A regular file opens in every mode as before; the stream keeps its name.
  const QString file = dir.filePath(QStringLiteral("f.txt"));
  for (uint16_t mode :
       {uint16_t(fmCreate), uint16_t(fmOpenRead), uint16_t(fmOpenWrite), uint16_t(fmOpenReadWrite)}) {
    TFileStream stream(file, mode);
    EXPECT_EQ(stream.FileName(), file);
    if (mode != fmOpenRead) stream.WriteBuffer(QByteArray("ab"));
  }
  EXPECT_EQ(TFileStream(file, fmOpenRead).ReadAll(), "ab");
}

// Streams are objects with their class; one made without a file reads and
// writes nothing until it is opened.
TEST(Streams, ClassesAndAStreamWithoutAFile) {
  TFileStream f;
  EXPECT_EQ(f.ClassName(), "TFileStream");
  EXPECT_EQ(TStringStream().ClassName(), "TStringStream");
  EXPECT_TRUE(TStringStream().InheritsFrom(TStream::StaticClassInfo()));
  char c = 0;
  EXPECT_EQ(f.Read(&c, 1), 0);
  EXPECT_EQ(f.Write(&c, 1), 0);
  EXPECT_EQ(f.Seek(5, soBeginning), 0);
  QTemporaryDir dir;
  f.Open(dir.filePath(QStringLiteral("c.bin")), fmCreate);
  f.WriteBuffer(QByteArray("abc"));
  EXPECT_EQ(f.Seek(0, soEnd), 3);
  EXPECT_THROW(f.Open(dir.filePath(QStringLiteral("none/c.bin")), fmCreate), EFCreateError);
}

// Saving a memory stream into itself appends a copy of what it held.
TEST(Streams, MemoryStreamSavedIntoItself) {
  TMemoryStream m;
  m.WriteBuffer(QByteArray(100000, 'q'));
  m.SaveToStream(m);
  EXPECT_EQ(m.Data(), QByteArray(200000, 'q'));
}

// Positions at the edge of the 64-bit range: a move or a write that would
// leave it raises the stream error and changes nothing.
TEST(Streams, PositionArithmeticNeverOverflows) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const struct {
    const char* name;
    std::function<void(TStream&)> op;
    bool onFiles = false;  // a file refuses the largest position itself
  } cases[] = {
      {"write one byte at the largest position",
       [](TStream& s) {
         s.SetPosition(kMax);
         s.Write("a", 1);
       }},
      {"write past the largest position",
       [](TStream& s) {
         s.SetPosition(kMax - 2);
         s.Write("abcd", 4);
       }},
      {"seek forward from the largest position",
       [](TStream& s) {
         s.SetPosition(kMax);
         s.Seek(1, soCurrent);
       }},
      {"seek from the end", [](TStream& s) { s.Seek(kMax, soEnd); }, true},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    TMemoryStream memory;
    memory.WriteBuffer(QByteArray("xyz"));
    EXPECT_THROW(c.op(memory), EStreamError) << c.name;
    EXPECT_EQ(memory.Data(), "xyz") << c.name;
    TFileStream file(dir.filePath(QStringLiteral("e.bin")), fmCreate);
    file.WriteBuffer(QByteArray("xyz"));
    if (c.onFiles) {
      EXPECT_THROW(c.op(file), EStreamError) << c.name;
    }
    EXPECT_EQ(file.Size(), 3) << c.name;
  }
}

// Writing past the end fills the gap with zeros, never with what the memory
// held before; growing the size does the same.
TEST(Streams, GapsReadAsZeros) {
  TMemoryStream m;
  m.SetPosition(4);
  m.WriteBuffer(QByteArray("!"));
  m.SetSize(8);
  EXPECT_EQ(m.Data(), QByteArray("\0\0\0\0!\0\0\0", 8));
}
