// Scripts read regular files only: a named pipe or a folder beside the
// report, where a script may read, is refused at once with an error that
// says so, by every member that reads a file. Opening a pipe never waits for
// a writer that may never come.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboStringList.h"
#include "script/files/zq_ifileaccess.h"
#include "script/xml/zq_xml.h"
#include "tests/exception_message.h"
#include "tests/named_pipe.h"
#include "tests/resource_use.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

class ZqRegularFiles : public ZqClassesLib {
 protected:
  void SetUp() override {
    ZqClassesLib::SetUp();
    ASSERT_TRUE(Base.isValid());
    S->BaseFolder = Base.path();
    Policy.OutputFolder = Base.path();
    S->FileAccess = &Policy;
    Host<TStringList>(QStringLiteral("L"));
    Host<TMemoryStream>(QStringLiteral("M"));
    Host<TPicture>(QStringLiteral("P"));
    Host<TBitmap>(QStringLiteral("B"));
    Host<TzqXMLDocument>(QStringLiteral("D"));
  }

  QTemporaryDir Base;
  TzqFolderFileAccess Policy{true};  // reads and writes in the base folder, asks nothing
};

TEST_F(ZqRegularFiles, APipeOrAFolderIsRefusedWithoutWaiting) {
  TNamedPipe pipe(Base.filePath(QStringLiteral("pipe")));
  ASSERT_TRUE(pipe.Made());
  ASSERT_TRUE(QDir(Base.path()).mkdir(QStringLiteral("folder")));
  const char* programs[] = {
      "begin L.LoadFromFile('%1') end.",
      "begin M.LoadFromFile('%1') end.",
      "var F: TFileStream; begin F := TFileStream.Create('%1', fmOpenRead) end.",
      "var F: TFileStream; begin F := TFileStream.Create('%1', fmOpenReadWrite) end.",
      "begin P.LoadFromFile('%1') end.",
      "begin B.LoadFromFile('%1') end.",
      "begin D.LoadFromFile('%1') end.",
      "var I: TIniFile; begin I := TIniFile.Create('%1'); I.Free end.",
      "var I: TMemIniFile; begin I := TMemIniFile.Create('%1'); I.Free end.",
  };
  for (const char* name : {"pipe", "folder"})
    for (const char* program : programs) {
      SCOPED_TRACE(program);
      SCOPED_TRACE(name);
      const QString path = QDir(Base.path()).canonicalPath() + u'/' + QLatin1String(name);
      QString message;
      const TResourceUse cost;
      EXPECT_FALSE(pipe.Waits(
          [&] { message = MessageOf<Exception>([&] { Pascal(QString::fromUtf8(program).arg(path)); }); }));
      EXPECT_EQ(message.toStdString(),
                QStringLiteral("Cannot open file \"%1\". It is no regular file").arg(path).toStdString());
      EXPECT_LT(cost.CpuSecondsUsed(), TResourceUse::Sanitized() ? 20 : 2);
      if (cost.Measures()) {
        EXPECT_LT(cost.PeakGrowthMB(), 256);
      }
    }
}

}  // namespace
