// What the report asks of its environment (settings file, program folder,
// printer) and the library's start-up and shut-down.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "model/bases/kboPrinterPaper.h"
#include "model/data/kboGlobalDataSetList.h"
#include "model/data/kboVariables.h"
#include "model/kboModelInit.h"
#include "model/report/kboKB2Events.h"
#include "model/report/kboPrintOptions.h"
#include "model/report/kboReport.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboCursors.h"

namespace {

// Makes SetState public, so that a test can put the report into the design state, and takes over
// the constructors of the report.
class TDesignedReport : public TkboReport {
 public:
  using TkboReport::SetState;
  using TkboReport::TkboReport;
};

class ReportEnvironment : public ::testing::Test {
 protected:
  // The report is made before the variable changes, so these tests also rely on the configuration
  // folder being looked up when the settings file is asked for, not when the report is created.
  void SetUp() override {
    report = kbo::Create<TDesignedReport>(nullptr);
    oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  }
  void TearDown() override {
    qputenv("XDG_CONFIG_HOME", oldConfig);
    TObject::Free(report);
  }
  QTemporaryDir config;
  QByteArray oldConfig;
  TDesignedReport* report = nullptr;
};

// A relative settings file lies in the user's configuration folder, not in
// the folder the program was started from.
TEST_F(ReportEnvironment, ARelativeIniFileLiesInTheConfigurationFolder) {
  const QString started = QDir::currentPath();
  report->GetIniFile()->WriteString("Preview", "Zoom", "100");
  // Built by hand the way Qt lays out its configuration folder: organization, then application,
  // with the organization left out when it has no name. Without one, a program called "demo" gets
  // demo/tmp/kb5.ini below the temporary folder.
  const QString app = QCoreApplication::organizationName().isEmpty()
                          ? QCoreApplication::applicationName()
                          : QCoreApplication::organizationName() + "/" + QCoreApplication::applicationName();
  const QString expected = QDir(config.path()).filePath(app + "/tmp/kb5.ini");
  EXPECT_EQ(report->GetIniFile()->FileName(), expected);
  // The file is there right after WriteString, while the report still holds its settings object:
  // the value does not wait for the report to be freed.
  EXPECT_TRUE(QFile::exists(expected));
  EXPECT_FALSE(QFile::exists(QDir(started).filePath("tmp/kb5.ini")));
  EXPECT_EQ(report->GetIniFile()->ReadString("Preview", "Zoom", ""), "100");
}

// Settings are written unasked, so an absolute name does not lead them out
// of the configuration folder: the default file there takes them.
TEST_F(ReportEnvironment, AnAbsoluteIniFileIsTheDefaultOne) {
  QTemporaryDir elsewhere;
  const QString name = elsewhere.filePath("settings.ini");
  report->SetIniFile(name);
  report->GetIniFile()->WriteBool("Designer", "Grid", true);
  // Checked by its end and its start, as the part between them depends on the names of the
  // organization and the program.
  EXPECT_TRUE(report->GetIniFile()->FileName().endsWith("/tmp/kb5.ini"));
  EXPECT_TRUE(report->GetIniFile()->FileName().startsWith(config.path()));
  EXPECT_FALSE(QFile::exists(name));
}

TEST_F(ReportEnvironment, ApplicationFolder) {
  EXPECT_EQ(report->GetApplicationFolder(), QCoreApplication::applicationDirPath() + "/");
  // In the design state the folder is the current one instead of the program's. Both answers end
  // in a slash, so a file name can be appended directly.
  report->SetState(csDesigning, true);
  EXPECT_EQ(report->GetApplicationFolder(), QDir::currentPath() + "/");
}

QStringList gSelected;
// Stands in for the printer list: it notes each name it is asked for and knows only "Office".
bool SelectKnown(const QString& name) {
  gSelected << name;
  return name == "Office";
}

TEST_F(ReportEnvironment, SelectPrinterAsksForThePrintOptionsPrinter) {
  report->SelectPrinter();  // no printer list installed: nothing happens
  // The function pointer is global, so the guard puts the old one back on every way out of the
  // test; otherwise later tests would call SelectKnown.
  const TkboSelectPrinterFunc old = std::exchange(kboSelectPrinterFunc, SelectKnown);
  const kbo::ScopeGuard restore([old] { kboSelectPrinterFunc = old; });
  report->PrintOptions()->Printer = "Office";
  report->SelectPrinter();
  // A single entry, from the second call: the first ran before SelectKnown was installed.
  EXPECT_EQ(gSelected, QStringList({"Office"}));
}

// True only if all six exist. A false answer would not tell which are gone, so after the stop each
// one is checked by itself.
bool ModelGlobalsExist() {
  return kboGlobalDataSetList() && kboHasGlobalVariables() && kboKB2Events() && kboHasScreenCursor(crHand) &&
         kboHasScreenCursor(crZoom) && kboHasScreenCursor(crFormat);
}

// Start-up registers the classes templates name and makes the globals;
// shut-down takes them away again.
TEST(ModelStartup, ClassesCursorsAndGlobalsLiveBetweenStartAndStop) {
  const char* classes[] = {
      "TkboChild",         "TkboColumnFooter",  "TkboColumnHeader",   "TkboCustomMemoView", "TkboMasterData",
      "TkboDetailData",    "TkboSubdetailData", "TkboDataBand4",      "TkboDataBand5",      "TkboDataBand6",
      "TkboDialogPage",    "TkboFooter",        "TkboFrame",          "TkboGroupFooter",    "TkboGroupHeader",
      "TkboHeader",        "TkboHighlight",     "TkboLineView",       "TkboMemoView",       "TkboOverlay",
      "TkboPageFooter",    "TkboPageHeader",    "TkboPictureView",    "TkboReport",         "TkboReportPage",
      "TkboReportSummary", "TkboReportTitle",   "TkboShapeView",      "TkboSubreport",      "TkboSysMemoView",
      "TkboStyleItem",     "TkboNullBand",      "TkboCustomLineView", "TkboDataPage"};
  for (const char* name : classes) EXPECT_NE(kbo::GetClass(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_TRUE(ModelGlobalsExist());
  EXPECT_EQ(kboScreenCursor(crHand).shape(), Qt::PointingHandCursor);
  EXPECT_EQ(kboScreenCursor(crZoom).shape(), Qt::BitmapCursor);
  EXPECT_EQ(kboScreenCursor(crFormat).shape(), Qt::BitmapCursor);
  // The events object exists from the start, but with no handler set.
  EXPECT_FALSE(kboKB2Events()->LoadFromStream || kboKB2Events()->GetValue);

  // The test program started the layer once: this stops it.
  kbo::DoneModel();
  for (const char* name : classes) EXPECT_EQ(kbo::GetClass(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_EQ(kboGlobalDataSetList(), nullptr);
  EXPECT_FALSE(kboHasGlobalVariables());
  EXPECT_EQ(kboKB2Events(), nullptr);
  EXPECT_FALSE(kboHasScreenCursor(crHand) || kboHasScreenCursor(crZoom) || kboHasScreenCursor(crFormat));
  // Starts the layer again, because tests that run later in the same process need its classes and
  // globals.
  kbo::InitModel();
  EXPECT_TRUE(ModelGlobalsExist());
}

}  // namespace
