// A file whose damage repeats on other pages, through the viewer's own
// start-up: the status line names each reason once, in the user's words,
// with every page it spoils, however the pages came to be built (shown one
// by one, beside the thumbnails, or by a search or a print before they were
// shown), and its tool tip holds the whole text, a reason a line. No box
// comes up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <memory>

#include "model/bases/kboCustomPreviewPages.h"
#include "platform/ui/kboDialogs.h"
#include "preview/control/kboPreview.h"
#include "preview/kboViewerMain.h"

namespace kbotest {
namespace {

const QStringList kReasons = {
    "Pages 2, 7: The picture Picture1 is not shown: The picture of 10000 x 10000 pixels has more than the 40 "
    "million a picture may have",
    "Pages 4, 5: Memo1 is shown without its Left \"twelve\", which cannot be read",
    "Pages 4, 9: An object of the page is of no kind this program knows (\"TkboNoSuchView\"); the page is "
    "shown without it",
    "Page 8: The file lacks the template page the page is built on; it shows as a blank sheet"};

class PageDamageStatusTest : public ::testing::Test {
 public:
  void Start() {
    Viewer = kboStartViewer(
        {QStringLiteral("kobalo-viewer"), QStringLiteral(KBO_TEST_DATA "/kbv/repeated_damage.kbv")});
    QApplication::processEvents();
  }
  TkboPreviewForm* Form() const { return Viewer->ViewerForm.get(); }
  TkboPreview* Preview() const { return Form()->Preview(); }
  // The window painted and the messages of the paint come (they follow it).
  void Paint() {
    EXPECT_FALSE(Form()->grab().isNull());
    QApplication::processEvents();
  }

  TestDialogService Dialogs;
  std::unique_ptr<TkboViewer> Viewer;
};

TEST_F(PageDamageStatusTest, EachReasonIsNamedWithEveryPageItSpoils) {
  const auto everyPage = [](PageDamageStatusTest& t) {
    for (int page = 1; page <= t.Preview()->PageCount(); ++page) {
      t.Preview()->SetPageNo(page);
      t.Paint();
    }
  };
  const struct {
    const char* Name;
    std::function<void(PageDamageStatusTest&)> Show;
  } cases[] = {
      {"every page shown in turn", everyPage},
      // The thumbnails draw (and build) the pages too.
      {"every page shown in turn beside the thumbnails",
       [&](PageDamageStatusTest& t) {
         t.Preview()->SetThumbnailVisible(true);
         everyPage(t);
       }},
      {"built before they are shown",
       [](PageDamageStatusTest& t) {
         TkboCustomPreviewPages* pages = t.Preview()->PreviewPages();
         for (int i = 0; i < pages->Count(); ++i) pages->GetPage(i);
         t.Paint();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Start();
    ASSERT_EQ(Preview()->PageCount(), 10);
    c.Show(*this);
    EXPECT_EQ(Form()->StatusText(1).toStdString(), kReasons.join(QStringLiteral("; ")).toStdString());
    const auto* panel = Form()->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    ASSERT_NE(panel, nullptr);
    QTextDocument tip;
    tip.setHtml(panel->toolTip());
    EXPECT_EQ(tip.toPlainText().toStdString(), kReasons.join(u'\n').toStdString());
    // The mouse over a page clears the messages of the moment, not this.
    TkboPreviewWorkspace* pages = Preview()->Workspace();
    QTest::mouseMove(pages, pages->rect().center());
    QTest::mouseMove(pages, pages->rect().center() + QPoint(5, 5));
    EXPECT_EQ(Form()->StatusText(1).toStdString(), kReasons.join(QStringLiteral("; ")).toStdString());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text.toStdString();
    Viewer.reset();
  }
}

}  // namespace
}  // namespace kbotest
