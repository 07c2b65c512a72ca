// Streams as scripts use them: buffers are bytes, positions 64-bit.
#include <gtest/gtest.h>

#include "platform/io/kboStreams.h"
#include "script/core/zq_iobjects.h"
#include "tests/exception_message.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

// Each body runs on a memory stream M holding "abcdef", at position 0.
TEST_F(ZqClassesLib, MemoryStreamMembers) {
  ExpectPrinted(
      "var M: TMemoryStream; B: String; begin M := TMemoryStream.Create;"
      " M.Write('abcdef', 6); M.Position := 0; %1 M.Free end.",
      {
          // Read past the end: the count read, and exactly that many bytes.
          {"M.Position := 4; Print(M.Read(B, 10)); Print(B); Print(M.Position);", {"2", "ef", "6"}},
          {"Print(M.Read(B, 3)); Print(B); Print(M.Read(B, 0)); Print(B);", {"3", "abc", "0", ""}},
          // A negative count reads nothing and empties the buffer.
          {"B := 'old'; Print(M.Read(B, -5)); Print(B); Print(M.Position);", {"0", "", "0"}},
          {"Print(M.Seek(0, soFromEnd)); Print(M.Seek(-2, soFromCurrent));"
           " Print(M.Seek(1, soFromBeginning));",
           {"6", "4", "1"}},
          // Write: a count beyond the buffer or below 0 takes what the buffer has.
          {"M.Clear; Print(M.Write('xyz', 2)); Print(M.Write('pq', 99)); Print(M.Write('r', -1));"
           " Print(M.Size); M.Position := 0; M.Read(B, 10); Print(B);",
           {"2", "2", "0", "4", "xypq"}},
          // Positions beyond 32 bits, without the bytes behind them.
          {"M.Position := 5000000000; Print(M.Position); Print(M.Seek(1, soFromCurrent)); Print(M.Size);",
           {"5000000000", "5000000001", "6"}},
      });
}

TEST_F(ZqClassesLib, CopyFromAndStreamsOfOtherClasses) {
  ExpectPrinted(
      "var M, N: TMemoryStream; L: TStringList; B: String; begin M := TMemoryStream.Create;"
      " N := TMemoryStream.Create; M.Write('abcdef', 6); %1 M.Free; N.Free; L.Free end.",
      {
          // A count of 0 copies the whole source from its start.
          {"M.Position := 3; Print(N.CopyFrom(M, 0)); N.Position := 0; N.Read(B, 99); Print(B);",
           {"6", "abcdef"}},
          {"M.Position := 1; Print(N.CopyFrom(M, 2)); Print(N.CopyFrom(M, -1)); N.Position := 0;"
           " N.Read(B, 99); Print(B);",
           {"2", "0", "bc"}},
          {"N.LoadFromStream(M); Print(N.Size); M.SaveToStream(M); Print(M.Size);", {"6", "12"}},
          {"M.Position := 0; L := TStringList.Create; L.LoadFromStream(M); Print(L.Text); L.Add('g');"
           " L.SaveToStream(N); Print(N.Size);",
           {"abcdef\n", "9"}},
          {"Print(M.ClassName); Print(N.ClassName);", {"TMemoryStream", "TMemoryStream"}},
      });
}

// Bytes that are no UTF-8 go through Write and Read unchanged.
TEST_F(ZqClassesLib, BuffersAreBytes) {
  const QByteArray raw("\xff\x00\xfe\xc3", 4);
  S->AddVariable(QStringLiteral("Raw"), QStringLiteral("String"), Variant::FromUtf8(raw));
  S->AddVariable(QStringLiteral("Back"), QStringLiteral("String"), Variant::FromUtf8(""));
  Owned<TMemoryStream> m(kbo::Create<TMemoryStream>());
  S->AddObject(QStringLiteral("M"), m.get());
  Pascal("begin Print(M.Write(Raw, 4)); M.Position := 1; Print(M.Read(Back, 3)) end.");
  EXPECT_EQ(Printed(), (QStringList{"4", "3"}));
  EXPECT_EQ(m->Data(), raw);
  EXPECT_EQ(S->Variables(QStringLiteral("Back")).AsUtf8(), raw.mid(1));
}

TEST_F(ZqClassesLib, StreamErrors) {
  Host<TMemoryStream>(QStringLiteral("M"));
  EXPECT_TRUE(MessageOf<Exception>([&] {
                Pascal("begin M.Seek(0, 3) end.");
              }).contains(QLatin1String("seek origin")));
  EXPECT_EQ(MessageOf<EzqObjectError>([&] { Pascal("begin M.CopyFrom(nil, 0) end."); }),
            "A TStream is needed, not nil");
  EXPECT_EQ(MessageOf<EzqObjectError>([&] { Pascal("var N: TMemoryStream; begin N.Clear end."); }),
            "Access to a member of nil");
}

}  // namespace
