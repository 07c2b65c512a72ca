// What the report library refuses: pulling a running report's structure
// from under its run, objects of the wrong class, and files the file-access
// policy does not allow.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/objects/kboPictureView.h"
#include "model/report/kboStyles.h"
#include "tests/model/scriptreport/report_library_fixture.h"

namespace {

// Allows what Allowed says, and records each question.
class TRecordingPolicy : public TzqFileAccessPolicy {
 public:
  // The question is recorded before the answer, so refused requests show in Asked too. Paths are
  // taken relative to Folder, which keeps the temporary directory's changing name out of the
  // expected list: copy.kbt in that directory becomes "write copy.kbt".
  bool Allows(const TzqScript*, const QString& path, TzqFileAccessKind kind) override {
    Asked << QStringLiteral("%1 %2").arg(QLatin1String(kind == TzqFileAccessKind::Read ? "read" : "write"),
                                         QDir(Folder).relativeFilePath(path));
    return Allowed;
  }
  QString Folder;
  bool Allowed = true;
  QStringList Asked;
};

// One report serves all the rows, so each refusal must leave it whole for the next statement.
TEST_F(ReportLibrary, TheStructureOfARunningReportIsKept) {
  const struct {
    const char* Statement;
    const char* Error;
  } cases[] = {
      {"Report.Clear", "Report1 cannot be cleared while its report runs"},
      {"Report.Free", "Report1 cannot be freed while its report runs"},
      {"Report.LoadFromStream(S)", "Report1 cannot be reloaded while its report runs"},
      {"Report.LoadFromFile('other.kbt')", "Report1 cannot be reloaded while its report runs"},
      {"Report.ShowReport", "Report1 cannot be prepared again while its report runs"},
      {"Page1.Clear", "Page1 cannot be cleared while its report runs"},
      {"Page1.Free", "Page1 cannot be freed while its report runs"},
      {"MasterData1.Clear", "MasterData1 cannot be cleared while its report runs"},
      {"MasterData1.Free", "MasterData1 cannot be freed while its report runs"},
      {"MasterData1.Parent := Data", "MasterData1 cannot be moved while its report runs"},
  };
  for (const auto& c : cases) {
    // S is there for the LoadFromStream row. The finally part frees it after the refusal has been
    // raised, and the refusal must still come out of Run as the error.
    EXPECT_EQ(Run(QStringLiteral("var S: TMemoryStream; begin S := TMemoryStream.Create;"
                                 " try %1 finally S.Free end end.")
                      .arg(QLatin1String(c.Statement))),
              c.Error)
        << c.Statement;
    EXPECT_EQ(band->Parent(), page) << c.Statement;
    // The six are Page1, MasterData1, Memo1, Memo2, Data and People.
    EXPECT_EQ(report->AllObjects().size(), 6) << c.Statement;
  }
  // A memo is no part of the structure; outside the run all is allowed.
  EXPECT_EQ(Run("begin Memo2.Free end."), "");
  // The host script runs while the report's script does not, so the same calls now succeed. After
  // this the fixture's band points to a freed object and must not be used; page is still valid.
  EXPECT_EQ(RunHost("begin MasterData1.Free; Page1.Clear end."), "");
  EXPECT_TRUE(page->Objects().isEmpty());
}

TEST_F(ReportLibrary, ObjectArgumentsAreCheckedForTheirClass) {
  const struct {
    const char* Statement;
    const char* Error;
  } cases[] = {
      {"Engine.ShowBand(Memo1)", "TkboBand"},
      {"Engine.ShowBand(nil)", "A TkboBand is needed, not nil"},
      {"Memo1.Parent := Memo1", "Memo1 cannot be placed in itself or in one of its own objects"},
      {"MasterData1.Parent := Memo2", "MasterData1 cannot be placed in itself or in one of its own objects"},
      {"Memo1.Parent := Report.Styles", "TkboComponent"},
      {"V := Report; Memo1.Lines := V", "TStrings"},
      {"V := nil; Memo1.Lines := V", "A TStrings is needed, not nil"},
      {"Report.SaveToStream(Memo1)", "TStream"},
      {"People.GetFieldList(Report)", "TStrings"},
      {"Report.Styles.GetList(Memo1)", "TStrings"},
  };
  for (const auto& c : cases) {
    // Compile errors and run-time errors come back the same way, so a row holds at whichever stage
    // the object is refused. V lets two rows pass their value to Lines through a Variant.
    const QString error =
        RunHostScript(QStringLiteral("var V: Variant; begin %1 end.").arg(QLatin1String(c.Statement)));
    EXPECT_TRUE(error.contains(QLatin1String(c.Error))) << c.Statement << ": " << error.toStdString();
  }
  // A refusal has to come before any effect: no band reached the engine and both parents are as
  // SetUp left them.
  EXPECT_EQ(Engine()->ShownBands.size(), 0u);
  EXPECT_EQ(Memo("Memo1")->Parent(), band);
  EXPECT_EQ(band->Parent(), page);
  // A proper object is taken.
  EXPECT_EQ(RunHost("begin Memo1.Parent := Page1; Engine.ShowBand(MasterData1) end."), "");
  EXPECT_EQ(Memo("Memo1")->Parent(), page);
}

TEST_F(ReportLibrary, FilesGoThroughTheFileAccessPolicy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TRecordingPolicy policy;
  policy.Folder = dir.path();
  // Scripts use bare file names, which resolve against BaseFolder. It equals the policy's Folder,
  // so the recorded paths read as the script wrote them.
  BaseFolder = dir.path();
  FileAccess = &policy;
  Memo("Memo1")->SetText(QStringLiteral("kept"));
  report->Styles()->Add()->SetName(QStringLiteral("Bold"));
  // The saves come first because the later loads read those files. Clearing the styles before
  // loading them proves that Bold came from the file. Loading copy.kbt comes last, since it
  // replaces the objects that the script's names stand for.
  const QString program = QStringLiteral(
      "begin Report.SaveToFile('copy.kbt'); Report.Styles.SaveToFile('styles.kbs');"
      " Memo1.Lines.SaveToFile('lines.txt'); Print(Report.LoadFromFile('missing.kbt'));"
      " Report.Styles.Clear; Report.Styles.LoadFromFile('styles.kbs'); Print(Report.Styles.Items[0].Name);"
      " Memo1.Lines.LoadFromFile('lines.txt'); Print(Memo1.Text); Print(Report.LoadFromFile('copy.kbt')) "
      "end.");
  EXPECT_EQ(RunHost(program), "");
  EXPECT_EQ(Output(), "False|Bold|kept\n|True");
  // The policy is asked about missing.kbt as well, though that load just returns False.
  EXPECT_EQ(policy.Asked,
            (QStringList{"write copy.kbt", "write styles.kbs", "write lines.txt", "read missing.kbt",
                         "read styles.kbs", "read lines.txt", "read copy.kbt"}));
  EXPECT_EQ(Memo("Memo1")->GetText(), "kept\n");

  // Refused, nothing is read or written.
  policy.Allowed = false;
  // The files to be read exist from the first half, so a failure here comes from the policy and
  // not from a missing file.
  for (const char* statement :
       {"Report.SaveToFile('denied.kbt')", "Report.LoadFromFile('copy.kbt')",
        "Report.Styles.SaveToFile('denied.kbs')", "Report.Styles.LoadFromFile('styles.kbs')",
        "Memo1.Lines.SaveToFile('denied.txt')", "Memo1.Lines.LoadFromFile('lines.txt')",
        "Picture1.LoadFromFile('lines.txt')"}) {
    // The band of the report as reloaded from copy.kbt above.
    auto* picture = kbo::Create<TkboPictureView>(report->FindObject(QStringLiteral("MasterData1")));
    // The name must be set before the script is built, because RunHostScript registers the
    // report's objects under the names they have then.
    picture->SetName(QStringLiteral("Picture1"));
    const QString error = RunHostScript(QStringLiteral("begin %1 end.").arg(QLatin1String(statement)));
    EXPECT_TRUE(error.startsWith(QLatin1String("Access to file")))
        << statement << ": " << error.toStdString();
    // Freed in each round, so that the next one again has a single Picture1.
    TObject::Free(picture);
  }
  for (const char* name : {"denied.kbt", "denied.kbs", "denied.txt"})
    EXPECT_FALSE(QFile::exists(dir.filePath(QLatin1String(name))));
  // The refused load left the style from the first half in place.
  EXPECT_EQ(report->Styles()->Count(), 1);
}

}  // namespace
