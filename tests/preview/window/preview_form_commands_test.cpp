// The preview window's file and page commands reach the control: a report
// opened into an empty viewer can be printed, deleting and adding pages move
// the page count the buttons follow, and the export menu's first item saves.
#include <QFileDialog>
#include <QMenu>
#include <QRegularExpression>
#include <functional>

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

// Pages changed in the window are offered for saving when it closes: Yes
// saves through the file dialog (a cancelled dialog keeps the window), No
// closes, Cancel keeps the window.
TEST_F(PreviewFormCommands, ClosingAfterAChangeAsksWhetherToSave) {
  struct Case {
    const char* Name;
    std::function<void()> Change;
    int Answer;
    QString SaveAs;  // empty: the save dialog is cancelled
    bool Closed, Saved;
  };
  const auto settings = [this] {
    Dialogs.OnShowModal = [](QDialog&) { return int(mrOk); };
    Form->PageSettingsBClick();
  };
  const QString copy = QStringLiteral("copy.kbv");
  const Case cases[] = {
      {"unchanged", [] {}, -1, {}, true, false},
      {"page settings, No", settings, IDNO, {}, true, false},
      {"page settings, Cancel", settings, IDCANCEL, {}, false, false},
      {"page settings, Yes, save cancelled", settings, IDYES, {}, false, false},
      {"page settings, Yes", settings, IDYES, copy, true, true},
      {"a page added, No", [this] { Form->NewPageBClick(); }, IDNO, {}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start("pages=3");
    Form->show();
    c.Change();
    Dialogs.Messages.clear();
    Pages()->Calls.clear();
    if (c.Answer >= 0) Dialogs.Answers = {c.Answer};
    AnswerFileDialog(c.SaveAs.isEmpty() ? QString() : Dir.filePath(c.SaveAs));
    Form->close();
    EXPECT_EQ(Form->isVisible(), !c.Closed);
    if (c.Answer < 0) {
      EXPECT_TRUE(Dialogs.Messages.empty());
    } else {
      ASSERT_EQ(Dialogs.Messages.size(), 1u);
      EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Save changes to report.kbv?"));
    }
    EXPECT_EQ(Pages()->Calls.filter(QStringLiteral("SaveToFile")).size(), c.Saved ? 1 : 0);
    Viewer.reset();
  }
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
