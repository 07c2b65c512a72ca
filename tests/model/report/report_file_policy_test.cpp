// What a template and its script may reach of the file system, with a home
// folder of the test's own: the settings file stays in the program's
// configuration folder, the script never writes its own template, a parent
// template and a picture's file link are read only where the policy allows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/objects/kboPictureView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/io/kboIniFile.h"
#include "script/core/zq_iinterpreter.h"
#include "script/files/zq_ifileaccess.h"
#include "tests/model/report/silent_reports.h"
#include "tests/model/run_script.h"

namespace {

// One line of script in a template of one page; Attributes go on the report.
QByteArray TemplateText(const QString& script, const QString& language = QStringLiteral("PascalScript"),
                        const QByteArray& attributes = QByteArray()) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><TkboReport " + attributes + " ScriptLanguage=\"" +
         language.toUtf8() + "\" ScriptText.Text=\"" + script.toHtmlEscaped().toUtf8() +
         "\"><TkboReportPage Name=\"Page1\"/></TkboReport>";
}

class ReportFilePolicy : public SilentReports {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Home.isValid());
    FOldHome = qgetenv("HOME");
    FOldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(Home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Home.filePath(QStringLiteral(".config"))));
    Reports = Home.filePath(QStringLiteral("reports"));
    ASSERT_TRUE(QDir().mkpath(Reports));
    Policy.OutputFolder = Reports;
  }
  void TearDown() override {
    SilentReports::TearDown();
    qputenv("HOME", FOldHome);
    qputenv("XDG_CONFIG_HOME", FOldConfig);
  }

  QString Put(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(Reports).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString Config() const { return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation); }

  QTemporaryDir Home;
  QString Reports;
  // Unattended, writing in the reports' folder without asking.
  TzqFolderFileAccess Policy{true};
  TzqFileAccessInstallation Installed{&Policy};

 private:
  QByteArray FOldHome, FOldConfig;
};

// A settings-file name that leads out of the configuration folder is taken
// for the default one in it.
TEST_F(ReportFilePolicy, TheSettingsFileStaysInTheConfigurationFolder) {
  ASSERT_TRUE(QDir().mkpath(Config()));
  ASSERT_TRUE(QFile::link(Home.path(), QDir(Config()).filePath(QStringLiteral("home"))));
  const QString fallback = QDir(Config()).filePath(QStringLiteral("tmp/kb5.ini"));
  const struct {
    const char* Name;
    QString Expected;
  } cases[] = {
      {"tmp/kb5.ini", fallback},
      {"mine/settings.ini", QDir(Config()).filePath(QStringLiteral("mine/settings.ini"))},
      {"./plain.ini", QDir(Config()).filePath(QStringLiteral("plain.ini"))},
      {"../../.profile", fallback},
      {"mine/../../x.ini", fallback},
      {".hidden.ini", fallback},
      {"mine/.git/config", fallback},
      {"home/.profile", fallback},
      {"home/plain.ini", fallback},  // a link out of the folder
      {"", fallback},
      {"a\nb.ini", fallback},
  };
  TkboReport* report = NewReport();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    report->SetIniFile(QString::fromUtf8(c.Name));
    EXPECT_EQ(report->GetIniFile()->FileName(), c.Expected);
  }
  report->SetIniFile(Home.filePath(QStringLiteral("absolute.ini")));
  EXPECT_EQ(report->GetIniFile()->FileName(), fallback);
}

// The one-line template of the audit: neither its attributes nor its
// script move the settings or the temporary files, and the name of a
// template written into the settings file stays one value of one line.
TEST_F(ReportFilePolicy, ATemplateAndItsScriptCannotMoveSettingsOrTemporaryFiles) {
  const QByteArray attributes =
      "IniFile=\"../../.profile\" EngineOptions.TempDir=\"/tmp/elsewhere\" EngineOptions.UseFileCache=\"1\"";
  const struct {
    const char *Language, *Script;
  } cases[] = {
      {"PascalScript", "begin Report.IniFile := '../../.profile'; end."},
      {"PascalScript", "begin Report.EngineOptions.TempDir := '/tmp/elsewhere'; end."},
      {"PascalScript", "begin Report.EngineOptions.UseFileCache := True; end."},
      {"JScript", "Report.IniFile = \"../../.profile\";"},
      {"BasicScript", "Report.EngineOptions.TempDir = \"/tmp/elsewhere\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Script);
    TkboReport* report = NewReport();
    const QString file =
        Put(QStringLiteral("r$(id>PWNED).kbt"),
            TemplateText(QString::fromUtf8(c.Script), QString::fromUtf8(c.Language), attributes));
    ASSERT_TRUE(report->LoadFromFile(file));
    EXPECT_EQ(report->IniFile(), "tmp/kb5.ini");
    EXPECT_FALSE(kbotest::RunReportScript(*report).isEmpty()) << "the assignment is refused";
    EXPECT_EQ(report->IniFile(), "tmp/kb5.ini");
    EXPECT_EQ(report->EngineOptions()->TempDir(), QString());
    EXPECT_FALSE(report->EngineOptions()->UseFileCache());
    report->GetIniFile()->WriteString(QStringLiteral("Designer"), QStringLiteral("RecentFiles"),
                                      report->FileName() + QStringLiteral("\nid>PWNED2"));
  }
  EXPECT_FALSE(QFile::exists(Home.filePath(QStringLiteral(".profile"))));
  const QString settings = QString::fromUtf8(Read(QDir(Config()).filePath(QStringLiteral("tmp/kb5.ini"))));
  EXPECT_EQ(settings.count(u'\n'), 2) << settings.toStdString();
}

// Seven ways a script writes a file, each aimed at its own template with the
// output folder set to the template's folder: every one is refused, by the
// plain name and by the full path, and the template stays as it was.
TEST_F(ReportFilePolicy, AScriptNeverWritesItsOwnTemplate) {
  const char* const writers[] = {
      "var L: TStringList; begin L := TStringList.Create; try L.Text := 'x'; L.SaveToFile(F) finally L.Free "
      "end end.",
      "var M: TMemoryStream; begin M := TMemoryStream.Create; try M.SaveToFile(F) finally M.Free end end.",
      "var S: TFileStream; begin S := TFileStream.Create(F, fmCreate); S.Free; end.",
      "var D: TzqXMLDocument; begin D := TzqXMLDocument.Create; try D.SaveToFile(F) finally D.Free end end.",
      "var B: TBitmap; begin B := TBitmap.Create; try B.Width := 2; B.Height := 2; B.SaveToFile(F) finally "
      "B.Free end end.",
      "var G: TGraphic; begin G := TBitmap.Create; try G.SaveToFile(F) finally G.Free end end.",
      "begin Report.SaveToFile(F); end.",
  };
  const QString own = QDir(Reports).filePath(QStringLiteral("own.kbt"));
  for (const char* writer : writers) {
    for (const QString& name : {QStringLiteral("own.kbt"), own}) {
      SCOPED_TRACE(std::string(writer) + " " + name.toStdString());
      const QString script = QStringLiteral("const F = '%1'; ").arg(name) + QString::fromUtf8(writer);
      const QByteArray text = TemplateText(script);
      Put(QStringLiteral("own.kbt"), text);
      TkboReport* report = NewReport();
      ASSERT_TRUE(report->LoadFromFile(own));
      EXPECT_TRUE(kbotest::RunReportScript(*report).contains(QStringLiteral("denied")))
          << kbotest::RunReportScript(*report).toStdString();
      EXPECT_EQ(Read(own), text);
    }
  }
  // The same script writes any other file of the folder.
  TkboReport* report = NewReport();
  Put(QStringLiteral("own.kbt"),
      TemplateText(QStringLiteral("const F = 'other.txt'; ") + QString::fromUtf8(writers[0])));
  ASSERT_TRUE(report->LoadFromFile(own));
  EXPECT_EQ(kbotest::RunReportScript(*report), QString());
  EXPECT_EQ(Read(QDir(Reports).filePath(QStringLiteral("other.txt"))).trimmed(), "x");
}

// A parent template is looked for by its real path: a link in the folder
// does not lead to one outside it.
TEST_F(ReportFilePolicy, AParentTemplateIsCheckedByItsRealPath) {
  const QByteArray parent =
      "<?xml version=\"1.0\"?><TkboReport><TkboReportPage Name=\"FromParent\"/></TkboReport>";
  const QString outside = Home.filePath(QStringLiteral("outside.kbt"));
  QFile file(outside);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(parent);
  file.close();
  Put(QStringLiteral("inside.kbt"), parent);
  ASSERT_TRUE(QFile::link(outside, QDir(Reports).filePath(QStringLiteral("link_out.kbt"))));
  ASSERT_TRUE(QFile::link(Home.path(), QDir(Reports).filePath(QStringLiteral("home"))));
  ASSERT_TRUE(QFile::link(QDir(Reports).filePath(QStringLiteral("inside.kbt")),
                          QDir(Reports).filePath(QStringLiteral("link_in.kbt"))));
  const struct {
    const char* Parent;
    bool Loads;
  } cases[] = {{"link_out.kbt", false}, {"home/outside.kbt", false}, {"link_in.kbt", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Parent);
    const QString child = Put(QStringLiteral("child.kbt"),
                              "<?xml version=\"1.0\"?><TkboReport ParentReport=\"" + QByteArray(c.Parent) +
                                  "\"><TkboReportPage Name=\"Own\"/></TkboReport>");
    TkboReport* report = NewReport();
    EXPECT_EQ(report->LoadFromFile(child), c.Loads);
    EXPECT_EQ(report->FindObject(QStringLiteral("FromParent")) != nullptr, c.Loads);
    if (!c.Loads) {
      EXPECT_EQ(report->Errors().Text(),
                QStringLiteral("Parent template \"%1\" lies outside the template's folder\n")
                    .arg(QString::fromUtf8(c.Parent)));
    }
  }
}

// A picture's file link reads as the report's script would: beside the
// template, not anywhere else without the user's consent.
TEST_F(ReportFilePolicy, APictureFileLinkGoesThroughTheReadPolicy) {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QDir(Reports).filePath(QStringLiteral("logo.png"))));
  ASSERT_TRUE(image.save(Home.filePath(QStringLiteral("private.png"))));
  ASSERT_TRUE(QDir().mkpath(QDir(Reports).filePath(QStringLiteral(".keys"))));
  ASSERT_TRUE(image.save(QDir(Reports).filePath(QStringLiteral(".keys/key.png"))));
  const QString file = Put(QStringLiteral("picture.kbt"), TemplateText(QStringLiteral("begin end.")));
  const struct {
    QString Link;
    bool Loads;
  } cases[] = {
      {QStringLiteral("logo.png"), true},
      {QDir(Reports).filePath(QStringLiteral("logo.png")), true},
      {Home.filePath(QStringLiteral("private.png")), false},
      {QStringLiteral("../private.png"), false},
      {QStringLiteral(".keys/key.png"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Link.toStdString());
    TkboReport* report = NewReport();
    ASSERT_TRUE(report->LoadFromFile(file));
    auto* band = kbo::Create<TkboMasterData>(report->FindObject(QStringLiteral("Page1")));
    auto* view = kbo::Create<TkboPictureView>(band);
    view->SetFileLink(c.Link);
    ASSERT_TRUE(report->PrepareScript());
    view->GetData();
    EXPECT_EQ(view->Picture()->Graphic() != nullptr, c.Loads);
  }
}

}  // namespace
