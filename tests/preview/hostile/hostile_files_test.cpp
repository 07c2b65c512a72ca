// Hostile prepared reports (made from the samples by
// scripts/make-hostile-kbv.py) through the viewer's own start-up: the window
// always works, a file that cannot be loaded leaves it empty with the file's
// name and a plain reason in status panel 1, and no message box comes up;
// opened from a window that shows a report, the same reason comes in one
// error box and the report stays. Files whose damage is tolerated load, and
// every page draws.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <string>

#include "platform/ui/kboDialogs.h"
#include "preview/control/kboPreview.h"
#include "preview/kboViewerMain.h"

namespace kbotest {
namespace {

// Texts of the program's internals that must never reach the user.
const QRegularExpression InternalText(QStringLiteral(
    R"(std::|bad_alloc|bad_array|basic_string|vector|length_error|out_of_range|[Ll]ist index|nullptr|Access violation)"));

QFileInfoList HostileFiles(const QString& prefix) {
  const QDir dir(QStringLiteral(KBO_HOSTILE_KBV));
  return dir.entryInfoList({prefix + QStringLiteral("-*.kbv")},
                           QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

class HostileFilesTest : public ::testing::Test {
 protected:
  // Starts the viewer as the program does, on the file path.
  void Start(const QString& path) {
    Viewer = kboStartViewer({QStringLiteral("kobalo-viewer"), path});
    QApplication::processEvents();
  }
  void TearDown() override { Viewer.reset(); }

  TkboPreviewForm* Form() const { return Viewer->ViewerForm.get(); }
  TkboPreview* Preview() const { return Form()->Preview(); }

  // Shows every page in turn, paints the window over it and lets the
  // messages of the paint come (they follow it); answers how many came.
  size_t DrawEveryPage() {
    const size_t before = Dialogs.Messages.size();
    for (int page = 1; page <= Preview()->PageCount(); ++page) {
      Preview()->SetPageNo(page);
      EXPECT_FALSE(Form()->grab().isNull()) << "page " << page;
      QApplication::processEvents();
    }
    return Dialogs.Messages.size() - before;
  }

  TestDialogService Dialogs;
  std::unique_ptr<TkboViewer> Viewer;
};

TEST_F(HostileFilesTest, TheSetIsThere) {
  EXPECT_FALSE(HostileFiles(QStringLiteral("bad")).isEmpty());
  EXPECT_FALSE(HostileFiles(QStringLiteral("odd")).isEmpty());
}

TEST_F(HostileFilesTest, AFileThatCannotLoadLeavesAnEmptyWorkingWindowThatSaysWhy) {
  for (const QFileInfo& file : HostileFiles(QStringLiteral("bad"))) {
    SCOPED_TRACE(file.fileName().toStdString());
    Dialogs.Messages.clear();
    Start(file.filePath());
    EXPECT_TRUE(Form()->isVisible());
    EXPECT_EQ(Form()->windowTitle(), QStringLiteral("Kobalo Viewer for Linux"));
    EXPECT_EQ(Form()->StatusText(0).toStdString(), "Page 0 of 0");
    EXPECT_EQ(Preview()->PageCount(), 0);
    const QString panel = Form()->StatusText(1);
    const QString prefix = file.filePath() + QStringLiteral(": ");
    ASSERT_TRUE(panel.startsWith(prefix)) << panel.toStdString();
    const QString reason = panel.mid(prefix.size());
    EXPECT_FALSE(reason.trimmed().isEmpty());
    EXPECT_FALSE(reason.contains(InternalText)) << reason.toStdString();
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text.toStdString();
    // The empty window still pages, zooms and paints.
    Preview()->Next();
    Preview()->SetZoom(2);
    EXPECT_FALSE(Form()->grab().isNull());
    TearDown();
  }
}

TEST_F(HostileFilesTest, OpenShowsOneErrorWithTheSameTextAndKeepsTheReportShown) {
  for (const QFileInfo& file : HostileFiles(QStringLiteral("bad"))) {
    // The open dialog picks existing files only; a folder never gets past it.
    if (file.isDir()) continue;
    SCOPED_TRACE(file.fileName().toStdString());
    // What the start-up tells of the file: its name and why it does not load.
    Start(file.filePath());
    const QString told = Form()->StatusText(1);
    ASSERT_TRUE(told.startsWith(file.filePath() + QStringLiteral(": "))) << told.toStdString();
    TearDown();
    Start(QStringLiteral(KBO_TEST_DATA "/kbv/invoice.kbv"));
    const int pages = Preview()->PageCount();
    ASSERT_GT(pages, 0);
    Dialogs.Messages.clear();
    Dialogs.OnShowModal = [&](QDialog& dialog) {
      dynamic_cast<QFileDialog&>(dialog).selectFile(file.filePath());
      return int(mrOk);
    };
    Form()->findChild<QAbstractButton*>(QStringLiteral("OpenB"))->click();
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    if (!Dialogs.Messages.empty()) {
      EXPECT_EQ(Dialogs.Messages.front().Text.toStdString(), told.toStdString());
    }
    EXPECT_EQ(Preview()->PageCount(), pages);
    EXPECT_EQ(Form()->StatusText(0).toStdString(), "Page 1 of " + std::to_string(pages));
    TearDown();
  }
}

// The pages' damage is told on the status line, each reason once with the
// pages it spoils, however many pages one paint meets (all of them at the
// smallest zoom): no box comes up for a page.
TEST_F(HostileFilesTest, ToleratedDamageLoadsTheReportAndEveryPageDraws) {
  int toldOnTheStatusLine = 0;
  for (const QFileInfo& file : HostileFiles(QStringLiteral("odd"))) {
    SCOPED_TRACE(file.fileName().toStdString());
    Dialogs.Messages.clear();
    Start(file.filePath());
    EXPECT_GT(Preview()->PageCount(), 0);
    EXPECT_EQ(Form()->StatusText(0).toStdString(), "Page 1 of " + std::to_string(Preview()->PageCount()));
    const size_t atLoad = Dialogs.Messages.size();
    EXPECT_LE(atLoad, 1u) << "one message for the file's load";
    Preview()->SetZoom(0.25);
    EXPECT_FALSE(Form()->grab().isNull());
    QApplication::processEvents();
    DrawEveryPage();
    EXPECT_EQ(Dialogs.Messages.size(), atLoad) << Dialogs.Messages.back().Text.toStdString();
    const QString told = Form()->StatusText(1);
    if (!told.isEmpty()) {
      ++toldOnTheStatusLine;
      EXPECT_TRUE(
          QRegularExpression(QStringLiteral("^Pages? \\d+(-\\d+)?(, \\d+(-\\d+)?)*( and \\d+ more)?: "))
              .match(told)
              .hasMatch())
          << told.toStdString();
    }
    EXPECT_FALSE(told.contains(InternalText)) << told.toStdString();
    for (const auto& shown : Dialogs.Messages)
      EXPECT_FALSE(shown.Text.contains(InternalText)) << shown.Text.toStdString();
    TearDown();
  }
  EXPECT_GT(toldOnTheStatusLine, 0) << "some file has a damaged page";
}

}  // namespace
}  // namespace kbotest
