// The preview window's file and page commands reach the control: a report
// opened into an empty viewer can be printed, deleting and adding pages move
// the page count the buttons follow, and the export menu's first item saves.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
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
  // The viewer's title names the file it shows, and none before one.
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("Kobalo Viewer for Linux"));
  EXPECT_FALSE(Control("PrintB")->isEnabled());

  const QString name = Dir.filePath(QStringLiteral("four.kbv"));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("pages=4");
  file.close();
  AnswerFileDialog(name);
  Control("OpenB")->click();
  EXPECT_EQ(Preview()->PageCount(), 4);
  EXPECT_EQ(Form->windowTitle(), QStringLiteral("four.kbv - Kobalo Viewer for Linux"));
  for (const char* button : {"PrintB", "SaveB", "FindB", "PageSettingsB"})
    EXPECT_TRUE(Control(button)->isEnabled()) << button;
}

// A key does what its button does, and nothing while the button is greyed:
// in a viewer without a report, Ctrl+S writes no empty report and Ctrl+P
// opens no print dialog; Ctrl+O, whose button works, asks for a file.
TEST_F(PreviewFormCommands, TheKeysOfGreyedButtonsDoNothing) {
  Start(nullptr);
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form));
  Preview()->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), Preview());
  int dialogs = 0;
  Dialogs.OnShowModal = [&](QDialog&) {
    ++dialogs;
    return int(mrCancel);
  };
  const struct {
    const char* Button;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
  } cases[] = {{"SaveB", Qt::Key_S, Qt::ControlModifier},
               {"PrintB", Qt::Key_P, Qt::ControlModifier},
               {"FindB", Qt::Key_F, Qt::ControlModifier},
               {"FindB", Qt::Key_F3, Qt::NoModifier}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(QKeyCombination(c.Modifiers, c.Key)).toString().toStdString());
    EXPECT_TRUE(Control(c.Button)->isVisible());
    EXPECT_FALSE(Control(c.Button)->isEnabled());
    Pages()->Calls.clear();
    QTest::keyClick(QApplication::focusWidget(), c.Key, c.Modifiers);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Pages()->Calls.filter(QRegularExpression(QStringLiteral("^(Print|SaveToFile)"))),
              QStringList());
  }
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList());
  EXPECT_TRUE(Control("OpenB")->isEnabled());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs, 1);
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
// saves to the open file, or through the file dialog when the file can't
// be written there (a cancelled dialog keeps the window); No closes, Cancel
// keeps the window.
TEST_F(PreviewFormCommands, ClosingAfterAChangeAsksWhetherToSave) {
  struct Case {
    const char* Name;
    std::function<void()> Change;
    int Answer;
    bool Unwritable;  // the open file's folder is gone
    QString SaveAs;   // empty: the save dialog, if shown, is cancelled
    bool Closed;
    QString SavedTo;  // empty: nothing saved
  };
  const auto settings = [this] {
    Dialogs.OnShowModal = [](QDialog&) { return int(mrOk); };
    Form->PageSettingsBClick();
  };
  const QString open = FileName(), copy = Dir.filePath(QStringLiteral("copy.kbv"));
  const Case cases[] = {
      {"unchanged", [] {}, -1, false, {}, true, {}},
      {"page settings, No", settings, IDNO, false, {}, true, {}},
      {"page settings, Cancel", settings, IDCANCEL, false, {}, false, {}},
      {"page settings, Yes", settings, IDYES, false, {}, true, open},
      {"page settings, Yes, unwritable, save cancelled", settings, IDYES, true, {}, false, {}},
      {"page settings, Yes, unwritable", settings, IDYES, true, copy, true, copy},
      {"a page added, No", [this] { Form->NewPageBClick(); }, IDNO, false, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start("pages=3");
    Form->show();
    c.Change();
    if (c.Unwritable) Preview()->SetFileName(Dir.filePath(QStringLiteral("gone/report.kbv")));
    Dialogs.Messages.clear();
    Pages()->Calls.clear();
    if (c.Answer >= 0) Dialogs.Answers = {c.Answer};
    int fileDialogs = 0;
    Dialogs.OnShowModal = [&](QDialog& dialog) {
      ++fileDialogs;
      if (c.SaveAs.isEmpty()) return int(mrCancel);
      dynamic_cast<QFileDialog&>(dialog).selectFile(c.SaveAs);
      return int(mrOk);
    };
    Form->close();
    EXPECT_EQ(Form->isVisible(), !c.Closed);
    if (c.Answer < 0) {
      EXPECT_TRUE(Dialogs.Messages.empty());
    } else {
      ASSERT_EQ(Dialogs.Messages.size(), 1u);
      EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Save changes to report.kbv?"));
    }
    EXPECT_EQ(fileDialogs, c.Answer == IDYES && c.Unwritable ? 1 : 0);
    EXPECT_EQ(
        Pages()->Calls.filter(QStringLiteral("SaveToFile")),
        c.SavedTo.isEmpty() ? QStringList() : QStringList{QStringLiteral("SaveToFile(%1)").arg(c.SavedTo)});
    Viewer.reset();
  }
}

// Opening another file (Open, Ctrl+O, a file dropped on the window) asks
// about changed pages first, as closing does: Cancel keeps the pages and
// opens nothing, No opens the other file.
TEST_F(PreviewFormCommands, OpeningAnotherFileAfterAChangeAsksFirst) {
  const QString other = Dir.filePath(QStringLiteral("other.kbv"));
  {
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pages=5");
  }
  struct Case {
    const char* Name;
    std::function<void()> Open;
  };
  const Case ways[] = {
      {"Open", [this] { Control("OpenB")->click(); }},
      {"Ctrl+O", [this] { SendKey(Preview(), Qt::Key_O, Qt::ControlModifier); }},
      {"a dropped file",
       [this, &other] {
         QMimeData data;
         data.setUrls({QUrl::fromLocalFile(other)});
         QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(Form, &enter);
         ASSERT_TRUE(enter.isAccepted());
         QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(Form, &drop);
       }},
  };
  for (const Case& way : ways) {
    for (const int answer : {IDCANCEL, IDNO}) {
      SCOPED_TRACE(testing::Message() << way.Name << ", " << (answer == IDNO ? "No" : "Cancel"));
      Start("pages=3");
      Form->show();
      Dialogs.OnShowModal = [](QDialog&) { return int(mrOk); };
      Form->PageSettingsBClick();
      ASSERT_TRUE(Preview()->Modified());
      Dialogs.Messages.clear();
      Dialogs.Answers = {answer};
      AnswerFileDialog(other);
      way.Open();
      ASSERT_EQ(Dialogs.Messages.size(), 1u);
      EXPECT_EQ(Dialogs.Messages[0].Text, QStringLiteral("Save changes to report.kbv?"));
      EXPECT_EQ(Preview()->PageCount(), answer == IDNO ? 5 : 3);
      EXPECT_EQ(Preview()->Modified(), answer != IDNO);
      EXPECT_EQ(Preview()->FileName(), answer == IDNO ? other : FileName());
      Viewer.reset();
    }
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
