// The viewer on the real prepared-pages store: the bundled sample report
// shows its first page; a missing file and a file that is no prepared
// report leave the window empty with the reason in the status bar.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/ui/kboDialogs.h"
#include "preview/kboViewerMain.h"

namespace {

TEST(ViewerOnTheStore, TheBundledSampleShowsItsFirstPage) {
  TestDialogService dialogs;
  const QString sample = QStringLiteral(KBO_TEST_DATA "/../../resources/samples/sample.kbv");
  ASSERT_TRUE(QFile::exists(sample));
  std::unique_ptr<TkboViewer> viewer = kboStartViewer({QStringLiteral("kobalo-viewer"), sample});
  TkboPreviewForm* form = viewer->ViewerForm.get();
  const int count = form->Preview()->PageCount();
  ASSERT_GT(count, 0);
  EXPECT_EQ(form->Preview()->PageNo(), 1);
  EXPECT_EQ(form->StatusText(0), QStringLiteral("Page 1 of %1").arg(count));
  EXPECT_EQ(form->StatusText(1), QString());
  EXPECT_TRUE(form->findChild<QToolButton*>(QStringLiteral("PrintB"))->isEnabled());
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(ViewerOnTheStore, FilesThatDoNotLoadLeaveTheWindowEmpty) {
  QTemporaryDir dir;
  const QString broken = dir.filePath(QStringLiteral("broken.kbv"));
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<preparedreport><previewpages>");
  file.close();
  for (const QString& name : {dir.filePath(QStringLiteral("missing.kbv")), broken}) {
    SCOPED_TRACE(qPrintable(name));
    TestDialogService dialogs;
    std::unique_ptr<TkboViewer> viewer = kboStartViewer({QStringLiteral("kobalo-viewer"), name});
    TkboPreviewForm* form = viewer->ViewerForm.get();
    EXPECT_EQ(form->StatusText(0), QStringLiteral("Page 0 of 0"));
    EXPECT_TRUE(form->StatusText(1).startsWith(name + QStringLiteral(": ")));
    EXPECT_GT(form->StatusText(1).size(), name.size() + 2);
    EXPECT_TRUE(dialogs.Messages.empty());
  }
}

}  // namespace
