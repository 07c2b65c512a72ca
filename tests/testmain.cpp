// Test entry: one offscreen Qt application for the whole run, with the test
// program's layer (and so every layer below it) started before the tests and
// shut down after them. The layer comes from the build as KBO_TEST_INIT_HEADER,
// KBO_TEST_INIT and KBO_TEST_DONE; a program built with KBO_TEST_APPLICATION
// set to QGuiApplication runs without widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include KBO_TEST_INIT_HEADER

#ifndef KBO_TEST_APPLICATION
#define KBO_TEST_APPLICATION QApplication
#endif

namespace {

// The tests of one program run in one process (a shard of them), yet each
// starts with the settings folder as the program found it: what one test
// saved there (a designer's layout, recent files) never steers the next.
class TFreshSettingsFolder : public ::testing::EmptyTestEventListener {
 public:
  explicit TFreshSettingsFolder(const QString& path) : FPath(path) {}
  void OnTestEnd(const ::testing::TestInfo&) override {
    QDir folder(FPath);
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      if (entry.isDir() && !entry.isSymLink())
        QDir(entry.filePath()).removeRecursively();
      else
        folder.remove(entry.fileName());
    }
  }

 private:
  const QString FPath;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings files of a folder of this run's own: test programs run side by
  // side, and none may read or clobber another's (or the user's) settings.
  const QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  KBO_TEST_APPLICATION app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (config.isValid())
    ::testing::UnitTest::GetInstance()->listeners().Append(new TFreshSettingsFolder(config.path()));
  KBO_TEST_INIT();
  const int rc = RUN_ALL_TESTS();
  KBO_TEST_DONE();
  return rc;
}
