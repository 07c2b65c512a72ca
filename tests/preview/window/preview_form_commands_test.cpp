// The preview window's file and page commands reach the control: a report
// opened into an empty viewer can be printed, deleting and adding pages move
// the page count the buttons follow, and the export menu's first item saves.
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>

#include "tests/preview/window/viewer_testutil.h"

namespace kbotest {
namespace {

class PreviewFormCommands : public ViewerTest {
 protected:
  // The file dialog answers with Name, or is cancelled for an empty one.
  void AnswerFileDialog(const QString& name) {
    Dialogs.OnShowModal = [name](QDialog& dialog) {
      if (name.isEmpty()) return int(mrCancel);
      dynamic_cast<QFileDialog&>(dialog).selectFile(name);
      return int(mrOk);
    };
  }
};

TEST_F(PreviewFormCommands, AReportOpenedIntoAnEmptyViewerCanBePrinted) {
  Start(nullptr);
  ASSERT_EQ(Preview()->PageCount(), 0);
  EXPECT_FALSE(Control("PrintB")->isEnabled());
  AnswerFileDialog(QString());
  Control("OpenB")->click();
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Preview"));
  EXPECT_FALSE(Control("PrintB")->isEnabled());

  const QString name = Dir.filePath(QStringLiteral("four.kbv"));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("pages=4");
  file.close();
  AnswerFileDialog(name);
  Control("OpenB")->click();
  EXPECT_EQ(Preview()->PageCount(), 4);
  for (const char* button : {"PrintB", "SaveB", "FindB", "PageSettingsB"})
    EXPECT_TRUE(Control(button)->isEnabled()) << button;
}

TEST_F(PreviewFormCommands, TheFirstItemOfTheSaveMenuSavesAsKbv) {
  Start("pages=3");
  QMenu* menu = Control<QMenu>("ExportPopup");
  ASSERT_FALSE(menu->actions().isEmpty());
  AnswerFileDialog(Dir.filePath(QStringLiteral("copy.pdf")));
  menu->actions().first()->trigger();
  EXPECT_TRUE(
      Pages()->Calls.contains(QStringLiteral("SaveToFile(%1)").arg(Dir.filePath(QStringLiteral("copy.kbv")))))
      << Pages()->Calls.join(u' ').toStdString();
}

TEST_F(PreviewFormCommands, PageCommandsActOnTheCurrentPage) {
  Start("pages=3");
  Preview()->SetPageNo(3);
  Form->DelPageBClick();
  Preview()->SetPageNo(2);
  Form->NewPageBClick();
  EXPECT_EQ(Pages()->Calls.filter(QRegularExpression(QStringLiteral("^(Delete|AddEmpty)Page"))),
            (QStringList{QStringLiteral("DeletePage(2)"), QStringLiteral("AddEmptyPage(1)")}));
}

}  // namespace
}  // namespace kbotest
