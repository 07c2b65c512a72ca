// The preview's file commands: the name a save really writes and the
// question about replacing it, saves that fail, opens that fail, the dialogs
// cancelled, and the window's buttons after the page count changes.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>

#include "platform/io/kboStreams.h"
#include "platform/kernel/kboException.h"
#include "tests/preview/control/preview_commands_fixture.h"
#include "tests/unsaveable_file.h"

namespace {

using kbotest::FileBytes;
using kbotest::SampleKbv;
using kbotest::WriteFile;

TEST(PreparedFileName, TheLastExtensionOfTheNameBecomesKbv) {
  const struct {
    const char *Typed, *Written;
  } cases[] = {
      {"/d/report", "/d/report.kbv"},
      {"/d/report.txt", "/d/report.kbv"},
      {"/d/report.kbv", "/d/report.kbv"},
      {"/d/a.b.kbv", "/d/a.b.kbv"},
      {"/d/a.b", "/d/a.kbv"},
      {"/d/v1.2/report", "/d/v1.2/report.kbv"},
      {"/d/.report", "/d/.report.kbv"},
      {"r\u00e9sum\u00e9.pdf", "r\u00e9sum\u00e9.kbv"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kboPreparedFileName(QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Written)) << c.Typed;
}

// Stands in for the user at the file dialogs: each test sets one answer, runs the dialog commands,
// and reads FileDialogs to learn how many dialogs really opened.
class PreviewFiles : public kbotest::PreviewCommandsTest {
 protected:
  // The file dialog answers with Name (OK) or is cancelled (empty Name).
  void PickInDialog(const QString& name) {
    // The name is captured by value because the handler runs long after this call, when the
    // caller's temporary string is gone. It stays installed and answers every later dialog until
    // it is replaced.
    Dialogs.OnShowModal = [this, name](QDialog& dialog) {
      ++FileDialogs;
      if (name.isEmpty()) return int(mrCancel);
      // The cast is to a reference, so a dialog of another kind throws instead of being answered
      // as if it were a file dialog.
      auto& files = dynamic_cast<QFileDialog&>(dialog);
      EXPECT_EQ(files.nameFilters().value(0), QStringLiteral("Prepared Report (*.kbv)"));
      // Native dialogs show only the title they are given.
      EXPECT_EQ(files.windowTitle(), files.acceptMode() == QFileDialog::AcceptSave ? "Save As" : "Open");
      files.selectFile(name);
      return int(mrOk);
    };
  }
  int FileDialogs = 0;
};

TEST_F(PreviewFiles, ReplacingAFileIsAskedAboutTheNameWritten) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  const QString written = TempFile("report.kbv");
  WriteFile(written, "old");
  PickInDialog(TempFile("report.txt"));
  // No, and Return, keep the file.
  Dialogs.Answers = {IDNO, TestDialogService::PressReturn};
  P->SaveToFileDialog();
  P->SaveToFileDialog();
  ASSERT_EQ(Dialogs.Messages.size(), 2u);
  // The question must name report.kbv, the file that would be lost, and not the report.txt that
  // was picked.
  EXPECT_TRUE(Dialogs.Messages[0].Text.contains(written)) << Dialogs.Messages[0].Text.toStdString();
  EXPECT_EQ(FileBytes(written), "old");
  EXPECT_FALSE(QFile::exists(TempFile("report.txt")));

  Dialogs.Answers = {IDYES};
  P->SaveToFileDialog();
  EXPECT_TRUE(FileBytes(written).startsWith("<?xml"));
  // A new name is written without a question.
  PickInDialog(TempFile("copy"));
  P->SaveToFileDialog();
  // Still three: the two refused saves and the accepted one. The save to copy.kbv added none.
  EXPECT_EQ(Dialogs.Messages.size(), 3u);
  EXPECT_EQ(FileBytes(TempFile("copy.kbv")), FileBytes(written));
}

// Save As offers the open file's name in its folder; Open starts there too.
TEST_F(PreviewFiles, TheFileDialogsStartAtTheOpenFile) {
  const QString open = SampleKbv("invoice.kbv");
  P->LoadFromFile(open);
  QStringList shown;
  Dialogs.OnShowModal = [&](QDialog& dialog) {
    auto& files = dynamic_cast<QFileDialog&>(dialog);
    // Each dialog adds two entries, its folder and its selected file, so Save As fills 0 and 1 and
    // Open fills 2 and 3.
    shown << files.directory().absolutePath() << files.selectedFiles().value(0);
    return int(mrCancel);
  };
  P->SaveToFileDialog();
  P->LoadFromFileDialog();
  const QString folder = QFileInfo(open).absolutePath();
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(shown[0], folder);
  EXPECT_EQ(shown[1], QFileInfo(open).absoluteFilePath());
  EXPECT_EQ(shown[2], folder);
}

// A folder named as the file says so, and loads nothing.
TEST_F(PreviewFiles, AFolderIsNoFileToOpen) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  const View before = Shown();
  // A try block instead of EXPECT_THROW, because the text of the message is checked as well.
  try {
    P->LoadFromFile(Dir.path());
    ADD_FAILURE() << "a folder loaded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), Dir.path() + QStringLiteral(": This is a folder, not a file"));
  }
  EXPECT_EQ(Shown(), before);
}

TEST_F(PreviewFiles, SavingWhatWasOpenedGivesTheSameBytes) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  P->SaveToFile(TempFile("first.kbv"));
  P->LoadFromFile(TempFile("first.kbv"));
  P->SaveToFile(TempFile("second.kbv"));
  // FileBytes gives an empty array for a file it cannot open, so without this check two missing
  // files would pass as equal.
  EXPECT_FALSE(FileBytes(TempFile("first.kbv")).isEmpty());
  EXPECT_EQ(FileBytes(TempFile("first.kbv")), FileBytes(TempFile("second.kbv")));
  EXPECT_FALSE(P->Locked());
  EXPECT_FALSE(P->MessagePanel()->isVisible());
}

TEST_F(PreviewFiles, AFailedSaveKeepsTheOldFileAndUnlocksTheView) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  const QString target = TempFile("report.kbv");
  P->SaveToFile(target);
  const QByteArray old = FileBytes(target);
  // Another report is loaded before the failing save, so that bytes written by mistake would
  // differ from the old ones.
  P->LoadFromFile(SampleKbv("whole_pages.kbv"));
  const QString blocked = kbotest::UnsaveableFile(Dir.path(), old);
  // An empty name means that no such file could be set up, and the checks below would then prove
  // nothing.
  ASSERT_FALSE(blocked.isEmpty());
  EXPECT_THROW(P->SaveToFile(blocked), Exception);
  // Compared inside EXPECT_TRUE so that a failure does not print two whole files.
  EXPECT_TRUE(FileBytes(blocked) == old);
  EXPECT_FALSE(P->Locked());
  EXPECT_FALSE(P->MessagePanel()->isVisible());
  // A parent that is a file.
  EXPECT_THROW(P->SaveToFile(target + QStringLiteral("/inner.kbv")), Exception);
  // The file used as a parent folder must still be there with its bytes, not replaced by a real
  // folder.
  EXPECT_TRUE(FileBytes(target) == old);
}

TEST_F(PreviewFiles, AFailedOpenKeepsTheShownReport) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  P->SetPageNo(2);
  Report->SetFileName(QStringLiteral("invoice.frx"));
  const View before = Shown();
  // Pages and outline items must be there first; comparing an empty view with an empty view would
  // hide a lost report.
  ASSERT_EQ(before.Pages, 3);
  ASSERT_GT(before.OutlineItems, 0);
  // Text that is no XML, XML that breaks off after its opening tags, and the first 900 bytes of a
  // real report. The last starts out valid, so a load that replaced the shown pages as it read
  // would be caught.
  const QByteArray bad[] = {"not a prepared report", "<?xml version=\"1.0\"?><preparedreport><previewpages>",
                            FileBytes(SampleKbv("invoice.kbv")).left(900)};
  for (const QByteArray& bytes : bad) {
    WriteFile(TempFile("bad.kbv"), bytes);
    EXPECT_THROW(P->LoadFromFile(TempFile("bad.kbv")), Exception) << bytes.left(40).toStdString();
    EXPECT_EQ(Shown(), before) << bytes.left(40).toStdString();
    EXPECT_EQ(Report->FileName(), QStringLiteral("invoice.frx"));
    EXPECT_FALSE(P->Locked());
  }
  // A missing file is no error and loads nothing.
  P->LoadFromFile(TempFile("missing.kbv"));
  EXPECT_EQ(Shown(), before);
}

TEST_F(PreviewFiles, OpeningShowsTheFirstPageAndTheButtonsFollow) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  P->SetPageNo(3);
  PickInDialog(SampleKbv("whole_pages.kbv"));
  // The first load and the page change may have counted already; from here the whole open must
  // update the buttons once, and Clear once more.
  Window.ControlUpdates = 0;
  P->LoadFromFileDialog();
  EXPECT_EQ(FileDialogs, 1);
  EXPECT_EQ(P->PageNo(), 1);
  EXPECT_EQ(P->PageCount(), Store()->Count());
  ASSERT_GT(P->Outline()->topLevelItemCount(), 0);
  EXPECT_EQ(P->Outline()->topLevelItem(0)->text(0), QStringLiteral("Appendix 1"));
  EXPECT_EQ(Window.ControlUpdates, 1);
  P->Clear();
  EXPECT_EQ(P->PageCount(), 0);
  EXPECT_EQ(Window.ControlUpdates, 2);
}

TEST_F(PreviewFiles, CancelledDialogsChangeNothing) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  P->SetPageNo(2);
  const View before = Shown();
  PickInDialog(QString());
  P->SaveToFileDialog();
  P->LoadFromFileDialog();
  EXPECT_EQ(FileDialogs, 2);
  EXPECT_EQ(Shown(), before);
  // The temporary folder began empty, so a cancelled save must not leave even an empty file there.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(PreviewFiles, OpeningFromAStreamShowsItsPages) {
  TMemoryStream stream(FileBytes(SampleKbv("invoice.kbv")));
  P->LoadFromStream(stream);
  EXPECT_EQ(P->PageCount(), 3);
  EXPECT_GT(P->Outline()->topLevelItemCount(), 0);
}

TEST_F(PreviewFiles, CtrlSAndCtrlOAskForAFileWhenTheirButtonsAreThere) {
  P->LoadFromFile(SampleKbv("invoice.kbv"));
  PickInDialog(QString());
  const struct {
    Qt::Key Key;
    TkboPreviewButton Button;
  } cases[] = {{Qt::Key_S, pbSave}, {Qt::Key_O, pbLoad}};
  for (const auto& c : cases) {
    for (const bool present : {false, true}) {
      // The set of buttons is copied, changed and assigned back as a whole. The loop sets both
      // states itself, so the outcome does not depend on which buttons are there by default.
      TkboPreviewButtons buttons = Report->PreviewOptions()->Buttons;
      if (present)
        buttons.Include(c.Button);
      else
        buttons.Exclude(c.Button);
      Report->PreviewOptions()->Buttons = buttons;
      FileDialogs = 0;
      QKeyEvent key(QEvent::KeyPress, c.Key, Qt::ControlModifier);
      QApplication::sendEvent(P, &key);
      EXPECT_EQ(FileDialogs, present ? 1 : 0) << c.Key;
    }
  }
}

}  // namespace

TEST_F(PreviewFiles, ANewReportOrNoneEndsTheSearch) {
  for (const char* change : {"open", "clear"}) {
    SCOPED_TRACE(change);
    P->LoadFromFile(SampleKbv("invoice.kbv"));
    // Without a hit to begin with, the checks after the change would pass on a search that never
    // found anything.
    ASSERT_TRUE(P->FindText(QStringLiteral("INVOICE"), true, false));
    // Wrapped in QLatin1String to compare the text; a plain == on the two char pointers would
    // compare addresses.
    if (QLatin1String(change) == QLatin1String("open"))
      P->LoadFromFile(SampleKbv("mixed_paper.kbv"));
    else
      P->Clear();
    // No mark of the old hit is painted on the new pages.
    EXPECT_FALSE(P->Found());
    EXPECT_EQ(P->Workspace()->FoundPage, 0);
  }
}
