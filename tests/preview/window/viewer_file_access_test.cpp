// The viewer lets the scripts of the reports it shows reach files with the
// user's consent, and a consent given for one report's script is not kept
// for the next report opened in the same window.
#include <QFileInfo>

#include "script/core/zq_iinterpreter.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/preview/window/viewer_testutil.h"

namespace kbotest {
namespace {

// A report's script on File, writing out.txt beside it twice; the list it
// makes goes also when a write is refused.
kbo::Owned<TzqScript> ScriptOfReport(const QString& file) {
  kbo::Owned<TzqScript> script(kbo::Create<TzqScript>(nullptr));
  script->AddRTTI();
  script->ReportFile = file;
  script->BaseFolder = QFileInfo(file).absolutePath();
  script->SetSyntaxType(QStringLiteral("PascalScript"));
  script->Lines()->SetText(QStringLiteral(
      "var L: TStringList; begin L := TStringList.Create; try L.Add('x'); L.SaveToFile('out.txt');"
      " L.SaveToFile('out.txt') finally L.Free end end."));
  return script;
}

TEST_F(ViewerTest, AFileAllowedForOneReportIsAskedForAgainByTheNext) {
  Start("pages=1");
  const QString second = Dir.filePath(QStringLiteral("second.kbv"));
  {
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pages=2");
  }
  Dialogs.DefaultAnswer = IDYES;
  EXPECT_TRUE(ScriptOfReport(FileName())->Run());
  ASSERT_EQ(Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains(QStringLiteral("out.txt")));
  EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("out.txt"))));

  Preview()->LoadFromFile(second);
  ASSERT_EQ(Pages()->PageCount, 2);
  Dialogs.DefaultAnswer = IDNO;
  kbo::Owned<TzqScript> next = ScriptOfReport(second);
  EXPECT_THROW(next->Run(), EzqFileAccessDenied);
  EXPECT_EQ(Dialogs.Messages.size(), 2u);

  // Once the viewer ends, scripts ask nobody.
  TzqFileAccessPolicy* viewerPolicy = &Viewer->FileAccess;
  EXPECT_EQ(&zqInstalledFileAccess(), viewerPolicy);
  Viewer.reset();
  EXPECT_NE(&zqInstalledFileAccess(), viewerPolicy);
  EXPECT_THROW(ScriptOfReport(second)->Run(), EzqFileAccessDenied);
  EXPECT_EQ(Dialogs.Messages.size(), 2u);
}

}  // namespace
}  // namespace kbotest
